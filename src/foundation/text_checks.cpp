/*
 * Parses number lists into flags and answers small yes-or-no questions about texts. The list
 * parser cuts at commas, trims each item, reads one number or two, and leaves it to a shared
 * helper to drop what falls outside 1 to n. The other functions are independent of it and of each
 * other.
 */
#include "foundation/text_checks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "foundation/text_scan.h"

namespace {

// atoi's reading of a number, kept within the range of int.
int ReadInt(const std::string& text) {
  // strtol gives 0 when no digits lead the text, and 0 lies outside 1 to n, which is how empty
  // items come to set nothing.
  long value = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

void SetFlags(int first, int last, int n, int* flags) {
  // Clipping both ends keeps the writes inside the array: "4-6" with n = 5 sets flags[3] and
  // flags[4]. A reversed range runs no pass.
  for (int k = std::max(first, 1); k <= std::min(last, n); ++k) flags[k - 1] = 1;
}

}  // namespace

void ParseRangeList(const std::string& list, int n, int* flags) {
  // With n of 0 or less the array is not touched at all.
  if (n <= 0) return;
  std::fill(flags, flags + n, 0);
  std::size_t item_start = 0;
  // The <= lets an empty last item through; the loop still ends, because the last item moves
  // item_start to size + 1.
  while (item_start <= list.size()) {
    std::size_t comma = list.find(',', item_start);
    if (comma == std::string::npos) comma = list.size();
    const std::string item = TrimWhitespace(list.substr(item_start, comma - item_start));
    // Only the first dash divides the item, so "2-3-5" reads as 2 to 3, the second number stopping
    // at the next dash.
    const std::size_t dash = item.find('-');
    if (dash == std::string::npos) {
      const int k = ReadInt(item);
      SetFlags(k, k, n, flags);
    } else {
      SetFlags(ReadInt(item.substr(0, dash)), ReadInt(item.substr(dash + 1)), n, flags);
    }
    item_start = comma + 1;
  }
}

int FindSubstring(const std::string& text, const std::string& pattern, int& start, int& end) {
  const int text_length = static_cast<int>(text.size());
  const int pattern_length = static_cast<int>(pattern.size());
  // The lengths are signed so that a longer pattern gives a negative bound and no pass. An empty
  // pattern matches at 0.
  for (int i = 0; i <= text_length - pattern_length; ++i) {
    start = i;
    end = i + pattern_length;
    if (text.compare(i, pattern_length, pattern) == 0) return 1;
  }
  return -1;
}

int IsNumberString(const std::string& text) {
  const bool all_number_characters = std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
  });
  return all_number_characters ? 1 : 0;
}

int IsTranslationSymbol(const std::string& symbol, std::span<const std::string> table,
                        int half_sib) {
  // The table's own size also limits the search, so a short table is not read past its end.
  const std::size_t entries = std::min<std::size_t>(half_sib != 0 ? 10 : 6, table.size());
  return std::find(table.begin(), table.begin() + entries, symbol) != table.begin() + entries ? 1
                                                                                              : 0;
}
