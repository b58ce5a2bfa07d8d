#pragma once
// Interval mapping of half-sib data as the interval mapping window runs it:
// each chosen trait is scanned for one QTL with the multi-trait MIM model
// on a one-population, one-trait model, the QTL's additive effect tested
// against the model that holds it at zero. The mapping appends a "-trait"
// block per trait to the result file and the same values to
// "<result>.csv", each position on the data set's map (in Morgans); the
// permutation test keeps each permutation's largest LR. Both scan the
// chosen chromosome alone when one is chosen, as the result's information
// block then maps that chromosome alone.
// A trait whose values cannot be mapped (TraitValuesObstacle) is not
// scanned: its block has no positions and it has no maxima. Both runs stop before the
// next position they would fit when the window asks.

#include <atomic>
#include <string>
#include <vector>

#include "analyses/scan/scan_run_control.h"

class CSourceData;

// The smallest walk between scanned positions, the walk box's smallest
// step: a walk of 0 or less would never leave its first position.
inline constexpr double kSmallestHalfSibWalk = 0.5;

struct HalfSibImRun {
  std::string result_path;
  int first_trait = 0;  // from 0
  int last_trait = 0;
  double walk = 1.0;  // cM; below kSmallestHalfSibWalk (or not a number) it is held there
  int chromosome = 0;  // 0 for every chromosome, else the 1-based number of the one scanned
  int permutations = 0;
};

// What the window's timer shows: the trait (from 1) and two counters: the
// chromosome (from 1) and the position in whole cM on a mapping run, the
// permutation (from 1) and the chromosome on a permutation test.
struct HalfSibImProgress {
  std::atomic<int> trait{0};
  std::atomic<int> first{0};
  std::atomic<int> second{0};
};

// Appends the profiles to the result file (which holds its head) and
// writes the CSV file. Throws ScanRunError when a file cannot be written,
// and, before writing anything, when the data set was read without its
// probability grid (MissingHalfSibGridMessage), the run's chromosome is none
// of the data set's ("The data set has no chromosome %d. ") or the walk
// places no position on the chromosomes of the run (with the message of
// NoScanPositionMessage).
void RunHalfSibImTraits(const CSourceData& data, const HalfSibImRun& run,
                        HalfSibImProgress& progress, const ScanRunControl& control);

// The permutation test: "<stem>-all-pm.txt" with the maxima of every trait
// by rank ("-" for a trait without), and "<stem>-all-pm.txt.txt" with each
// trait's ranked maxima; a test that finishes writes both files anew, one
// that is stopped leaves them as they were (its maxima are returned). Data
// without their grid, a chromosome that is none of the data set's, or
// chromosomes without a position to scan, are refused as by the mapping.
// Returns the maxima sorted in descending order, one row per trait.
std::vector<std::vector<double>> RunHalfSibImPermutations(const CSourceData& data,
                                                          const HalfSibImRun& run,
                                                          HalfSibImProgress& progress,
                                                          const ScanRunControl& control);

std::string HalfSibImProgressText(bool permutation_test, const HalfSibImProgress& progress);
