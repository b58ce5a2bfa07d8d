#pragma once
// A fake mapping engine for the tests of the analysis runs and windows: its
// modules record each run (module, "-t", "-c", "-i" and the drivers' extra
// text) and write the files that the window side reads: Linkgen and Popugen
// the engine inputs, Stepscan a cofactor table ("tmp.00r"; without a cofactor
// on chosen runs), Intscan one profile block per run into its result file
// (one row, chromosome 1 at 0 cM, statistic t for trait t, or, when told
// so, a failed fit's -666) and, with "-r N", replicate maxima into the
// permutation files of its model ("veltrix.z3e" for model 3), continued
// from earlier runs as the engine continues them (maximum r of trait t:
// 10 t + r / 100, so the thresholds are known in advance), Jointscan (on
// the traits whose names carry "+" in "temp.00c") a result piece per trait and one for the joint
// test (in its k-th run, the largest statistic of trait t's piece is
// 10 t + k / 100, of the joint piece 100 + k / 100; or, when told so, the
// statistic -666 of a failed fit in every row, or in the first row of each
// piece: three rows of chromosome 1 at 0, 2 and 4 cM), Tallyer a statistics
// report of its traits and Slopescan a regression table of the trait with
// one row per marker (row m of trait t: LR 10 t + m, slope t + m / 10). A
// module may be made to fail with an engine error at a chosen run.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "engine/core/fatal_error.h"
#include "engine/core/module_registry.h"
#include "engine/core/module_run.h"
#include "foundation/format_text.h"

// A Jointscan run: its output stem, "-M", "-c", "-I" and the traits it
// analysed (1-based numbers of the traits marked "+").
struct FakeJointRun {
  std::string output;
  std::string model;
  std::string chromosome;
  std::string hypothesis;
  std::vector<int> traits;
};

struct FakeRun {
  std::string module;
  std::string trait;       // "-t"
  std::string chromosome;  // "-c" (Intscan)
  std::string model;       // "-M"
  std::string input;       // "-i"
  std::string extra;       // behind the counted arguments; "none" when absent
  std::string Describe() const {
    std::string text = module + " t" + trait + " +" + extra;
    if (module == "Intscan") text += " c" + chromosome + " " + input;
    return text;
  }
};

class FakeEngine {
 public:
  // A cofactor table of two cofactors, as Stepscan writes it.
  static constexpr const char* kTwoCofactors =
      "\n# Ranking of markers for trait 1\n"
      "-------------------------------------------------------\n"
      "Chromosome    Marker      Rank         F-Stat      DOF\n"
      "-------------------------------------------------------              -start\n"
      "         1         2         2       8.50000        95\n"
      "         2         1         1      12.25000        96              -end\n"
      "-------------------------------------------------------\n"
      "-------------------------------------------------------\n";

  // A cofactor table without a cofactor.
  static constexpr const char* kNoCofactor =
      "\n# Ranking of markers for trait 1\n"
      "-------------------------------------------------------\n"
      "Chromosome    Marker      Rank         F-Stat      DOF\n"
      "-------------------------------------------------------              -start\n"
      "              -end\n";

  // The drivers call the given Bayesian library, or the program's own.
  explicit FakeEngine(BayesianScanLibrary* bayesian = nullptr)
      : drivers_(modules_, bayesian != nullptr ? *bayesian : bayesian_,
                 {nullptr, Quiet(), Quiet()}) {
    Shared().Reset();
    modules_.add("Linkgen", Linkgen);
    modules_.add("Popugen", Popugen);
    modules_.add("Stepscan", Stepscan);
    modules_.add("Intscan", Intscan);
    modules_.add("Jointscan", Jointscan);
    modules_.add("Tallyer", Tallyer);
    modules_.add("Slopescan", Slopescan);
  }

  const EngineDrivers& Drivers() const { return drivers_; }

