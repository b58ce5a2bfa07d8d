#include "results/qtl_info_file.h"

#include <optional>
#include <string_view>
#include <vector>

#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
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

// The lines of the file from a position: each call gives the next line
// that is not blank, trimmed at its end.
class LineReader {
 public:
  LineReader(const std::string& text, int position) : text_(text), position_(position) {}
  std::string Next() { return GetNextLine(position_, text_); }

 private:
  const std::string& text_;
  int position_;
};

bool IsTraitLine(std::string_view line) { return FirstToken(line) == "-qtls"; }

QtlInfoRecord RecordAt(const LineTokens& tokens, int qtl) {
  const int first = 1 + qtl * kQtlFields;
  return {tokens.Number(first),     tokens.Number(first + 1), tokens.Number(first + 2),
          tokens.Number(first + 3), tokens.Number(first + 4), tokens.Number(first + 5),
          tokens.Number(first + 6)};
}

// Layout A when every trait has a block of its own.
bool EveryTraitHasABlock(const std::string& text, int body, int traits, int chromosomes) {
  LineReader reader(text, body);
  for (int t = 0; t < traits; ++t) {
    if (!IsTraitLine(reader.Next())) return false;
    for (int c = 0; c < chromosomes; ++c) reader.Next();
  }
  return true;
}

// One "-qtls" block: the trait line and one line per chromosome. Adds the
// block's QTL count to `total`; nothing when the block is malformed (the
// message in `problem`).
std::optional<ChromosomeQtls> ReadBlock(LineReader& reader, int chromosomes, int& total,
                                        std::string& problem) {
  if (!IsTraitLine(reader.Next())) {
    problem = kBlockNotMatched;
    return std::nullopt;
  }
  ChromosomeQtls block(chromosomes);
  LineTokens tokens;
  std::string line;
  for (int c = 0; c < chromosomes; ++c) {
    line = reader.Next();
    tokens.Assign(line);
    const int count = tokens.Integer(0);
    if (count < 0 || count > kMaxQtlPerChromosome) {
      problem = kCountOutOfRange;
      return std::nullopt;
    }
    for (int q = 0; q < count; ++q) block[c].push_back(RecordAt(tokens, q));
    total += count;
  }
  return block;
}

// The optional epistasis section behind the "-end" line.
bool ReadEpistasis(LineReader& reader, std::vector<QtlEpistasisRecord>& pairs,
                   std::string& problem) {
  if (TrimWhitespace(reader.Next()) != "-epi") return true;
  std::string line;
  do {
    line = reader.Next();
    if (line.empty()) return true;  // no pair table: no pairs
  } while (TrimWhitespace(line).compare(0, 5, "-qtls") != 0);
  line = reader.Next();
  const int count = ParseInteger(FirstToken(line));
  if (count < 0 || count > kEpistasisRecordCount) {
    problem = kPairsOutOfRange;
    return false;
  }
  LineTokens tokens;
  for (int i = 0; i < count; ++i) {
    line = reader.Next();
    tokens.Assign(line);
    pairs.push_back({tokens.Integer(0), tokens.Integer(1), tokens.Number(3),
                     EpistasisTypeText(tokens.Integer(2))});
  }
  return true;
}

std::optional<QtlFileBody> ReadBody(const std::string& text, int body, int traits,
                                    int chromosomes, std::string& problem) {
  QtlFileBody content;
  LineReader reader(text, body);
  if (EveryTraitHasABlock(text, body, traits, chromosomes)) {
    for (int t = 0; t < traits; ++t) {
      std::optional<ChromosomeQtls> block = ReadBlock(reader, chromosomes, content.total, problem);
      if (!block) return std::nullopt;
      content.qtls.push_back(std::move(*block));
    }
  } else {
    // One block that every trait receives.
    std::optional<ChromosomeQtls> block = ReadBlock(reader, chromosomes, content.total, problem);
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
  if (!ReadEpistasis(reader, content.pairs, problem)) return std::nullopt;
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
  if (header == std::string::npos) {
    platform::MessageBox(kNotRecognised);
    return 0;
  }
  // The header line and the two comment lines behind it.
  int position = static_cast<int>(header);
  for (int i = 0; i < 3; ++i) GetNextLine(position, text);

  ClearQtlInformation(result);
  std::string problem;
  std::optional<QtlFileBody> content =
      ReadBody(text, position, result.m_tnum, result.m_cnum, problem);
  if (!content) {
    platform::MessageBox(problem);
    return 0;
  }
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
