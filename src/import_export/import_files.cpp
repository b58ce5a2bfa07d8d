/*
 * Locates keyword lines in a text by position and splits the line there into words.
 */
#include "import_export/import_files.h"

#include "foundation/text_scan.h"

std::size_t FindKeywordLine(const std::string& text, const std::string& keyword) {
  const std::size_t found = text.find("\n" + keyword);
  // Skips the line feed: "#X" in "a\n#X" is found at 1 and gives 2.
  return found == std::string::npos ? found : found + 1;
}

std::vector<std::string> LineTokens(const std::string& line) {
  const std::vector<std::string_view> words = SplitWords(line);
  return {words.begin(), words.end()};
}

std::vector<std::string> TokensOfLineAt(const std::string& text, std::size_t position) {
  const std::size_t end = text.find('\n', position);
  // An npos position makes substr throw, so callers test the search result first.
  return LineTokens(text.substr(position, end == std::string::npos ? std::string::npos
                                                                    : end - position));
}
