/*
 * Finds the marker block of a cross text, proposes and checks anchors for its markers, and writes
 * their tags into the text. ReadMarkerBlock picks one of two row readers by the sample size and
 * notes the offset of each row's name. InsertAnchorTags reads the block afresh and inserts at
 * those offsets, which hold only until the text in front of them changes. It does not call
 * CheckAnchors, so a caller that wants the rules kept must do so first.
 */
#include "import_export/anchor_markers.h"

#include <algorithm>
#include <map>
#include <set>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "import_export/import_files.h"

namespace {

// The position of the first character at or behind `from` that is not white
// space (the text's size when there is none).
std::size_t SkipSpace(const std::string& text, std::size_t from) {
  while (from < text.size() && IsTokenWhitespace(text[from])) ++from;
  return from;
}

// The end of the token that starts at `from`; `from` itself when white space or the text's end is
// there, which makes an empty token.
std::size_t TokenEnd(const std::string& text, std::size_t from) {
  while (from < text.size() && !IsTokenWhitespace(text[from])) ++from;
  return from;
}

// The sample size of the line "-SampleSize", 0 when there is none; nothing
// when its value is no whole number of at least 0 ("10x" is no 10).
std::optional<int> SampleSize(const std::string& text) {
  const std::size_t keyword = text.find("-SampleSize");
  if (keyword == std::string::npos) return 0;
  const std::vector<std::string> tokens = TokensOfLineAt(text, keyword);
  // The keyword alone on its line counts as no sample size, while a value that is no number
  // rejects the whole block.
  if (tokens.size() < 2) return 0;
  const std::optional<int> n = WholeNumber(tokens[1]);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

// Rows of a name and `n` genotypes each, up to the token "-stop".
MarkerBlock RowsByCount(const std::string& text, std::size_t at, int n) {
  MarkerBlock block;
  // Line ends count as any other white space, so a row may span lines: with n = 3, "M1 A B", then
  // "H M2" on the next line, makes A, B and H the genotypes of M1 and M2 the next name.
  for (at = SkipSpace(text, at); at < text.size(); at = SkipSpace(text, at)) {
    std::size_t end = TokenEnd(text, at);
    if (text.compare(at, end - at, "-stop") == 0) break;
    block.rows.push_back({text.substr(at, end - at), at});
    at = end;
    for (int k = 0; k < n && at < text.size(); ++k) {
      at = SkipSpace(text, at);
      end = TokenEnd(text, at);
      // This leaves only the genotype loop. `at` stays on "-stop", so the outer loop meets it
      // again and ends the block there, even when a row is short of genotypes.
      if (text.compare(at, end - at, "-stop") == 0) break;
      at = end;
    }
  }
  block.end = std::min(at, text.size());
  return block;
}

// One row per line, up to the line "-stop markers".
MarkerBlock RowsByLine(const std::string& text, std::size_t at) {
  MarkerBlock block;
  int position = static_cast<int>(at);
  while (true) {
    // The offset must be taken before GetNextLine moves `position` on.
    const std::size_t start = SkipSpace(text, static_cast<std::size_t>(position));
    const std::string line = GetNextLine(position, text);
    // Set before the test, so that at the break it stands at the closing line and not at the last
    // row.
    block.end = start;
    if (line.empty() || TrimWhitespace(line) == "-stop markers") break;
    block.rows.push_back({text.substr(start, TokenEnd(text, start) - start), start});
  }
  return block;
}

}  // namespace

std::optional<MarkerBlock> ReadMarkerBlock(const std::string& cross_text) {
  const std::size_t start = cross_text.find("-start markers");
  if (start == std::string::npos || cross_text.find("-stop markers") == std::string::npos) {
    return std::nullopt;
  }
  const std::size_t line_end = cross_text.find('\n', start);
  // The start line is the last line of the text, so no row can follow it.
  if (line_end == std::string::npos) return MarkerBlock{{}, cross_text.size()};
  const std::optional<int> n = SampleSize(cross_text);
  if (!n) return std::nullopt;
  return *n > 0 ? RowsByCount(cross_text, line_end + 1, *n) : RowsByLine(cross_text, line_end + 1);
}

std::vector<AnchorMarker> DefaultAnchors(std::span<const MarkerRow> markers) {
  std::vector<AnchorMarker> anchors;
  // With 120 markers the first 100 get an anchor, the third on chromosome 3. As no chromosome is
  // used twice, the result passes CheckAnchors as long as the names differ.
  const std::size_t n = std::min(markers.size(), static_cast<std::size_t>(kMaxAnchorMarkers));
  for (std::size_t k = 0; k < n; ++k) {
    anchors.push_back({markers[k].name, static_cast<int>(k) + 1, kAnchorOnLeft});
  }
  return anchors;
}

std::string CheckAnchors(std::span<const AnchorMarker> anchors) {
  std::map<int, std::vector<const AnchorMarker*>> by_chromosome;
  for (const AnchorMarker& anchor : anchors) by_chromosome[anchor.chromosome].push_back(&anchor);
  // This rule is checked for all chromosomes before the next one, so three anchors on chromosome 9
  // are reported ahead of a clash of sides on chromosome 2.
  for (const auto& [chromosome, on_it] : by_chromosome) {
    if (on_it.size() > 2) {
      return "Error of parameter set: more than two anchor markers in same chromosome. ";
    }
  }
  for (const auto& [chromosome, on_it] : by_chromosome) {
    // No chromosome has more than two anchors by now, so comparing the first with the last covers
    // every pair.
    if (on_it.size() == 2 && on_it.front()->side == on_it.back()->side) {
      return "Error of parameter set: two anchor markers in same chromosome with same position "
             "(Left or Right). ";
    }
  }
  std::set<std::string> names;
  for (const AnchorMarker& anchor : anchors) {
    // Names are compared across all anchors, so one marker tied to both ends of a single
    // chromosome, which passes the loops above, is caught here too.
    if (!names.insert(anchor.name).second) {
      return "Error of parameter set: one anchor marker in two different chromosomes. ";
    }
  }
  return {};
}

std::string AnchorTag(const AnchorMarker& anchor) {
  // Any side other than kAnchorOnRight is written as "l".
  return FormatText("Anchor|%c|%d|", anchor.side == kAnchorOnRight ? 'r' : 'l', anchor.chromosome);
}

void InsertAnchorTags(std::string& cross_text, std::span<const AnchorMarker> anchors) {
  const std::optional<MarkerBlock> block = ReadMarkerBlock(cross_text);
  if (!block) return;
  const std::vector<MarkerRow>& rows = block->rows;
  std::vector<std::pair<std::size_t, std::string>> insertions;
  for (const AnchorMarker& anchor : anchors) {
    // Only the first row of that name is tagged. Its name then reads like "Anchor|l|2|M7", so a
    // second call with the same anchor no longer matches that row.
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const MarkerRow& r) { return r.name == anchor.name; });
    if (row != rows.end()) insertions.emplace_back(row->position, AnchorTag(anchor));
  }
  // From the back, so that the positions in front stay valid.
  std::sort(insertions.begin(), insertions.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [position, tag] : insertions) cross_text.insert(position, tag);
}
