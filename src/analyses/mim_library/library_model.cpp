/*
 * Converts between the engine's search model, the flat list of its effects and the rows of the
 * model texts. The search model marks effects with flags by QTL and by pair number;
 * ListModelEffects turns the flags into an ordered list, and fitted values are matched to effects
 * by their place in it. Changes to the set of QTL go through rows: ModelToRows unpacks the model,
 * the rows are edited, and ModelFromRows sorts them and sets the flags again. Pair numbers depend
 * on the QTL count and order, so they hold only for the model they were taken from.
 */
#include "analyses/mim_library/library_model.h"

#include <algorithm>

#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim/mim_parameters.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace mim_library {
namespace {

constexpr const char* kTypeNames[kMimEpistasisKinds] = {"AA", "AD", "DA", "DD"};

int PairCount(int qtl) { return qtl * (qtl - 1) / 2; }

// The number of epistasis types to walk through; a two-genotype model uses type 0 (AA) alone.
int Kinds(bool threeGenotype) { return threeGenotype ? kMimEpistasisKinds : 1; }

// The array order must agree with the type numbers that PairFlags and kTypeNames use, and with
// RowValue. The type must lie from 0 to 3, as it is not checked.
int32_t* RowFlag(CMimEpistasisRow& row, int type) {
  int32_t* flags[kMimEpistasisKinds] = {&row.flagAA, &row.flagAD, &row.flagDA, &row.flagDD};
  return flags[type];
}

double* RowValue(CMimEpistasisRow& row, int type) {
  double* values[kMimEpistasisKinds] = {&row.valueAA, &row.valueAD, &row.valueDA, &row.valueDD};
  return values[type];
}

}  // namespace

double MapShift::MapPosition(int chromosome, double position) const {
  return chromosome >= 0 && chromosome < static_cast<int>(by_chromosome.size())
             ? position + by_chromosome[chromosome]
             : position;
}

// If the first marker of a chromosome lies at 0 cM in the data read and at 12.5 cM on the map, its
// shift is 12.5 and position 30 becomes 42.5.
MapShift MapShift::Between(const CSourceData& read, const CSourceData& map) {
  MapShift shift;
  if (read.m_chromosomeCount != map.m_chromosomeCount) return shift;
  // All marker counts are compared before any shift is stored, so the result covers every
  // chromosome or none.
  for (int c = 0; c < read.m_chromosomeCount; ++c) {
    if (read.m_markerCounts[c] != map.m_markerCounts[c]) return {};
  }
  for (int c = 0; c < read.m_chromosomeCount; ++c) {
    // A chromosome without markers has no first marker to compare; it gets 0 so that later
    // chromosomes keep their index.
    shift.by_chromosome.push_back(read.m_markerCounts[c] > 0 ? map.m_markers[c][0].m_position -
                                                                   read.m_markers[c][0].m_position
                                                             : 0.0);
  }
  return shift;
}

std::string ModelEffect::Label() const {
  switch (kind) {
    case Kind::kAdditive:
      return FormatText("a%d", qtl + 1);
    case Kind::kDominance:
      return FormatText("d%d", qtl + 1);
    case Kind::kEpistasis:
      break;
  }
  return FormatText("%s%dx%d", kTypeNames[type], first + 1, second + 1);
}

std::string ModelEffect::TypeName() const {
  switch (kind) {
    case Kind::kAdditive:
      return "Additive";
    case Kind::kDominance:
      return "Dominant";
    case Kind::kEpistasis:
      break;
  }
  return kTypeNames[type];
}

