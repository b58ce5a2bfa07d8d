#pragma once
// The QTL model that the in-process MIM searches, refinements, effect tests
// and model reports work on, as the MIM worker and the MIM library hold it:
// at most 20 QTL (chromosome, position, effect flags) and the epistasis flags of their
// pairs in pair order; and the arrays of single-trait models, indexed by
// their QTL count, on which they fit it.

#include <array>
#include <memory>
#include <vector>

#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_three_genotype_model.h"
#include "analyses/mim/mim_two_genotype_model.h"

// A search model holds as many QTL as a model enumerates its configurations
// for; the callers' model arrays (indexed by QTL count) bound each search.
inline constexpr int kMimSearchMaxQtl = kMimMaxEnumeratedQtl;
inline constexpr int kMimSearchMaxPairs = kMimSearchMaxQtl * (kMimSearchMaxQtl - 1) / 2;

// The four kinds of epistatic effect of a pair of three-genotype QTL; a
// two-genotype pair has the first kind alone.
enum MimEpistasisKind { kMimEpistasisAA, kMimEpistasisAD, kMimEpistasisDA, kMimEpistasisDD };
inline constexpr int kMimEpistasisKinds = 4;

struct MimSearchModel {
  int qtlCount = 0;
  std::array<int, kMimSearchMaxQtl> chromosomes{};   // 0-based
  std::array<double, kMimSearchMaxQtl> positions{};  // cM
  // Effect flags, 1 = the effect is in the model: the main (additive) and,
  // for three-genotype models, the dominance effect of each QTL.
  std::array<int, kMimSearchMaxQtl> additive{};
  std::array<int, kMimSearchMaxQtl> dominance{};
  // Per kind the flag of each pair of the qtlCount QTL, in pair order.
  std::array<std::array<int, kMimSearchMaxPairs>, kMimEpistasisKinds> epistasis{};

  int* PairFlags(int kind = kMimEpistasisAA) { return epistasis[kind].data(); }
  const int* PairFlags(int kind = kMimEpistasisAA) const { return epistasis[kind].data(); }
  MimEpistasisFlags ThreeGenotypeFlags() const {
    return {epistasis[0].data(), epistasis[1].data(), epistasis[2].data(), epistasis[3].data()};
  }
};

// Models indexed by their QTL count (entry 0 is the model without QTL).
using MimTwoGenotypeModels = std::vector<std::unique_ptr<CMimTwoGenotypeModel>>;
using MimThreeGenotypeModels = std::vector<std::unique_ptr<CMimThreeGenotypeModel>>;

// `count` models of 0 .. count-1 QTL on the record.
MimTwoGenotypeModels MakeTwoGenotypeModels(int count, int generation, CMimData* data);
MimThreeGenotypeModels MakeThreeGenotypeModels(int count, int generation, CMimData* data);

// Gives the model (whose QTL count is the search model's) the search
// model's effect flags and QTL positions; the record stays as it is.
void ApplySearchModel(CMimTwoGenotypeModel& model, const MimSearchModel& search);
void ApplySearchModel(CMimThreeGenotypeModel& model, const MimSearchModel& search);
