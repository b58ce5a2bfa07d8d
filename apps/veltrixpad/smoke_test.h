#pragma once
// The workbench's self-check on a real screen: with the main window open, a
// sample dialog holding every kind of control opens over it; once both are
// drawn the screen is saved as a PNG, the dialog closes and the check fails
// when the picture is blank.

#include <string>

#include "platform/wx/gui_session.h"

class CMainFrame;

// Returns the process's exit code: 0 when the screenshot was saved and shows
// something.
int RunSmokeTest(platform::wx::GuiSession& session, CMainFrame& frame, const std::string& png);