  std::vector<FakeRun> Runs() const {
    std::lock_guard lock(Shared().mutex);
    return Shared().runs;
  }
  std::vector<std::string> Described() const {
    std::vector<std::string> described;
    for (const FakeRun& run : Runs())
      if (run.module == "Stepscan" || run.module == "Intscan") described.push_back(run.Describe());
    return described;
  }
  std::vector<FakeJointRun> JointRuns() const {
    std::lock_guard lock(Shared().mutex);
    return Shared().joint_runs;
  }
  // The module fails (an engine error, exit code 1) on its n-th run (1-based).
  void FailAt(const std::string& module, int run) {
    std::lock_guard lock(Shared().mutex);
    Shared().failing_module = module;
    Shared().failing_run = run;
  }
  // Stepscan's runs of these numbers (1-based) choose no cofactor.
  void NoCofactorsAt(std::vector<int> runs) {
    std::lock_guard lock(Shared().mutex);
    Shared().stepscans_without_cofactors = std::move(runs);
  }
  // The traits of Tallyer's report and the markers (per chromosome) of
  // Slopescan's tables; 2 traits, 2 chromosomes of 2 markers at first.
  void ReportShape(int traits, std::vector<int> markers) {
    std::lock_guard lock(Shared().mutex);
    Shared().report_traits = traits;
    Shared().report_markers = std::move(markers);
  }
  // Jointscan's fits all fail: every row of its pieces holds -666.
  void FailEveryFit() {
    std::lock_guard lock(Shared().mutex);
    Shared().every_fit_fails = true;
  }
  // Jointscan's first fit fails: the first row of each piece holds -666.
  void FailFirstFit() {
    std::lock_guard lock(Shared().mutex);
    Shared().first_fit_fails = true;
  }
  // Intscan's fits all fail: the row of each of its blocks holds -666.
  void FailEveryIntscanFit() {
    std::lock_guard lock(Shared().mutex);
    Shared().every_intscan_fit_fails = true;
  }
  // Called at the start of every module run (on the worker).
  void OnRun(std::function<void(const FakeRun&)> hook) {
    std::lock_guard lock(Shared().mutex);
    Shared().hook = std::move(hook);
  }

 private:
  struct State {
    std::mutex mutex;
    std::vector<FakeRun> runs;
    std::string failing_module;
    int failing_run = 0;
    std::function<void(const FakeRun&)> hook;
    std::vector<FakeJointRun> joint_runs;
    std::vector<int> stepscans_without_cofactors;
    int report_traits = 2;
    std::vector<int> report_markers = {2, 2};
    bool every_fit_fails = false;
    bool first_fit_fails = false;
    bool every_intscan_fit_fails = false;
    void Reset() {
      std::lock_guard lock(mutex);
      every_fit_fails = false;
      first_fit_fails = false;
      every_intscan_fit_fails = false;
      report_traits = 2;
      report_markers = {2, 2};
      runs.clear();
      joint_runs.clear();
      stepscans_without_cofactors.clear();
      failing_module.clear();
      failing_run = 0;
      hook = nullptr;
    }
  };
  static State& Shared() {
    static State state;
    return state;
  }

  static std::string Option(int argc, char** argv, const std::string& option) {
    for (int i = 1; i + 1 < argc; ++i)
      if (argv[i] == option) return argv[i + 1];
    return "";
  }

  // Records the run; true when it is the one that fails.
  static bool Record(const char* module, int argc, char** argv) {
    FakeRun run{module,
                Option(argc, argv, "-t"),
                Option(argc, argv, "-c"),
                Option(argc, argv, "-M"),
                Option(argc, argv, "-i"),
                argv[argc] != nullptr ? argv[argc] : "none"};
    std::function<void(const FakeRun&)> hook;
    bool fails = false;
    {
      State& state = Shared();
      std::lock_guard lock(state.mutex);
      state.runs.push_back(run);
      hook = state.hook;
      int count = 0;
      for (const FakeRun& earlier : state.runs) count += earlier.module == module ? 1 : 0;
      fails = state.failing_module == module && state.failing_run == count;
    }
    if (hook) hook(run);
    return fails;
  }

