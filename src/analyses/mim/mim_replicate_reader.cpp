#include "analyses/mim/mim_replicate_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dataset/data_set_symbols.h"
#include "dataset/half_sib_grid_values.h"
#include "dataset/selection_marks.h"
#include "dataset/source_data.h"
#include "dataset/source_text_reader.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"

namespace {

// The line of the file holding the `occurrence`-th row (from 1) of trait
// `name` in the replicate's trait block, or the block's opening line when it
// names the traits itself ("-start individuals traits ...").
int TraitRowLine(const MimReplicateBlock& block, const std::string& name, int occurrence) {
  const std::vector<std::string_view> lines = SplitLines(block.text);
  std::optional<int> opening;  // the line opening a block of a row per trait
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string_view> words = SplitWords(lines[k]);
    const int line = block.firstLine + static_cast<int>(k);
    if (words.empty()) continue;
    if (opening) {
      if (words[0] == name && --occurrence == 0) return line;
    } else if (words[0] == "-start" && words.size() > 1) {
      if (words[1] == "traits") opening = line;
      if (words[1] == "individuals" && words.size() > 2 && words[2] == "traits") return line;
    }
  }
  return opening.value_or(block.firstLine);
}

// The name of the data set's trait record j as the user gave it.
std::string TraitName(const CSourceData& data, int j) {
  return UserName(data.m_traits[j].m_name, data.m_traits[j].m_markChange);
}

// The data set's trait of each of the replicate's traits, by name: every
// trait of the data set once. Returns what does not hold, else "".
std::string MatchTraitsByName(const MimReplicateBlock& block, const CSourceData& replicate,
                              const CSourceData& data, std::vector<int>& traitOf) {
  if (replicate.m_traitCount < 1 || replicate.m_traitCount > kTraitWindowSize) {
    return FormatText("It has %d traits, where a replicate has 1 to %d", replicate.m_traitCount,
                      kTraitWindowSize);
  }
  const int traits = data.TraitsInMemory();
  std::vector<int> given(static_cast<std::size_t>(traits), 0);
  traitOf.assign(static_cast<std::size_t>(replicate.m_traitCount), 0);
  for (int t = 0; t < replicate.m_traitCount; ++t) {
    const std::string& name = replicate.m_traits[t].m_name;
    int j = 0;
    while (j < traits && TraitName(data, j) != name) ++j;
    if (j == traits) {
      return FormatText("The trait '%s' is no trait of the data set (line %d)", name.c_str(),
                        TraitRowLine(block, name, 1));
    }
    if (++given[j] > 1) {
      return FormatText("The trait '%s' is given twice (line %d)", name.c_str(),
                        TraitRowLine(block, name, 2));
    }
    traitOf[t] = j;
  }
  for (int j = 0; j < traits; ++j) {
    if (given[j] == 0) {
      return FormatText("It lacks the data set's trait '%s'", TraitName(data, j).c_str());
    }
  }
  return {};
}

// Why the replicate's genotypes cannot stand in the data set: one outside
// its translation table, named with its marker and individual; else "".
std::string GenotypeOutsideTheTable(const CSourceData& replicate,
                                    const DataSetGenotypes& genotypes) {
  if (!genotypes.firstOutside) return {};
  const GenotypeOutsideTable& outside = *genotypes.firstOutside;
  const CMarkerInfo& marker = replicate.m_markers[outside.chromosome][outside.marker];
  return FormatText(
      "The genotype '%s' of marker %s (chromosome %d), individual %d is not in its translation "
      "table",
      outside.symbol.c_str(), marker.m_name.c_str(), outside.chromosome + 1,
      outside.individual + 1);
}

// True for the lines that open and close a replicate's block.
bool IsBlockLine(std::string_view line) {
  return line.starts_with("#SReplicate") || line.starts_with("#EReplicate");
}

// The word of a block line that may give its number: its second word, when
// its first is `keyword`.
std::optional<std::string_view> BlockWord(std::string_view line, std::string_view keyword) {
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.size() < 2 || words[0] != keyword) return std::nullopt;
  return words[1];
}

