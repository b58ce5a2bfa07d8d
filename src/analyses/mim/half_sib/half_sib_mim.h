#pragma once
// The MIM window's operations on half-sib data, which run on the
// multi-trait MIM models (one population, one trait): effect tests written
// to "qtltestall.txt", position optimisation, the forward selection of up to
// 8 QTL and the addition of one QTL, each search handing its model back in
// "NewModel.txt"; and the penalty of the model-selection criteria that the
// window takes as the searches' LR threshold.
//
// The fits of a model at given QTL (RunMtMimFit with an empty report name)
// and the whole-model fits with their dump sections (FitWholeMtModel,
// FitFinalMtModel) are those of the multi-trait tasks
// (analyses/multitrait_mim/mt_mim_model_fits.h); they take either model
// class.

#include <atomic>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "analyses/multitrait_mim/mt_mim_model_fits.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"

class CSourceData;

inline constexpr char kEffectTestFileName[] = "qtltestall.txt";
inline constexpr int kHalfSibMaxSelectedQtl = 8;
// From this QTL count on the half-sib models are sparse; they hold at most
// kHalfSibMaxModelQtl QTL.
inline constexpr int kHalfSibFirstSparseCount = 10;
inline constexpr int kHalfSibMaxModelQtl = 19;

// The candidate being fitted by a search, for a window's timer: the
// chromosome (from 1) and the whole cM of the position.
struct HalfSibSearchProgress {
  std::atomic<int> chromosome{0};
  std::atomic<int> position{0};
};

// The penalty of a model-selection criterion for n individuals: 1 ln n, 2
// 2, 3 2 ln(ln n), 4 2 ln n, 5 3 ln n, 6 ln n x X x 0.1; any other code
// ln n.
double CriterionPenalty(int code, int n, double x);

// The data block of population 0 of the data set with the one trait
// (0-based); false when it cannot be built.
bool BuildHalfSibTraitBlock(const CSourceData& source, int trait, CMtMimData& data);

// A model of population 0 of the block with `count` QTL, all main effects
// and no epistasis, writing its dump sections to `reportFile`; dense below
// kHalfSibFirstSparseCount QTL, sparse from there on. With count 0 the model
// fits the trait without QTL.
std::unique_ptr<CMtMimModelBase> MakeHalfSibModel(const CMtMimData& data, int count,
                                                  const std::string& reportFile);

// The effect tests of a dense model: the whole model (FitWholeMtModel), then
// each included effect held at 0 in turn, written to "qtltestall.txt" as a
// table "Num   QTL1   QTL2       LR        Type" of one row per effect.
// False when the report cannot be created (nothing is fitted then).
bool WriteEffectTestsDense(CMtMimModel& model, std::span<const MtMimQtlList> qtl,
                           std::span<const MtMimPairList> pairs);

// The same for a sparse model, written to "qtltestall.txt" as the final
// model's heading and one model heading and LR line per effect.
bool WriteEffectTestsSparse(CMtMimSparseModel& model, std::span<const MtMimQtlList> qtl,
                            std::span<const MtMimPairList> pairs);

// Moves each QTL to its best position between its neighbours at `step` cM
// (MoveQtlToBestPositions, which appends a rule per QTL to the report file),
// then fits the whole model; returns its log-likelihood.
double OptimizeMtQtlPositions(CMtMimModelBase& model, std::span<MtMimQtlList> qtl,
                              std::span<const MtMimPairList> pairs, const std::string& reportFile,
                              const CSourceData& source, double step);

// Forward selection of up to 8 QTL for the trait of population 0: step i
// scans QTL i over every chromosome (from its first marker + 0.1 cM while
// below its last marker, each position taken to the half-cM grid, then
// `step` cM further; a step below 0.5 cM counts as 1 cM) with the QTL of
// the earlier steps in place, and keeps the candidate of the greatest LR
// against the model of the earlier steps (the first on ties). The selection
// stops at the first step whose best LR is below the threshold (or not
// positive). "NewModel.txt" gets the model handed back: its QTL, fitted
// additive effects and log-likelihood, and as its criterion value
// -2 ln L + QTL count x threshold.
void ForwardSelectModel(double threshold, int trait, const CSourceData& source, double step,
                        HalfSibSearchProgress* progress);

// One more QTL for the model of the list (QTL of population 0 of the
// trait): the new QTL, entry `count` of the arrays, is scanned as in
// ForwardSelectModel against the model of the list at its positions. The
// arrays keep the scanned QTL either way (chromosome 1 at its first marker
// when no candidate gains); "NewModel.txt" gets the model
// with it when its LR reaches the threshold, else the model of the list.
// Nothing happens when the list is full.
void ForwardAddQtl(double threshold, int trait, const CSourceData& source, double step, int count,
                   int* chromosomes, double* positions, HalfSibSearchProgress* progress);

// Writes "NewModel.txt" in the engine's QTL-model text form: the trait (its
// number and name), the log-likelihood, the criterion value (an empty field
// when there is none), the time `when`, and per QTL its marker interval and
// additive effect.
void WriteNewModelFile(int trait, const CSourceData& source, double logLikelihood, int count,
                       const int* chromosomes, const double* positions,
                       std::span<const double> additive, std::optional<double> criterion,
                       std::time_t when);
