#pragma once
// The requests with which the shell opens windows that other parts of the
// workbench register (see window_registry.h).

#include <memory>
#include <string>

class CMappingResult;
class CSourceData;

// A modeless result-graph window on a result file that has been read.
struct ResultGraphRequest {
  static constexpr const char* kWindowName = "result graph";
  std::string path;    // the result file
  std::string folder;  // its folder
  std::string name;    // its name without folder and extension
  std::shared_ptr<CMappingResult> result;
};

// The modal chromosome-graph window on a data set's map.
struct ChromosomeGraphRequest {
  static constexpr const char* kWindowName = "chromosome graph";
  const CSourceData* data = nullptr;
};
