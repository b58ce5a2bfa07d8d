/*
 * Merges the largest statistics of permutation replicates and prints them in the engine's layout.
 * Maxima come in either as a chromosome's whole run, merged replicate by replicate, or one
 * finished replicate at a time, reduced to its maximum by LargestScanStatistic. Index r must stand
 * for the same replicate in each chromosome's run.
 */
#include "analyses/scan/split_scan_maxima.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "analyses/scan/permutation_thresholds.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// Intscan's heading of the replicate maxima.
constexpr const char* kMaximaHeading = "\n#  Repetition    GlobalMax  -start  ";
constexpr std::size_t kWordsBeforeStatistic = 3;

// The text up to and including the line of the "#  Rep" heading; empty
// without one.
std::string HeadOf(const std::string& maxima_text) {
  const std::size_t heading = maxima_text.find("\n#  Rep");
  if (heading == std::string::npos) return {};
  // The match itself begins with a line feed, so the search for the line's end starts one behind
  // it.
  const std::size_t end = maxima_text.find('\n', heading + 1);
  return maxima_text.substr(0, end == std::string::npos ? maxima_text.size() : end);
}

}  // namespace

void SplitScanMaxima::AddChromosomeRun(const std::string& maxima_text) {
  const std::vector<double> run = ReadPermutationMaxima(maxima_text);
  // A flag rather than maxima_.empty(): after a first run without replicates, a later run must not
  // be taken for the first.
  if (!started_) {
    started_ = true;
    head_ = HeadOf(maxima_text);
    maxima_ = run;
    return;
  }
  // Maxima of 4.0, 9.5, 2.0 merged with a run of 6.0, 1.0 give 6.0, 9.5.
  maxima_.resize(std::min(maxima_.size(), run.size()));
  for (std::size_t r = 0; r < maxima_.size(); ++r) maxima_[r] = std::max(maxima_[r], run[r]);
}

void SplitScanMaxima::AddReplicate(const std::string& scans_text) {
  started_ = true;
  maxima_.push_back(LargestScanStatistic(scans_text));
}

std::string SplitScanMaxima::Text() const {
  std::string text = head_.empty() ? kMaximaHeading : head_;
  for (std::size_t r = 0; r < maxima_.size(); ++r)
    text += FormatText("\n%5d %15.5f", static_cast<int>(r) + 1, maxima_[r]);
  return text;
}

double LargestScanStatistic(const std::string& scans_text) {
  // Starting at 0 means that a negative statistic is never returned.
  double largest = 0.0;
  bool rows = false;
  for (std::string_view line : SplitLines(scans_text)) {
    if (line == "-s") {
      rows = true;
    } else if (line.starts_with("-e")) {
      rows = false;
    } else if (rows) {
      const std::vector<std::string_view> words = SplitWords(line);
      if (words.size() > kWordsBeforeStatistic) {
        largest = std::max(largest,
                           std::strtod(std::string(words[kWordsBeforeStatistic]).c_str(), nullptr));
      }
    }
  }
  return largest;
}
