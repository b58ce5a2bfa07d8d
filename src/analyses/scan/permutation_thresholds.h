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

// What a permutation test of the traits first_trait + 0, 1, ... (0-based)
// that the user stopped says: how many of its replicates finished, from the
// permutation files of the traits it started (their texts; a trait it did
// not start finished none), each trait's when it had several, and which
// thresholds changed: a trait whose replicates all finished takes its new
// threshold (ComputePermutationThresholds of the same texts gives it), the
// others keep theirs. For example "The permutation test was cancelled
// after 537 of its 1500 replicates (trait 1: 500 of 500, trait 2: 37 of
// 500, trait 3: 0 of 500).\nTrait 1, whose replicates all finished, takes
// its new threshold; no other threshold changed."
std::string StoppedPermutationMessage(int first_trait, int traits,
                                      std::span<const std::string> started_texts,
                                      int permutations);
