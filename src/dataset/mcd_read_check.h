#pragma once
// A source-data text read as the document opens a file, to learn before it
// is written whether it will open.

#include <string>

// Reads the text into a data set that is then dropped. Returns the header
// check's message, or the reader's error followed by ", Wrong source file
// format, operation failed. " (as the document shows it), or the empty text
// when the text reads. Files that the text names without a folder are
// looked for in `folder`.
std::string McdReadProblem(const std::string& text, const std::string& folder);
