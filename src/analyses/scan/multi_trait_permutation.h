#pragma once
// The permutation test of the multi-trait windows: the trait values are
// permuted among the individuals R times, the window's mapping runs on each
// permuted data set, and the largest statistic of each trait and of the
// joint test is kept per replication. Sorted, the maxima give one threshold
// per trait and one for the joint test at a significance level.
//
// All traits jointly, the table has a row per replication with a column per
// selected trait (data-set order) and the joint test's column last; two
// traits at a time, each pair has its own table with the columns first
// trait, second trait, joint test. Between replications the test asks
// whether the window wants it to stop; a stopped test keeps the
// replications that finished.
//
// Reports, in the current directory and named after the result file's name
// without folder and extension (the stem). All traits jointly,
// "<stem>-pm-tmp.txt" gets the maxima while the test runs, and once every
// replication has finished the sorted table goes to "<stem>-pm.txt". Two
// traits at a time the report gets the pairs' names while the test runs and
// ends with the sorted rows of every pair; it is written under a temporary
// name and becomes "<stem>-pm-tmp.txt" once every pair's replications have
// finished, else "<stem>-pm-cancelled.txt". So a stopped test leaves the
// table of the last test that finished as it was.

#include <span>
#include <string>
#include <vector>

#include "analyses/scan/multi_trait_run.h"

// A table of maxima: a row per finished replication.
using MaximaTable = std::vector<std::vector<double>>;

struct MultiTraitPermutationOutcome {
  // The table of a test whose replications all finished (which the window
  // opens), else the report that holds those that did.
  std::string report_path;
  // One table (all traits jointly) or one per pair, each column sorted
  // from the largest to the smallest maximum.
  std::vector<MaximaTable> tables;
};

// Whether a table holds every replication of the run.
bool EveryReplicationFinished(const MultiTraitRun& run, const MaximaTable& table);

// The test of the run's traits (the permutation count and the independent
// flag from the run); the pieces of each replication's mapping are named
// after the result path. Throws ScanRunError when a report cannot be
// created or an engine module fails.
void RunMultiTraitPermutations(const EngineDrivers& drivers, CSourceData& data,
                               const MultiTraitRun& run, const ScanRunControl& control,
                               MultiTraitProgress& progress, MultiTraitPermutationOutcome& outcome);

// The thresholds at the significance level from the sorted tables whose
// replications all finished, into the window's table (laid out as the
// result's information block takes it, see multi_trait_result.h): the
// ((whole part of R x level - 0.1) + 1)-th largest maximum of each column,
// kept to one decimal. Any other table (of a stopped test) leaves its
// thresholds as they were. True when a threshold was taken.
bool TakeMultiTraitThresholds(const MultiTraitRun& run, std::span<const MaximaTable> tables,
                              double level, std::vector<double>& thresholds);

// What a test that the user stopped says (StoppedTestMessage): how many
// replications finished, each pair's two traits at a time, which
// thresholds changed and, when a replication finished, the report that
// holds them.
std::string StoppedMultiTraitMessage(const MultiTraitRun& run,
                                     const MultiTraitPermutationOutcome& outcome);
