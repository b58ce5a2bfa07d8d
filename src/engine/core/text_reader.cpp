/*
 * Reads lines and words from a stream and picks words, numbers and list entries out of text. The
 * stream readers take their characters through next_char, which settles the line endings, and
 * find_token repeats read_token until the word turns up. The end of input is reported as -1, even
 * when text was read just before it.
 */
#include "engine/core/text_reader.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace engine {

namespace {

// The readers below are the only users of their stream while they read, so
// they take characters without locking it for each one.
int next_char(FILE* stream) {
  const int c = getc_unlocked(stream);
  // A lone '\r' becomes '\n'. In "\r\n" the '\r' is returned as it is and the '\n', pushed back,
  // comes with the next call.
  if (c != '\r') return c;
  const int after = getc_unlocked(stream);
  if (after != EOF) ungetc(after, stream);
  return after == '\n' ? c : '\n';
}

void lower_case_in_place(std::string& text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

int read_char(FILE* stream) { return next_char(stream); }

int read_text_line(std::string& line, int len, FILE* stream) {
  line.clear();
  int c = next_char(stream);
  if (c == EOF) return -1;
  while (c != '\n') {
    line.push_back(static_cast<char>(c));
    if (static_cast<int>(line.size()) >= len) break;
    c = next_char(stream);
    if (c == EOF) return -1;
  }
  return line.empty() ? 0 : static_cast<signed char>(line[0]);
}

int read_token(std::string& word, int len, FILE* stream) {
  word.clear();
  int c;
  do {
    c = next_char(stream);
  } while (c != EOF && is_white_space(c));
  while (c != EOF && !is_white_space(c)) {
    if (static_cast<int>(word.size()) >= len) return c;
    word.push_back(static_cast<char>(c));
    c = next_char(stream);
  }
  return c == EOF ? -1 : c;
}

int find_token(FILE* stream, std::string& word, int exact) {
  if (exact == 0) lower_case_in_place(word);
  std::string read;
  while (true) {
    const int ended = read_token(read, 255, stream);
    if (exact == 0) lower_case_in_place(read);
    // The word is compared before the end is tested, since the last word of a file may arrive
    // together with -1.
    if (read == word) return 0;
    if (ended == -1) return -1;
  }
}

std::string nth_word(int n, const std::string& line) {
  std::size_t position = 0;
  int words = 0;
  bool in_word = false;
  for (; position < line.size(); ++position) {
    const bool blank = line[position] == ' ';
    // Only blanks separate words in this count: for n = 2, "ab cd ef" stops at the c. A line with
    // fewer words leaves the result empty.
    if (!blank && !in_word && ++words == n) break;
    in_word = !blank;
  }
  std::string word;
  for (; position < line.size() && !is_white_space(line[position]); ++position) {
    word.push_back(line[position]);
  }
  return word;
}

int digits_to_int(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    // Tested at each digit, so value cannot overflow however long the text is; an empty text gives
    // 0.
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

int find_string_in_list(int n, int len, const char* word, char** list) {
  for (int i = 1; i <= n; ++i) {
    if (std::strncmp(list[i], word, static_cast<std::size_t>(len)) == 0) return i;
  }
  return -1;
}

}  // namespace engine
