#include "analyses/mim/mim_replicate_reader.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dataset/half_sib_grid_values.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/missing_value.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"

namespace {

// The tokens of the lines after the line holding `at`, up to a line that
// begins with "-stop" (or the end of the text).
std::vector<std::string> SectionTokens(const std::string& text, size_t at) {
  std::vector<std::string> tokens;
  size_t start = text.find('\n', at);
  while (start != std::string::npos && start + 1 < text.size()) {
    const size_t end = text.find('\n', start + 1);
    const std::string line =
        TrimWhitespace(text.substr(start + 1, end == std::string::npos ? end : end - start - 1));
    if (line.starts_with("-stop")) break;
    int position = -1;
    for (std::string token = GetNextToken(position, line); !token.empty();
         token = GetNextToken(position, line)) {
      tokens.push_back(token);
    }
    start = end;
  }
  return tokens;
}

// The second token of the line holding the first occurrence of `keyword`;
// empty when there is none.
std::string KeywordValue(const std::string& text, const std::string& keyword) {
  const size_t at = text.find(keyword);
  if (at == std::string::npos) return {};
  const size_t end = text.find('\n', at);
  const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
  int position = -1;
  GetNextToken(position, line);
  return GetNextToken(position, line);
}

// The genotypes [chromosome][marker][individual] of a marker-major
// ("-start markers": per marker a label, then every individual) or
// individual-major ("-start individuals markers": per individual an
// identifier, then every marker) block.
std::string ReadGenotypes(const std::string& block, int replicate, const CSourceData& data,
                          std::vector<std::vector<std::vector<std::string>>>& genotypes) {
  const int n = data.m_sampleSize;
  const int chromosomes = data.m_chromosomeCount;
  int total = 0;
  genotypes.assign(chromosomes, {});
  for (int c = 0; c < chromosomes; ++c) {
    genotypes[c].assign(data.m_markerCounts[c], std::vector<std::string>(n));
    total += data.m_markerCounts[c];
  }
  size_t at = block.find("-start markers");
  const bool markerMajor = at != std::string::npos;
  if (!markerMajor) at = block.find("-start individuals markers");
  if (at == std::string::npos) return FormatText("Replicate %d has no genotype block", replicate);
  const std::vector<std::string> tokens = SectionTokens(block, at);
  if (static_cast<int>(tokens.size()) < total * (n + 1)) {
    return FormatText("Replicate %d holds too few genotypes", replicate);
  }
  size_t next = 0;
  if (markerMajor) {
    for (int c = 0; c < chromosomes; ++c) {
      for (int k = 0; k < data.m_markerCounts[c]; ++k) {
        ++next;  // the marker's label
        for (int i = 0; i < n; ++i) genotypes[c][k][i] = tokens[next++];
      }
    }
    return {};
  }
  for (int i = 0; i < n; ++i) {
    ++next;  // the individual's identifier
    for (int c = 0; c < chromosomes; ++c) {
      for (int k = 0; k < data.m_markerCounts[c]; ++k) genotypes[c][k][i] = tokens[next++];
    }
  }
  return {};
}

// The trait values [trait][individual] of a trait-major ("-start traits")
// or individual-major ("-start individuals traits") block.
std::string ReadTraits(const std::string& block, int replicate, const CSourceData& data, int traits,
                       std::vector<std::vector<double>>& values) {
  const int n = data.m_sampleSize;
  values.assign(traits, std::vector<double>(n));
  size_t at = block.find("-start traits");
  const bool traitMajor = at != std::string::npos;
  if (!traitMajor) at = block.find("-start individuals traits");
  if (at == std::string::npos) return FormatText("Replicate %d has no trait block", replicate);
  const std::vector<std::string> tokens = SectionTokens(block, at);
  if (static_cast<int>(tokens.size()) < traits * (n + 1)) {
    return FormatText("Replicate %d holds too few trait values", replicate);
  }
  size_t next = 0;
  const auto value = [&](int t, int i) -> std::string {
    const std::string& token = tokens[next++];
    if (token == "." || data.IsMissingSymbol(token)) {
      values[t][i] = kMissingValue;
      return {};
    }
    const std::optional<double> number = FiniteNumber(token);
    if (!number) {
      return FormatText(
          "Replicate %d: trait value '%s' of trait %d, individual %d is not a finite number",
          replicate, token.c_str(), t + 1, i + 1);
    }
    values[t][i] = *number;
    return {};
  };
  for (int outer = 0; outer < (traitMajor ? traits : n); ++outer) {
    ++next;  // the trait's label or the individual's identifier
    for (int inner = 0; inner < (traitMajor ? n : traits); ++inner) {
      const std::string problem = traitMajor ? value(outer, inner) : value(inner, outer);
      if (!problem.empty()) return problem;
    }
  }
  return {};
}

}  // namespace

