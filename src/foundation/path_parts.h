#pragma once
// Parts of a path and the main window's title.
//
// The separator is "/"; "\" separates too, so that paths written on Windows
// still split.

#include <string>

// A part of the path; the file name is what follows the last separator (the
// whole path when there is none).
//   0  the directory, without the separator; empty when there is none
//   1  the file name
//   2  the file name up to its last "." ("fake.f2" of "fake.f2.mcd"); empty
//      when it has no "."
//   3  the extension: the file name after its last "."; empty when it has none
//   4  the path up to its last "." (also one in a directory name); empty when
//      it has no "."
//   any other mode: the path unchanged
std::string GetPathPart(const std::string& path, int mode);

// A file in a folder: folder + "/" + name (one separator), or the name alone
// (the current directory) when the folder is empty.
std::string PathInFolder(const std::string& folder, const std::string& name);

// The main window's title for a source file and an analysis kind (the
// document's method code): "<directory>/<name>.mcd ---------- <analysis>";
// an unknown kind gives an empty analysis name.
std::string MakeDataTitle(const std::string& path, int kind);
