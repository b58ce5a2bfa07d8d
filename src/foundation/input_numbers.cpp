/*
 * Turns text into numbers and words the message when a box's text is refused. FiniteNumber and
 * WholeNumber do the strict reading with std::from_chars; the Typed forms trim blanks first, and
 * NumberBoxValue adds the bounds. The two list checks split at commas through FirstRefusedEntry
 * and differ only in the test they give it and in their message. Separate scans find line numbers
 * and non-finite words in a whole text.
 */
#include "foundation/input_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// std::from_chars takes no leading "+", so it is dropped here. "+-5" keeps its plus and is
// therefore refused instead of being read as -5.
std::string_view WithoutPlus(std::string_view token) {
  return token.size() > 1 && token[0] == '+' && token[1] != '-' ? token.substr(1) : token;
}

// The whole token is a number of the kind `Number` reads, beyond its range.
template <typename Number>
bool IsBeyondRangeOf(std::string_view token) {
  token = WithoutPlus(token);
  Number value{};
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  // On a range error std::from_chars still reports where the number ended, so "1e400" qualifies
  // but "1e400x" does not.
  return error == std::errc::result_out_of_range && stop == end;
}

// A bound of a number box as the message shows it: "8", "0.5", "1000000".
std::string BoundText(double bound) {
  return bound == std::floor(bound) && std::fabs(bound) < 1e15 ? FormatText("%.0f", bound)
                                                               : FormatText("%.15g", bound);
}

}  // namespace

// Text that is no number and a number outside the bounds end in the same message; `why` is left
// untouched on success.
std::optional<double> NumberBoxValue(std::string_view text, const NumberBoxRule& rule,
                                     std::string& why) {
  std::optional<double> value;
  if (!rule.whole) {
    value = TypedNumber(text);
  } else if (const std::optional<int> whole = TypedWholeNumber(text)) {
    value = *whole;
  }
  // An empty `value` makes both tests false.
  const bool above = value && (rule.open ? *value > rule.lowest : *value >= rule.lowest);
  const bool below = value && (rule.open ? *value < rule.highest : *value <= rule.highest);
  if (above && below) return value;
  const bool low = std::isfinite(rule.lowest);
  const bool high = std::isfinite(rule.highest);
  // Each piece brings its own leading space, so a box with no limits reads "is not a number."
  std::string range;
  if (rule.open) {
    if (low) range = " above " + BoundText(rule.lowest);
    if (low && high) range += " and";
    if (high) range += " below " + BoundText(rule.highest);
  } else if (low && high) {
    range = " from " + BoundText(rule.lowest) + " to " + BoundText(rule.highest);
  } else if (low) {
    range = " of at least " + BoundText(rule.lowest);
  } else if (high) {
    range = " of at most " + BoundText(rule.highest);
  }
  why = FormatText("%s: \"%s\" is not a %s", rule.box, std::string(TrimWhitespace(text)).c_str(),
                   rule.whole ? "whole number" : "number") +
        range + ".";
  return std::nullopt;
}

namespace {

// The first entry between the commas of a list that `takes` refuses;
// nothing when it takes every entry.
template <class Takes>
std::optional<std::string_view> FirstRefusedEntry(std::string_view text, Takes takes) {
  // The `<=` lets an empty text, or the end of "2,", yield one last empty entry; without a comma
  // left, start becomes size + 1 and the loop ends.
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view entry = text.substr(start, comma - start);
    if (!takes(entry)) return entry;
    start = comma + 1;
  }
  return std::nullopt;
}

// An entry that names items 1 to `count`: one of them, or a range from one
// of them (a range that runs past the last item ends there).
bool NamesItems(std::string_view entry, const char* box, int count) {
  const NumberBoxRule item{box, 1, static_cast<double>(count), true};
  const std::size_t dash = entry.find('-');
  // The callers write their own message, so the one from NumberBoxValue is dropped.
  std::string ignored;
  if (dash == std::string_view::npos) return NumberBoxValue(entry, item, ignored).has_value();
  const std::optional<double> first = NumberBoxValue(entry.substr(0, dash), item, ignored);
  // The end has no upper limit: with 12 items "10-99" passes, while "5-3" fails the comparison
  // below.
  const std::optional<double> last =
      NumberBoxValue(entry.substr(dash + 1), {box, 1, kNoLimit, true}, ignored);
  return first && last && *first <= *last;
}

