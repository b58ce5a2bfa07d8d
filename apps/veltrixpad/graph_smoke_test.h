#pragma once
// The result-graph windows on a real screen: the document shows a result
// file as a graph; once the window is drawn the screen is saved as a PNG;
// then the one-page graph of the same result opens and the screen is saved
// again. Fails when a window is missing or a picture is blank.

#include <string>

#include "platform/wx/gui_session.h"

class CVeltrixpadApp;

// Returns the process's exit code: 0 when the checks passed. The one-page
// screenshot goes beside `png` with "-page" before its extension.
int RunGraphSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app,
                      const std::string& result_path, const std::string& png);
