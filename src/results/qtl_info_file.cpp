#include "results/qtl_info_file.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/qrt_lines.h"

namespace {

constexpr const char* kHeader = "=== QTL information ===";
constexpr const char* kNotRecognised =
    "Veltrixpad cannot recognize the QTL information file's format. ";
// The two "not matched" messages differ in their trailing blanks.
constexpr const char* kBlockNotMatched =
    "The QTL information file is invalid because the trait or chromosome number is not matched.  ";
constexpr const char* kEndNotMatched =
    "The QTL information file is invalid because the trait or chromosome number is not matched. ";
constexpr const char* kNoQtl = "No QTL information in this QTL information file. ";
constexpr const char* kCountOutOfRange =
    "The QTL information file is invalid because a QTL count is out of range. ";
constexpr const char* kPairsOutOfRange =
    "The QTL information file is invalid because its number of epistatic pairs is out of range. ";

// Numbers of one QTL on a chromosome line.
constexpr int kQtlFields = 7;

using ChromosomeQtls = std::vector<std::vector<QtlInfoRecord>>;  // [chromosome]

struct QtlFileBody {
  std::vector<ChromosomeQtls> qtls;  // [trait][chromosome]
  int total = 0;
  std::vector<QtlEpistasisRecord> pairs;
};

// A QTL may stand this far (cM) beyond its chromosome's end markers:
// positions written with one decimal round past them.
constexpr double kChromosomeSlack = 1.0;

// The lines of the file from a position: each call gives the next line
// that is not blank, trimmed at its end.
class LineReader {
 public:
  LineReader(const std::string& text, int position, std::string path)
      : text_(text), position_(position), path_(std::move(path)) {}
  std::string Next() {
    std::string line = GetNextLine(position_, text_);
    line_ = LineNumberAt(text_, static_cast<std::size_t>(std::max(position_ - 1, 0)));
    return line;
  }
  // What is wrong with the line last given, with the file and its number.
  std::string Problem(const std::string& what) const { return InputProblem(path_, line_, what); }

