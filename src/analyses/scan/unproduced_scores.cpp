#include "analyses/scan/unproduced_scores.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "analyses/scan/engine_work_files.h"
#include "dataset/scores_outside_cross.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

// A missing marker value in the engine's cross data.
constexpr int kMissingValue = -1;

// A word's whole number as the engine writes it; 0 for none.
int WholeValue(std::string_view word) {
  int value = 0;
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

// The number behind a keyword line's keyword ("-traits    2   is ..."); 0
// without one.
int KeywordCount(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  return words.size() > 1 ? WholeValue(words[1]) : 0;
}

bool ProducesEveryClass(const GenotypeClasses& produced) {
  return std::all_of(produced.begin(), produced.end(), [](bool p) { return p; });
}

// A chromosome's line of marker values with the values of the classes that
// the cross does not produce written as missing, in the layout Popugen
// writes; none when the line holds no such value.
std::optional<std::string> WithoutUnproducedClasses(std::string_view line,
                                                    const GenotypeClasses& produced) {
  std::string kept = "    ";
  bool changed = false;
  for (std::string_view word : SplitWords(line)) {
    int value = WholeValue(word);
    const int klass = 2 - value;  // AA 0, Aa 1, aa 2
    if (klass >= 0 && klass <= 2 && !produced[static_cast<std::size_t>(klass)]) {
      value = kMissingValue;
      changed = true;
    }
    kept += FormatText("%3d ", value);
  }
  if (!changed) return std::nullopt;
  return kept;
}

}  // namespace

std::string WithUnproducedScoresMissing(std::string_view cross_data,
                                        std::span<const GenotypeClasses> produced) {
  const int chromosomes = static_cast<int>(produced.size());
  // Each individual's record in the data block: its number and group, a
  // line of marker values per chromosome, a line per trait and other trait.
  int record_lines = 1 + chromosomes;
  int in_record = -1;  // the line's place in its record; -1 before the block
  std::string copy;
  copy.reserve(cross_data.size());
  std::size_t at = 0;
  while (at < cross_data.size()) {
    const std::size_t feed = cross_data.find('\n', at);
    const std::size_t end = feed == std::string_view::npos ? cross_data.size() : feed;
    const std::string_view line = cross_data.substr(at, end - at);
    if (line == "-e" || line == "-q") break;
    if (in_record < 0 && (line.starts_with("-traits") || line.starts_with("-otraits"))) {
      record_lines += KeywordCount(line);
    }
    const int chromosome = in_record < 0 ? -1 : in_record++ % record_lines - 1;
    std::optional<std::string> rewritten;
    if (chromosome >= 0 && chromosome < chromosomes && !ProducesEveryClass(produced[chromosome])) {
      rewritten = WithoutUnproducedClasses(line, produced[chromosome]);
    }
    copy += rewritten ? std::string_view(*rewritten) : line;
    if (feed != std::string_view::npos) copy.push_back('\n');
    if (line == "-s") in_record = 0;
    at = end + 1;
  }
  if (at < cross_data.size()) copy.append(cross_data.substr(at));
  return copy;
}

void ReadUnproducedScoresAsMissing(const CSourceData& data) {
  if (ProducesEveryClass(DataSetCrossClasses(data))) return;
  const std::string source = ReadTextFileChars(kEngineCrossFile);
  const std::string rewritten = WithUnproducedScoresMissing(source, ChromosomeClasses(data));
  if (rewritten != source) WriteTextFile(rewritten, kEngineCrossFile);
}
