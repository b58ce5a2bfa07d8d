#include "analyses/scan/permutation_thresholds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataset/bubble_sorts.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/word_list.h"

namespace {

// A column of the table: the last N maxima of a trait, in descending order.
std::vector<double> TableColumn(const std::string& text, int permutations) {
  std::vector<double> maxima = ReadPermutationMaxima(text);
  const std::size_t keep = std::min(maxima.size(), static_cast<std::size_t>(permutations));
  std::vector<double> column(maxima.end() - static_cast<std::ptrdiff_t>(keep), maxima.end());
  SortDescending(column.data(), static_cast<int>(column.size()));
  return column;
}

}  // namespace

std::string PermutationFileStem(const std::string& result_path) {
  return result_path.substr(0, result_path.size() < 4 ? 0 : result_path.size() - 4);
}

std::string PermutationFileName(const std::string& result_path, int trait_number) {
  return FormatText("%s-t%d-pm.txt", PermutationFileStem(result_path).c_str(), trait_number);
}

std::string PermutationTableName(const std::string& result_path) {
  return PermutationFileStem(result_path) + "-all-pm.txt";
}

std::vector<double> ReadPermutationMaxima(const std::string& text) {
  std::vector<double> maxima;
  std::size_t heading = text.rfind("#  Rep", 0) == 0 ? 0 : text.find("\n#  Rep");
  if (heading == std::string::npos) return maxima;
  const std::size_t rows = text.find('\n', heading + 1);
  if (rows == std::string::npos) return maxima;
  for (std::string_view line : SplitLines(std::string_view(text).substr(rows + 1))) {
    std::vector<std::string> words;
    if (SplitTokens(std::string(line), &words) >= 2) maxima.push_back(std::atof(words[1].c_str()));
  }
  return maxima;
}

int PermutationThresholdIndex(int permutations, double level) {
  int index = static_cast<int>(permutations * level - 0.1);
  if (index < 0) index = 0;
  if (index > permutations - 1) index = permutations - 1;
  return index;
}

namespace {

// Which thresholds a stopped test changed: those of the traits (their
// numbers) whose replicates all finished, of `traits` traits.
std::string ChangedThresholds(const std::vector<std::string>& complete, int traits) {
  if (complete.empty()) return "No threshold changed.";
  if (traits == 1) return "Its replicates all finished, so the trait takes its new threshold.";
  if (static_cast<int>(complete.size()) == traits)
    return "The replicates of every trait finished, so each takes its new threshold.";
  return (complete.size() == 1 ? "Trait " : "Traits ") + WordList(complete) +
         (complete.size() == 1 ? ", whose replicates all finished, takes its new threshold"
                               : ", whose replicates all finished, take their new thresholds") +
         "; no other threshold changed.";
}

}  // namespace

std::string StoppedPermutationMessage(int first_trait, int traits,
                                      std::span<const std::string> started_texts,
                                      int permutations) {
  int finished = 0;
  std::string each;
  std::vector<std::string> complete;
  for (int t = 0; t < traits; ++t) {
    const std::size_t k = static_cast<std::size_t>(t);
    const int count =
        k < started_texts.size() ? static_cast<int>(ReadPermutationMaxima(started_texts[k]).size())
                                 : 0;
    finished += count;
    each += FormatText("%strait %d: %d of %d", t == 0 ? "" : ", ", first_trait + t + 1, count,
                       permutations);
    if (count >= permutations) complete.push_back(FormatText("%d", first_trait + t + 1));
  }
  return FormatText("The permutation test was cancelled after %d of its %d replicates", finished,
                    traits * permutations) +
         (traits > 1 ? " (" + each + ")" : std::string()) + ".\n" +
         ChangedThresholds(complete, traits);
}

double RoundToHundredths(double value) { return std::trunc(100.0 * value + 0.5) / 100.0; }

double RoundToTenths(double value) { return std::trunc(10.0 * value + 0.5) / 10.0; }

PermutationThresholds ComputePermutationThresholds(int first_trait,
                                                   std::span<const std::string> texts,
                                                   int permutations, double level) {
  std::vector<std::vector<double>> columns;
  for (const std::string& text : texts) columns.push_back(TableColumn(text, permutations));

  PermutationThresholds result;
  std::string& table = result.table;
  table = "Order\t  P-Val";
  for (std::size_t t = 0; t < columns.size(); ++t)
    table += FormatText("\tTrait-%d", first_trait + static_cast<int>(t) + 1);
  table += "\n";
  for (int j = 1; j <= permutations; ++j) {
    table += FormatText("%d\t%8.4f", j, static_cast<double>(j) / permutations);
    for (const std::vector<double>& column : columns) {
      table += static_cast<std::size_t>(j) <= column.size() ? FormatText("\t%7.2f", column[j - 1])
                                                            : std::string("\t      -");
    }
    table += "\n";
  }

  const int index = PermutationThresholdIndex(permutations, level);
  for (std::size_t t = 0; t < columns.size(); ++t) {
    const int read = static_cast<int>(columns[t].size());
    if (read == permutations) {
      result.thresholds.push_back(RoundToHundredths(columns[t][index]));
      continue;
    }
    result.thresholds.push_back(std::nullopt);
    table += FormatText(
        "\nTrait-%d: only %d of %d permutation maxima were read; its threshold is unchanged.\n",
        first_trait + static_cast<int>(t) + 1, read, permutations);
  }
  return result;
}
