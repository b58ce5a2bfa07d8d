#include "dataset/mcd_text.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "dataset/mcd_tokens.h"
#include "dataset/source_data.h"
#include "foundation/text_scan.h"

namespace {

// The token that follows the one at `position` on the same line; empty when
// the line has no second token.
std::string SecondTokenOfLineAt(const std::string& text, size_t position) {
  const size_t line_feed = text.find('\n', position);
  const std::string line =
      text.substr(position, line_feed == std::string::npos ? std::string::npos : line_feed - position);
  std::vector<std::string> tokens;
  SplitTokens(line, &tokens);
  return tokens.size() > 1 ? tokens[1] : std::string();
}

// The count on the line of the keyword at `position` (KeywordWholeNumber);
// nothing, with `message` the refusal that names the line as the reader
// shows it (its tokens, one blank between), when it is no whole number.
std::optional<int> HeaderCount(const std::string& text, size_t position, const char* what,
                               std::string& message) {
  const std::string token = SecondTokenOfLineAt(text, position);
  const std::optional<int> count = KeywordWholeNumber(token);
  if (count) return count;
  const size_t end = text.rfind('\n', position);
  const size_t start = end == std::string::npos ? 0 : end + 1;
  std::vector<std::string> tokens;
  SplitTokens(text.substr(start, text.find('\n', position) - start), &tokens);
  std::string line;
  for (const std::string& word : tokens) line += (line.empty() ? "" : " ") + word;
  message = NotWholeNumberMessage(what, token) + McdLineShown(line) +
            ", Wrong source file format, operation failed. ";
  return std::nullopt;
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

void TabsToBlanksAndCommasToPoints(std::string& text) {
  for (char& c : text) {
    if (c == '\t') {
      c = ' ';
    } else if (c == ',') {
      c = '.';
    }
  }
}

// Removes every "/*" ... "*/" stretch. An unterminated "/*" removes the rest
// of the text when `dropUnterminated`, else it stays.
std::string RemoveBlockComments(const std::string& text, bool dropUnterminated) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  while (true) {
    const size_t open = text.find("/*", from);
    if (open == std::string::npos) {
      out.append(text, from, std::string::npos);
      break;
    }
    const size_t close = text.find("*/", open + 2);
    if (close == std::string::npos) {
      out.append(text, from, dropUnterminated ? open - from : std::string::npos);
      break;
    }
    out.append(text, from, open - from);
    from = close + 2;
  }
  return out;
}

// Removes every "//" up to (not including) the next line feed.
std::string RemoveLineComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  while (true) {
    const size_t open = text.find("//", from);
    if (open == std::string::npos) {
      out.append(text, from, std::string::npos);
      break;
    }
    out.append(text, from, open - from);
    from = text.find('\n', open);
    if (from == std::string::npos) break;
  }
  return out;
}

// Removes each "-skip" through the seven characters of the next "-unskip".
std::string RemoveSkipStretches(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  while (true) {
    const size_t open = text.find("-skip", from);
    const size_t close = open == std::string::npos ? open : text.find("-unskip", open + 5);
    if (close == std::string::npos) {
      out.append(text, from, std::string::npos);
      break;
    }
    out.append(text, from, open - from);
    from = close + 7;
  }
  return out;
}

void RemoveBackquotes(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), '`'), text.end());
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
  // the counts come from the text the reader reads.
  const std::string text = McdTextAsRead(rawText);
  const size_t maximum = text.find("-maximum");
  if (maximum == std::string::npos) {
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

  const size_t chromosome = text.find("-chromosomes");
  if (chromosome == std::string::npos) {
    return "Could not find token '-chromosomes', wrong source file format, operation failed. ";
  }
  const std::optional<int> chromosomeValue =
      HeaderCount(text, chromosome, "Chromosome number", message);
  if (!chromosomeValue) return message;
  chromosomes = *chromosomeValue;
  if (chromosomes < 1 || chromosomes > kMaxChromosomeCount) {
    return "Chromosome number is out of range, Wrong source file format, operation failed. ";
  }

  const size_t upper = text.find("-SampleSize");
  const size_t lower = text.find("-Samplesize");
  if (upper == std::string::npos && lower == std::string::npos) {
    return "Could not find token '-SampleSize', Wrong source file format, operation failed. ";
  }
  const size_t sample = upper == std::string::npos   ? lower
                        : lower == std::string::npos ? upper
                                                     : std::max(upper, lower);
  const std::optional<int> sampleValue = HeaderCount(text, sample, "Sample size", message);
  if (!sampleValue) return message;
  sampleSize = *sampleValue;
  if (sampleSize < 1 || sampleSize > kMaxSampleSize) {
    return "Sample size is out of range, Wrong source file format, operation failed. ";
  }
  return {};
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
  std::string stripped = RemoveLineComments(RemoveBlockComments(rebuilt, true));
  RemoveBackquotes(stripped);
  return stripped;
}

std::string StripMcdCommentsLarge(std::string text) {
  text = RemoveLineComments(text);
  TabsToBlanksAndCommasToPoints(text);
  text = RemoveSkipStretches(RemoveBlockComments(text, false));
  RemoveBackquotes(text);
  return text;
}

int CSourceData::FindToken(const std::string& text, const std::string& keyword, int start,
                           int caseFlag) {
  size_t from = static_cast<size_t>(std::max(start, 0));
  if (caseFlag == 0) {
    for (size_t at = text.find(keyword, from); at != std::string::npos;
         at = text.find(keyword, at + 1)) {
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
