#pragma once
// The run of the Bayesian interval mapping window, as its worker runs it on
// the engine drivers (the window itself is in src/app), and the result text
// that joins the library's per-trait outputs.
//
// The run converts the data set for the engine, then hands each trait of
// its range to the Bayesian library (RunBayscan), one command per trait,
// written to "cmd.txt" as it starts. A data set of more than 320 traits is
// paged through the engine's cross data in blocks (run_traits.h), as the
// scans page it: the library maps each trait by its number in the loaded
// block, and its output files keep the trait's own number. The library reads the parameter file
// "nval.dat" that the window wrote, writes the trait's summary
// "tmpr-<trait>.txt", its chain "tmpr-<trait>.txt.mov" and the log
// "tmplog.txt", and returns 1 when the trait is mapped; a 0 ends the run
// (the library has put its reason on the progress page "MMFDEMO"). The run
// also stops before the next trait when the window asks.

#include <string>

#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

struct BayesianRun {
  std::string seed;     // as typed in the window
  int chromosome = 0;   // 0 every chromosome, k chromosome k
  int first_trait = 0;  // 0-based, as the trait list gives them
  int last_trait = 0;
  std::string trait_file;  // the data set's trait file (data sets of more than 320 traits)
};

// How a run ended: the library's result for the last trait it ran, and why
// it stopped when that was not 1.
struct BayesianRunOutcome {
  int last_result = 0;
  int last_trait = 0;  // 1-based; 0 when no trait ran
  std::string reason;  // the progress page's text after a result other than 1
};

inline constexpr const char* kBayesianLogFile = "tmplog.txt";

// "tmpr-%d.txt": the library's summary of the 1-based trait ("-o"); its
// chain is this name followed by ".mov".
std::string BayesianOutputName(int trait);

// "Bayscan -V -A -i tmp.00c -o tmpr-<trait>.txt  -e tmplog.txt -m tmp.00m  -s
// <seed> -t <number> -c <chromosome> > NULL", the number being the trait's
// in the engine's cross data (0: the trait's own).
std::string BayesianCommand(int trait, int chromosome, const std::string& seed, int number = 0);

// The run (see above). Throws ScanRunError when "cmd.txt" cannot be created
// or the conversion fails. The data set's trait records hold the first
// block again when it ends.
BayesianRunOutcome RunBayesianTraits(const EngineDrivers& drivers, CSourceData& data,
                                     const BayesianRun& run, const ScanRunControl& control);

// The result text of a run that was not stopped by the user, over the
// 0-based first trait of its range. When the last result is 1: the heading,
// then for each trait run a section with the whole chain file and the whole
// summary. Otherwise the traits mapped before the one that failed keep their
// sections, and the failed trait's section says that it could not be mapped
// and why. A missing output file is named in its text's place.
std::string BayesianResultText(int first_trait, const BayesianRunOutcome& outcome);

// The progress text of the timer: the heading, the trait line and the
// progress page's text.
std::string BayesianRunProgress(int current, int first, int last, const std::string& page_text);

// The seed after one step of the minimal-standard generator, as "%d"; a
// text that reads as no valid state (such as "0") starts from state 1.
std::string NextBayesianSeed(const std::string& seed);
