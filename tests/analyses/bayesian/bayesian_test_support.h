#pragma once
// Bayesian mapping on crosses simulated in the tests: the engine's map and
// cross files written from the Intscan tests' simulator, a parameter file,
// the library called with the window's command, and its output read back.

#include <string>
#include <vector>

#include "engine_test_support.h"
#include "intscan_fixture.h"

namespace bayesian::testing {

using engine::testing::scan::ScanChromosome;
using engine::testing::scan::ScanCross;
using engine::testing::scan::ScanQtl;

// A chromosome of `markers` markers `spacing_cm` apart from 0 cM.
ScanChromosome EvenChromosome(int markers, double spacing_cm);

// The default parameter file of the window with another chain length.
std::string ParameterText(int niter, int nby, double burnin = 0.1);

// The window's command for trait 1 on the chromosome, with the output
// "tmpr-1.txt" and the log "tmplog.txt".
std::string WindowCommand(long seed, int chromosome);

// Calls the library with the words of the command.
int RunBayscan(const std::string& command);

// What the output file says, read by its documented layout.
struct BayscanOutput {
  std::vector<double> count_posterior;  // k = 0, 1, ...
  struct Point {
    int chromosome;
    int position_cm;
    double intensity;
  };
  std::vector<Point> intensity;
  struct Peak {
    int chromosome;
    int position_cm;
  };
  std::vector<Peak> peaks;

  int Mode() const;
  // The position of the highest intensity summed over 11 cM windows on the
  // chromosome within the range [from, to] cM.
  int HighestWindow(int chromosome, int from, int to) const;
};
BayscanOutput ReadBayscanOutput(const std::string& text);

class BayesianTest : public engine::testing::EngineTest {
 protected:
  // Writes "tmp.00m", "tmp.00c" and "nval.dat".
  void WriteInputs(const ScanCross& cross, const std::string& parameters);
};

}  // namespace bayesian::testing