// The replicate number of an "#SReplicate" line: its word, when that is
// wholly a whole number.
std::optional<int> BlockNumber(std::string_view line) {
  const std::optional<std::string_view> word = BlockWord(line, "#SReplicate");
  return word ? WholeNumber(*word) : std::nullopt;
}

// A decimal number as its text writes it, held exactly: its sign, its
// significant digits without leading or trailing zeros (none for zero) and
// the power of ten that multiplies them ("-1.0020e3": negative, "1002", 0).
struct ExactDecimal {
  bool negative = false;
  std::string digits;
  long long power = 0;

  bool operator==(const ExactDecimal&) const = default;
};

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of `word` from `at` on, with at most one decimal point among
// them, into `number` (leading zeros dropped); `fraction` counts those after
// the point. False when there is no digit.
bool ReadSignificand(std::string_view word, std::size_t& at, ExactDecimal& number,
                     long long& fraction) {
  bool point = false;
  bool anyDigit = false;
  for (; at < word.size(); ++at) {
    const char c = word[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!IsDecimalDigit(c)) break;
    anyDigit = true;
    if (point) ++fraction;
    if (c != '0' || !number.digits.empty()) number.digits += c;
  }
  return anyDigit;
}

// The exponent "e-12" or "E+3" of `word` from `at` on, 0 when there is none;
// nothing when its "e" has no digits. Its size is held at a bound far beyond
// every line's digits, which leaves every comparison with a whole number as
// it is.
std::optional<long long> ReadExponent(std::string_view word, std::size_t& at) {
  if (at == word.size() || (word[at] != 'e' && word[at] != 'E')) return 0;
  ++at;
  bool down = false;
  if (at < word.size() && (word[at] == '+' || word[at] == '-')) down = word[at++] == '-';
  constexpr long long kBound = 1'000'000'000'000'000LL;
  const std::size_t first = at;
  long long exponent = 0;
  for (; at < word.size() && IsDecimalDigit(word[at]); ++at) {
    exponent = std::min(exponent * 10 + (word[at] - '0'), kBound);
  }
  if (at == first) return std::nullopt;
  return down ? -exponent : exponent;
}

// Drops the trailing zeros of the digits into the power of ten.
void DropTrailingZeros(ExactDecimal& number) {
  const std::size_t last = number.digits.find_last_not_of('0');
  const std::size_t kept = last == std::string::npos ? 0 : last + 1;
  number.power += static_cast<long long>(number.digits.size() - kept);
  number.digits.resize(kept);
  if (kept == 0) number = ExactDecimal{};
}

// The whole word as a decimal number ("+1001", "1001.0", ".5", "1.001e3",
// "001001"), exactly as written; nothing for a word that is none ("x",
// "1001abc", "1e", "inf", "nan").
std::optional<ExactDecimal> ReadExactDecimal(std::string_view word) {
  ExactDecimal number;
  std::size_t at = 0;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) number.negative = word[at++] == '-';
  long long fraction = 0;
  if (!ReadSignificand(word, at, number, fraction)) return std::nullopt;
  const std::optional<long long> exponent = ReadExponent(word, at);
  if (!exponent || at != word.size()) return std::nullopt;
  number.power = *exponent - fraction;
  DropTrailingZeros(number);
  return number;
}

// The whole number `whole` as an exact decimal.
ExactDecimal WholeAsDecimal(int whole) {
  ExactDecimal number;
  number.negative = whole < 0;
  number.digits = std::to_string(std::llabs(static_cast<long long>(whole)));
  DropTrailingZeros(number);
  return number;
}

// True when the word of an "#EReplicate" line is a number other than the
// block's `number`, compared exactly as written, however close it lies
// ("1001.00000000000000001", "2147483648", "1e400"). A bare line, or one
// whose word is no number ("x", "1001abc"), gives none and closes its block;
// so does its number however written ("+1001", "1001.0", "1.001e3",
// "001001").
bool ClosesWithAnotherNumber(std::string_view line, int number) {
  const std::optional<std::string_view> word = BlockWord(line, "#EReplicate");
  if (!word) return false;
  const std::optional<ExactDecimal> given = ReadExactDecimal(*word);
  return given && *given != WholeAsDecimal(number);
}

