#pragma once
// The workbench's self-checks on a real screen.
//
// The smoke test: with the workbench started on its files, it waits until
// the file tree has listed them, checks through the window model that the
// tree lists the last file under "Source Files", that the title names it and
// that the text view holds its text, saves the screen as a PNG and fails
// when something is missing or the picture is blank.
//
// The control gallery: a dialog holding every kind of control opens over
// the main window; once both are drawn the screen is saved as a PNG, the
// dialog closes and the check fails when the picture is blank.

#include <string>

#include "platform/wx/gui_session.h"

class CMainFrame;
class CVeltrixpadApp;

// Each returns the process's exit code: 0 when the checks passed.
int RunSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app, const std::string& png);
int RunControlGallery(platform::wx::GuiSession& session, CMainFrame& frame, const std::string& png);
