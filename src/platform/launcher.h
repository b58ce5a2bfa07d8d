#pragma once
// Starting other programs. Programs are started from argument vectors and
// never through a shell, so a path is always one argument whatever it holds.

#include <string>
#include <vector>

namespace platform {

// Starts a program; false when it could not be started.
bool LaunchProgram(const std::vector<std::string>& argv);

// The words of a command setting such as "gedit --new-window", split on
// blanks (no shell, no quoting).
std::vector<std::string> CommandWords(const std::string& setting);

// Where a program is installed: a name holding a "/" is taken as the path
// of the program itself, any other is looked up in the folders of $PATH
// (empty entries, the current folder, are skipped). Empty when no
// executable file of that name is found.
std::string FindProgram(const std::string& name);

// The settings' section and key that name the user's text editor (words
// separated by blanks).
inline constexpr const char* kProgramsSection = "Programs";
inline constexpr const char* kTextEditorKey = "Notepad";

// The argument vector that opens `path` in a desktop text editor, one that
// shows its own window: the editor the settings name when it is installed,
// else the first installed of the common desktop editors. Without a path
// the editor starts on a new file. Empty when none is installed. $VISUAL
// and $EDITOR are not read: they name editors for a terminal, which the
// workbench does not have.
std::vector<std::string> DesktopEditorCommand(const std::string& path);

// Opens a file in the desktop text editor; false when none is installed or
// it could not be started.
bool OpenInTextEditor(const std::string& path);

// Opens an address (a URL or a file) with the desktop's handler (xdg-open).
bool OpenUrl(const std::string& address);

}  // namespace platform
