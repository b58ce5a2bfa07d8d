#pragma once
// The runs of the interval mapping window, as its worker runs them on the
// engine drivers (the window itself is in src/app).
//
// The mapping run converts the data set for the engine, then runs Intscan
// (interval mapping, model 3) for each trait of its range; each run appends
// the trait's profile to the result file. A data set with an X chromosome
// is scanned chromosome by chromosome, the X chromosome on "tmp.0xc"
// (x_chromosome_scan.h). A data set of more than 320 traits is paged through
// the engine's cross data in blocks (run_traits.h); its trait names and
// standard deviations are collected in "123.t~t", from which the information
// block is written at the end.
//
// The permutation test runs Intscan with "-r N" for each trait and keeps the
// trait's replicate maxima in its permutation file (permutation_thresholds.h).
// Where the mapping run scans chromosome by chromosome, so does the test:
// each chromosome's run, "-s <seed>" with one seed drawn for the trait from
// the data set's permutation stream, permutes the trait alike, and a
// replicate's maximum is the largest of its chromosomes' (split_scan_maxima.h).
// Intscan reads "-r 1" as one scan of the data as they are, so a test of
// one replicate permutes the trait values itself (ConvertPermutedReplicate)
// before its runs with "-r 1".
//
// Both runs write their commands to "cmd.txt" and stop before the next trait
// when the window asks (the mapping run on the X chromosome path also before
// the next chromosome). A file they cannot create and an engine module that
// fails end them with a ScanRunError.

#include <string>

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

// The file in which a run over trait blocks collects "%s " with each trait's
// name and "%f " with its standard deviation.
inline constexpr const char* kImTraitNamesFile = "123.t~t";
// The information block's name source for that file (qrt_info_block.h).
inline constexpr int kNamesFromImTraitNames = 1;

// The Intscan command of the permutation test for a trait (its own number,
// which names its permutation file, and its number in the engine's cross
// data, the same unless the traits are paged in blocks): "Intscan -V -A -i
// tmp.00c -o <stem>-t<number>-pm.txt -m tmp.00m -M 3 -t <trait> -c
// <chromosome> -d <walk> -r <permutations> ".
std::string ImPermutationCommand(const std::string& result_path, int number, int trait,
                                 int chromosome, const MappingSettings& settings, int permutations);

// The mapping run (see above). The data set's trait records hold the first
// block again when it ends.
void RunImTraits(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                 const ScanRunControl& control);

// The permutation test (see above); a trait whose Intscan run leaves no
// maxima keeps what Intscan wrote to its permutation file.
void RunImPermutations(const EngineDrivers& drivers, CSourceData& data, const MappingRun& run,
                       const ScanRunControl& control);

// The window's progress text once a second during the mapping run:
// "\r\n   Interval mapping may take long time to run!", the Intscan line,
// the trait line, and the last line of Intscan's progress text.
std::string ImRunProgress(int current, int first, int last, const std::string& intscan_progress);
// The permutation test: PermutationProgress (run_progress.h) under
// "\r\n   IM permutation may take long time to run!".
inline constexpr const char* kImPermutationHeading =
    "\r\n   IM permutation may take long time to run!";
