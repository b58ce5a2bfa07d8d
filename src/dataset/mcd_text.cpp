#include "dataset/mcd_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dataset/mcd_tokens.h"
#include "dataset/source_data.h"
#include "foundation/text_scan.h"

namespace {

void TabsToBlanksAndCommasToPoints(std::string& text) {
  for (std::size_t at = text.find('\t'); at != std::string::npos; at = text.find('\t', at + 1)) {
    text[at] = ' ';
  }
  for (std::size_t at = text.find(','); at != std::string::npos; at = text.find(',', at + 1)) {
    text[at] = '.';
  }
}

// The line of the text from `begin` to its line feed (or the text's end) as
// the reader reads it: tabs as blanks and commas as points.
std::string LineAsRead(std::string_view text, std::size_t begin) {
  std::string line(text.substr(begin, text.find('\n', begin) - begin));
  TabsToBlanksAndCommasToPoints(line);
  return line;
}

// The token that follows the one at `position` on the same line; empty when
// the line has no second token.
std::string SecondTokenOfLineAt(std::string_view text, std::size_t position) {
  std::vector<std::string> tokens;
  SplitTokens(LineAsRead(text, position), &tokens);
  return tokens.size() > 1 ? tokens[1] : std::string();
}

// The count on the line of the keyword at `position` (KeywordWholeNumber);
// nothing, with `message` the refusal that names the line as the reader
// shows it (its tokens, one blank between), when it is no whole number.
std::optional<int> HeaderCount(std::string_view text, std::size_t position, const char* what,
                               std::string& message) {
  const std::string token = SecondTokenOfLineAt(text, position);
  const std::optional<int> count = KeywordWholeNumber(token);
  if (count) return count;
  const std::size_t end = text.rfind('\n', position);
  std::vector<std::string> tokens;
  SplitTokens(LineAsRead(text, end == std::string_view::npos ? 0 : end + 1), &tokens);
  std::string line;
  for (const std::string& word : tokens) line += (line.empty() ? "" : " ") + word;
  message = NotWholeNumberMessage(what, token) + McdLineShown(line) +
            ", Wrong source file format, operation failed. ";
  return std::nullopt;
}

// The header check on the text as the reader reads it (lines are taken as
// LineAsRead takes them).
std::string CheckHeaderAsRead(std::string_view text, int& sampleSize, int& chromosomes,
                              int& maxMarkers) {
  const std::size_t maximum = FindText(text, "-maximum");
  if (maximum == std::string_view::npos) {
    return "Could not find token '-maximum', wrong source file format, operation failed. ";
  }
  std::string message;
  const std::optional<int> maximumValue =
      HeaderCount(text, maximum, "Maximum marker number", message);
  if (!maximumValue) return message;
  maxMarkers = std::max(*maximumValue, 30);
  if (maxMarkers > kMaxMarkersPerChromosome) {
    return "Maximum marker number is out of range (> 1000), Wrong source file format, operation "
           "failed. ";
  }

  const std::size_t chromosome = FindText(text, "-chromosomes");
  if (chromosome == std::string_view::npos) {
    return "Could not find token '-chromosomes', wrong source file format, operation failed. ";
  }
  const std::optional<int> chromosomeValue =
      HeaderCount(text, chromosome, "Chromosome number", message);
  if (!chromosomeValue) return message;
  chromosomes = *chromosomeValue;
  if (chromosomes < 1 || chromosomes > kMaxChromosomeCount) {
    return "Chromosome number is out of range, Wrong source file format, operation failed. ";
  }

  const std::size_t upper = FindText(text, "-SampleSize");
  const std::size_t lower = FindText(text, "-Samplesize");
  if (upper == std::string_view::npos && lower == std::string_view::npos) {
    return "Could not find token '-SampleSize', Wrong source file format, operation failed. ";
  }
  const std::size_t sample = upper == std::string_view::npos   ? lower
                             : lower == std::string_view::npos ? upper
                                                               : std::max(upper, lower);
  const std::optional<int> sampleValue = HeaderCount(text, sample, "Sample size", message);
  if (!sampleValue) return message;
  sampleSize = *sampleValue;
  if (sampleSize < 1 || sampleSize > kMaxSampleSize) {
    return "Sample size is out of range, Wrong source file format, operation failed. ";
  }
  return {};
}

// Appends the line's tokens, each followed by a blank, then a blank and a
// line feed.
void AppendRebuiltLine(std::string& out, const std::string& line) {
  int position = -1;
  for (std::string token = GetNextToken(position, line); !token.empty();
       token = GetNextToken(position, line)) {
    out += token;
    out += ' ';
  }
  out += " \n";
}

// A stretch of the text to drop: from `begin` up to (not including) `end`.
struct Stretch {
  std::size_t begin = std::string::npos;
  std::size_t end = std::string::npos;
};

// Drops, in place, each stretch that `next(text, from)` finds at or behind
// `from` (a stretch whose begin is npos: there is none). The text keeps its
// storage: what is kept moves forward, and only ever over text already
// passed, so each search sees the text as it was.
template <typename NextStretch>
void DropStretches(std::string& text, NextStretch next) {
  std::size_t kept = 0;  // the end of the text kept so far
  std::size_t from = 0;  // the beginning of the text not yet looked at
  // Keeps the text from `from` up to `to`.
  const auto keep = [&](std::size_t to) {
    if (kept != from) std::copy(text.begin() + from, text.begin() + to, text.begin() + kept);
    kept += to - from;
  };
  for (Stretch stretch = next(text, from); stretch.begin != std::string::npos;
       stretch = next(text, from)) {
    keep(stretch.begin);
    from = std::min(stretch.end, text.size());
  }
  keep(text.size());
  text.resize(kept);
}

// Removes every "/*" ... "*/" stretch. An unterminated "/*" removes the rest
// of the text when `dropUnterminated`, else it stays.
void RemoveBlockComments(std::string& text, bool dropUnterminated) {
  DropStretches(text, [dropUnterminated](const std::string& t, std::size_t from) {
    const std::size_t open = t.find("/*", from);
    if (open == std::string::npos) return Stretch{};
    const std::size_t close = t.find("*/", open + 2);
    if (close != std::string::npos) return Stretch{open, close + 2};
    return dropUnterminated ? Stretch{open, t.size()} : Stretch{};
  });
}

// Removes every "//" up to (not including) the next line feed.
void RemoveLineComments(std::string& text) {
  DropStretches(text, [](const std::string& t, std::size_t from) {
    const std::size_t open = t.find("//", from);
    return open == std::string::npos ? Stretch{} : Stretch{open, t.find('\n', open)};
  });
}

// Removes each "-skip" through the seven characters of the next "-unskip".
void RemoveSkipStretches(std::string& text) {
  DropStretches(text, [](const std::string& t, std::size_t from) {
    const std::size_t open = FindText(t, "-skip", from);
    const std::size_t close = open == std::string::npos ? open : FindText(t, "-unskip", open + 5);
    return close == std::string::npos ? Stretch{} : Stretch{open, close + 7};
  });
}

void RemoveBackquotes(std::string& text) {
  if (text.find('`') == std::string::npos) return;
  text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
}

// True when the in-place pre-pass of a long text would change nothing but
// tabs and commas: it holds no line or block comment, no "-skip" and no
// backquote.
bool LargePrePassOnlyTurnsCharacters(std::string_view text) {
  return text.find("//") == std::string_view::npos && text.find("/*") == std::string_view::npos &&
         FindText(text, "-skip") == std::string_view::npos &&
         text.find('`') == std::string_view::npos;
}

// Blanks and tabs that may stand before a keyword on its line: 99 before an
// exact keyword, 98 before one matched from its second character on.
constexpr int kMaxKeywordIndent = 99;
constexpr int kMaxFoldedKeywordIndent = 98;

bool MatchesIgnoringFirstAndSecondCase(const std::string& text, size_t at,
                                       const std::string& keyword) {
  if (at + keyword.size() > text.size()) return false;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  if (keyword.size() > 1 && lower(text[at + 1]) != lower(keyword[1])) return false;
  return keyword.size() <= 2 || text.compare(at + 2, keyword.size() - 2, keyword, 2) == 0;
}

}  // namespace

