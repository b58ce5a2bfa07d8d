#pragma once
// Starting other programs. Programs are started from argument vectors and
// never through a shell, so a path is always one argument whatever it holds.

#include <string>
#include <vector>

namespace platform {

// Starts a program; false when it could not be started.
bool LaunchProgram(const std::vector<std::string>& argv);

// The argument vector that opens a file in the user's text editor:
// $VISUAL, else $EDITOR, else xdg-open, followed by the path. The variable's
// value is split on blanks ("code --wait"), with no shell involved.
std::vector<std::string> TextEditorCommand(const std::string& path);

// Opens a file in the user's text editor.
bool OpenInTextEditor(const std::string& path);

// Opens an address (a URL or a file) with the desktop's handler (xdg-open).
bool OpenUrl(const std::string& address);

}  // namespace platform
