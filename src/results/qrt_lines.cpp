/*
 * Cuts lines into tokens and reads numbers from them. Tokens are views into the caller's text, so
 * that text must outlive a LineTokens object's use; only the number parsers copy, because the C
 * functions need a terminating NUL that a view lacks.
 */
#include "results/qrt_lines.h"

#include <locale.h>
#include <stdlib.h>

#include <climits>
#include <cstdlib>

#include "foundation/text_scan.h"

namespace {

locale_t CLocale() {
  // Created once, on first use, and kept for the whole run. A fixed locale keeps the point as
  // decimal sign whatever locale the program has set.
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  return c_locale;
}

// Copies the token into a NUL-terminated buffer for the C library's parsers.
class TokenBuffer {
 public:
  explicit TokenBuffer(std::string_view token) {
    // The strict comparison leaves room for the NUL: 63 characters fit, 64 go to the string.
    if (token.size() < sizeof small_) {
      token.copy(small_, token.size());
      small_[token.size()] = '\0';
      text_ = small_;
    } else {
      large_ = std::string(token);
      text_ = large_.c_str();
    }
  }
  const char* c_str() const { return text_; }

 private:
  char small_[64];
  std::string large_;
  const char* text_;
};

}  // namespace

std::string_view FirstToken(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsTokenWhitespace(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsTokenWhitespace(line[end])) ++end;
  return line.substr(start, end - start);
}

std::size_t NextFilledLine(const std::vector<std::string_view>& lines, std::size_t from) {
  while (from < lines.size() && IsBlankLine(lines[from])) ++from;
  return from;
}

void LineTokens::Assign(std::string_view line, int limit) {
  tokens_.clear();
  std::size_t i = 0;
  while (i < line.size() && Count() < limit) {
    while (i < line.size() && IsTokenWhitespace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !IsTokenWhitespace(line[i])) ++i;
    // White space at the end of the line leaves an empty run, which is not a token.
    if (i > start) tokens_.push_back(line.substr(start, i - start));
  }
}

double LineTokens::Number(int i) const { return ParseNumber((*this)[i]); }

int LineTokens::Integer(int i) const { return ParseInteger((*this)[i]); }

double ParseNumber(std::string_view token) {
  if (token.empty()) return 0.0;
  const TokenBuffer buffer(token);
  return strtod_l(buffer.c_str(), nullptr, CLocale());
}

int ParseInteger(std::string_view token) {
  if (token.empty()) return 0;
  const TokenBuffer buffer(token);
  // The wider type lets the range checks see the excess: "3000000000" gives INT_MAX.
  const long long value = std::strtoll(buffer.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}