  static int Fail(int argc, char** argv) {
    return engine::run_module(argc, argv, [](int, char**) -> int {
      engine::fatal_error("the fake module was told to fail");
    });
  }

  static int Linkgen(int argc, char** argv) {
    if (Record("Linkgen", argc, argv)) return Fail(argc, argv);
    std::ofstream(Option(argc, argv, "-o")) << "# engine map\n";
    return 1;
  }
  static int Popugen(int argc, char** argv) {
    if (Record("Popugen", argc, argv)) return Fail(argc, argv);
    std::ofstream(Option(argc, argv, "-o"))
        << "# engine cross data\n-n 4\n-cross   B1   is the type of cross\n-t 2\ndata\n-e\n-q\n";
    return 1;
  }
  static int Stepscan(int argc, char** argv) {
    if (Record("Stepscan", argc, argv)) return Fail(argc, argv);
    int run = 0;
    bool without = false;
    {
      State& state = Shared();
      std::lock_guard lock(state.mutex);
      for (const FakeRun& earlier : state.runs) run += earlier.module == "Stepscan" ? 1 : 0;
      without = std::find(state.stepscans_without_cofactors.begin(),
                          state.stepscans_without_cofactors.end(),
                          run) != state.stepscans_without_cofactors.end();
    }
    std::ofstream(Option(argc, argv, "-o")) << (without ? kNoCofactor : kTwoCofactors);
    return 0;
  }
  static int Intscan(int argc, char** argv) {
    if (Record("Intscan", argc, argv)) return Fail(argc, argv);
    const int trait = std::atoi(Option(argc, argv, "-t").c_str());
    bool failed = false;
    {
      std::lock_guard lock(Shared().mutex);
      failed = Shared().every_intscan_fit_fails;
    }
    std::string point =
        failed ? std::string(" 1  1  0.0000  -666.0") : FormatText(" 1  1  0.0000  %d.0", trait);
    for (int value = 1; value < 19; ++value) point += " 0.0";
    std::ofstream(Option(argc, argv, "-o"), std::ios::app)
        << FormatText("\n-trait %d\n-s\n", trait) << point << "\n-e\n";
    const std::string replicates = Option(argc, argv, "-r");
    if (!replicates.empty())
      WriteReplicateMaxima(trait, Option(argc, argv, "-M"), std::atoi(replicates.c_str()));
    return 0;
  }
  // Intscan's permutation files of the model that ran ("veltrix.z<model>e",
  // "veltrix.z<model>c"), continued as the engine continues them: after a
  // table that records k replicates the run goes on with replicate k + 1, up
  // to the number asked for, or for one replicate when that number is 1.
  static void WriteReplicateMaxima(int trait, const std::string& model, int asked) {
    const std::string stem = "veltrix.z" + model;
    int done = 0;
    std::ifstream(stem + "c") >> done;
    std::ofstream maxima(stem + "e", std::ios::app);
    if (done == 0) maxima << "#FileID 0\n-filetype Intscan.z\n#  Repetition    GlobalMax  -start  ";
    const int last = asked == 1 ? done + 1 : asked;
    for (int r = done + 1; r <= last; ++r)
      maxima << FormatText("\n%5d %15.5f", r, 10.0 * trait + r / 100.0);
    std::ofstream(stem + "c") << last;
  }

