// Our MIM library on a simulated backcross and F2 of 300 individuals with 10
// chromosomes of 11 markers 10 cM apart (QTL on chromosomes 2 and 5): one
// step of the forward search (the window's "add a QTL" job on a model of one
// QTL: every free position of a 2-cM walk fitted) and a whole forward search
// under BIC-M0, each as one library call as the MIM window makes it (reading
// the engine's files and writing "NewModel.txt" included, no report). The
// argument is the number of threads (VELTRIX_THREADS), 0 for every core.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim_library/mulvix.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "analyses/scan/engine_temp_files.h"
#include "engine/modules/linkgen.h"
#include "engine/modules/popugen.h"
#include "foundation/text_scan.h"
#include "library_cross.h"
#include "scratch_folder.h"
#include "../../dataset/mcd_test_support.h"

namespace {

// The engine's files and a model of one QTL in a fresh folder, the current
// directory while the object lives.
class Workspace {
 public:
  explicit Workspace(bool intercross) : folder_("bench-mim-library") {
    modules_.add("Linkgen", engine::linkgen_main);
    modules_.add("Popugen", engine::popugen_main);
    LibraryCross cross;
    cross.intercross = intercross;
    cross.individuals = 300;
    cross.chromosomes = 10;
    cross.markers = 11;
    cross.missingMarkerRate = 0.05;
    cross.qtl = {{1, 3, 0.8, 0.3}, {4, 7, -0.6, 0.0}};
    const LoadedMcd loaded = LoadMcdText(cross.McdText());
    EngineDrivers drivers(modules_, bayesian_, {nullptr, quiet_, quiet_});
    ConvertMapForEngine(drivers, *loaded.data, TraitValues::kRaw, kSourceFormatMap, kEngineMapFile);
    ConvertCrossForEngine(drivers, *loaded.data, TraitValues::kRaw, kSourceFormatCross,
                          kEngineCrossFile);
    CMimQtlRow qtl;
    qtl.chromosome = 1;
    qtl.position = 30.1;
    WriteMimModelFile(0, 1, &qtl, 0, nullptr, *loaded.data, 0.0, 0.0);
  }
  ~Workspace() { std::fclose(quiet_); }

 private:
  ScratchFolder folder_;
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  FILE* quiet_ = std::tmpfile();
};

// Calls Mulscan with the command's words in 512-byte buffers.
void CallMulscan(const std::string& command) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string word = GetNextToken(position, command); !word.empty();
       word = GetNextToken(position, command)) {
    words.push_back(word);
  }
  const int counted = static_cast<int>(words.size());
  for (const char* extra : {"2", "1", "3"}) words.push_back(extra);
  std::vector<std::vector<char>> buffers;
  std::vector<char*> argv;
  for (const std::string& word : words) {
    buffers.emplace_back(512, '\0');
    std::snprintf(buffers.back().data(), 512, "%s", word.c_str());
    argv.push_back(buffers.back().data());
  }
  Mulvix::Mulscan(counted, argv.data());
  if (Mulvix::LastOutcome().ending != Mulvix::Ending::kDone) std::abort();
}

std::string Command(const char* code) {
  return std::string(
             "Mulscan -i tmp.00c -e veltrix.log -m tmp.00m -E mimrlt.eqt -s 4366417612 -t 1  -q "
             "18 -k 36 -d 2.0 -S 1 -L 0.0 -I ") +
         code + " -p 0";
}

void RunJob(benchmark::State& state, bool intercross, const char* code) {
  const Workspace workspace(intercross);
  if (state.range(0) > 0) {
    setenv("VELTRIX_THREADS", std::to_string(state.range(0)).c_str(), 1);
  } else {
    unsetenv("VELTRIX_THREADS");
  }
  for (auto _ : state) CallMulscan(Command(code));
  unsetenv("VELTRIX_THREADS");
}

void BM_ForwardStepBackcross(benchmark::State& state) { RunJob(state, false, "sMprtAeC"); }
void BM_ForwardStepF2(benchmark::State& state) { RunJob(state, true, "sMprtSeC"); }
void BM_ForwardSearchBackcross(benchmark::State& state) { RunJob(state, false, "smprtSeC"); }
void BM_ForwardSearchF2(benchmark::State& state) { RunJob(state, true, "smprtSeC"); }

BENCHMARK(BM_ForwardStepBackcross)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForwardStepF2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForwardSearchBackcross)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ForwardSearchF2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
