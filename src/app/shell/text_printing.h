#pragma once
// Prints the text view's text: its non-empty lines, trimmed, 66 to a page in
// a light "Courier New" (smaller for text files), each page numbered
// "- n -" at its top right. The user chooses the printer and the pages.

#include <string>

inline constexpr int kPrintedLinesPerPage = 66;

// Prints the text of a file of the given type (kOtherFileKind prints
// smaller). Nothing is printed when the user cancels or the text has no
// non-empty line.
void PrintText(const std::string& text, int file_type);
