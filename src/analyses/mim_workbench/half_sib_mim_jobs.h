#pragma once
// The MIM window's jobs on half-sib data (the worker's half-sib hook,
// mim_worker.h). They run on the multi-trait MIM models of one population
// and the window's trait: dense models for 0 to 9 QTL and sparse ones for
// 10 to 19, each writing its report sections to "rltfname.txt".
//
//   1   the model of "mimrlt.eqt" fitted with all main effects and no
//       epistasis; "NewModel.txt" gets it with the fitted additive effects
//       and the log-likelihood
//   2   the effect tests of that model into "qtltestall.txt"
//   3   forward selection of a new model (ForwardSelectModel)
//   41  each QTL of that model moved to its best position (1-cM steps);
//       "NewModel.txt" gets the model at its new positions
//   51  one QTL more for that model (ForwardAddQtl)
// Jobs 52, 61, 62 and 7 run in the MIM library (mim_worker.h); any other
// code runs nothing.
// Jobs 2, 41 and 51 read the model of "mimrlt.eqt" first, which the window
// writes before every job, so that they work on the window's current model.

#include <array>
#include <memory>
#include <vector>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim/mt_mim_data.h"
#include "analyses/mim_workbench/mim_job_record.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"

inline constexpr char kHalfSibReportFileName[] = "rltfname.txt";

// The models of the window's trait.
struct HalfSibMimModels {
  CMtMimData data;
  std::array<std::unique_ptr<CMtMimModel>, kHalfSibFirstSparseCount> dense;  // 0 to 9 QTL
  std::array<std::unique_ptr<CMtMimSparseModel>, kHalfSibMaxModelQtl + 1 - kHalfSibFirstSparseCount>
      sparse;  // 10 to 19 QTL

  // The model of m QTL (0 to 19).
  CMtMimModelBase& Model(int m);
  bool IsSparse(int m) const { return m >= kHalfSibFirstSparseCount; }
};

// Builds the data block of population 0 and the trait (0-based) and the
// twenty models; false when the block cannot be built.
bool BuildHalfSibMimModels(const CSourceData& source, int trait, HalfSibMimModels& models);

// What the window sets for the half-sib searches and what the jobs keep.
struct HalfSibJobState {
  double mimMtPenalty = 0.0;    // LR threshold of the searches (CriterionPenalty)
  double mimMtWalkSpeed = 1.0;  // cM
  int mtQtlCount = 0;
  std::array<int, kMtMimMaxQtl> mtQtlChromosomes{};
  std::array<double, kMtMimMaxQtl> mtQtlPositions{};
  double mtLogLikelihood = 0.0;
  HalfSibSearchProgress progress;
};

// Runs the job of the record on the half-sib models.
MimJobOutcome RunHalfSibMimJob(MimJobRecord& job, HalfSibMimModels& models,
                               HalfSibJobState& state);
