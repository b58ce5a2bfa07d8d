#pragma once
// The MIM model a library job works on: QTL at chromosome positions with
// their main effects (three-genotype models: additive and dominance) and
// the epistatic effects of their pairs, held as the MIM engine's search
// model (up to 20 QTL) in map order; its effects listed in the order of the
// model class's active list; and the conversions from and to the rows of the
// model texts.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"
#include "analyses/mim/mim_search_model.h"

class CSourceData;

namespace mim_library {

// One effect of a model. The effects of a model come in the order of its
// class's active list: two-genotype models the additive effect of each QTL,
// then the (AA) effect of each epistatic pair in pair order; three-genotype
// models the additive and the dominance effect of each QTL in turn, then the
// epistatic effects kind by kind (AA, AD, DA, DD), in pair order within a
// kind.
struct ModelEffect {
  enum class Kind { kAdditive, kDominance, kEpistasis };
  Kind kind = Kind::kAdditive;
  int qtl = 0;     // additive and dominance effects: the QTL, 0-based
  int pair = 0;    // epistatic effects: the pair's number in pair order
  int first = 0;   // ... and its two QTL, 0-based, first < second
  int second = 0;
  int type = kMimEpistasisAA;

  bool IsMain() const { return kind != Kind::kEpistasis; }
  // "a1", "d1", "AA1x2" (QTL counted from 1).
  std::string Label() const;
  // "Additive", "Dominant" or the type "AA", "AD", "DA", "DD".
  std::string TypeName() const;
};

std::vector<ModelEffect> ListModelEffects(const MimSearchModel& model, bool threeGenotype);

// The places in the effect list of every effect that involves QTL q (its
// main effects and the epistatic effects of its pairs).
std::vector<int> EffectsOfQtl(const std::vector<ModelEffect>& effects, int q);

// The number of epistatic effects of the model.
int EpistaticEffectCount(const MimSearchModel& model, bool threeGenotype);

// The model of the rows (the QTL sorted into map order, SortQtlModel): every
// QTL with its main effects; a two-genotype model's pair row gives the pair's
// effect, a three-genotype model's pair row each type whose flag is 1. The
// empty text, or why the rows make no model of the library: more than 20
// QTL, a pair whose QTL are equal or not in the model.
std::string ModelFromRows(std::vector<CMimQtlRow> qtl, std::vector<CMimEpistasisRow> pairs,
                          bool threeGenotype, MimSearchModel* model);

// The rows of the model with the effect values (in the model's effect
// order; absent values are 0): one pair row per pair with an effect.
void ModelToRows(const MimSearchModel& model, const std::vector<double>& values,
                 bool threeGenotype, std::vector<CMimQtlRow>* qtl,
                 std::vector<CMimEpistasisRow>* pairs);

// What turns a position of the data a job reads into a position on the
// user's map, chromosome by chromosome: the engine's map files hold
// distances only, so that their chromosomes begin at 0 cM (or at a
// telomere), while the data set they were written from has its chromosomes
// begin where their first markers lie. The texts a user reads (reports,
// status lines, messages) give map positions; the model texts code a
// position by its marker interval and need none.
struct MapShift {
  std::vector<double> by_chromosome;  // cM, by 0-based chromosome; empty: none

  // The map position of `position` cM on the 0-based chromosome.
  double MapPosition(int chromosome, double position) const;
  // The shift from the data read to the map of `map` when both have the
  // same chromosomes with the same marker counts; none otherwise.
  static MapShift Between(const CSourceData& read, const CSourceData& map);
};

// The empty model of either class.
MimSearchModel EmptyModel();

// The model with its QTL put into map order, each QTL keeping its effects.
MimSearchModel InMapOrder(const MimSearchModel& model, bool threeGenotype);

// The model with one more QTL at (chromosome, position) with its main
// effects, in map order.
MimSearchModel WithQtl(const MimSearchModel& model, int chromosome, double position,
                       bool threeGenotype);

// The model without QTL q and the epistatic effects of its pairs.
MimSearchModel WithoutQtl(const MimSearchModel& model, int q, bool threeGenotype);

// The model with the epistatic effect of the given type of pair k set (or
// cleared).
MimSearchModel WithEpistasis(const MimSearchModel& model, int pair, int type, bool present);

}  // namespace mim_library
