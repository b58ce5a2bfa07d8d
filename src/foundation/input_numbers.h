#pragma once
// Numbers read from input files, checked where they are read. A reader that
// meets a token that is not a finite number, or a count or index outside
// what its data hold, refuses it before it allocates or computes anything,
// with a message that names the file, the line and the token.

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// "<file>, line <line>: <what>".
std::string InputProblem(std::string_view file, int line, std::string_view what);

// The whole token as a finite decimal number (a leading "+" allowed; read
// the same in any locale); nothing for an empty token, trailing characters,
// "nan", "inf" or a value beyond the range of double ("1e400").
std::optional<double> FiniteNumber(std::string_view token);

// True when the whole token is a decimal number that lies beyond the range
// of double ("1e400", "-1e400", "1e-400"): a reader refuses it as out of
// range, not as a token that is no number.
bool IsNumberBeyondRange(std::string_view token);

// The whole token as a decimal integer within the range of int; nothing
// otherwise ("2147483648", "1e9" and "3.5" are not).
std::optional<int> WholeNumber(std::string_view token);

// True when the whole token is a decimal integer beyond the range of int
// ("2147483648", "-99999999999"): a reader refuses it as out of range, not
// as a token that is no whole number.
bool IsWholeNumberBeyondRange(std::string_view token);

// The whole text of an edit box as a finite number or an integer (as
// FiniteNumber and WholeNumber), blanks around it allowed: "0.12.5", "12a"
// and "" are none.
std::optional<double> TypedNumber(std::string_view text);
std::optional<int> TypedWholeNumber(std::string_view text);

// A number box of a window: its name as its label shows it, and the numbers
// it takes (an infinite bound leaves that side open; `whole` takes whole
// numbers only; `open` takes the numbers strictly between the bounds, the
// bounds themselves not).
inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();
struct NumberBoxRule {
  const char* box = "";
  double lowest = -kNoLimit;
  double highest = kNoLimit;
  bool whole = false;
  bool open = false;
};

// The text of the box as a number the box takes (as TypedNumber or
// TypedWholeNumber reads it, within the bounds); nothing otherwise, and
// `why` says so with the box, the text and the rule: "Walk speed (cM): \"a\"
// is not a number from 0.5 to 8.", "Permutation Times: \"2.5\" is not a whole
// number from 1 to 10000.", "Threshold (LR): \"x\" is not a number.",
// "Heritability: \"1\" is not a number above 0 and below 1."
std::optional<double> NumberBoxValue(std::string_view text, const NumberBoxRule& rule,
                                     std::string& why);

// A box of item numbers and ranges ("2, 5, 8, 10-12") that names items 1 to
// `count`: true when every entry between commas is a whole number from 1 to
// `count`, or such a number and a whole number not below it joined by a
// hyphen (a range that runs past the last item ends there); otherwise `why`
// names the box and the first entry it refuses: "Marker Number: \"13\" is
// not a number from 1 to 12, nor a range from one of them (\"10-12\")."
bool NumberRangeListValue(std::string_view text, const char* box, int count, std::string& why);

// A box of item numbers and ranges whose numbers the reader checks against
// its items itself (ParseRangeList passes over those that name none): true
// when every entry between commas is empty, a whole number, or two whole
// numbers joined by a hyphen; otherwise `why` names the box and the first
// entry it refuses: "Traits: \"1.5\" is not a whole number, nor two joined
// by a hyphen (\"10-12\")."
bool NumberRangeListText(std::string_view text, const char* box, std::string& why);

// The 1-based number of the line on which the byte at `position` stands.
int LineNumberAt(std::string_view text, std::size_t position);

// The 1-based line of the first word that printf writes for a number that
// is not finite ("nan", "-nan", "inf", "-inf", in either case, also with a
// comma or parenthesis around it) in a text a run wrote; 0 when there is
// none. Runs use it to tell a report of such values from a result.
int FirstNonFiniteLine(std::string_view text);
