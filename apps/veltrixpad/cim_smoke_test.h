#pragma once
// The composite interval mapping window on a real screen: with the
// workbench started on a source file, Method > Composite Interval Mapping
// opens the window and START runs it; the screen is saved with the window
// open (DIR/cim-window.png), while the run works (DIR/cim-running.png) and
// once its result has opened (DIR/cim-result.png). It fails when the window does not open, the run
// does not end, its result is not the document's current file, or a
// picture is blank.

#include <string>

#include "platform/wx/gui_session.h"

class CVeltrixpadApp;

// The process's exit code: 0 when the checks passed.
int RunCimSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app, const std::string& dir);