// What a file that ends before its block `place` holds: its `held` blocks,
// numbered from `first` on.
std::string WhatTheFileHolds(int held, int first, int place) {
  if (held == 0) return "the file holds no replicate";
  if (held == 1) {
    return FormatText("the file holds 1 replicate, #SReplicate %d, and no block %d", first, place);
  }
  return FormatText("the file holds %d replicates, #SReplicate %d to %d, and no block %d", held,
                    first, first + held - 1, place);
}

// The range of a replicate file's "#TotalRep" line.
std::optional<ReplicateRange> ReadReplicateRange(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.size() < 3) return std::nullopt;
  const std::optional<int> first = WholeNumber(words[1]);
  const std::optional<int> last = WholeNumber(words[2]);
  if (!first || !last) return std::nullopt;
  return ReplicateRange{*first, *last};
}

// No text file holds a NUL byte.
bool LineHoldsNulByte(std::string_view line) { return line.find('\0') != std::string_view::npos; }

}  // namespace

ReplicateBlocks::ReplicateBlocks(std::istream& file, std::string name)
    : file_(file), name_(std::move(name)) {
  std::string line;
  if (!ReadTextLine(file_, line)) return;
  if (LineHoldsNulByte(line)) nulLine_ = 1;
  if (!IsBlockLine(line) && !nulLine_) range_ = ReadReplicateRange(line);
  if (range_) {
    first_ = range_->first;
    filled_ = true;
    line_ = 2;
  } else {
    ahead_ = std::move(line);
  }
}

ReplicateBlocks::ReplicateBlocks(std::istream& file, std::string name, int firstNumber)
    : file_(file), name_(std::move(name)), first_(firstNumber) {}

bool ReplicateBlocks::NextLine(std::string& line) {
  if (nulLine_) return false;
  if (ahead_) {
    line = std::move(*ahead_);
    ahead_.reset();
  } else if (!ReadTextLine(file_, line)) {
    return false;
  }
  if (LineHoldsNulByte(line)) {
    nulLine_ = line_;
    return false;
  }
  filled_ = filled_ || !IsBlankLine(line);
  return true;
}

std::string ReplicateBlocks::NotTextRefusal() const {
  if (!nulLine_) return {};
  return InputProblem(name_, *nulLine_, "the file is a binary file, not a text file");
}

std::string ReplicateBlocks::Read(int place, MimReplicateBlock& block) {
  if (nulLine_) return NotTextRefusal();
  if (place <= read_) {
    return FormatText("%s: block %d comes before block %d, the next to be read", name_.c_str(),
                      place, read_ + 1);
  }
  while (read_ < place) {
    if (std::string refused = ReadNextBlock(place, read_ + 1 == place ? &block : nullptr);
        !refused.empty()) {
      return refused;
    }
  }
  return {};
}

std::string ReplicateBlocks::ReadNextBlock(int place, MimReplicateBlock* block) {
  int number = 0;
  int start = 0;
  if (std::string refused = ReadBlockStart(place, number, start); !refused.empty()) {
    return refused;
  }
  if (block != nullptr) {
    block->number = number;
    block->firstLine = line_;
    block->text.clear();
  }
  if (std::string refused = ReadBlockLines(number, start, block); !refused.empty()) return refused;
  ++read_;
  return {};
}

std::string ReplicateBlocks::ReadBlockStart(int place, int& number, int& start) {
  // The number the block must carry; no block carries it when it lies
  // beyond the numbers of an int.
  const long long expected = static_cast<long long>(first_) + read_;
  std::string line;
  while (NextLine(line)) {
    start = line_++;
    if (line.starts_with("#EReplicate")) {
      started_ = true;
      return InputProblem(name_, start,
                          FormatText("\"%s\" closes no block: its #SReplicate line is missing or "
                                     "damaged",
                                     line.c_str()));
    }
    if (!line.starts_with("#SReplicate")) continue;
    started_ = true;
    const std::optional<int> given = BlockNumber(line);
    if (!given) {
      return InputProblem(name_, start,
                          FormatText("the line \"%s\" gives no replicate number", line.c_str()));
    }
    if (*given != expected) {
      return InputProblem(name_, start,
                          FormatText("block %d of the file is \"%s\", where \"#SReplicate %lld\" "
                                     "belongs",
                                     read_ + 1, line.c_str(), expected));
    }
    number = *given;
    return {};
  }
  if (nulLine_) return NotTextRefusal();
  // Every block of the file has been read, each held to its place.
  held_ = read_;
  if (!filled_) return name_ + ": the file is empty";  // not a word read
  return InputProblem(name_, line_ - 1, WhatTheFileHolds(read_, first_, place));
}

