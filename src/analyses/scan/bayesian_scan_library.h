#pragma once
// The Bayesian interval-mapping library that the Bayesian window's runs call
// through the RunBayscan driver: one trait per call, from an argument vector
// that names the engine's cross and map files ("tmp.00c", "tmp.00m") and the
// output file behind "-o"; the library reads the parameter file "nval.dat"
// that the window writes, reports its status on the progress page "MMFDEMO"
// and returns 1 when the trait is done, 0 to stop the run.

#include <cstdio>

class BayesianScanLibrary {
 public:
  virtual ~BayesianScanLibrary() = default;

  // Maps one trait. argv[0] .. argv[argc - 1] are the arguments; argv[argc]
  // is a null pointer.
  virtual int Bayscan(int argc, char** argv) = 0;
};

// The library as long as Bayesian interval mapping is not part of the
// program: each call says so on the progress page and on the error stream
// and returns 0, which ends the run before its next trait.
class UnavailableBayesianScan final : public BayesianScanLibrary {
 public:
  explicit UnavailableBayesianScan(std::FILE* errors = stderr) : errors_(errors) {}
  int Bayscan(int argc, char** argv) override;

 private:
  std::FILE* errors_;
};

// The text the unavailable library reports.
inline constexpr const char* kBayesianScanUnavailable =
    "Bayesian interval mapping is not available in this version of Veltrixpad.";
