#pragma once
// Shows a file in the user's text editor.

#include <string>

// When the file can be opened for reading, starts the desktop's text editor
// on it (the path passed as one argument, never through a shell); otherwise
// does nothing and reports nothing. True when an editor was started: false
// for a file that cannot be read and when no desktop editor is installed,
// so that the caller may show the file itself.
bool OpenInNotepad(const std::string& path);