  // The 1-based numbers of the traits whose names carry "+" in the cross
  // part that the window wrote for Popugen.
  // Whether a line of the traits' block begins a trait: its first word is
  // the trait's name, not a value (a number, or "." for a missing one) that
  // goes on from the line before.
  static bool StartsTrait(const std::string& line) {
    const std::string word = line.substr(0, line.find(' '));
    if (word.empty() || word == ".") return false;
    char* end = nullptr;
    std::strtod(word.c_str(), &end);
    return *end != '\0';
  }
  static std::vector<int> MarkedTraits() {
    std::ifstream cross("temp.00c");
    std::vector<int> marked;
    bool in_traits = false;
    int number = 0;
    for (std::string line; std::getline(cross, line);) {
      if (line.rfind("-start traits", 0) == 0) {
        in_traits = true;
      } else if (line.rfind("-stop traits", 0) == 0) {
        in_traits = false;
      } else if (in_traits && StartsTrait(line)) {
        ++number;
        if (line.rfind("+", 0) == 0) marked.push_back(number);
      }
    }
    return marked;
  }
  static void WritePiece(const std::string& path, double largest) {
    bool every_failed = false;
    bool first_failed = false;
    {
      std::lock_guard lock(Shared().mutex);
      every_failed = Shared().every_fit_fails;
      first_failed = Shared().first_fit_fails;
    }
    std::ofstream piece(path, std::ios::app);
    piece << "\n# Chromosome   Marker   MarkerName  Position    LR(H1:H0)\n-s";
    const double values[] = {largest / 2, largest, largest / 3};
    for (int row = 0; row < 3; ++row) {
      const bool failed = every_failed || (first_failed && row == 0);
      piece << FormatText("\n     1          1     Mk-1-1  %.7f %10.4f", 0.02 * row,
                          failed ? -666.0 : values[row]);
    }
    piece << "\n-e\n";
  }
  static int Jointscan(int argc, char** argv) {
    if (Record("Jointscan", argc, argv)) return Fail(argc, argv);
    FakeJointRun run{Option(argc, argv, "-o"), Option(argc, argv, "-M"), Option(argc, argv, "-c"),
                     Option(argc, argv, "-I"), MarkedTraits()};
    int k = 0;
    {
      std::lock_guard lock(Shared().mutex);
      Shared().joint_runs.push_back(run);
      k = static_cast<int>(Shared().joint_runs.size());
    }
    for (int t : run.traits)
      WritePiece(FormatText("%s%d", run.output.c_str(), t), 10.0 * t + k / 100.0);
    WritePiece(run.output + "0", 100.0 + k / 100.0);
    return 0;
  }
  static int Tallyer(int argc, char** argv) {
    if (Record("Tallyer", argc, argv)) return Fail(argc, argv);
    int traits = 0;
    {
      std::lock_guard lock(Shared().mutex);
      traits = Shared().report_traits;
    }
    std::ofstream report(Option(argc, argv, "-o"), std::ios::app);
    report << "#FileID fake\n";
    for (int t = 1; t <= traits; ++t)
      report << FormatText("\n\tThis is for -trait %d called t%d\n-----\n  Mean %d.0\n", t, t, t);
    report << "\n\n  Here is a summary of missing data for each individual.\n  none\n";
    return 0;
  }
  static int Slopescan(int argc, char** argv) {
    if (Record("Slopescan", argc, argv)) return Fail(argc, argv);
    const int trait = std::atoi(Option(argc, argv, "-t").c_str());
    std::vector<int> markers;
    {
      std::lock_guard lock(Shared().mutex);
      markers = Shared().report_markers;
    }
    const std::string rule = "\n" + std::string(78, '-');
    std::ofstream report(Option(argc, argv, "-o"), std::ios::app);
    report << FormatText("\n-t %4d is the number of trait being analyzed (t%d).", trait, trait)
           << rule << rule
           << "\n\n   Chrom.  Marker     b0         b1      -2ln(L0/L1)   F(1,n-2)      pr(F)"
           << rule;
    int row = 0;
    for (std::size_t c = 0; c < markers.size(); ++c) {
      for (int m = 1; m <= markers[c]; ++m) {
        ++row;
        report << FormatText("\n%.2d   %6d  %9.3f  %9.3f    %11.3f%11.3f   %11.9f%s",
                             static_cast<int>(c) + 1, m, 1.0, trait + row / 10.0,
                             10.0 * trait + row, 2.0, row % 2 == 1 ? 0.01 : 0.5,
                             row % 2 == 1 ? " *" : "");
      }
    }
    report << rule << rule << "\n";
    return 0;
  }

  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  // The modules' messages (the failing one's) go nowhere.
  static FILE* Quiet() {
    static FILE* null = std::fopen("/dev/null", "w");
    return null;
  }
  EngineDrivers drivers_;
};