std::string ReplicateBlocks::Index(std::istream& file, const std::string& name, int firstLine) {
  name_ = name;
  places_.clear();
  Place* inside = nullptr;
  int insideNumber = 0;
  std::string line;
  for (int n = firstLine; ReadTextLine(file, line); ++n) {
    if (line.starts_with("#SReplicate")) {
      if (inside != nullptr) {
        return InputProblem(name, n,
                            FormatText("\"%s\" stands inside replicate %d, whose #EReplicate line "
                                       "is missing",
                                       line.c_str(), insideNumber));
      }
      const std::vector<std::string_view> words = SplitWords(line);
      const std::optional<int> number =
          words[0] == "#SReplicate" && words.size() > 1 ? WholeNumber(words[1]) : std::nullopt;
      if (!number) {
        return InputProblem(name, n,
                            FormatText("the line \"%s\" gives no replicate number", line.c_str()));
      }
      const auto [at, added] = places_.try_emplace(*number, Place{file.tellg(), n, false});
      if (!added) {
        return InputProblem(
            name, n,
            FormatText("replicate %d is given twice (also on line %d)", *number, at->second.line));
      }
      inside = &at->second;
      insideNumber = *number;
    } else if (line.starts_with("#EReplicate")) {
      if (inside == nullptr) {
        return InputProblem(name, n,
                            FormatText("\"%s\" closes no block: its #SReplicate line is missing or "
                                       "damaged",
                                       line.c_str()));
      }
      inside->complete = true;
      inside = nullptr;
    }
  }
  return {};
}

std::optional<int> ReplicateBlocks::FirstMissing(int first, int last) const {
  for (int k = first; k <= last; ++k) {
    if (!places_.contains(k)) return k;
  }
  return std::nullopt;
}

std::string ReplicateBlocks::Read(std::istream& file, int number, MimReplicateBlock& block) const {
  const auto at = places_.find(number);
  if (at == places_.end()) {
    return FormatText("%s: the file holds no replicate %d", name_.c_str(), number);
  }
  const Place& place = at->second;
  if (!place.complete) {
    return InputProblem(name_, place.line,
                        FormatText("replicate %d ends before its #EReplicate line", number));
  }
  file.clear();
  file.seekg(place.text);
  block = MimReplicateBlock();
  block.number = number;
  block.firstLine = place.line + 1;
  std::string line;
  while (ReadTextLine(file, line) && !line.starts_with("#EReplicate")) block.text += line + "\r\n";
  return {};
}

std::string ParseReplicateData(const std::string& block, int replicate, CSourceData& data) {
  const std::string count = KeywordValue(block, "-traits");
  const int traits = WholeNumber(count).value_or(0);
  if (traits < 1 || traits > kTraitWindowSize) {
    return FormatText("Replicate %d has no valid trait count (-traits%s)", replicate,
                      count.empty() ? "" : (" " + count).c_str());
  }
  std::vector<std::vector<std::vector<std::string>>> genotypes;
  std::string problem = ReadGenotypes(block, replicate, data, genotypes);
  std::vector<std::vector<double>> values;
  if (problem.empty()) problem = ReadTraits(block, replicate, data, traits, values);
  if (!problem.empty()) return problem;

  data.m_traitCount = traits;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k) {
      GenotypeColumn& target = data.m_markers[c][k].m_genotypes;
      for (std::size_t i = 0; i < genotypes[c][k].size(); ++i) target.Set(i, genotypes[c][k][i]);
    }
  }
  for (int t = 0; t < traits; ++t) {
    std::copy(values[t].begin(), values[t].end(), data.m_traits[t].m_rawValues.begin());
  }
  if (data.m_halfSib == 1) data.m_probFileName = KeywordValue(block, "-ProbFile");
  return {};
}

