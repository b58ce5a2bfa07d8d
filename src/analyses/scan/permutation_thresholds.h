#pragma once
// LR thresholds from permutation tests. A permutation run of a mapping
// window runs Intscan with "-r N" for each trait of its range and keeps the
// trait's replicate maxima (Intscan's "veltrix.z3e": a heading line
// "#  Repetition    GlobalMax ..." and one line per replicate, its
// genome-wide maximum LR second) in a file per trait. The completion sorts
// each trait's maxima in descending order into a table of empirical
// thresholds and takes the new threshold of a trait at a significance level
// from it.

#include <optional>
#include <span>
#include <string>
#include <vector>

// The result path without its last four characters (".qrt"): the stem of
// the permutation files' names.
std::string PermutationFileStem(const std::string& result_path);
// The permutation file of a trait: the stem followed by
// "-t<trait number>-pm.txt".
std::string PermutationFileName(const std::string& result_path, int trait_number);
// The threshold table: the stem followed by "-all-pm.txt".
std::string PermutationTableName(const std::string& result_path);

// The replicate maxima in a permutation file's text: the second number of
// each non-empty line behind the first line that begins "#  Rep". None when
// the text has no such line.
std::vector<double> ReadPermutationMaxima(const std::string& text);

// The index into N maxima sorted in descending order of the threshold at a
// significance level: the whole part of N x level - 0.1, held to 0 .. N - 1
// (500 and 0.05 give 24, the 25th largest).
int PermutationThresholdIndex(int permutations, double level);

// The value kept to two decimals: the whole part of 100 x value + 0.5,
// divided by 100.
double RoundToHundredths(double value);
// The value kept to one decimal: the whole part of 10 x value + 0.5,
// divided by 10.
double RoundToTenths(double value);

struct PermutationThresholds {
  std::string table;  // the text of the threshold table
  // Per trait of the range: the new threshold, or none when the trait's
  // file held fewer maxima than the run asked for (the table says so).
  std::vector<std::optional<double>> thresholds;
};

// The table and thresholds of the traits first_trait + 0, 1, ... (0-based)
// from the texts of their permutation files, for N permutations and a
// significance level. The table: "Order\t  P-Val", "\tTrait-%d" for each
// trait, a line feed; then for j = 1 .. N the line "%d\t%8.4f" with j and
// j / N, followed by "\t%7.2f" with the j-th largest maximum of each trait,
// and a line feed. A trait's last N maxima are its table column; a trait
// with fewer shows "-" where it has none, and a line behind the table names
// it and how many it had.
PermutationThresholds ComputePermutationThresholds(int first_trait,
                                                   std::span<const std::string> texts,
                                                   int permutations, double level);

// The parts of a permutation test whose replicates are counted on their
// own: the traits of a single-trait test, the pairs of a multi-trait test
// two traits at a time, or the traits of a multi-trait test jointly (one
// part, whose thresholds are each trait's and the joint test's).
enum class PermutationParts { kTraits, kPairs, kJoint };

// A part of a stopped test: its name ("2" for trait 2, "1,3" for the pair
// of traits 1 and 3) and how many of its replicates finished.
struct FinishedReplicates {
  std::string name;
  int finished = 0;
};

// What a permutation test that the user stopped says: how many of its
// replicates finished, each part's when it has several, and which
// thresholds changed: a part whose replicates all finished takes its new
// thresholds, the others keep theirs. For example "The permutation test was
// cancelled after 537 of its 1500 replicates (trait 1: 500 of 500, trait 2:
// 37 of 500, trait 3: 0 of 500).\nTrait 1, whose replicates all finished,
// takes its new threshold; no other threshold changed."
std::string StoppedTestMessage(PermutationParts kind, std::span<const FinishedReplicates> parts,
                               int permutations);

// The same for the traits first_trait + 0, 1, ... (0-based) of a
// single-trait test, from the replicates each finished (a trait beyond the
// counts finished none).
std::string StoppedPermutationMessage(int first_trait, int traits, std::span<const int> finished,
                                      int permutations);
// The same from the permutation files of the traits the test started
// (their texts): a trait takes its new threshold where its replicates all
// finished, as ComputePermutationThresholds of the same texts gives it.
std::string StoppedPermutationMessage(int first_trait, int traits,
                                      std::span<const std::string> started_texts,
                                      int permutations);

// The thresholds of the traits of a test whose maxima the workbench keeps
// itself, one row per trait sorted in descending order: a row of all N
// maxima gives the threshold at the level (PermutationThresholdIndex), kept
// by `round`; a shorter one (a trait the test left out or did not finish)
// none.
std::vector<std::optional<double>> ThresholdsFromMaxima(
    const std::vector<std::vector<double>>& rows, int permutations, double level,
    double (*round)(double));

// Where N replicates at a significance level leave no maximum to spare (N x
// level below 1), each threshold is the largest of the N maxima: a note
// that says so and how many replicates the level needs, for example "With
// 10 replicates the threshold at the significance level 0.05 is the largest
// of their 10 maxima (10 x 0.05 is less than 1): the level needs at least 20
// replicates." Empty where N x level is 1 or more.
std::string TooFewReplicatesNote(int permutations, double level);

// What a window says at the end of a permutation test: the message of a
// test that the user stopped (empty for one that ended normally) and, where
// the test changed a threshold, the note of TooFewReplicatesNote, each on
// its own line; empty when there is nothing to say.
std::string PermutationTestEndText(const std::string& stopped_message, bool thresholds_changed,
                                   int permutations, double level);