// Only flags equal to 1 give an entry. A three-genotype model with two QTL and one AA effect lists
// a1, d1, a2, d2, AA1x2, so the AA effect has place 4; without dominance it would have place 2.
std::vector<ModelEffect> ListModelEffects(const MimSearchModel& model, bool threeGenotype) {
  std::vector<ModelEffect> effects;
  const int n = model.qtlCount;
  for (int q = 0; q < n; ++q) {
    if (model.additive[q] == 1) effects.push_back({ModelEffect::Kind::kAdditive, q});
    if (threeGenotype && model.dominance[q] == 1) {
      effects.push_back({ModelEffect::Kind::kDominance, q});
    }
  }
  for (int type = 0; type < Kinds(threeGenotype); ++type) {
    for (int k = 0; k < PairCount(n); ++k) {
      if (model.PairFlags(type)[k] != 1) continue;
      ModelEffect effect;
      effect.kind = ModelEffect::Kind::kEpistasis;
      effect.pair = k;
      effect.type = type;
      PairNumberToQtls(k, n, effect.first, effect.second);
      effects.push_back(effect);
    }
  }
  return effects;
}

std::vector<int> EffectsOfQtl(const std::vector<ModelEffect>& effects, int q) {
  std::vector<int> places;
  for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
    const ModelEffect& effect = effects[e];
    // An epistatic effect is found under both of its QTL, so the lists of two QTL can overlap.
    const bool involved =
        effect.IsMain() ? effect.qtl == q : effect.first == q || effect.second == q;
    if (involved) places.push_back(e);
  }
  return places;
}

int EpistaticEffectCount(const MimSearchModel& model, bool threeGenotype) {
  int count = 0;
  for (int type = 0; type < Kinds(threeGenotype); ++type) {
    for (int k = 0; k < PairCount(model.qtlCount); ++k) count += model.PairFlags(type)[k] == 1;
  }
  return count;
}

// Takes the rows by value because sorting rearranges them. On an error *model is left untouched.
std::string ModelFromRows(std::vector<CMimQtlRow> qtl, std::vector<CMimEpistasisRow> pairs,
                          bool threeGenotype, MimSearchModel* model) {
  const int n = static_cast<int>(qtl.size());
  if (n > kMimSearchMaxQtl) {
    return FormatText("The model has %d QTL; the library fits models of at most %d.", n,
                      kMimSearchMaxQtl);
  }
  // Checked before the sort, since the pairs refer to QTL by index. The message counts QTL from 1,
  // like the other texts.
  for (const CMimEpistasisRow& pair : pairs) {
    if (pair.qtl1 < 0 || pair.qtl2 < 0 || pair.qtl1 >= n || pair.qtl2 >= n ||
        pair.qtl1 == pair.qtl2) {
      return FormatText("The model's pair (%d, %d) does not name two of its %d QTL.",
                        pair.qtl1 + 1, pair.qtl2 + 1, n);
    }
  }
  SortQtlModel(n, qtl.data(), static_cast<int>(pairs.size()), pairs.data());
  *model = EmptyModel();
  model->qtlCount = n;
  for (int q = 0; q < n; ++q) {
    model->chromosomes[q] = qtl[q].chromosome;
    model->positions[q] = qtl[q].position;
    model->additive[q] = 1;
    model->dominance[q] = threeGenotype ? 1 : 0;
  }
  for (CMimEpistasisRow& pair : pairs) {
    // Sorting can leave a pair with its larger QTL number first, so the two are put in order
    // before the pair number is taken.
    const int k = MimPairNumber(std::min(pair.qtl1, pair.qtl2), std::max(pair.qtl1, pair.qtl2), n);
    // The row's presence is enough here; its flags are not read.
    if (!threeGenotype) {
      model->PairFlags(kMimEpistasisAA)[k] = 1;
      continue;
    }
    for (int type = 0; type < kMimEpistasisKinds; ++type) {
      if (*RowFlag(pair, type) == 1) model->PairFlags(type)[k] = 1;
    }
  }
  return "";
}

