/*
 * Cuts whole texts into lines and words, either all at once as views or one at a time through a
 * position the caller keeps. The position-based token and line readers signal the end with an
 * empty string, and SplitTokens nests one in the other to collect or count tokens. CountTokens
 * builds on that after blanking its separator. The remaining functions search for text or test
 * where a position stands.
 */
#include "foundation/text_scan.h"

#include <string.h>

#include <algorithm>

namespace {

// Leaves tabs out, unlike IsTokenWhitespace, so a line holding only a tab is not blank to
// GetNextLine.
bool IsLineBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The index of the first character at or after `from` that is not whitespace
// (or `length`).
int SkipWhitespace(const std::string& text, int from, int length) {
  while (from < length && IsTokenWhitespace(text[from])) ++from;
  return from;
}

int SkipToken(const std::string& text, int from, int length) {
  while (from < length && !IsTokenWhitespace(text[from])) ++from;
  return from;
}

}  // namespace

bool IsTokenWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. "a\n\nb" gives "a", "" and
  // "b".
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, feed - start));
    start = feed + 1;
  }
  return lines;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsTokenWhitespace(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !IsTokenWhitespace(text[at])) ++at;
    // Trailing whitespace leaves start at the end of the text, and this test keeps it from adding
    // an empty word.
    if (at > start) words.push_back(text.substr(start, at - start));
  }
  return words;
}

bool IsBlankLine(std::string_view line) {
  return std::all_of(line.begin(), line.end(), IsTokenWhitespace);
}

std::string TrimWhitespace(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsTokenWhitespace(text[begin])) ++begin;
  while (end > begin && IsTokenWhitespace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string GetNextToken(int& position, const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (length == 0 || position > length - 1) return {};

  if (position < 0) {
    // The position becomes 0 even when whitespace comes first; the next call skips that whitespace
    // before it skips the token.
    const int start = SkipWhitespace(text, 0, length);
    position = 0;
    return text.substr(start, SkipToken(text, start, length) - start);
  }

  // In "ab cd" with position 0 this stops at 2; the skip below moves i to 3, and "cd" is returned
  // with position 3.
  int i = SkipToken(text, SkipWhitespace(text, position, length), length);
  if (i >= length - 1) {
    // The token at the position ends the text, or only one whitespace
    // character follows it.
    position = length;
    return {};
  }
  // Skip the whitespace behind the token; the last character of the text ends
  // the skip without being tested, so it may begin a whitespace "token".
  while (i < length - 1 && IsTokenWhitespace(text[i])) ++i;
  // Starting at i + 1 takes the character at i whatever it is, so the result is not empty and a
  // caller's loop goes on.
  const int end = SkipToken(text, i + 1, length);
  position = i;
  return text.substr(i, end - i);
}

std::string GetNextLine(int& position, const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (position > length - 1) return {};
  int start = std::max(position, 0);
  while (start < length && IsLineBlank(text[start])) ++start;
  if (start == length) {
    position = length;
    return {};
  }
  // The skip above also ran over line feeds, so whole blank lines are already behind start here.
  const auto line_feed = text.find('\n', start);
  int end = line_feed == std::string::npos ? length : static_cast<int>(line_feed);
  // Set before the trimming below, so the position passes the line feed and not just the trimmed
  // end: "a \r\nb" returns "a" and leaves position 4.
  position = line_feed == std::string::npos ? length : end + 1;
  while (end > start && IsLineBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  // An empty needle is found where the search begins, as with find, without asking memmem.
  if (needle.empty()) return from;
  const void* found = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  // The offset counts from the beginning of text, not from `from`.
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

bool IsAtLineStart(const std::string& text, std::size_t at, int maxIndent) {
  int indent = 0;
  for (std::size_t i = std::min(at, text.size()); i > 0; --i) {
    const char c = text[i - 1];
    if (c == '\n') return true;
    // With maxIndent 2, two blanks after a line feed pass and a third fails; any other character
    // fails at once.
    if ((c != ' ' && c != '\t') || ++indent > maxIndent) return false;
  }
  return false;
}

int SplitTokens(const std::string& text, std::vector<std::string>* tokens) {
  if (tokens != nullptr) tokens->clear();
  int count = 0;
  int line_position = 0;
  for (std::string line = GetNextLine(line_position, text); !line.empty();
       line = GetNextLine(line_position, text)) {
    // Each line starts its own token scan. GetNextLine has already removed trailing blanks and
    // carriage returns but not tabs, so "b\t\t" counts as two tokens, the second a tab.
    int token_position = -1;
    for (std::string token = GetNextToken(token_position, line); !token.empty();
         token = GetNextToken(token_position, line)) {
      if (tokens != nullptr) tokens->push_back(std::move(token));
      ++count;
    }
  }
  return count;
}

int CountTokens(const std::string& text, char separator) {
  // Works on a copy. Neighbouring separators merge into one gap, so "a,,b" with a comma counts 2,
  // not 3.
  std::string blanked = text;
  if (separator != ' ') std::replace(blanked.begin(), blanked.end(), separator, ' ');
  return SplitTokens(blanked);
}

int SkipToKeyword(std::istream& stream, const std::string& keyword) {
  std::string word;
  while (stream >> word) {
    // Only a whole word matches; a longer word that merely begins with the keyword is passed over.
    if (word == keyword) return 1;
  }
  return 0;
}
