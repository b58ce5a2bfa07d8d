/*
 * Carries out the MIM window's jobs for half-sib data, chosen by job code. Estimating, testing,
 * optimizing and adding a QTL first reload the window's model from its file into the job's rows
 * and the state's QTL list; the new-model searches start from the data set alone. Estimating,
 * testing and optimizing then use the prebuilt model of that QTL count, so BuildHalfSibMimModels
 * must have succeeded before them. Results go to files and the state, and failures come back as
 * messages.
 */
#include "analyses/mim_workbench/half_sib_mim_jobs.h"

#include <cmath>
#include <ctime>
#include <optional>

#include "analyses/mim/mim_model_text.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

constexpr double kOptimizeStep = 1.0;


// Reads the window's model from "mimrlt.eqt" into the job's rows and the
// state's QTL list.
std::string ReadWindowModel(MimJobRecord& job, HalfSibJobState& state) {
  // The reader gets bare pointers without sizes, so the rows are first stretched to the maximum,
  // which also clears the last job's rows, and are cut to the real counts after reading.
  job.mimWorkQtlRows.assign(kMimMaxQtlRows, {});
  job.mimWorkPairs.assign(kMimMaxPairRows, {});
  int qtlCount = 0;
  int pairCount = 0;
  std::string problem;
  if (ReadMimModelFile(*job.mimSourceData, qtlCount, job.mimWorkQtlRows.data(), pairCount,
                       job.mimWorkPairs.data(), kMimModelFileName, &problem) != 1) {
    return problem.empty() ? FormatText("The model cannot be read from <%s>. ", kMimModelFileName)
                           : problem;
  }
  // Tested before the state is touched, because the models are built for no more than this many
  // QTL.
  if (qtlCount > kHalfSibMaxModelQtl) {
    return FormatText("A half-sib MIM model holds at most %d QTL.", kHalfSibMaxModelQtl);
  }
  job.mimWorkQtlRows.resize(qtlCount);
  job.mimWorkPairs.resize(pairCount);
  state.mtQtlCount = qtlCount;
  for (int q = 0; q < qtlCount; ++q) {
    state.mtQtlChromosomes[q] = job.mimWorkQtlRows[q].chromosome;
    state.mtQtlPositions[q] = job.mimWorkQtlRows[q].position;
  }
  return {};
}

MtMimQtlList StateList(const HalfSibJobState& state) {
  return MtMimQtlListOf(state.mtQtlCount, state.mtQtlChromosomes.data(),
                        state.mtQtlPositions.data());
}

// The fitted additive effect of each QTL on the trait.
std::vector<double> AdditiveEffects(const CMtMimModelBase& model, int count) {
  std::vector<double> additive;
  const CMtMimPopulation& pop = model.Pop(0);
  // Stops at the smaller of the count asked for and the QTL included in the model, and returns
  // nothing if no effects are held. The result can thus be shorter than the count, and callers
  // must check its size.
  for (int q = 0; q < count && q < pop.included && !pop.effect.empty(); ++q) {
    additive.push_back(pop.effect[0][q]);
  }
  return additive;
}

MimJobOutcome Fit(MimJobRecord& job, HalfSibMimModels& models, HalfSibJobState& state) {
  // An empty text means the model was read; anything else is the message for the user.
  if (const std::string problem = ReadWindowModel(job, state); !problem.empty()) {
    return MimJobOutcome::Failed(problem);
  }
  const int m = state.mtQtlCount;
  CMtMimModelBase& model = models.Model(m);
  // The fit uses main effects without epistasis; the pairs read from the file are written to the
  // new model file as they came.
  model.SetAllMainEffects(1);
  model.SetAllEpistasis(0);
  model.SetQtlPositions(0, state.mtQtlChromosomes.data(), state.mtQtlPositions.data());
  model.ComputeTraitMoments();
  state.mtLogLikelihood = model.Fit(0, "");
  // A log-likelihood that is not finite counts as a failure even if the model reports none.
  // Leaving here keeps such a fit from being written as a new model.
  if (model.FitFailed() || !std::isfinite(state.mtLogLikelihood)) {
    return MimJobOutcome::Failed(model.FitMessage().empty()
                                     ? "The half-sib MIM model could not be fitted."
                                     : model.FitMessage());
  }
  const std::vector<double> additive = AdditiveEffects(model, m);
  // Rows beyond the fitted effects keep the additive values read from the file.
  for (int q = 0; q < m && q < static_cast<int>(additive.size()); ++q) {
    job.mimWorkQtlRows[q].additive = additive[q];
  }
  if (!WriteMimModelFile(job.mimTraitIndex, m, job.mimWorkQtlRows.data(),
                         static_cast<int>(job.mimWorkPairs.size()), job.mimWorkPairs.data(),
                         *job.mimSourceData, state.mtLogLikelihood, 0.0, kNewModelFileName)) {
    return MimJobOutcome::Failed(CannotCreateFileMessage(kNewModelFileName));
  }
  return {};
}

