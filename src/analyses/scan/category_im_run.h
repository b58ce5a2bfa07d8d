#pragma once
// Interval mapping of category traits as the interval mapping window runs
// it for method 82: each chosen other trait is scanned for one QTL with the
// category kernel, its LR profile appended to the result file; the
// permutation test scans each trait again with its categories permuted
// among the individuals and keeps each permutation's largest LR. Both stop
// between traits, permutations and chromosomes when the window asks.

#include <atomic>
#include <string>
#include <vector>

#include "analyses/category/category_searches.h"
#include "analyses/category/category_trait_data.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;

struct CategoryImRun {
  std::string result_path;
  int first_trait = 0;  // other traits, from 0
  int last_trait = 0;
  int chromosome = 0;  // 0 all chromosomes, k chromosome k
  int walk = 1;        // whole cM, at least 1
  int permutations = 0;
};

// What the window's timer shows: the trait (from 1), the permutation (from
// 1) and, in the scan, the chromosome (current, from 1) and the position in
// whole cM (total).
struct CategoryImProgress {
  std::atomic<int> trait{0};
  std::atomic<int> permutation{0};
  CategoryScanProgress scan;
};

// The walk speed's text as the kernel's step: cut to whole cM, at least 1.
int CategoryWalkStep(const std::string& walk);

// The result file "<stem>-CT-I.qrt" of a source file: its name without
// folder, extension and blanks.
std::string CategoryImResultName(const std::string& source_path);

// The file of a permutation test's scans: "<stem>-all-profiles.txt", the
// stem being the result path without its last four characters.
std::string CategoryPermutationProfilesName(const std::string& result_path);

// Creates the result file empty, then appends the profile of each other
// trait of the run; other trait 0 is scanned on `block` (the document's,
// filled for it), the others on the block refilled for them. Throws
// ScanRunError when a trait cannot be analysed or the file cannot be
// written.
void RunCategoryImTraits(const CSourceData& data, const CCategoryTraitData& block,
                         const CategoryImRun& run, CategoryImProgress& progress,
                         const ScanRunControl& control);

// The permutation test, which leaves the result file as it is:
// "<stem>-all-raw.txt" appended with each trait's maxima as they come, and,
// unless stopped, "<stem>-all-profiles.txt" written anew with the profiles
// of the permutation scans and "<stem>-all-pm.txt" with the maxima of each
// trait sorted in descending order (a row per rank); a stopped test leaves
// both as they were. Returns the sorted maxima, one row per trait of the
// run.
std::vector<std::vector<double>> RunCategoryImPermutations(const CSourceData& data,
                                                           const CategoryImRun& run,
                                                           CategoryImProgress& progress,
                                                           const ScanRunControl& control);

// The timer's text of a mapping run or of a permutation test.
std::string CategoryImProgressText(bool permutation_test, const CategoryImProgress& progress);
