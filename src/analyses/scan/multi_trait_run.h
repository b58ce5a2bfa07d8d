#pragma once
// The runs of the multi-trait working windows (interval mapping and
// composite interval mapping of several traits at once), as their workers
// run them on the engine drivers; the windows themselves are in src/app.
//
// A mapping run analyses the selected traits with one Jointscan run, or,
// two traits at a time, one Jointscan run per pair of selected traits. The
// traits are chosen by the "+" marks of their names in the engine's cross
// data ("-t 0"): before each run the data set's selection is marked and
// converted for the engine. Composite interval mapping first lets Stepscan
// choose the cofactors of the (pair's) first selected trait into "tmp.00r"
// (the user may then edit them), and Jointscan maps with them.
//
// Jointscan writes one result piece per analysed trait, named the output
// path followed by the trait's 1-based number, and the joint test's piece,
// the output path followed by "0"; the window joins the pieces into the
// result file when the run has ended (multi_trait_result.h). A pair's output
// path is the result path without its ".qrt" ending, followed by "-a-b"
// (the pair's 1-based trait numbers) and ".qrt".
//
// A mapping run does not stop early when the window asks: the window drops
// its result when it has ended. A file that cannot be made for the engine or
// an engine module that fails ends it with a ScanRunError.

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"

class CSourceData;
class EngineDrivers;

struct MultiTraitRun {
  MappingMethod method = MappingMethod::kInterval;
  std::string result_path;
  int chromosome = 0;       // 0 all chromosomes, k chromosome k
  int hypothesis_code = 1;  // Jointscan's "-I"
  // The walk speed and, for composite interval mapping, the CIM model and
  // the cofactor selection.
  MappingSettings settings;
  // The selected traits (0-based, data-set order) when the run starts, and
  // the pairs of a run two traits at a time (empty: all traits jointly).
  std::vector<int> traits;
  std::vector<std::pair<int, int>> pairs;
  int permutations = 10;
  int independent = 0;  // 1: each trait permuted on its own

  bool Pairwise() const { return !pairs.empty(); }
};

// What a worker reports to its window's progress display.
struct MultiTraitProgress {
  std::atomic<int> pair{0};         // 1-based pair that runs; 0 before the first
  std::atomic<int> replication{0};  // 1-based permutation that runs
};

// The default result file of a source file: its name without folder,
// extension and blanks, followed by "-I-M<hypothesis code>.qrt" (interval
// mapping) or "-C-M.qrt" (composite interval mapping).
std::string MultiTraitResultName(const std::string& source_path, MappingMethod method,
                                 int hypothesis_code);

// The output path of a pair's Jointscan run (see above).
std::string MultiTraitPairOutput(const std::string& result_path, const std::pair<int, int>& pair);
// A result piece: the output path followed by the number (0 the joint test).
std::string MultiTraitPiece(const std::string& output_path, int number);

// "Jointscan -V -A -i tmp.00c -o <output> -m tmp.00m -M 3 -t 0 -c <chromosome>
// -d <walk> -I <code>"; composite interval mapping: "... -m tmp.00m  -S
// tmp.00r -M <model> -t 0 -c <chromosome> -d <walk> -n <background> -w
// <window> -I <code>".
std::string MultiTraitJointscanCommand(const MultiTraitRun& run, const std::string& output_path);
// "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M <method> -t <trait> -F
// <in> -B <out>" for the 1-based trait number.
std::string MultiTraitStepscanCommand(const MultiTraitRun& run, int trait_number);

// One Jointscan run of the traits marked in the engine's cross data into
// the output path; composite interval mapping first runs Stepscan on the
// trait of the 1-based number, then `edit_cofactors` when it is set.
void MapMarkedTraits(const EngineDrivers& drivers, const MultiTraitRun& run, int stepscan_trait,
                     const std::string& output_path, const std::function<void()>& edit_cofactors);

// The mapping run (see above). A run of all traits jointly writes its
// commands to "cmd.txt" when it can.
void RunMultiTraitMapping(const EngineDrivers& drivers, CSourceData& data, const MultiTraitRun& run,
                          const ScanRunControl& control, MultiTraitProgress& progress);

// The text of the current pair for the progress display: "%d,%d" with the
// 1-based pair's trait numbers; empty before the first pair.
std::string CurrentPairText(const MultiTraitRun& run, int pair);

// The windows' progress texts once a second, from Jointscan's progress text
// ("MIscan.t~t") and, for composite interval mapping, Stepscan's
// ("Swq.t~t"); `pair_text` is empty unless the run goes two traits at a
// time. The mapping run shows the module that runs, the length of its
// progress text and the text's last line; the permutation test the
// replication that runs of how many, and the length of Jointscan's text.
std::string MultiTraitMappingProgress(MappingMethod method, const std::string& pair_text,
                                      const std::string& jointscan_progress,
                                      const std::string& stepscan_progress);
std::string MultiTraitPermutationProgress(MappingMethod method, const std::string& pair_text,
                                          int replication, int permutations,
                                          const std::string& jointscan_progress);
