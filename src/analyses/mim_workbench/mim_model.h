#pragma once
// A MIM model as the MIM window keeps and edits it: its QTL rows in map
// order, its epistatic pairs (0-based QTL indexes, the smaller first), the
// log-likelihood and criterion value of its last estimate. A model holds at
// most kMimMaxQtlRows QTL and kMimMaxPairRows pairs; the edits below refuse
// to go beyond.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"

class CSourceData;

struct MimModel {
  double logLikelihood = 0.0;
  double criterion = 0.0;
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;

  int QtlCount() const { return static_cast<int>(qtl.size()); }
  int PairCount() const { return static_cast<int>(pairs.size()); }
};

// The effect value a new QTL or a new pair starts from.
inline constexpr double kMimStartEffect = 0.1;

// Puts the QTL into map order and renumbers the pairs (SortQtlModel).
void SortModel(MimModel& model);

// --- Edits of the QTL rows ---

// Appends a QTL on the last QTL's chromosome 0.1 cM behind it. Near the
// chromosome's end, where that would pass 0.1 cM below the end (the
// furthest place the estimate gives a QTL), it goes 0.1 cM before the last
// QTL (or before that furthest place, when the last QTL lies beyond it),
// but not before the first marker. On a model without QTL, on the first
// chromosome at its first marker. Its effects start at 0.1. False (nothing
// changed) at the model's capacity.
bool AppendQtl(MimModel& model, const CSourceData& data);

// Deletes QTL `qtl` (0-based): the later rows move up, its pairs go, and
// the pairs' indexes above it drop by one.
void DeleteQtl(MimModel& model, int qtl);

// A new position of QTL `qtl`: taken when it is finite and lies on its
// chromosome, from the first marker to below the chromosome's end. Returns
// what is wrong with it (naming the value), empty when it was taken.
std::string SetQtlPosition(MimModel& model, int qtl, double position, const CSourceData& data);
// A new chromosome of QTL `qtl` by its number (1-based): taken from 1 to the
// chromosome count when the QTL's position lies on that chromosome. Returns
// what is wrong with it, empty when it was taken.
std::string SetQtlChromosome(MimModel& model, int qtl, int number, const CSourceData& data);

// --- Edits of the pairs ---

// The index of the pair of QTL a and b (either order), or -1.
int FindPair(const MimModel& model, int a, int b);
// A pair of QTL a and b (the smaller first) without effects: all flags 0,
// all values 0.1.
CMimEpistasisRow NewPair(int a, int b);
// A pair's effect flag and value by type (0 AA, 1 AD, 2 DA, 3 DD).
int32_t& PairFlag(CMimEpistasisRow& pair, int type);
double& PairValue(CMimEpistasisRow& pair, int type);

// How an edited pair was taken.
enum class MimPairEdit { kSet, kAdded, kRemoved, kUnchanged, kFull };

// Takes the edited pair: with a flag set it replaces the model's pair of the
// same QTL or is added as a new one (kFull at the model's capacity, nothing
// changed); with no flag set the model's pair of those QTL is removed (the
// later pairs move up), and a pair the model lacks is dropped (kUnchanged).
MimPairEdit ApplyPairEdit(MimModel& model, const CMimEpistasisRow& edited);

// What the window says when an edit would go beyond the model's capacity
// (a Design III model holds fewer QTL than a one-population one).
std::string QtlCapacityText(int capacity = kMimMaxQtlRows);
std::string PairCapacityText();
