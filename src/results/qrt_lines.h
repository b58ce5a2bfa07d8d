#pragma once
// Lines, tokens and numbers of the result files, as their readers take them.
//
// A file is held whole in one string and cut into lines once (SplitLines of
// "foundation/text_scan.h"); a line is cut into tokens, runs of characters
// other than white space (blank, tab, line feed, vertical tab, form feed,
// carriage return). Numbers are read from the
// beginning of a token as far as it forms one, in the "C" locale, so a token
// that does not begin with a number reads as 0, as atof and atoi read it.

#include <string>
#include <string_view>
#include <vector>

// The line's first token; empty when it has none.
std::string_view FirstToken(std::string_view line);

// The index of the first line at or after `from` that is not blank (holds
// more than white space); lines.size() when there is none. Blank lines stand
// for nothing in the information block and the MIM part.
std::size_t NextFilledLine(const std::vector<std::string_view>& lines, std::size_t from);

// The tokens of a line, at most `limit` of them (the rest are not cut). One
// object can cut line after line without allocating once its storage has
// grown to the longest line.
class LineTokens {
 public:
  static constexpr int kNoLimit = 1 << 30;

  LineTokens() = default;
  explicit LineTokens(std::string_view line, int limit = kNoLimit) { Assign(line, limit); }
  void Assign(std::string_view line, int limit = kNoLimit);

  int Count() const { return static_cast<int>(tokens_.size()); }
  // Token i counted from 0; the empty text when the line has no such token.
  std::string_view operator[](int i) const {
    return i >= 0 && i < Count() ? tokens_[static_cast<std::size_t>(i)] : std::string_view();
  }
  // Token i as a number; 0 when the line has no such token.
  double Number(int i) const;
  int Integer(int i) const;
  std::string Text(int i) const { return std::string((*this)[i]); }

 private:
  std::vector<std::string_view> tokens_;
};

// The number at the beginning of the token, as strtod reads it in the "C"
// locale; 0 when the token does not begin with one.
double ParseNumber(std::string_view token);

// The integer at the beginning of the token, as strtol reads it, held to the
// range of int; 0 when the token does not begin with one.
int ParseInteger(std::string_view token);
