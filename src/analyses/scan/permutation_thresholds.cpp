/*
 * Reads replicate maxima out of permutation file texts, turns them into a threshold table and
 * thresholds, and words the messages that end a test. The table and the stop message made from
 * file texts both count replicates through ReadPermutationMaxima, so they agree on which traits
 * finished. A threshold exists for a trait whose column holds all N maxima; an incomplete one gets
 * std::nullopt, which keeps the results parallel to the input. The file-based and in-memory
 * thresholds share PermutationThresholdIndex, which expects maxima sorted from largest to
 * smallest.
 */
#include "analyses/scan/permutation_thresholds.h"

#include <algorithm>
#include <cctype>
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
  // Counting from the end drops the oldest surplus rows: 510 maxima with 500 asked for keep the
  // last 500, while 37 maxima are kept whole. The column therefore holds at most N values, and a
  // size of N means that the trait is complete.
  const std::size_t keep = std::min(maxima.size(), static_cast<std::size_t>(permutations));
  std::vector<double> column(maxima.end() - static_cast<std::ptrdiff_t>(keep), maxima.end());
  SortDescending(column.data(), static_cast<int>(column.size()));
  return column;
}

}  // namespace

std::string PermutationFileStem(const std::string& result_path) {
  // The length test keeps the unsigned subtraction from wrapping; a path of fewer than four
  // characters gives an empty stem.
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
  // A heading at the very start is at index 0; elsewhere the index is that of the line feed before
  // it. The search for the end of the heading line therefore starts at heading + 1, or it would
  // find that same line feed.
  std::size_t heading = text.rfind("#  Rep", 0) == 0 ? 0 : text.find("\n#  Rep");
  if (heading == std::string::npos) return maxima;
  const std::size_t rows = text.find('\n', heading + 1);
  if (rows == std::string::npos) return maxima;
  for (std::string_view line : SplitLines(std::string_view(text).substr(rows + 1))) {
    std::vector<std::string> words;
    // A row with fewer than two words is no replicate. A second word that is not a number still
    // counts, as 0, because atof returns 0 for it.
    if (SplitTokens(std::string(line), &words) >= 2) maxima.push_back(std::atof(words[1].c_str()));
  }
  return maxima;
}

int PermutationThresholdIndex(int permutations, double level) {
  // Subtracting 0.1 turns a whole product into the 0-based index of that rank: 1000 x 0.01 = 10
  // becomes 9.9 and so 9, the 10th largest. Without it the index would be 10, one rank too low in
  // the order. A product of 1.5 gives 1.4 and index 1.
  int index = static_cast<int>(permutations * level - 0.1);
  // The cast truncates toward zero, so level 0 gives index 0 by itself; the two limits are for
  // levels outside 0 to 1.
  if (index < 0) index = 0;
  if (index > permutations - 1) index = permutations - 1;
  return index;
}

namespace {

// How a stopped test's message names its parts and what a finished part
// takes.
struct PartWords {
  const char* part;        // "trait": "trait 2: 37 of 500", "Traits 1 and 2"
  const char* thresholds;  // what one part takes: "its new threshold"
  const char* alone;       // a test of one part whose replicates all finished
};

PartWords WordsOf(PermutationParts kind) {
  switch (kind) {
    case PermutationParts::kPairs:
      return {"pair", "its new thresholds",
              "Its replicates all finished, so the pair takes its new thresholds."};
    case PermutationParts::kJoint:
      // The empty words are not shown: a joint test is passed as one part, for which
      // ChangedThresholds returns `alone` and StoppedTestMessage leaves out the list of parts.
      return {"", "",
              "Its replicates all finished, so each trait and the joint test take their new "
              "thresholds."};
    case PermutationParts::kTraits:
      break;
  }
  return {"trait", "its new threshold",
          "Its replicates all finished, so the trait takes its new threshold."};
}

// Which thresholds a stopped test changed: those of the parts (their names)
// whose replicates all finished, of `parts` parts.
std::string ChangedThresholds(const PartWords& words, const std::vector<std::string>& complete,
                              std::size_t parts) {
  if (complete.empty()) return "No threshold changed.";
  // The empty list has been dealt with above, so a single part reaching this line has finished all
  // its replicates.
  if (parts == 1) return words.alone;
  if (complete.size() == parts) {
    return FormatText("The replicates of every %s finished, so each takes %s.", words.part,
                      words.thresholds);
  }
  std::string subject = complete.size() == 1 ? words.part : words.part + std::string("s");
  // The part's word is lower case for use inside a sentence, but here it begins one. The cast to
  // unsigned char is needed because toupper is undefined for negative char values other than EOF.
  subject[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subject[0])));
  return subject + " " + WordList(complete) +
         (complete.size() == 1
              ? FormatText(", whose replicates all finished, takes %s", words.thresholds)
              : ", whose replicates all finished, take their new thresholds") +
         "; no other threshold changed.";
}

}  // namespace

std::string StoppedTestMessage(PermutationParts kind, std::span<const FinishedReplicates> parts,
                               int permutations) {
  const PartWords words = WordsOf(kind);
  int finished = 0;
  std::string each;
  std::vector<std::string> complete;
  for (const FinishedReplicates& part : parts) {
    finished += part.finished;
    // An empty `each` marks the first part, which takes no comma before it.
    each += FormatText("%s%s %s: %d of %d", each.empty() ? "" : ", ", words.part, part.name.c_str(),
                       part.finished, permutations);
    // A file with more rows than were asked for counts as finished, in line with TableColumn,
    // which cuts such a surplus down to N.
    if (part.finished >= permutations) complete.push_back(part.name);
  }
  return FormatText("The permutation test was cancelled after %d of its %d replicates", finished,
                    static_cast<int>(parts.size()) * permutations) +
         (parts.size() > 1 ? " (" + each + ")" : std::string()) + ".\n" +
         ChangedThresholds(words, complete, parts.size());
}

