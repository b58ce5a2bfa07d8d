#pragma once
// The reversible-jump Markov chain of Bayesian interval mapping: its state
// (the QTL with their grid points, effects and genotypes, the mean and the
// residual variance) and one iteration of its moves. bayscan.h describes the
// model, the priors and the moves.
//
// Every buffer is sized when the sampler is made; an iteration allocates
// nothing and costs O(n k) for n individuals and k QTL.

#include <array>
#include <cstdint>
#include <vector>

#include "analyses/bayesian/chain_random.h"
#include "analyses/bayesian/mapping_data.h"
#include "analyses/bayesian/model_priors.h"

namespace bayesian {

// Proposals and acceptances of the Metropolis-Hastings moves.
struct MoveCount {
  std::int64_t proposed = 0;
  std::int64_t accepted = 0;
};
struct MoveCounts {
  MoveCount birth;
  MoveCount death;
  MoveCount local_shift;  // a position move of a few cM
  MoveCount long_shift;   // a position move anywhere on the grid
};

struct QtlState {
  int point;  // grid index
  double additive;
  double dominance;
};

class RjSampler {
 public:
  // The effect columns of a QTL: the codes of the classes, additive first,
  // and each effect's normal prior.
  struct EffectColumns {
    int count = 0;
    double code[2][kClasses] = {};
    double prior_mean[2] = {};
    double prior_variance[2] = {1.0, 1.0};
    bool is_additive[2] = {};
  };

  RjSampler(const MappingData& data, const ModelPriors& priors, const StartingState& start,
            std::uint64_t seed);

  // One iteration: a birth or death proposal when `jumps` (and the prior on
  // the number of QTL is not fixed), then for each QTL a position move with
  // its genotypes and its effects, then the mean and the residual variance.
  void Iterate(bool jumps);

  int qtl_count() const { return k_; }
  QtlState qtl(int j) const;
  double mean() const { return mean_; }
  double variance() const { return variance_; }
  const MoveCounts& counts() const { return counts_; }

 private:
  // log of the prior and proposal factors of a birth from k QTL with
  // free_points grid points in intervals without a QTL.
  double LogJumpRatio(int k, int free_points) const;
  void ProposeBirth();
  void ProposeDeath();
  void UpdateQtl(int j);
  template <int kCount>
  void UpdateQtlOf(int j);
  int ProposePoint(int from, bool* long_range);
  int IntervalOf(int point) const { return data_.grid[static_cast<std::size_t>(point)].interval; }
  // Marks the interval of the point as holding a QTL, or not.
  void Take(int point);
  void Free(int point);
  void UpdateMean();
  void UpdateVariance();
  void RecomputeResiduals();

  std::uint8_t* GenotypesOf(int j) { return genotypes_.data() + static_cast<std::size_t>(j) * n_; }
  // Genotypes of every individual drawn from their probabilities at the point.
  void DrawPriorGenotypes(int point, std::uint8_t* genotypes);
  // The contributions a x(g) + d z(g) of the classes.
  void Contributions(const std::array<double, 2>& effects, double* c) const;

  const MappingData& data_;
  const ModelPriors& priors_;
  ChainRandom random_;
  const int n_;
  const int points_;
  int class_count_ = 0;
  int classes_[kClasses] = {};  // the classes the cross has
  EffectColumns columns_;

  int k_ = 0;
  std::vector<int> point_;
  std::vector<std::array<double, 2>> effects_;  // by column
  std::vector<std::uint8_t> genotypes_;         // [qtl][individual] class
  std::vector<std::uint8_t> taken_;             // [marker interval]: holds a QTL
  int free_points_ = 0;                         // grid points of the intervals without a QTL
  double mean_ = 0.0;
  double variance_ = 1.0;
  std::vector<double> residual_;  // y - mean - the QTL's contributions

  // Scratch of one QTL update: residuals without the QTL and class weights.
  std::vector<double> without_;
  std::vector<double> weights_;
  std::int64_t iterations_ = 0;
  MoveCounts counts_;
};

}  // namespace bayesian