std::string ReplicateBlocks::ReadBlockLines(int number, int start, MimReplicateBlock* block) {
  std::string line;
  for (;;) {
    if (!NextLine(line)) {
      if (nulLine_) return NotTextRefusal();
      return InputProblem(name_, start,
                          FormatText("replicate %d ends before its #EReplicate line", number));
    }
    const int at = line_++;
    if (line.starts_with("#EReplicate")) {
      // Other programs write the line without a number; it closes its block
      // all the same. Only another number than the block's is refused.
      if (!ClosesWithAnotherNumber(line, number)) return {};
      return InputProblem(name_, at,
                          FormatText("\"%s\" ends the block \"#SReplicate %d\" (line %d) without "
                                     "that number",
                                     line.c_str(), number, start));
    }
    if (line.starts_with("#SReplicate")) {
      return InputProblem(name_, at,
                          FormatText("\"%s\" stands inside replicate %d, whose #EReplicate line "
                                     "is missing",
                                     line.c_str(), number));
    }
    if (block != nullptr) {
      block->text += line;
      block->text += "\r\n";
      peakBytes_ = std::max(peakBytes_, block->text.size());
    }
  }
}

std::string ParseReplicateData(const MimReplicateBlock& block, const std::string& file,
                               CSourceData& data) {
  const std::string name = FormatText("replicate %d of <%s>", block.number, file.c_str());
  const SourceText read = ReadSourceText(block.text, name);
  if (!read.data) return read.refusal;
  const CSourceData& replicate = *read.data;
  // A replicate's rows stand in map order; a row of no marker, which a data
  // set's reader passes over with a warning, cannot be told from a damaged
  // marker name here, and the study has no place to show a warning.
  std::string problem = read.firstRowOfNoMarker;
  if (problem.empty()) {
    problem = MapDifference(data, replicate);
    if (!problem.empty()) problem = "The map is not the data set's: " + problem;
  }
  if (problem.empty()) {
    problem = CrossDifference(data, replicate);
    if (!problem.empty()) problem = "The cross is not the data set's: " + problem;
  }
  if (problem.empty() && replicate.m_sampleSize != data.m_sampleSize) {
    problem = FormatText("It has %d individuals, the data set %d", replicate.m_sampleSize,
                         data.m_sampleSize);
  }
  std::vector<int> traitOf;
  if (problem.empty()) problem = MatchTraitsByName(block, replicate, data, traitOf);
  DataSetGenotypes genotypes;
  if (problem.empty()) {
    genotypes = GenotypesInDataSetSymbols(replicate, data);
    problem = GenotypeOutsideTheTable(replicate, genotypes);
  }
  if (!problem.empty()) return problem + ", in " + name;

  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k) {
      GenotypeColumn& column = data.m_markers[c][k].m_genotypes;
      const GenotypeColumn& read = genotypes.columns[c][k];
      for (std::size_t i = 0; i < read.size(); ++i) column.Set(i, read[i]);
    }
  }
  for (int t = 0; t < replicate.m_traitCount; ++t) {
    const std::vector<double>& values = replicate.m_traits[t].m_rawValues;
    std::copy(values.begin(), values.begin() + data.m_sampleSize,
              data.m_traits[traitOf[t]].m_rawValues.begin());
  }
  if (data.m_halfSib == 1) data.m_probFileName = replicate.m_probFileName;
  return {};
}