std::string StoppedPermutationMessage(int first_trait, int traits, std::span<const int> finished,
                                      int permutations) {
  std::vector<FinishedReplicates> parts;
  for (int t = 0; t < traits; ++t) {
    const std::size_t k = static_cast<std::size_t>(t);
    // Names are 1-based while first_trait is 0-based: first_trait 2 makes the first part "3". The
    // counts may be shorter than the range, as for traits that were not started; those get 0.
    parts.push_back({FormatText("%d", first_trait + t + 1), k < finished.size() ? finished[k] : 0});
  }
  return StoppedTestMessage(PermutationParts::kTraits, parts, permutations);
}

std::string StoppedPermutationMessage(int first_trait, int traits,
                                      std::span<const std::string> started_texts,
                                      int permutations) {
  std::vector<int> finished;
  for (const std::string& text : started_texts)
    finished.push_back(static_cast<int>(ReadPermutationMaxima(text).size()));
  // The vector of counts selects the overload that takes integers, which fills in the traits
  // without a text.
  return StoppedPermutationMessage(first_trait, traits, finished, permutations);
}

std::vector<std::optional<double>> ThresholdsFromMaxima(
    const std::vector<std::vector<double>>& rows, int permutations, double level,
    double (*round)(double)) {
  const std::size_t index =
      static_cast<std::size_t>(PermutationThresholdIndex(permutations, level));
  std::vector<std::optional<double>> thresholds;
  for (const std::vector<double>& row : rows) {
    // The size test must come before row[index], since the index is within range for N maxima but
    // may lie beyond a shorter row. A row longer than N gives no threshold either; it is not cut
    // down as a file's column is.
    thresholds.push_back(static_cast<int>(row.size()) == permutations
                             ? std::optional<double>(round(row[index]))
                             : std::nullopt);
  }
  return thresholds;
}

std::string TooFewReplicatesNote(int permutations, double level) {
  if (permutations * level >= 1.0) return "";
  const std::string needs =
      level > 0.0
          ? FormatText("the level needs at least %.0f replicates", std::ceil(1.0 / level - 1e-9))
          : std::string("no number of replicates reaches the level 0");
  const std::string largest = permutations == 1
                                  ? std::string("that replicate's maximum")
                                  : FormatText("the largest of their %d maxima", permutations);
  return FormatText(
      "With %d %s the threshold at the significance level %g is %s (%d x %g is "
      "less than 1): %s.",
      permutations, permutations == 1 ? "replicate" : "replicates", level, largest.c_str(),
      permutations, level, needs.c_str());
}

std::string PermutationTestEndText(const std::string& stopped_message, bool thresholds_changed,
                                   int permutations, double level) {
  const std::string note =
      thresholds_changed ? TooFewReplicatesNote(permutations, level) : std::string();
  // With one of the two texts empty, joining them gives the other as it is; the line feed is
  // wanted between two texts.
  if (stopped_message.empty() || note.empty()) return stopped_message + note;
  return stopped_message + "\n" + note;
}

// Adding 0.5 before cutting off the fraction rounds a positive value to the nearest: 11.256 gives
// 1126.1, then 1126, then 11.26.
double RoundToHundredths(double value) { return std::trunc(100.0 * value + 0.5) / 100.0; }

double RoundToTenths(double value) { return std::trunc(10.0 * value + 0.5) / 10.0; }

PermutationThresholds ComputePermutationThresholds(int first_trait,
                                                   std::span<const std::string> texts,
                                                   int permutations, double level) {
  std::vector<std::vector<double>> columns;
  // The columns are all read first because the table is written row by row across the traits.
  for (const std::string& text : texts) columns.push_back(TableColumn(text, permutations));

  PermutationThresholds result;
  std::string& table = result.table;
  table = "Order\t  P-Val";
  for (std::size_t t = 0; t < columns.size(); ++t)
    table += FormatText("\tTrait-%d", first_trait + static_cast<int>(t) + 1);
  table += "\n";
  for (int j = 1; j <= permutations; ++j) {
    // The cast avoids integer division, which would give 0 in every row before the last; row 25 of
    // 500 shows 0.0500.
    table += FormatText("%d\t%8.4f", j, static_cast<double>(j) / permutations);
    for (const std::vector<double>& column : columns) {
      // Order j is 1-based, so it reads element j - 1. A trait with 37 maxima shows "-" from row
      // 38 on, padded to the width of a number.
      table += static_cast<std::size_t>(j) <= column.size() ? FormatText("\t%7.2f", column[j - 1])
                                                            : std::string("\t      -");
    }
    table += "\n";
  }

  // The threshold is the value of table row index + 1: for 500 and 0.05 that is row 25, whose
  // P-Val is the level itself.
  const int index = PermutationThresholdIndex(permutations, level);
  for (std::size_t t = 0; t < columns.size(); ++t) {
    const int read = static_cast<int>(columns[t].size());
    if (read == permutations) {
      result.thresholds.push_back(RoundToHundredths(columns[t][index]));
      continue;
    }
    // The empty entry holds the trait's place, so that thresholds[t] belongs to texts[t].
    result.thresholds.push_back(std::nullopt);
    table += FormatText(
        "\nTrait-%d: only %d of %d permutation maxima were read; its threshold is unchanged.\n",
        first_trait + static_cast<int>(t) + 1, read, permutations);
  }
  return result;
}
