#pragma once
// The runs of the composite interval mapping window, as its worker runs
// them on the engine drivers (the window itself is in src/app).
//
// The mapping run converts the data set for the engine, then for each trait
// of its range runs Stepscan, which chooses the trait's cofactors into
// "tmp.00r" (the user may edit them then), and Intscan, which scans with them
// and appends the trait's profile to the result file. A data set with an X
// chromosome is scanned chromosome by chromosome, the X chromosome on
// "tmp.0xc" (the cross data with the X chromosome's cross type,
// x_chromosome_scan.h). A data set of more than 320 traits is paged through
// the engine's cross data in blocks (trait_blocks.h); its trait names and
// standard deviations are collected in "123.txt", from which the information
// block is written at the end.
//
// The permutation test thresholds the statistic that the mapping run draws,
// so each of its replicates runs the mapping of a trait on a permuted copy
// of the trait: the trait values are permuted among the individuals and
// converted for the engine, Stepscan chooses the cofactors again, and
// Intscan scans with them, with the window's model, control markers and
// window size, keeping only the genome-wide maximum ("-r 1": one pass over
// the data as they are, which adds the replicate's maximum to Intscan's
// permutation files). Where the mapping run scans chromosome by chromosome
// (an X chromosome), so does each replicate, with the mapping run's Intscan
// commands writing to the trait's permutation file, and the largest
// statistic of its scans is its maximum (split_scan_maxima.h). The trait's
// replicate maxima become its permutation file (permutation_thresholds.h).
//
// Both runs write their commands to "cmd.txt" and stop before the next trait
// when the window asks (the mapping run on the X chromosome path also before
// the next chromosome, the permutation test before the next replicate). A
// file they cannot create and an engine module that fails end them with a
// ScanRunError.

#include <string>

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

// The file in which a run over trait blocks collects "%s " with each trait's
// name and "%f " with its standard deviation.
inline constexpr const char* kTraitBlockNamesFile = "123.txt";

// The Intscan command of a replicate of the permutation test for a trait
// (its own number, which names its permutation file, and its number in the
// engine's cross data, the same unless the traits are paged in blocks): the
// mapping run's command with "-o <stem>-t<number>-pm.txt" and "-r 1 " in
// place of "> NULL".
std::string CimPermutationCommand(const std::string& result_path, int number, int trait,
                                  int chromosome, const MappingSettings& settings);

// The mapping run (see above). The data set's trait records hold the first
// block again when it ends.
void RunCimTraits(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                  const ScanRunControl& control);

// The permutation test (see above).
void RunCimPermutations(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                        const ScanRunControl& control);

// The window's progress texts once a second. The mapping run:
// "\r\n Composite interval mapping may take long time to run!", the trait
// line, then the module that runs: Intscan while its progress text is not
// empty, else Stepscan, each with the length of its progress text and the
// text's last line.
std::string CimRunProgress(int current, int first, int last, const std::string& intscan_progress,
                           const std::string& stepscan_progress);
// The permutation test: PermutationProgress (run_progress.h) under
// "\r\n CIM permutation may take long time to run!".
inline constexpr const char* kCimPermutationHeading =
    "\r\n CIM permutation may take long time to run!";