MimJobOutcome TestEffects(MimJobRecord& job, HalfSibMimModels& models, HalfSibJobState& state) {
  if (const std::string problem = ReadWindowModel(job, state); !problem.empty()) {
    return MimJobOutcome::Failed(problem);
  }
  const int m = state.mtQtlCount;
  // An array of one list, matching the models, which are built with a single QTL count.
  const MtMimQtlList qtl[1] = {StateList(state)};
  const bool written =
      models.IsSparse(m)
          ? WriteEffectTestsSparse(*models.sparse[m - kHalfSibFirstSparseCount], qtl, {})
          : WriteEffectTestsDense(*models.dense[m], qtl, {});
  if (!written) return MimJobOutcome::Failed(CannotCreateFileMessage(kEffectTestFileName));
  return {};
}

MimJobOutcome Optimize(MimJobRecord& job, HalfSibMimModels& models, HalfSibJobState& state) {
  if (const std::string problem = ReadWindowModel(job, state); !problem.empty()) {
    return MimJobOutcome::Failed(problem);
  }
  const int m = state.mtQtlCount;
  // Passed in as the start and read again afterwards as the result, so it cannot be const as in
  // TestEffects.
  MtMimQtlList qtl[1] = {StateList(state)};
  CMtMimModelBase& model = models.Model(m);
  state.mtLogLikelihood = OptimizeMtQtlPositions(model, qtl, {}, kHalfSibReportFileName,
                                                 *job.mimSourceData, kOptimizeStep);
  // The moved places must be back in the state before the file is written, since WriteNewModelFile
  // takes them from there.
  for (int q = 0; q < m; ++q) {
    state.mtQtlChromosomes[q] = qtl[0].chrom[q];
    state.mtQtlPositions[q] = qtl[0].pos[q];
  }
  WriteNewModelFile(job.mimTraitIndex, *job.mimSourceData, state.mtLogLikelihood, m,
                    state.mtQtlChromosomes.data(), state.mtQtlPositions.data(),
                    AdditiveEffects(model, m), std::nullopt, std::time(nullptr));
  return {};
}

MimJobOutcome AddQtl(MimJobRecord& job, HalfSibJobState& state) {
  if (const std::string problem = ReadWindowModel(job, state); !problem.empty()) {
    return MimJobOutcome::Failed(problem);
  }
  // Reading accepts a model that is exactly full, but such a model has no room for another QTL.
  if (state.mtQtlCount >= kHalfSibMaxModelQtl) {
    return MimJobOutcome::Failed(
        FormatText("A half-sib MIM model holds at most %d QTL.", kHalfSibMaxModelQtl));
  }
  ForwardAddQtl(state.mimMtPenalty, job.mimTraitIndex, *job.mimSourceData, state.mimMtWalkSpeed,
                state.mtQtlCount, state.mtQtlChromosomes.data(), state.mtQtlPositions.data(),
                &state.progress);
  return {};
}

}  // namespace

CMtMimModelBase& HalfSibMimModels::Model(int m) {
  // The sparse list begins at kHalfSibFirstSparseCount, so that count is its element 0, while
  // dense models are indexed by the count itself. The count is not checked here: callers must keep
  // it from 0 to kHalfSibMaxModelQtl.
  if (IsSparse(m)) return *sparse[m - kHalfSibFirstSparseCount];
  return *dense[m];
}

bool BuildHalfSibMimModels(const CSourceData& source, int trait, HalfSibMimModels& models) {
  // The trait block comes first because each model is constructed with its address. If it cannot
  // be built, the model slots stay as they were.
  if (!BuildHalfSibTraitBlock(source, trait, models.data)) return false;
  for (int m = 0; m <= kHalfSibMaxModelQtl; ++m) {
    const int counts[] = {m};
    if (models.IsSparse(m)) {
      models.sparse[m - kHalfSibFirstSparseCount] =
          std::make_unique<CMtMimSparseModel>(counts, &models.data, kHalfSibReportFileName);
    } else {
      models.dense[m] = std::make_unique<CMtMimModel>(counts, &models.data, kHalfSibReportFileName);
    }
  }
  return true;
}

MimJobOutcome RunHalfSibMimJob(MimJobRecord& job, HalfSibMimModels& models,
                               HalfSibJobState& state) {
  // The jobs below dereference the data set without a test of their own.
  if (job.mimSourceData == nullptr) return MimJobOutcome::Failed("The MIM job has no data set.");
  switch (job.mimJobCode) {
    case kMimEstimate:
      return Fit(job, models, state);
    case kMimEffects:
      return TestEffects(job, models, state);
    // Both codes run the same forward selection, which needs neither the window's model nor the
    // prebuilt ones.
    case kMimNewModel:
    case kMimScoreSearch:
      ForwardSelectModel(state.mimMtPenalty, job.mimTraitIndex, *job.mimSourceData,
                         state.mimMtWalkSpeed, &state.progress);
      return {};
    case kMimOptimize:
      return Optimize(job, models, state);
    case kMimAddQtl:
      return AddQtl(job, state);
    // A code without a half-sib job does nothing and returns the same empty outcome as a finished
    // one.
    default:
      return {};
  }
}