// An entry that is empty, a whole number, or two joined by a hyphen.
bool IsWholeNumberEntry(std::string_view entry) {
  if (TrimWhitespace(entry).empty()) return true;
  // For "-3" the part before the hyphen is empty, which is no whole number, so the entry is
  // refused.
  const std::size_t dash = entry.find('-');
  if (dash == std::string_view::npos) return TypedWholeNumber(entry).has_value();
  return TypedWholeNumber(entry.substr(0, dash)) && TypedWholeNumber(entry.substr(dash + 1));
}

}  // namespace

bool NumberRangeListValue(std::string_view text, const char* box, int count, std::string& why) {
  const auto names = [&](std::string_view entry) { return NamesItems(entry, box, count); };
  const std::optional<std::string_view> refused = FirstRefusedEntry(text, names);
  if (!refused) return true;
  // The refused entry is a view into `text` without a terminating zero; "%s" needs this copy.
  const std::string word(TrimWhitespace(*refused));
  why = FormatText(
      "%s: \"%s\" is not a number from 1 to %d, nor a range from one of them (\"10-12\").", box,
      word.c_str(), count);
  return false;
}

bool NumberRangeListText(std::string_view text, const char* box, std::string& why) {
  const std::optional<std::string_view> refused = FirstRefusedEntry(text, IsWholeNumberEntry);
  if (!refused) return true;
  const std::string word(TrimWhitespace(*refused));
  why = FormatText("%s: \"%s\" is not a whole number, nor two joined by a hyphen (\"10-12\").", box,
                   word.c_str());
  return false;
}

std::string InputProblem(std::string_view file, int line, std::string_view what) {
  return std::string(file) + FormatText(", line %d: ", line) + std::string(what);
}

std::optional<double> FiniteNumber(std::string_view token) {
  token = WithoutPlus(token);
  double value = 0.0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  // std::from_chars succeeds on a leading part, so `stop` must reach the end ("0.12.5" stops at
  // the second point); it also accepts "inf" and "nan", which isfinite rejects.
  if (token.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

bool IsNumberBeyondRange(std::string_view token) { return IsBeyondRangeOf<double>(token); }

std::optional<int> WholeNumber(std::string_view token) {
  token = WithoutPlus(token);
  int value = 0;
  const char* end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  // "3.5" reads as 3 and stops at the point, so comparing `stop` with the end is what refuses it.
  if (token.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool IsWholeNumberBeyondRange(std::string_view token) { return IsBeyondRangeOf<int>(token); }

std::optional<double> TypedNumber(std::string_view text) {
  return FiniteNumber(TrimWhitespace(text));
}

std::optional<int> TypedWholeNumber(std::string_view text) {
  return WholeNumber(TrimWhitespace(text));
}

// Splits the text at the separators and compares whole words, so "info" does not count as "inf".
int FirstNonFiniteLine(std::string_view text) {
  const auto separates = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '(' || c == ')' ||
           c == '=' || c == ':' || c == ';';
  };
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && separates(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !separates(text[end])) ++end;
    std::string word(text.substr(at, end - at));
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.erase(0, 1);
    // Lowers ASCII letters by hand, independent of the locale.
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "nan" || word == "inf" || word == "infinity") return LineNumberAt(text, at);
    at = end;
  }
  return 0;
}

int LineNumberAt(std::string_view text, std::size_t position) {
  // A position past the end counts as the end, which keeps the iterator below within the text.
  position = std::min(position, text.size());
  // Only newlines before the position count, so a newline belongs to the line it closes.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + position, '\n'));
}
