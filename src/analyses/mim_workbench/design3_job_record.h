#pragma once
// The values that the MIM window and its Design III workers share: the
// settings the window writes before it starts a phase (design3_mim_search.h)
// or the permutation test (design3_thresholds.h), the model table and the
// two QTL layouts (places and effect flags, CD3ModelSpec), and the progress
// values the workers write and the window's timer reads as they are. Only
// the stop flag is written by the window while a worker runs.

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "analyses/mim/d3_qtl_model.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_design3_model.h"

class CSourceData;

// The first positions of a Design III scan lie this far (cM) right of a
// marker, and the scan stops this far left of the next one.
inline constexpr double kD3MarkerMargin = 0.8;

// The Design III models of one trait pair, one per QTL count 0 to 20, on
// the markers of the data set.
struct D3ModelTable {
  CMimData markers;
  std::vector<std::unique_ptr<CMimDesign3Model>> models;
  std::vector<CMimDesign3Model*> pointers;  // index = QTL count

  CMimDesign3Model& Model(int qtlCount) const { return *pointers[qtlCount]; }
};

// Builds the 21 models for the B1 and B2 traits (0-based) of a Design III
// data set of generation t, with the EM precision and the w adjustment;
// every effect 0, main effects in, epistasis out.
void BuildD3ModelTable(const CSourceData& source, int b1Trait, int b2Trait, int generation,
                       double precision, int adjustW, D3ModelTable& table);

// A QTL layout with every main-effect flag 1 and every pair flag 0.
CD3ModelSpec InitialD3Spec();

// Penalty per effect of the Refine dialog's criterion list (index 0 to 4:
// BIC-M0, AIC, BIC-M1, BIC-M2, BIC-M3) for n individuals; 0 for EMPTY and the
// permutation criteria.
double D3CriterionPenalty(int criterionIndex, int n);

// The Design III phases.
enum D3Phase : int {
  kD3NewModel = 1,
  kD3Estimate = 2,
  kD3Effects = 3,
  kD3Optimize = 4,
  kD3AddQtl = 5,
  kD3AddEpistasis = 6,
  kD3TestQtl = 7,
  kD3TestEpistasis = 8,
  kD3Summary = 9,
};

struct D3JobRecord {
  // --- Set by the window ---
  int d3Phase = 0;
  std::atomic<int> d3QtlCount{1};  // QTL of the model in use; the worker changes it
  double d3WalkSpeed = 1.0;
  double d3Penalty = 0.0;
  double mimCriterion = 1.0;  // 7 to 11: the permutation thresholds at 1, 5, 10, 20, 30 %
  std::array<double, 5> d3Thresholds{};  // from "D3ThresholdVals.txt"
  int d3Generation = 2;
  int d3ProduceGraph = 0;
  int d3PermutationTimes = 500;
  std::atomic<bool> d3StopFlag{false};
  const CSourceData* source = nullptr;
  D3ModelTable* table = nullptr;
  CD3ModelSpec d3WorkSpec;
  CD3ModelSpec d3SavedSpec;

  // --- Written by the workers ---
  std::atomic<int> d3ScanChromosome{0};
  std::atomic<double> d3ScanPosition{0.0};
  std::atomic<int> d3ProgressCount{0};
  std::atomic<int> d3TestCount{0};
  std::atomic<int> d3TestLine{0};
  std::atomic<int> d3SummaryKind{0};
  int d3PermutationDone = 0;
  double d3BaseLogLik = 0.0;
  double d3LastLogLik = 0.0;
  double d3BaseCriterion = 0.0;
  double d3TestCriterion = 0.0;
  int d3Iterations = 0;

  CMimDesign3Model& Model(int qtlCount) const { return table->Model(qtlCount); }
  // The EM round of the model in use, for the progress texts.
  int EmRound() const {
    const int m = d3QtlCount;
    return table != nullptr && m >= 0 && m <= kD3MaxQtl ? Model(m).iteration.load() : 0;
  }
};
