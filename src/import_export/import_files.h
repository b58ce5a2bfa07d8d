#pragma once
// Files and keyword lines as the importers use them.

#include <string>
#include <vector>

// Creates or replaces the file with the text; false when it cannot be
// written. Nothing is shown.
bool WriteImportFile(const std::string& path, const std::string& text);

// The position of the first line of the text that begins with the keyword
// (a line feed followed by the keyword; the text's first line does not
// count), or npos.
std::size_t FindKeywordLine(const std::string& text, const std::string& keyword);

// The white-space separated tokens of one line.
std::vector<std::string> LineTokens(const std::string& line);

// The tokens of the line that starts at the position.
std::vector<std::string> TokensOfLineAt(const std::string& text, std::size_t position);