namespace {

std::string ParseBlockProbabilities(const MimReplicateBlock& block, const std::string& file,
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
      const std::string wrong = ReadGridCode(std::string(labelWords[next++]), chromosomes, label);
      if (!wrong.empty()) return refuse(rows[0].line, ": " + wrong);
      labels[c].push_back(label);
    }
    counts[c] = static_cast<int>(labels[c].size());
  }
  const int total = static_cast<int>(next);
  // A row that goes on behind its last point.
  const auto beyondPoints = [&](const Row& row, const std::string& name) {
    const int more = static_cast<int>(row.words.size()) - total;
    return refuse(row.line, ": " + GridRowBeyondPoints(name, total, more));
  };
  if (next < labelWords.size()) return beyondPoints(rows[0], "the grid codes");
  // The analyses find a chromosome's points by its number, as in the data
  // set's own grid.
  if (const std::optional<GridPointOff> off = FirstPointOffItsChromosome(labels)) {
    return refuse(rows[0].line, ": " + PointOffItsChromosomeText(*off));
  }

  // The positions, then a row of probabilities per individual: one value
  // per point, each taken by read(c, token) or refused with what is wrong.
  // A row short of its points is said to hold too few `what`.
  const auto readRow = [&](std::size_t r, const std::string& what, const std::string& name,
                           const std::function<std::string(int, const std::string&)>& read) {
    if (r >= rows.size()) return refuse(endLine, " holds too few " + what);
    const Row& row = rows[r];
    if (static_cast<int>(row.words.size()) < total)
      return refuse(row.line, " holds too few " + what);
    if (static_cast<int>(row.words.size()) > total) return beyondPoints(row, name);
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
  std::string problem = readRow(1, "probability positions", "the grid positions",
                                [&](int c, const std::string& token) {
                                  double x = 0.0;
                                  std::string wrong = ReadGridPosition(data, c, token, x);
                                  positions[c].push_back(x);
                                  return wrong;
                                });
  // Each point's probabilities grow by the rows read: the memory follows
  // the rows the block holds, not the individuals it should hold.
  std::vector<std::vector<std::vector<double>>> probabilities(chromosomes);
  for (int c = 0; c < chromosomes; ++c) probabilities[c].resize(counts[c]);
  for (int i = 0; i < n && problem.empty(); ++i) {
    std::vector<int> filled(chromosomes, 0);
    problem = readRow(2 + static_cast<std::size_t>(i),
                      FormatText("genotype probabilities for individual %d", i + 1),
                      FormatText("the probabilities of individual %d", i + 1),
                      [&](int c, const std::string& token) {
                        double probability = 0.0;
                        std::string wrong = ReadGridProbability(token, probability);
                        if (!wrong.empty()) return FormatText("individual %d: ", i + 1) + wrong;
                        probabilities[c][filled[c]++].push_back(probability);
                        return wrong;
                      });
  }
  if (problem.empty() && rows.size() > 2 + static_cast<std::size_t>(n)) {
    problem =
        refuse(rows[2 + n].line,
               FormatText(" holds a row of genotype probabilities beyond its %d individuals", n));
  }
  if (!problem.empty()) return problem;
  for (auto& points : probabilities) {
    for (std::vector<double>& point : points) point.shrink_to_fit();
  }
  // The tables change whole or not at all.
  data.m_gridPointCounts = std::move(counts);
  data.m_gridCodes = std::move(labels);
  data.m_gridPositions = std::move(positions);
  data.m_gridProbabilities = std::move(probabilities);
  record.hsflag = 1;
  record.probnum = &data.m_gridPointCounts;
  record.prob = &data.m_gridProbabilities;
  record.problabel = &data.m_gridCodes;
  record.probpos = &data.m_gridPositions;
  return {};
}

}  // namespace

std::string ParseReplicateProbabilities(const MimReplicateBlock& block, const std::string& file,
                                        CMimData& record, CSourceData& data) {
  try {
    return ParseBlockProbabilities(block, file, record, data);
  } catch (const std::bad_alloc&) {
    return InputProblem(file, block.firstLine,
                        FormatText("replicate %d: there is not enough memory to hold its genotype "
                                   "probabilities",
                                   block.number));
  }
}
