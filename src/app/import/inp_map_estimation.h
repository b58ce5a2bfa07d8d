#pragma once
// The import of a cross file with its map estimated: the parameter dialog on
// the file's text, then the estimation (import_export/map_estimation.h) into
// the target file. Returns 1 when the target was written, else 0 after a
// message.

#include <string>

class EngineDrivers;
namespace platform::ui {
class Window;
}

int ImportInpWithMapEstimation(platform::ui::Window* owner, const EngineDrivers& drivers,
                               const std::string& cross_path, const std::string& name,
                               const std::string& target_path);
