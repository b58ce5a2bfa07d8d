/*
 * Builds the text blocks of a run's progress display from values and file texts passed in, keeping
 * no state between calls. PermutationProgress joins the smaller pieces and counts finished
 * replicates with the same parser that the thresholds use.
 */
#include "analyses/scan/run_progress.h"

#include "analyses/scan/permutation_thresholds.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"

std::string FormatElapsedTime(std::int64_t seconds) {
  // Whole hours are taken off before the minutes, and both before the seconds: 3725 gives 1, 2 and
  // 5.
  const std::int64_t hours = seconds / 3600;
  const std::int64_t minutes = (seconds - 3600 * hours) / 60;
  return FormatText(" (%d : %d' %d\") ", static_cast<int>(hours), static_cast<int>(minutes),
                    static_cast<int>(seconds - 3600 * hours - 60 * minutes));
}

std::string BlinkingElapsedTime(std::int64_t seconds, int sign) {
  const std::string time = FormatElapsedTime(seconds);
  return sign < 0 ? " _**_" + time + "*__*" : " *__*" + time + "_**_";
}

std::string TraitProgressLine(int current, int first, int last) {
  // Ranges of one or two traits show no total: 0 to 1 differs by 1, while 0 to 2 differs by 2 and
  // shows "/ 3".
  if (last - first < 2) return FormatText("\r\n\r\n          Traits --> %d ", current);
  return FormatText("\r\n\r\n          Traits --> %d / %d", current, last - first + 1);
}

std::string LastNonEmptyLine(const std::string& text) {
  std::string last;
  int position = 0;
  // GetNextLine moves `position` forward, and an empty result ends the loop; `last` then holds the
  // line read before it.
  for (std::string line = GetNextLine(position, text); !line.empty();
       line = GetNextLine(position, text)) {
    last = std::move(line);
  }
  return last;
}

std::string IntscanProgressLine(const std::string& intscan_progress) {
  return FormatText("\r\n\r\n   Now Intscan (%d) is running ...",
                    static_cast<int>(intscan_progress.size()));
}

std::string PermutationProgress(const char* heading, int current, int first, int last,
                                int permutations, const std::string& intscan_progress,
                                const std::string& maxima_text) {
  // A maxima text whose heading line is not there yet counts as 0 replicates.
  return heading + IntscanProgressLine(intscan_progress) + TraitProgressLine(current, first, last) +
         FormatText("   Replication: %d / %d",
                    static_cast<int>(ReadPermutationMaxima(maxima_text).size()), permutations) +
         "\r\n\r\n          " + LastNonEmptyLine(intscan_progress);
}
