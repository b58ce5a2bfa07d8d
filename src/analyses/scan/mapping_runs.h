#pragma once
// Interval mapping and composite interval mapping of a data set's traits as
// the working windows run them, without a window: the result file gets the
// title lines and the information block of an interval-mapping result, then
// each trait's engine run appends its profile through the drivers. The
// engine inputs ("tmp.00m", "tmp.00c") must have been converted first, and
// the process's current directory is the working directory of the runs.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "results/qrt_info_block.h"

class CSourceData;
class EngineDrivers;

enum class MappingMethod {
  kInterval,   // Intscan, model 3
  kComposite,  // Stepscan's cofactors, then Intscan with them
};

// The windows' default settings; texts as they go into the commands.
struct MappingSettings {
  std::string walk = "1.0";             // walking speed, cM
  std::string model = "6";              // composite model, "-M"
  std::string background = "5";         // control markers, "-n"
  std::string window = "10.0";          // window size, cM, "-w"
  std::string regression_method = "1";  // Stepscan "-M": 0 forward, 1 backward, 2 both
  std::string probability_in = "0.1";   // Stepscan "-F"
  std::string probability_out = "0.1";  // Stepscan "-B"
};

// A run of an interval mapping window (the mapping or its permutation
// test): the settings, the result file, the traits and chromosomes chosen
// in the window's lists, the replicates, and the data set's trait file
// (data sets of more than 320 traits).
struct MappingRun {
  MappingSettings settings;
  std::string result_path;
  int first_trait = 0;  // 0-based, as the trait list gives them
  int last_trait = 0;
  int chromosome = 0;    // 0 all chromosomes, k chromosome k
  int permutations = 0;  // the permutation test's number of replicates
  std::string trait_file;
};

// "Intscan -V -A -i tmp.00c -o <result> -m tmp.00m -M 3 -t <trait> -c <chromosome> -d <walk>"
std::string IntervalMappingCommand(const std::string& result_path, int trait, int chromosome,
                                   const MappingSettings& settings);
// "Stepscan -V -A -i tmp.00c -o tmp.00r -m tmp.00m -M <method> -t <trait> -F <in> -B <out> > NULL"
std::string CofactorSelectionCommand(int trait, const MappingSettings& settings);
// "Intscan -V -A -i tmp.00c -o <result> -m tmp.00m  -S tmp.00r -M <model> -t <trait>
//  -c <chromosome> -d <walk> -n <background> -w <window> > NULL"
std::string CompositeIntervalMappingCommand(const std::string& result_path, int trait,
                                            int chromosome, const MappingSettings& settings);

// Creates the result file with the two title lines, an empty line and the
// information block of an interval-mapping result over every trait and
// chromosome with the thresholds (LR units; entry 0 for all traits, entry t
// for trait t), whose data blocks will hold `profiles`. A data set of more
// than 320 traits gets the title lines alone: its traits are paged in
// blocks, and the information block follows their data blocks
// (AppendTraitBlockInfo), as the windows write it. False when writing
// failed; a file that cannot be created throws FileError ("Veltrixpad
// cannot create the file <path>. ").
bool WriteMappingResultHead(const std::string& result_path, const CSourceData& data,
                            std::span<const double> thresholds,
                            QrtProfiles profiles = QrtProfiles::kEngineScan);

// Appends the information block of an interval-mapping result for the
// trait (0 all) and chromosome (0 all) selections with the thresholds to the
// result file, the trait names and standard deviations taken from the file
// that a run over trait blocks wrote (name source kNamesFrom123Txt or any
// other value, qrt_info_block.h): the end of such a run. False when writing
// failed; a file that cannot be opened throws FileError as above.
bool AppendTraitBlockInfo(const std::string& result_path, const CSourceData& data, int trait,
                          int chromosome, std::span<const double> thresholds, int name_source);

// Runs the method for every trait of the data set over every chromosome,
// each appending its profile to the result file. A data set of more than 320
// traits is paged in blocks from its trait file (run_traits.h), the traits'
// names and standard deviations collected in "123.t~t" (kImTraitNamesFile,
// name source kNamesFromImTraitNames); its trait records hold the first
// block again at the end. A data set with an X chromosome is scanned
// chromosome by chromosome (one block per trait and chromosome, as the
// result format wants it there), the X chromosome on "tmp.0xc", which holds
// the X chromosome's cross type (x_chromosome_scan.h); an X chromosome left
// out gets an empty block. The commands go to "cmd.txt" as they run
// (nothing runs when that file cannot be created: FileError says so; nor
// when the trait file cannot be opened or a block cannot be converted:
// ScanRunError). Composite interval mapping leaves the last trait's cofactor
// table as "Cofactor.txt", as the window does. Returns the number of engine
// runs that did not end normally (refused, or ended early by an engine
// error); the windows go on regardless, as the runs did.
int RunMappingOfEveryTrait(const EngineDrivers& drivers, CSourceData& data, MappingMethod method,
                           const std::string& result_path, const std::string& trait_file,
                           const MappingSettings& settings);

// The chromosomes that one Intscan run of a trait scans: the selection
// (0 all) in one run, or each chromosome on its own when the data set has an
// X chromosome and all are selected.
std::vector<int> ScannedChromosomes(const CSourceData& data, int selection);

// One trait's scans over the chromosomes of the selection
// (ScannedChromosomes): for each chromosome the command that `command` makes
// for it, reading "tmp.0xc" on the X chromosome, is handed to `run`; the
// scans end early when `run` returns false. An X chromosome that the scans
// leave out (XChromosomeLeftOut) is not scanned: it goes to `left_out`
// instead, when given. Every scan of the workbench and of the headless chain
// goes through here.
void ScanChromosomes(const CSourceData& data, int selection,
                     const std::function<std::string(int chromosome)>& command,
                     const std::function<bool(const std::string& scan)>& run,
                     const std::function<void()>& left_out = {});

// Keeps the cofactor table of a composite-interval-mapping run's last trait
// ("tmp.00r") as "Cofactor.txt"; an old "Cofactor.txt" goes either way.
void KeepCofactorTable();