 private:
  const std::string& text_;
  int position_;
  std::string path_;
  int line_ = 0;
};

// The chromosome span of the result's markers, widened by the slack;
// nothing for a chromosome without markers.
struct Span {
  double low = 0.0;
  double high = 0.0;
  bool known = false;
};
std::vector<Span> ChromosomeSpans(const CMappingResult& result) {
  std::vector<Span> spans(static_cast<std::size_t>(result.m_cnum));
  for (int c = 0; c < result.m_cnum && c < static_cast<int>(result.m_markers.size()); ++c) {
    const std::vector<QrtMarker>& markers = result.m_markers[c];
    if (markers.empty()) continue;
    spans[c] = {markers.front().position - kChromosomeSlack,
                markers.back().position + kChromosomeSlack, true};
  }
  return spans;
}

bool IsTraitLine(std::string_view line) { return FirstToken(line) == "-qtls"; }

// Token k of the line as a whole number (a count, a QTL number or a type
// code), a missing token as 0; nothing for any other token ("1.5", "2x"),
// with `problem` naming the file, the line, what the number is and the token.
std::optional<int> WholeAt(const LineTokens& tokens, int k, const char* what,
                           const LineReader& reader, std::string& problem) {
  const std::optional<int> number = tokens[k].empty() ? 0 : WholeNumber(tokens[k]);
  if (!number) {
    problem =
        reader.Problem(FormatText("%s \"%s\" is not a whole number", what, tokens.Text(k).c_str()));
  }
  return number;
}

// The numbers of QTL `qtl` of a chromosome line that holds them all; a
// number that is not finite is refused.
std::optional<QtlInfoRecord> RecordAt(const LineTokens& tokens, int qtl, const LineReader& reader,
                                      std::string& problem) {
  const int first = 1 + qtl * kQtlFields;
  double numbers[kQtlFields];
  for (int k = 0; k < kQtlFields; ++k) {
    const std::string_view token = tokens[first + k];
    const std::optional<double> number = FiniteNumber(token);
    if (!number) {
      problem = reader.Problem(FormatText("the number \"%s\" of QTL %d is not a finite number",
                                          std::string(token).c_str(), qtl + 1));
      return std::nullopt;
    }
    numbers[k] = *number;
  }
  return QtlInfoRecord{numbers[0], numbers[1], numbers[2], numbers[3],
                       numbers[4], numbers[5], numbers[6]};
}

// Layout A when every trait has a block of its own.
bool EveryTraitHasABlock(const std::string& text, int body, int traits, int chromosomes) {
  LineReader reader(text, body, {});
  for (int t = 0; t < traits; ++t) {
    if (!IsTraitLine(reader.Next())) return false;
    for (int c = 0; c < chromosomes; ++c) reader.Next();
  }
  return true;
}

// One "-qtls" block: the trait line and one line per chromosome. Adds the
// block's QTL count to `total`; nothing when the block is malformed (the
// message in `problem`).
std::optional<ChromosomeQtls> ReadBlock(LineReader& reader, const std::vector<Span>& spans,
                                        int& total, std::string& problem) {
  if (!IsTraitLine(reader.Next())) {
    problem = kBlockNotMatched;
    return std::nullopt;
  }
  const int chromosomes = static_cast<int>(spans.size());
  ChromosomeQtls block(chromosomes);
  LineTokens tokens;
  std::string line;
  for (int c = 0; c < chromosomes; ++c) {
    line = reader.Next();
    tokens.Assign(line);
    // A line of the blocks ("-qtls", "-end") where a chromosome line belongs
    // holds no QTL: the checks of the lines after it say that the trait or
    // chromosome numbers do not match.
    const std::string_view first = tokens[0];
    const bool block_line = first == "-qtls" || first == "-end";
    const std::optional<int> count =
        block_line ? 0 : WholeAt(tokens, 0, "the QTL count", reader, problem);
    if (!count) return std::nullopt;
    if (*count < 0 || *count > kMaxQtlPerChromosome) {
      problem = kCountOutOfRange;
      return std::nullopt;
    }
    // Seven numbers for each QTL the line counts: a QTL more would be
    // dropped, one less read as 0 cM.
    const int numbers = tokens.Count() - 1;
    if (!block_line && numbers != *count * kQtlFields) {
      problem = reader.Problem(FormatText("the line counts %d QTL (%d numbers, seven per QTL) but holds %d "
                                          "behind the count",
                                          *count, *count * kQtlFields, numbers));
      return std::nullopt;
    }
    for (int q = 0; q < *count; ++q) {
      const std::optional<QtlInfoRecord> record = RecordAt(tokens, q, reader, problem);
      if (!record) return std::nullopt;
      const Span& span = spans[c];
      if (span.known && (record->position < span.low || record->position > span.high)) {
        problem =
            reader.Problem(FormatText("QTL %d at %s cM is not on chromosome %d (%g to %g cM)",
                                      q + 1, tokens.Text(1 + q * kQtlFields).c_str(), c + 1,
                                      span.low + kChromosomeSlack, span.high - kChromosomeSlack));
        return std::nullopt;
      }
      block[c].push_back(*record);
    }
    total += *count;
  }
  return block;
}

// Reads on behind the counted pairs to the section's end (a key line such
// as "-end", or the end of the file); false, with `problem` naming the
// line, when a pair line (one that begins with a number) stands there: the
// pair would be lost. Other lines, such as comments, are passed over.
bool HoldsNoPairBeyond(LineReader& reader, int count, std::string& problem) {
  for (std::string line = reader.Next(); !line.empty(); line = reader.Next()) {
    const std::string_view first = FirstToken(line);
    if (FiniteNumber(first)) {
      problem = reader.Problem(
          FormatText("the pair line stands beyond the %d pairs that its count gives", count));
      return false;
    }
    if (first.starts_with('-')) break;
  }
  return true;
}

// The optional epistasis section behind the "-end" line.
bool ReadEpistasis(LineReader& reader, int modelQtl, std::vector<QtlEpistasisRecord>& pairs,
                   std::string& problem) {
  if (TrimWhitespace(reader.Next()) != "-epi") return true;
  std::string line;
  do {
    line = reader.Next();
    if (line.empty()) return true;  // no pair table: no pairs
  } while (TrimWhitespace(line).compare(0, 5, "-qtls") != 0);
  line = reader.Next();
  LineTokens tokens(line);
  const std::optional<int> count = WholeAt(tokens, 0, "the number of pairs", reader, problem);
  if (!count) return false;
  if (*count < 0 || *count > kEpistasisRecordCount) {
    problem = kPairsOutOfRange;
    return false;
  }
  for (int i = 0; i < *count; ++i) {
    line = reader.Next();
    tokens.Assign(line);
    // The pair's QTL are counted from 0 over the model of the first trait.
    int qtl[2];
    for (int k = 0; k < 2; ++k) {
      const std::optional<int> number = WholeNumber(tokens[k]);
      if (!number || *number < 0 || *number >= modelQtl) {
        problem =
            reader.Problem(FormatText("the pair's QTL \"%s\" is not one of the model's %d QTL",
                                      tokens.Text(k).c_str(), modelQtl));
        return false;
      }
      qtl[k] = *number;
    }
    if (qtl[0] == qtl[1]) {
      problem =
          reader.Problem(FormatText("the pair names QTL \"%s\" twice", tokens.Text(0).c_str()));
      return false;
    }
    const std::optional<int> type = WholeAt(tokens, 2, "the pair's type", reader, problem);
    if (!type) return false;
    const std::optional<double> effect = FiniteNumber(tokens[3]);
    if (!effect) {
      problem = reader.Problem(
          FormatText("the pair's effect \"%s\" is not a finite number", tokens.Text(3).c_str()));
      return false;
    }
    pairs.push_back({qtl[0], qtl[1], *effect, EpistasisTypeText(*type)});
  }
  return HoldsNoPairBeyond(reader, *count, problem);
}

// The QTL of the first trait over all chromosomes.
int QtlOfFirstTrait(const std::vector<ChromosomeQtls>& qtls) {
  int count = 0;
  if (!qtls.empty()) {
    for (const auto& chromosome : qtls.front()) count += static_cast<int>(chromosome.size());
  }
  return count;
}

std::optional<QtlFileBody> ReadBody(const std::string& text, const std::string& path, int body,
                                    const CMappingResult& result, std::string& problem) {
  const int traits = result.m_tnum;
  const std::vector<Span> spans = ChromosomeSpans(result);
  QtlFileBody content;
  LineReader reader(text, body, path);
  if (EveryTraitHasABlock(text, body, traits, result.m_cnum)) {
    for (int t = 0; t < traits; ++t) {
      std::optional<ChromosomeQtls> block = ReadBlock(reader, spans, content.total, problem);
      if (!block) return std::nullopt;
      content.qtls.push_back(std::move(*block));
    }
  } else {
    // One block that every trait receives.
    std::optional<ChromosomeQtls> block = ReadBlock(reader, spans, content.total, problem);
    if (!block) return std::nullopt;
    content.qtls.assign(traits, *block);
  }
  if (content.total == 0) {
    problem = kNoQtl;
    return std::nullopt;
  }
  if (TrimWhitespace(reader.Next()) != "-end") {
    problem = kEndNotMatched;
    return std::nullopt;
  }
  if (!ReadEpistasis(reader, QtlOfFirstTrait(content.qtls), content.pairs, problem)) {
    return std::nullopt;
  }
  return content;
}

void ClearQtlInformation(CMappingResult& result) {
  result.m_qtlflag = 0;
  result.m_qtltotal = 0;
  result.m_qtlnum.assign(result.m_tnum, std::vector<int>(result.m_cnum, 0));
  result.m_qtls.assign(result.m_tnum, ChromosomeQtls(result.m_cnum));
  result.m_epinum.assign(result.m_tnum, 0);
  result.m_epis.assign(result.m_tnum, std::vector<QtlEpistasisRecord>(kEpistasisRecordCount));
}

void StoreQtlInformation(CMappingResult& result, QtlFileBody content) {
  for (int t = 0; t < result.m_tnum; ++t)
    for (int c = 0; c < result.m_cnum; ++c)
      result.m_qtlnum[t][c] = static_cast<int>(content.qtls[t][c].size());
  result.m_qtls = std::move(content.qtls);
  result.m_qtltotal = content.total;
  result.m_qtlflag = 1;
  // The pairs belong to the first trait.
  if (result.m_tnum > 0) {
    result.m_epinum[0] = static_cast<int>(content.pairs.size());
    std::copy(content.pairs.begin(), content.pairs.end(), result.m_epis[0].begin());
  }
}

}  // namespace

