#pragma once
// The runs of the composite interval mapping window, as its worker runs
// them on the engine drivers (the window itself is in src/app).
//
// The mapping run converts the data set for the engine, then for each trait
// of its range runs Stepscan, which chooses the trait's cofactors into
// "tmp.00r" (the user may edit them then), and Intscan, which scans with them
// and appends the trait's profile to the result file. A data set with an X
// chromosome is scanned chromosome by chromosome, the X chromosome on
// "tmp.0xc" (the cross data with the X chromosome's cross type). A data set
// of more than 320 traits is paged through the engine's cross data in blocks
// (trait_blocks.h); its trait names and standard deviations are collected in
// "123.txt", from which the information block is written at the end.
//
// The permutation test runs, for each trait, Stepscan and Intscan with "-r"
// (interval mapping without cofactors) and keeps the trait's replicate maxima
// in its permutation file (permutation_thresholds.h).
//
// Both runs write their commands to "cmd.txt" and stop before the next trait
// when the window asks (the mapping run on the X chromosome path also before
// the next chromosome). A file they cannot create and an engine module that
// fails end them with a ScanRunError.

#include <span>
#include <string>

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

struct CimRun {
  MappingSettings settings;
  std::string result_path;
  int first_trait = 0;  // 0-based, as the trait list gives them
  int last_trait = 0;
  int chromosome = 0;     // 0 all chromosomes, k chromosome k
  int permutations = 0;   // the permutation test's number of replicates
  std::string trait_file;  // the data set's trait file (data sets of more than 320 traits)
};

// The file in which a run over trait blocks collects "%s " with each trait's
// name and "%f " with its standard deviation.
inline constexpr const char* kTraitBlockNamesFile = "123.txt";

// The Intscan command of the permutation test for a trait (its own number,
// which names its permutation file, and its number in the engine's cross
// data, the same unless the traits are paged in blocks): "Intscan -V -A -i
// tmp.00c -o <stem>-t<number>-pm.txt -m tmp.00m -M 3 -t <trait> -c
// <chromosome> -d <walk>  -n <background> -w <window> -r <permutations> "
// (interval mapping: no cofactor file).
std::string CimPermutationCommand(const std::string& result_path, int number, int trait,
                                  int chromosome, const MappingSettings& settings,
                                  int permutations);

// The mapping run (see above). The data set's trait records hold the first
// block again when it ends.
void RunCimTraits(const EngineDrivers& drivers, CSourceData& data, const CimRun& run,
                  const ScanRunControl& control);

// The permutation test (see above).
void RunCimPermutations(const EngineDrivers& drivers, CSourceData& data, const CimRun& run,
                        const ScanRunControl& control);

// Appends the information block of an interval-mapping result for the
// trait (0 all) and chromosome (0 all) selections with the thresholds to the
// result file, the trait names and standard deviations taken from
// "123.txt": the end of a run over trait blocks. False, after the message
// box, when the file cannot be opened.
bool AppendTraitBlockInfo(const std::string& result_path, const CSourceData& data, int trait,
                          int chromosome, std::span<const double> thresholds);

// The window's progress texts once a second. The mapping run:
// "\r\n Composite interval mapping may take long time to run!", the trait
// line, then the module that runs: Intscan while its progress text is not
// empty, else Stepscan, each with the length of its progress text and the
// text's last line.
std::string CimRunProgress(int current, int first, int last, const std::string& intscan_progress,
                           const std::string& stepscan_progress);
// The permutation test: "\r\n CIM permutation may take long time to run!",
// the Intscan line, the trait line, the replicates in Intscan's maxima file
// against the number asked for, and the last line of Intscan's progress.
std::string CimPermutationProgress(int current, int first, int last, int permutations,
                                   const std::string& intscan_progress,
                                   const std::string& maxima_text);
