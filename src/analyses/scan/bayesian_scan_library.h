#pragma once
// The Bayesian interval-mapping library that the Bayesian window's runs call
// through the RunBayscan driver: one trait per call, from an argument vector
// that names the engine's cross and map files ("tmp.00c", "tmp.00m") and the
// output file behind "-o"; the library reads the parameter file "nval.dat"
// that the window writes, reports its status on the progress page "MMFDEMO"
// and returns 1 when the trait is done, 0 to stop the run.

class BayesianScanLibrary {
 public:
  virtual ~BayesianScanLibrary() = default;

  // Maps one trait. argv[0] .. argv[argc - 1] are the arguments; argv[argc]
  // is a null pointer.
  virtual int Bayscan(int argc, char** argv) = 0;
};

// The program's Bayesian interval mapping (analyses/bayesian/bayscan.h).
class BayesianIntervalMapping final : public BayesianScanLibrary {
 public:
  int Bayscan(int argc, char** argv) override;
};
