/*
 * Ties a result-type code to the order of values on a point line, and finds the information block
 * and its keys in a result's text. SelectPointLayout turns the code into a CodeKind, then picks
 * one slot list by cross and chromosome; JointTestSlots shortens that list for the joint test. The
 * block routines work on split lines, while FindTokenAtLineStart searches one whole string.
 * Nothing here keeps state between calls.
 */
#include "results/qrt_format.h"

#include <array>
#include <cctype>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "results/qrt_point.h"

namespace {

// What a result-type code selects in a point line.
enum class CodeKind { kOther, kH1H0, kGxE2, kH3H0, kH3H1, kH3H2, kGxE3 };

// The legacy spelling matches in every file, the three-digit one only without an X chromosome:
// "410" gives kH1H0 there, but kOther when x_file is set.
CodeKind KindOfCode(const std::string& code, bool x_file) {
  struct Entry {
    const char* legacy;
    const char* code;
    CodeKind kind;
  };
  static constexpr Entry kEntries[] = {
      {"1", "410", CodeKind::kH1H0},  {"14", "420", CodeKind::kGxE2},
      {"30", "430", CodeKind::kH3H0}, {"31", "440", CodeKind::kH3H1},
      {"32", "450", CodeKind::kH3H2}, {"34", "460", CodeKind::kGxE3},
  };
  for (const Entry& entry : kEntries) {
    if (code == entry.legacy || (!x_file && code == entry.code)) return entry.kind;
  }
  return CodeKind::kOther;
}

// The order in these lists is the order of the tokens on the line, not of the slots, so sorting
// one would misread files. QrtPointLayout keeps only a span, which stays valid because the arrays
// have static storage.
constexpr std::array kTwoGenotypeH1H0{2, 10};
constexpr std::array kTwoGenotypeGxE{2, 7, 10};

constexpr std::array kF2H3H0{2, 11, 13};
constexpr std::array kF2H3H1{2, 3, 8, 11, 13, 10};
constexpr std::array kF2H3H2{2, 4, 9, 11, 13, 12};
constexpr std::array kF2GxE{2, 7, 11, 13};


// Blanks and tabs that may stand before a key on its line.
constexpr int kMaxKeyIndent = 99;

// True when the token stands at `at` of the text, its second character
// compared in either case when `fold_second` is set.
bool TokenAt(const std::string& text, const std::string& token, std::size_t at, bool fold_second) {
  if (at + token.size() > text.size()) return false;
  for (std::size_t i = 0; i < token.size(); ++i) {
    const char a = text[at + i];
    const char b = token[i];
    if (a == b) continue;
    // Only index 1 is folded, so "-S" can match "-s", while a case difference further on still
    // fails.
    if (i == 1 && fold_second &&
        std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b))) {
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

double QrtStdDev(double sd) { return std::isfinite(sd) ? sd : -1.0; }

std::string QrtStdDevText(double sd) {
  return FormatFixedNumber(QrtStdDev(sd), 0, 6, KeptDigits::kFirstSix);
}

const char* QrtOriginWord(QrtOrigin origin) {
  return origin == QrtOrigin::kMap ? "map" : "first-marker";
}

std::optional<QrtOrigin> ParseQrtOrigin(std::string_view word) {
  for (QrtOrigin origin : {QrtOrigin::kMap, QrtOrigin::kFirstMarker}) {
    // Comparing with QrtOriginWord keeps the words read and written the same. The match is exact,
    // so "Map" gives nothing.
    if (word == QrtOriginWord(origin)) return origin;
  }
  return std::nullopt;
}

bool IsMultiTraitCode(const std::string& code) { return !code.empty() && code[0] == '4'; }

QrtPointLayout SelectPointLayout(int cross_code, const std::string& code, bool x_file,
                                 bool on_x_chromosome) {
  const CodeKind kind = KindOfCode(code, x_file);
  QrtPointLayout layout;
  layout.marker_label = kind != CodeKind::kOther;
  layout.limit_values = !x_file;
  // An F2-type code such as "30" on the X chromosome has no case here and takes the default row
  // slots, yet its marker label stays set.
  if (cross_code == 2 || on_x_chromosome) {
    switch (kind) {
      case CodeKind::kH1H0:
        layout.slots = kTwoGenotypeH1H0;
        break;
      case CodeKind::kGxE2:
        layout.slots = kTwoGenotypeGxE;
        break;
      default:
        layout.slots = kTwoGenotypeRowSlots;
        layout.slot10_limit = 650.0;
        break;
    }
    return layout;
  }
  switch (kind) {
    case CodeKind::kH3H0:
      layout.slots = kF2H3H0;
      break;
    case CodeKind::kH3H1:
      layout.slots = kF2H3H1;
      break;
    case CodeKind::kH3H2:
      layout.slots = kF2H3H2;
      break;
    case CodeKind::kGxE3:
      layout.slots = kF2GxE;
      break;
    default:
      layout.slots = kF2RowSlots;
      layout.copy_h3_effects = !x_file && (code == "320" || code == "520");
      break;
  }
  return layout;
}

std::span<const int> JointTestSlots(const QrtPointLayout& layout) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < layout.slots.size(); ++i) {
    const int slot = layout.slots[i];
    // For slots 2, 3, 8, 11, 13, 10 the last ratio is 8 at index 2, so count is 3 and the result
    // is 2, 3, 8.
    if ((slot >= 2 && slot <= 4) || (slot >= 7 && slot <= 9)) count = i + 1;
  }
  return layout.slots.first(count);
}

bool OpensQrtDataBlock(std::string_view line) {
  return line.starts_with("-s") && (line.size() == 2 || IsTokenWhitespace(line[2]));
}

std::string ExtractQrtInfoBlock(std::span<const std::string_view> lines,
                                std::string_view end_token) {
  std::size_t i = 0;
  while (i < lines.size() && !lines[i].starts_with("-tnum")) ++i;
  if (i == lines.size()) return "\r\n";
  std::string block;
  for (; i < lines.size(); ++i) {
    // The check for an empty block lets the "-tnum" line in even if it begins with the end token
    // itself.
    if (!block.empty() && lines[i].starts_with(end_token)) break;
    block.append(lines[i]);
    block.append("\r\n");
  }
  return block;
}

std::string ReadQrtInfoBlock(const std::string& path, const std::string& end_token) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    return "\r\n";
  }
  // The lines are views into text, so text must outlive them; the returned block is a copy.
  const std::vector<std::string_view> lines = SplitLines(text);
  return ExtractQrtInfoBlock(lines, end_token);
}

int FindTokenAtLineStart(const std::string& text, const std::string& token, int start, int flag) {
  if (token.empty()) return -1;
  const bool fold_second = flag != 0;
  for (std::size_t at = static_cast<std::size_t>(start < 0 ? 0 : start); at < text.size(); ++at) {
    if (TokenAt(text, token, at, fold_second) && IsAtLineStart(text, at, kMaxKeyIndent)) {
      // The two modes differ by one: a match at 20 returns 20 with the flag set and 19 without it.
      return fold_second ? static_cast<int>(at) : static_cast<int>(at) - 1;
    }
  }
  return -1;
}