std::string McdTextAsRead(std::string text) {
  return text.size() > kLargeMcdText ? StripMcdCommentsLarge(std::move(text))
                                     : StripMcdComments(text);
}

std::string CheckSourceHeader(const std::string& rawText, int& sampleSize, int& chromosomes,
                              int& maxMarkers) {
  // A comment, a skipped region or a backquote is no part of the data set:
  // the counts come from the text the reader reads. A long text that holds
  // none of them is that text but for its tabs and commas, which LineAsRead
  // turns in each line it takes: it is searched where it lies, uncopied.
  if (rawText.size() > kLargeMcdText && LargePrePassOnlyTurnsCharacters(rawText)) {
    return CheckHeaderAsRead(rawText, sampleSize, chromosomes, maxMarkers);
  }
  return CheckHeaderAsRead(McdTextAsRead(rawText), sampleSize, chromosomes, maxMarkers);
}

std::string StripMcdComments(const std::string& text) {
  std::string rebuilt;
  rebuilt.reserve(text.size() + text.size() / 8);
  const int length = static_cast<int>(text.size());
  int position = 0;
  while (position < length) {
    std::string line = GetNextLine(position, text);
    if (line.empty() || line.starts_with("-quit")) break;
    if (line.starts_with("-skip")) {
      do {
        line = GetNextLine(position, text);
      } while (!line.empty() && !line.starts_with("-unskip"));
      // The line after "-unskip" is data whatever it holds; a region that is
      // never closed drops the rest of the text.
      if (!line.empty()) line = GetNextLine(position, text);
      if (line.empty()) break;
    }
    AppendRebuiltLine(rebuilt, line);
  }
  TabsToBlanksAndCommasToPoints(rebuilt);
  RemoveBlockComments(rebuilt, true);
  RemoveLineComments(rebuilt);
  RemoveBackquotes(rebuilt);
  return rebuilt;
}

std::string StripMcdCommentsLarge(std::string text) {
  RemoveLineComments(text);
  TabsToBlanksAndCommasToPoints(text);
  RemoveBlockComments(text, false);
  RemoveSkipStretches(text);
  RemoveBackquotes(text);
  return text;
}

int CSourceData::FindToken(const std::string& text, const std::string& keyword, int start,
                           int caseFlag) {
  size_t from = static_cast<size_t>(std::max(start, 0));
  if (caseFlag == 0) {
    for (size_t at = FindText(text, keyword, from); at != std::string::npos;
         at = FindText(text, keyword, at + 1)) {
      if (IsAtLineStart(text, at, kMaxKeywordIndent)) return static_cast<int>(at) - 1;
    }
    return -1;
  }
  for (size_t at = from; at + keyword.size() <= text.size(); ++at) {
    if (MatchesIgnoringFirstAndSecondCase(text, at, keyword) &&
        IsAtLineStart(text, at, kMaxFoldedKeywordIndent)) {
      return static_cast<int>(at);
    }
  }
  return -1;
}
