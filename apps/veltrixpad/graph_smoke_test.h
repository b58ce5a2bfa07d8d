#pragma once
// The graph windows on a real screen: the document shows a result file as a
// graph; once the window is drawn the screen is saved as a PNG; then the
// one-page graph of the same result, the graph with its overlays, located
// QTL and trace marks, each settings and QTL dialog, and (given a source
// file) the chromosome graph of its map, each saved beside the first
// picture. Fails when a window is missing or a picture is blank.

#include <string>

#include "platform/wx/gui_session.h"

class CVeltrixpadApp;

// Returns the process's exit code: 0 when the checks passed. The other
// screenshots go beside `png` with "-page", "-qtl", "-params", "-traits",
// "-chroms", "-hypothesis", "-qtlinfo", "-qtltraits" and "-chromgraph"
// before its extension. `source_path` may be empty.
int RunGraphSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app,
                      const std::string& result_path, const std::string& source_path,
                      const std::string& png);
