#pragma once
// Shows a file in the user's text editor.

#include <string>

// When the file can be opened for reading, starts the user's text editor on
// it (the path passed as one argument, never through a shell); otherwise does
// nothing and reports nothing.
void OpenInNotepad(const std::string& path);
