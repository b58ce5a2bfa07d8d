#pragma once
// How the windows show what the layers below them report by throwing
// UserError (foundation/user_error.h): a file that cannot be created or
// read, a file that is not understood. Runs on the UI thread; a worker's run
// hands its error to the working window's completion instead.

#include <functional>
#include <string>

// Runs a piece of a command; a UserError it throws is shown in a message box
// and ends that piece. True when the piece ran to its end.
bool ShowingUserErrors(const std::function<void()>& piece);

// ReadTextFile for the windows: the file's text, or the empty text after the
// message box "File <path> can not be opened".
std::string ReadTextFileShowingErrors(const std::string& path);
