#pragma once
// The runs of the interval mapping windows on the fake engine, in a scratch
// folder: a synthetic data set loaded as the document loads it (its trait
// file written beside it), a run over chosen traits and chromosomes into
// the result file "my cross<suffix>", and the commands the run wrote to
// "cmd.txt".

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "analyses/scan/mapping_runs.h"
#include "analyses/scan/scan_run_control.h"
#include "dataset/source_data.h"
#include "fake_engine.h"
#include "synthetic_mcd.h"

class MappingRunTest : public InScratchFolder {
 protected:
  // The result file's name behind "my cross": "-C.qrt", "-I.qrt".
  explicit MappingRunTest(std::string result_suffix) : result_suffix_(std::move(result_suffix)) {}

  CSourceData& Load(const SyntheticMcd& spec) {
    loaded_ = LoadMcdText(SyntheticMcdText(spec), "cross.mcd");
    EXPECT_EQ(loaded_.result, 1) << loaded_.Failure();
    folder().Write("cross.00t", loaded_.traitFile);
    return *loaded_.data;
  }
  std::string ResultPath() const { return folder().File("my cross" + result_suffix_); }
  MappingRun Run(int first, int last, int chromosome) const {
    MappingRun run;
    run.result_path = ResultPath();
    run.first_trait = first;
    run.last_trait = last;
    run.chromosome = chromosome;
    run.trait_file = folder().File("cross.00t");
    return run;
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    std::ifstream file(folder().File("cmd.txt"));
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }
  int RunsOf(const std::string& module) const {
    int count = 0;
    for (const FakeRun& run : engine_.Runs()) count += run.module == module ? 1 : 0;
    return count;
  }

  FakeEngine engine_;
  ScanRunControl control_;
  LoadedMcd loaded_;

 private:
  std::string result_suffix_;
};
