#pragma once
// How the windows show what the layers below them report by throwing
// UserError (foundation/user_error.h): a file that cannot be created or
// read, a file that is not understood; and how they ask before a save
// replaces a file the layers below name. Runs on the UI thread; a worker's
// run hands its error to the working window's completion instead.

#include <functional>
#include <string>
#include <vector>

// Runs a piece of a command; a UserError it throws is shown in a message box
// and ends that piece. True when the piece ran to its end.
bool ShowingUserErrors(const std::function<void()>& piece);

// ReadTextFile for the windows: the file's text, or the empty text after the
// message box "File <path> can not be opened".
std::string ReadTextFileShowingErrors(const std::string& path);

// Before a save writes files beside its own: `replaced` lists the files it
// would replace there (CSourceData::FilesReplacedBeside), and each is named
// in a question, "<file> exists already. Replace it?" (Yes, No). True when
// the save may go on: nothing to replace, or Yes to every question. No to
// one, or a UserError from `replaced` (shown), gives false: nothing is to be
// written.
bool MayReplaceFiles(const std::function<std::vector<std::string>()>& replaced);