int ReadQtlInfoFile(CMappingResult& result, const std::string& path) {
  const std::string text = ReadTextFile(path);
  const std::size_t header = text.find(kHeader);
  if (header == std::string::npos) throw UserError(kNotRecognised);
  // The header line and the two comment lines behind it.
  int position = static_cast<int>(header);
  for (int i = 0; i < 3; ++i) GetNextLine(position, text);

  ClearQtlInformation(result);
  std::string problem;
  std::optional<QtlFileBody> content = ReadBody(text, path, position, result, problem);
  if (!content) throw UserError(problem);
  StoreQtlInformation(result, std::move(*content));
  return 1;
}

QtlFileNames ProposeQtlFileNames(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
  // The analysis suffixes are looked for near the end of the name only.
  const std::size_t from = stem.size() > 3 ? stem.size() - 3 : 0;
  for (const char* suffix : {"-C", "-I", "-O", "-M"}) {
    const std::size_t at = stem.find(suffix, from);
    if (at != std::string::npos) return {stem.substr(0, at) + ".qtl", stem.substr(0, at) + "-at.qtl"};
  }
  if (stem.find("-at", from) != std::string::npos) return {stem + ".qtl", stem + ".qtl"};
  return {stem + ".qtl", stem + "-at.qtl"};
}
