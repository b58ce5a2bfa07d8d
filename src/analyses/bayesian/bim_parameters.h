#pragma once
// The parameter file "nval.dat" of Bayesian interval mapping, read into the
// settings of one chain. bayscan.h says what each value means to the
// sampler; this file holds the reading.
//
// The file comes in two layouts: twelve lines as the parameter dialog writes
// them, or ten lines without the dialog's fifth and sixth (the starting QTL's
// chromosomes and positions), as the window writes it by default. A file of
// twelve lines or more has the long layout. Each line holds one or two values
// separated by blanks; an empty value, a value that does not read as a number
// of its kind and a value outside its range take the default, and each such
// replacement is noted (for the run's log).

#include <string>
#include <vector>

namespace bayesian {

// The prior on the number of QTL (the lowest digit of the first line).
enum class CountPrior { kFixed = 0, kPoisson = 1, kGeometric = 2, kUniform = 3, kFastPoisson = 4 };

// The effects each QTL carries (bits 0x300 of the first line).
enum class Architecture {
  kCrossDefault,  // additive, and dominance where the cross has three genotype classes
  kAdditive,
  kDominance,
  kBoth,
};

// The largest number of QTL a chain holds.
inline constexpr int kMaxQtl = 20;
// The most iterations after the burn-in (and the largest recording step).
inline constexpr int kMaxIterations = 2000000000;

struct BimParameters {
  // Line 1, "revjump".
  CountPrior count_prior = CountPrior::kPoisson;
  Architecture architecture = Architecture::kCrossDefault;
  bool long_range_moves = true;
  // Line 2: the burn-in as a proportion of niter (0 to 1), and the
  // proportion of the burn-in that makes no birth or death moves.
  double burnin = 0.1;
  double preburn = 0.1;
  // Line 3: iterations after the burn-in, and every how many one is recorded.
  int niter = 100000;
  int nby = 100;
  // Line 4: QTL of the starting model (the fixed number with CountPrior::kFixed).
  int nqtl = 0;
  // Lines 5 and 6 of the long layout: chromosome and position (cM) of the
  // starting QTL, at most nqtl of each.
  std::vector<int> start_chromosomes;
  std::vector<double> start_positions;
  // Line 7: starting mean and residual variance.
  double start_mu = 0.5;
  double start_sigmasq = -1.0;
  // Lines 8 to 11: the priors of the mean, the residual variance, the
  // additive and the dominance effects, as pairs of the file.
  double mu_prior_mn = 1.0;
  double mu_prior_sd = -1.0;
  double sigsq_prior_a = 3.0;
  double sigsq_prior_b = -1.0;
  double add_prior_mn = 0.0;
  double add_prior_sd = 0.0;
  double dom_prior_mn = 0.0;
  double dom_prior_sd = 0.0;
  // Line 12: the mean of the prior on the number of QTL.
  double qtl_prior_mean = 3.0;
};

// The parameters of the file's text; each value that took its default for a
// reason is noted in `notes` ("nval.dat line 3: ...").
BimParameters ReadBimParameters(const std::string& text, std::vector<std::string>* notes);

// The parameters of the file at the path; a file that cannot be read gives
// the defaults and a note.
BimParameters LoadBimParameters(const std::string& path, std::vector<std::string>* notes);

}  // namespace bayesian