void ModelToRows(const MimSearchModel& model, const std::vector<double>& values,
                 bool threeGenotype, std::vector<CMimQtlRow>* qtl,
                 std::vector<CMimEpistasisRow>* pairs) {
  const int n = model.qtlCount;
  qtl->assign(n, CMimQtlRow{});
  pairs->clear();
  // From pair number to row number, -1 for a pair without effects. With three QTL and effects on
  // pairs 0 and 2 it holds 0, -1, 1.
  std::vector<int> rowOfPair(PairCount(n), -1);
  for (int q = 0; q < n; ++q) {
    (*qtl)[q].chromosome = model.chromosomes[q];
    (*qtl)[q].position = model.positions[q];
  }
  // One row per pair with an effect, in pair order.
  for (int k = 0; k < PairCount(n); ++k) {
    bool present = false;
    for (int type = 0; type < Kinds(threeGenotype); ++type) present |= model.PairFlags(type)[k] == 1;
    if (!present) continue;
    rowOfPair[k] = static_cast<int>(pairs->size());
    CMimEpistasisRow row;
    PairNumberToQtls(k, n, row.qtl1, row.qtl2);
    pairs->push_back(row);
  }
  const std::vector<ModelEffect> effects = ListModelEffects(model, threeGenotype);
  for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
    const ModelEffect& effect = effects[e];
    // Callers that need only the structure, such as InMapOrder and WithoutQtl, pass no values and
    // get zeros.
    const double value = e < static_cast<int>(values.size()) ? values[e] : 0.0;
    if (effect.kind == ModelEffect::Kind::kAdditive) {
      (*qtl)[effect.qtl].additive = value;
    } else if (effect.kind == ModelEffect::Kind::kDominance) {
      (*qtl)[effect.qtl].dominance = value;
    } else {
      // The row exists, because the loop above tested the same flags that ListModelEffects reads.
      CMimEpistasisRow& row = (*pairs)[rowOfPair[effect.pair]];
      *RowFlag(row, effect.type) = 1;
      *RowValue(row, effect.type) = value;
    }
  }
}

MimSearchModel EmptyModel() { return MimSearchModel{}; }

// Passing through rows sorts the QTL and numbers the pairs anew. ModelFromRows sets the main
// effects of every QTL, so main-effect flags are not carried over one by one.
MimSearchModel InMapOrder(const MimSearchModel& model, bool threeGenotype) {
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  ModelToRows(model, {}, threeGenotype, &qtl, &pairs);
  MimSearchModel ordered;
  ModelFromRows(qtl, pairs, threeGenotype, &ordered);
  return ordered;
}

// The new QTL is first written behind the last one, so the model must have room for it;
// StepForward checks the limit beforehand. Its index afterwards depends on its map position.
MimSearchModel WithQtl(const MimSearchModel& model, int chromosome, double position,
                       bool threeGenotype) {
  MimSearchModel grown = WithNewQtl(model, threeGenotype);
  grown.chromosomes[model.qtlCount] = chromosome;
  grown.positions[model.qtlCount] = position;
  return InMapOrder(grown, threeGenotype);
}

// Needs 0 <= q < qtlCount. Removing QTL 1 of four drops pair (1, 3), while pair (0, 2) becomes (0,
// 1), because the QTL behind the gap move down by one.
MimSearchModel WithoutQtl(const MimSearchModel& model, int q, bool threeGenotype) {
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  ModelToRows(model, {}, threeGenotype, &qtl, &pairs);
  qtl.erase(qtl.begin() + q);
  std::vector<CMimEpistasisRow> kept;
  for (CMimEpistasisRow pair : pairs) {
    if (pair.qtl1 == q || pair.qtl2 == q) continue;
    if (pair.qtl1 > q) --pair.qtl1;
    if (pair.qtl2 > q) --pair.qtl2;
    kept.push_back(pair);
  }
  MimSearchModel smaller;
  ModelFromRows(qtl, kept, threeGenotype, &smaller);
  return smaller;
}

// Leaves the QTL alone, so pair numbers taken from the given model stay valid in the result.
MimSearchModel WithEpistasis(const MimSearchModel& model, int pair, int type, bool present) {
  MimSearchModel changed = model;
  changed.PairFlags(type)[pair] = present ? 1 : 0;
  return changed;
}

}  // namespace mim_library
