#pragma once
// The model fits that the multi-trait MIM tasks and the half-sib MIM
// searches share: the fit of a model at the QTL and pairs of its lists, the
// whole-model fit with its dump sections, the tests of every included
// effect, and the move of each QTL to its best position between its
// neighbours.

#include <atomic>
#include <functional>
#include <span>
#include <string>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "analyses/multitrait_mim/mt_mim_settings.h"

class CSourceData;

// The values a task shows while it runs (0-based).
struct MtMimProgress {
  std::atomic<int> population{0};
  std::atomic<int> trait{0};
  std::atomic<int> effect{0};
  std::atomic<int> qtl{0};
  std::atomic<int> chromosome{0};
  std::atomic<double> position{0.0};
  std::atomic<int> qtl1{0};
  std::atomic<int> qtl2{0};
  std::atomic<int> line{0};  // trait-pair line number (from 1) and its two traits
  std::atomic<int> trait1{0};
  std::atomic<int> trait2{0};
};

// The fit that every task repeats: main effects on (mainOn 1), epistasis
// off (0), on (1) or from the pair lists (any other value), the populations'
// QTL positions, dump section 13 (the model terms), then Fit(extraStats,
// reportFile). Returns the log-likelihood (NaN when the fit failed).
double RunMtMimFit(CMtMimModelBase& model, int mainOn, int epistasisMode, int extraStats,
                   std::span<const MtMimQtlList> qtl, std::span<const MtMimPairList> pairs,
                   const std::string& reportFile);

// The first epistatic kind's flag of every listed pair of each population
// (a pair given as (j, i) is the pair (i, j); pairs that name a QTL the
// model's population does not have, or one QTL twice, are left out); no
// pair when the lists are empty.
void SetEpistasisFromLists(CMtMimModelBase& model, std::span<const MtMimPairList> pairs);

// The number of pair (i, j), a < b < m numbered row by row from 0; a pair
// that does not occur (i not below j, or an index not below m) yields the
// last number m(m-1)/2 - 1; m below 2 yields -1.
int MtMimPairIndex(int i, int j, int m);

// The whole model: RunMtMimFit with main effects on, the listed pairs and
// the extra statistics, then dump sections 12 (with the EM iteration count),
// 10, 11 and 14. Returns the log-likelihood.
double FitWholeMtModel(CMtMimModelBase& model, std::span<const MtMimQtlList> qtl,
                       std::span<const MtMimPairList> pairs);

// The same after "\n========== Final Model <WHOLE> ==========\n" and
// "\npopulation number is %d\n" appended to the file.
double FitFinalMtModel(CMtMimModelBase& model, std::span<const MtMimQtlList> qtl,
                       std::span<const MtMimPairList> pairs, const std::string& file);

// For every population, trait and included effect of the model (masks
// cleared first): before(p, t, e), the fit (no extra statistics, no report)
// with that effect held at 0, then after(p, t, e, its log-likelihood, NaN
// when it failed); the effect is released after its fit. False when
// cancelled (tested before each fit).
bool ForEachEffectHeldAtZero(CMtMimModelBase& model, const std::atomic<bool>* cancel,
                             const std::function<void(int, int, int)>& before,
                             const std::function<void(int, int, int, double)>& after);

// For every population, trait and included effect of the fitted model: the
// fit with that effect held at 0, appended to the file as
// "\n=========== Model <P-%d,T-%d,E-%d> = 0.0 ===========\n" and the line
// "\n********** LR (LOD) = %.2f (%.2f) **********\n" against the full
// log-likelihood (or the fit's failure message). False when cancelled.
bool TestIncludedEffects(CMtMimModelBase& model, double full, const std::string& file,
                         MtMimProgress* progress, const std::atomic<bool>* cancel);

// Each QTL of each population in list order (each seeing the positions
// already chosen before it) moves to the candidate position between its
// neighbours (GetQtlScanPositions at `step` cM) whose fit (RunMtMimFit,
// without extra statistics) has the greatest log-likelihood, the first on
// ties; a QTL without a candidate keeps its own position. After each QTL
// "\n-------------------------------------------------------\n" is
// appended to the report file. False when cancelled: the QTL being moved is
// back where it was.
bool MoveQtlToBestPositions(CMtMimModelBase& model, std::span<MtMimQtlList> qtl,
                            std::span<const MtMimPairList> pairs, const CSourceData& source,
                            double step, const std::string& reportFile, MtMimProgress* progress,
                            const std::atomic<bool>* cancel);

// Appends text to a file (created when absent); nothing when it cannot be
// opened.
void AppendToFile(const std::string& file, const std::string& text);

// Appends the LR line of a test (a format with two %.2f: the LR and the LOD,
// `lodFactor` times the log-likelihood difference), or the failure message
// of the model whose fit failed (NaN).
void AppendLikelihoodRatio(const std::string& file, const char* format, double full,
                           double restricted, double lodFactor, const CMtMimModelBase& model);