std::string ParseReplicateProbabilities(const MimReplicateBlock& block, const std::string& file,
                                        CMimData& record, CSourceData& data) {
  const int chromosomes = data.m_chromosomeCount;
  const int n = data.m_sampleSize;
  const int replicate = block.number;
  // The rows of the block with their lines in the file; a line of blanks
  // and tabs is no row.
  struct Row {
    std::vector<std::string_view> words;
    int line = 0;
  };
  std::vector<Row> rows;
  const std::vector<std::string_view> lines = SplitLines(block.text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!IsBlankLine(lines[k])) {
      rows.push_back({SplitWords(lines[k]), block.firstLine + static_cast<int>(k)});
    }
  }
  const int endLine = block.firstLine + static_cast<int>(lines.size());  // its "#EReplicate" line
  const auto refuse = [&](int line, const std::string& what) {
    return InputProblem(file, line, FormatText("replicate %d", replicate) + what);
  };
  if (rows.empty()) return refuse(endLine, " holds no genotype probabilities");

  // The labels: a line that ends inside chromosome c leaves c the labels
  // read and every later chromosome none.
  std::vector<int> counts(chromosomes, 0);
  std::vector<std::vector<int>> labels(chromosomes);
  const std::vector<std::string_view>& labelWords = rows[0].words;
  std::size_t next = 0;
  for (int c = 0; c < chromosomes; ++c) {
    const int points = static_cast<int>(data.m_chromosomeLengths[c]) * 2 + 1;
    for (int p = 0; p < points && next < labelWords.size(); ++p) {
      int label = 0;
      const std::string wrong = ReadGridCode(std::string(labelWords[next++]), label);
      if (!wrong.empty()) return refuse(rows[0].line, ": " + wrong);
      labels[c].push_back(label);
    }
    counts[c] = static_cast<int>(labels[c].size());
  }
  const int total = static_cast<int>(next);
  if (next < labelWords.size()) {
    return refuse(rows[0].line, FormatText(" holds %d point labels; its grid has %d points",
                                           static_cast<int>(labelWords.size()), total));
  }

  // The positions, then a row of probabilities per individual: one value
  // per point, each taken by read(c, token) or refused with what is wrong.
  const auto readRow = [&](std::size_t r, const std::string& what,
                           const std::function<std::string(int, const std::string&)>& read) {
    if (r >= rows.size()) return refuse(endLine, " holds too few " + what);
    const Row& row = rows[r];
    if (static_cast<int>(row.words.size()) != total) {
      return refuse(row.line, static_cast<int>(row.words.size()) < total
                                  ? " holds too few " + what
                                  : FormatText(" holds %d ", static_cast<int>(row.words.size())) +
                                        what + FormatText("; its grid has %d points", total));
    }
    std::size_t word = 0;
    for (int c = 0; c < chromosomes; ++c) {
      for (int p = 0; p < counts[c]; ++p) {
        const std::string wrong = read(c, std::string(row.words[word++]));
        if (!wrong.empty()) return refuse(row.line, ": " + wrong);
      }
    }
    return std::string();
  };
  std::vector<std::vector<double>> positions(chromosomes);
  std::string problem = readRow(1, "probability positions", [&](int c, const std::string& token) {
    double x = 0.0;
    std::string wrong = ReadGridPosition(data, c, token, x);
    positions[c].push_back(x);
    return wrong;
  });
  std::vector<std::vector<std::vector<double>>> probabilities(chromosomes);
  for (int c = 0; c < chromosomes; ++c) {
    probabilities[c].assign(counts[c], std::vector<double>(n));
  }
  for (int i = 0; i < n && problem.empty(); ++i) {
    std::vector<int> filled(chromosomes, 0);
    problem = readRow(2 + static_cast<std::size_t>(i),
                      FormatText("genotype probabilities for individual %d", i + 1),
                      [&](int c, const std::string& token) {
                        std::string wrong =
                            ReadGridProbability(token, probabilities[c][filled[c]++][i]);
                        return wrong.empty() ? wrong : FormatText("individual %d: ", i + 1) + wrong;
                      });
  }
  if (problem.empty() && rows.size() > 2 + static_cast<std::size_t>(n)) {
    problem = refuse(rows[2 + n].line,
                     FormatText(" holds a row of genotype probabilities beyond its %d individuals", n));
  }
  if (!problem.empty()) return problem;
  data.m_gridPointCounts = counts;
  data.m_gridCodes = labels;
  data.m_gridPositions = positions;
  data.m_gridProbabilities = probabilities;
  record.hsflag = 1;
  record.probnum = &data.m_gridPointCounts;
  record.prob = &data.m_gridProbabilities;
  record.problabel = &data.m_gridCodes;
  record.probpos = &data.m_gridPositions;
  return {};
}
