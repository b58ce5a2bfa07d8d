/*
 * Edits a MIM model held as two lists, QTL rows and epistatic pairs that name their QTL by 0-based
 * index into the first. Because of that link, deleting a QTL also rewrites the pairs, and sorting
 * hands both lists over together. Pairs are looked up and added with the lower index first, which
 * lets one search find a pair whichever way round it is asked for. Edits that cannot be made leave
 * the model as it was and report this through their return value.
 */
#include "analyses/mim_workbench/mim_model.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "analyses/mim/qtl_map_position.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// The distance from the last QTL at which an appended QTL is placed (cM).
constexpr double kAppendStep = 0.1;

// Where a QTL appended after one at `last` cM on the 0-based chromosome
// stands. The estimate places a QTL no further than 0.1 cM below its
// chromosome's end; the new QTL goes behind the last one when that stays
// within this place, and otherwise before the last one (as the estimate
// places it), so that the two stay apart on the chromosome; never before the
// chromosome's first marker.
double AppendedPosition(const CSourceData& data, int chromosome, double last) {
  const double furthest = ChromosomeEnd(data, chromosome) - kAppendStep;
  // With a chromosome ending at 100 cM, furthest is 99.9: a last QTL at 50 gives 50.1, one at
  // 99.85 gives 99.75, and one at 100 is first taken back to 99.9 and gives 99.8.
  if (last + kAppendStep <= furthest) return last + kAppendStep;
  return std::max(ChromosomeStart(data, chromosome), std::min(last, furthest) - kAppendStep);
}

bool HasEffect(const CMimEpistasisRow& pair) {
  return pair.flagAA != 0 || pair.flagAD != 0 || pair.flagDA != 0 || pair.flagDD != 0;
}

}  // namespace

void SortModel(MimModel& model) {
  SortQtlModel(model.QtlCount(), model.qtl.data(), model.PairCount(), model.pairs.data());
}

// Returns false, with the model unchanged, once it holds kMimMaxQtlRows. The first QTL goes to the
// first marker of the first chromosome, or to 0 cM if there is none; later ones follow the last
// row of the list.
bool AppendQtl(MimModel& model, const CSourceData& data) {
  if (model.QtlCount() >= kMimMaxQtlRows) return false;
  CMimQtlRow row;
  if (model.qtl.empty()) {
    row.chromosome = 0;
    row.position = data.m_markers.empty() || data.m_markers[0].empty()
                       ? 0.0
                       : data.m_markers[0][0].m_position;
  } else {
    row.chromosome = model.qtl.back().chromosome;
    row.position = AppendedPosition(data, row.chromosome, model.qtl.back().position);
  }
  row.additive = kMimStartEffect;
  row.dominance = kMimStartEffect;
  model.qtl.push_back(row);
  return true;
}

void DeleteQtl(MimModel& model, int qtl) {
  if (qtl < 0 || qtl >= model.QtlCount()) return;
  model.qtl.erase(model.qtl.begin() + qtl);
  // Pairs of the deleted QTL must go before the indices shift: deleting QTL 1 drops pair (1,2) and
  // turns (0,2) into (0,1), which would be dropped too if the shift came first.
  std::erase_if(model.pairs,
                [qtl](const CMimEpistasisRow& pair) { return pair.qtl1 == qtl || pair.qtl2 == qtl; });
  for (CMimEpistasisRow& pair : model.pairs) {
    if (pair.qtl1 > qtl) --pair.qtl1;
    if (pair.qtl2 > qtl) --pair.qtl2;
  }
}

std::string SetQtlPosition(MimModel& model, int qtl, double position, const CSourceData& data) {
  CMimQtlRow& row = model.qtl.at(qtl);
  std::string problem = QtlPositionProblem(data, row.chromosome, position);
  // The chromosome's end itself is refused as well, and the row is written only when no problem
  // was found. An index outside the model makes at() throw.
  if (problem.empty() && position >= ChromosomeEnd(data, row.chromosome)) {
    problem = FormatText("the position %.1f cM is the end of chromosome %d; a QTL lies below it",
                         position, row.chromosome + 1);
  }
  if (problem.empty()) row.position = position;
  return problem;
}

std::string SetQtlChromosome(MimModel& model, int qtl, int number, const CSourceData& data) {
  if (number < 1 || number > data.m_chromosomeCount) {
    return FormatText("chromosome %d is not one of the %d chromosomes of the map", number,
                      data.m_chromosomeCount);
  }
  CMimQtlRow& row = model.qtl.at(qtl);
  // The number is 1-based and the row 0-based. The QTL keeps its position, so that position is
  // checked against the new chromosome before the move.
  std::string problem = QtlPositionProblem(data, number - 1, row.position);
  if (problem.empty()) row.chromosome = number - 1;
  return problem;
}

int FindPair(const MimModel& model, int a, int b) {
  const auto [low, high] = std::minmax(a, b);
  for (int k = 0; k < model.PairCount(); ++k) {
    if (model.pairs[k].qtl1 == low && model.pairs[k].qtl2 == high) return k;
  }
  return -1;
}

CMimEpistasisRow NewPair(int a, int b) {
  CMimEpistasisRow pair;
  std::tie(pair.qtl1, pair.qtl2) = std::minmax(a, b);
  pair.valueAA = pair.valueAD = pair.valueDA = pair.valueDD = kMimStartEffect;
  return pair;
}

// The type runs from 0 to 3 in the order AA, AD, DA, DD, the same as in PairValue. The reference
// points into the caller's row, so writing to it changes the pair.
int32_t& PairFlag(CMimEpistasisRow& pair, int type) {
  int32_t* flags[] = {&pair.flagAA, &pair.flagAD, &pair.flagDA, &pair.flagDD};
  return *flags[type];
}

double& PairValue(CMimEpistasisRow& pair, int type) {
  double* values[] = {&pair.valueAA, &pair.valueAD, &pair.valueDA, &pair.valueDD};
  return *values[type];
}

MimPairEdit ApplyPairEdit(MimModel& model, const CMimEpistasisRow& edited) {
  const int found = FindPair(model, edited.qtl1, edited.qtl2);
  // A pair with no effect flagged is not kept: such an edit removes the stored pair, or changes
  // nothing if there is none.
  if (!HasEffect(edited)) {
    if (found < 0) return MimPairEdit::kUnchanged;
    model.pairs.erase(model.pairs.begin() + found);
    return MimPairEdit::kRemoved;
  }
  CMimEpistasisRow pair = edited;
  if (pair.qtl2 < pair.qtl1) std::swap(pair.qtl1, pair.qtl2);
  if (found >= 0) {
    model.pairs[found] = pair;
    return MimPairEdit::kSet;
  }
  // Checked only for a new pair, so a full model still accepts changes to the pairs it has.
  if (model.PairCount() >= kMimMaxPairRows) return MimPairEdit::kFull;
  model.pairs.push_back(pair);
  return MimPairEdit::kAdded;
}

std::string QtlCapacityText(int capacity) {
  return FormatText("The current model has %d QTL, as many as a MIM model can hold. ", capacity);
}

std::string PairCapacityText() {
  return FormatText(
      "The current model has %d epistatic pairs, as many as a MIM model can hold. ",
      kMimMaxPairRows);
}
