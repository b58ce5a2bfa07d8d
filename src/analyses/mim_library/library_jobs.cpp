/*
 * Runs the model jobs by comparing fits that a ModelFitter supplies. Forward jobs fit the current
 * model, lay out candidates that each hold one more QTL or epistatic effect, and take the best one
 * if its likelihood ratio passes the rules. Backward jobs hold groups of effects at zero, drop the
 * weakest group and fit again until every tested group passes. The fit passed along must belong to
 * the model passed with it, because each ratio is taken against it. No state is kept here between
 * calls.
 */
#include "analyses/mim_library/library_jobs.h"

#include <limits>

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_new_qtl_scan.h"
#include "analyses/mim/mim_scan_positions.h"
#include "dataset/dataset_statistics.h"

namespace mim_library {
namespace {

constexpr double kLowest = -std::numeric_limits<double>::max();
constexpr const char* kEpistasisTypeNames[kMimEpistasisKinds] = {"AA", "AD", "DA", "DD"};

// The place of the first greatest log-likelihood among the fits; -1 when
// every fit failed.
int BestFit(const std::vector<ModelFit>& fits) {
  std::vector<double> loglik(fits.size());
  for (size_t c = 0; c < fits.size(); ++c) loglik[c] = fits[c].loglik;
  return MimCandidateScan::FirstGreatest(loglik, kLowest);
}

// Serves both directions: a grown candidate against the current fit, or the current fit against
// one with effects held at zero. Log-likelihoods of -100 and -104 give 8.
double Ratio(const ModelFit& full, const ModelFit& restricted) {
  return 2.0 * (full.loglik - restricted.loglik);
}

// True when an effect group of p parameters with likelihood ratio lr passes
// the criterion.
bool Passes(double lr, int parameters, const SearchRules& rules) {
  // The comparison is strict. With a penalty of 3 and no margin, two parameters need a ratio above
  // 6, and exactly 6 fails.
  return lr > parameters * rules.penalty + rules.margin;
}

// The outcome of a cancelled job: the model it started from, not fitted.
JobOutcome Cancelled(const MimSearchModel& model) { return {model, ModelFit{}, true}; }

// One forward step: the best free walk position for one more QTL.
struct QtlStep {
  bool accepted = false;
  bool cancelled = false;
  BestQtl best;
  MimSearchModel model;
  ModelFit fit;
};

QtlStep StepForward(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit,
                    const SearchRules& rules, JobProgress& progress) {
  QtlStep step;
  const CSourceData& source = *rules.source;
  const bool three = fitter.ThreeGenotype();
  const int n = model.qtlCount;
  // The new QTL goes into slot n of arrays indexed by QTL, so the engine's limit holds even when
  // max_qtl is set higher. The step returned is not accepted, which ends a forward search.
  if (n >= rules.max_qtl || n >= kMimSearchMaxQtl) return step;
  const std::vector<MimWalkPosition> walk = GenomeWalk(source, 0.01, rules.walk);
  std::vector<MimWalkPosition> free;
  for (const MimWalkPosition& at : walk) {
    if (IsQtlPositionFree(at.chromosome, at.position, n, model.chromosomes.data(),
                          model.positions.data(), rules.window, rules.widen, source)) {
      free.push_back(at);
    }
  }
  // Built once and copied by each candidate, which fills in only slot n. The new QTL therefore
  // stands last during the scan, whatever its place on the map.
  const MimSearchModel grown = WithNewQtl(model, three);
  const CandidateFits fits =
      fitter.FitCandidates(static_cast<int>(free.size()), [&](int c, Candidate& candidate) {
        candidate.model = grown;
        candidate.model.chromosomes[n] = free[c].chromosome;
        candidate.model.positions[n] = free[c].position;
        progress.Status("QTL-%02d ch %d : %.1f cM", n + 1, free[c].chromosome + 1,
                        rules.shift.MapPosition(free[c].chromosome, free[c].position));
      });
  if (fits.cancelled) {
    step.cancelled = true;
    return step;
  }
  const int best = BestFit(fits.full);
  if (best < 0) return step;
  // Recorded before the criterion is tested, so that AddQtl can hand back the best position even
  // when it does not enter.
  step.best = {true, free[best].chromosome, free[best].position, Ratio(fits.full[best], fit)};
  // A three-genotype QTL brings an additive and a dominance effect, hence two parameters; a
  // two-genotype QTL brings one.
  if (!Passes(step.best.lr, three ? 2 : 1, rules)) return step;
  step.model = WithQtl(model, step.best.chromosome, step.best.position, three);
  // The scan fitted the new QTL in the last place, while WithQtl sorts it into map order. Fitting
  // again gives values in the order of the sorted model; if that fit fails, the step is not
  // accepted.
  step.fit = fitter.Fit(step.model);
  step.accepted = !step.fit.Failed();
  return step;
}

// The group of effects whose removal costs the least: the first smallest
// margin lr - p c(n) - L; -1 when no test succeeded.
struct WeakestGroup {
  int group = -1;
  double margin = 0.0;
};

// A positive margin means the group passes. With a ratio of 9, two effects, a penalty of 3 and an
// L of 1, it is 9 - 6 - 1 = 2. Groups of different sizes can be compared because each pays for its
// own parameters.
WeakestGroup Weakest(const EffectTests& tests, const std::vector<std::vector<int>>& groups,
                     const SearchRules& rules) {
  WeakestGroup weakest;
  for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
    // A failed fit leaves no usable ratio, so its group cannot be chosen in this round.
    if (tests.held[g].Failed()) continue;
    const double margin =
        tests.lr[g] - static_cast<double>(groups[g].size()) * rules.penalty - rules.margin;
    // The test on group lets the first usable margin in whatever its size, since the starting 0.0
    // is no real margin. The strict comparison keeps the earlier group on a tie.
    if (weakest.group < 0 || margin < weakest.margin) weakest = {g, margin};
  }
  return weakest;
}

// The fits of the model with each group of effects held at zero and their
// likelihood ratios against the fit; with a label, a status line per group
// ("QTL-02 test : 2 of 3").
EffectTests TestHeldGroups(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit,
                           const std::vector<std::vector<int>>& groups,
                           JobProgress* progress = nullptr, const char* label = "") {
  EffectTests tests;
  if (groups.empty()) return tests;
  const CandidateFits fits =
      fitter.FitCandidates(static_cast<int>(groups.size()), [&](int g, Candidate& candidate) {
        candidate.model = model;
        candidate.held = groups[g];
        // The caller already has the fit with all effects free, so only the held fit is computed
        // for each group.
        candidate.fit_full = false;
        if (progress != nullptr) {
          progress->Status("%s-%02d test : %d of %zu", label, g + 1, g + 1, groups.size());
        }
      });
  if (fits.cancelled) {
    tests.cancelled = true;
    return tests;
  }
  tests.held = fits.held;
  // A ratio is stored for failed fits too, which keeps lr and held in step with groups. Check
  // held[g].Failed() before using lr[g], as Weakest does.
  for (const ModelFit& held : fits.held) tests.lr.push_back(Ratio(fit, held));
  return tests;
}

}  // namespace

double Criterion(const ModelFit& fit, int parameters, double penalty) {
  // With a log-likelihood of -100, two parameters and a penalty of 3 this gives 200 + 6 = 206;
  // smaller is better.
  return -2.0 * fit.loglik + parameters * penalty;
}

EffectTests TestEffects(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit) {
  const int count = static_cast<int>(ListModelEffects(model, fitter.ThreeGenotype()).size());
  std::vector<std::vector<int>> groups(count);
  // One group per effect, so the results carry the same index as the model's effect list.
  for (int e = 0; e < count; ++e) groups[e] = {e};
  return TestHeldGroups(fitter, model, fit, groups);
}

EffectTests TestQtl(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit) {
  const std::vector<ModelEffect> effects = ListModelEffects(model, fitter.ThreeGenotype());
  std::vector<std::vector<int>> groups;
  for (int q = 0; q < model.qtlCount; ++q) groups.push_back(EffectsOfQtl(effects, q));
  return TestHeldGroups(fitter, model, fit, groups);
}

// Starts from the null fit and repeats StepForward, each accepted model and fit becoming the base
// of the next step. It ends because every accepted step adds a QTL and StepForward refuses at the
// limit. Cancelling gives up the QTL found so far.
JobOutcome SearchForward(ModelFitter& fitter, const SearchRules& rules, JobProgress& progress) {
  JobOutcome outcome{EmptyModel(), fitter.NullFit()};
  for (;;) {
    const QtlStep step = StepForward(fitter, outcome.model, outcome.fit, rules, progress);
    if (step.cancelled) return Cancelled(EmptyModel());
    if (!step.accepted) return outcome;
    outcome.model = step.model;
    outcome.fit = step.fit;
  }
}

JobOutcome AddQtl(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                  JobProgress& progress, BestQtl* best) {
  // This fit is the base of the likelihood ratio. When it fails, or the scan is cancelled, *best
  // is left as the caller set it.
  const ModelFit fit = fitter.Fit(model);
  if (fit.Failed()) return {model, fit};
  const QtlStep step = StepForward(fitter, model, fit, rules, progress);
  if (step.cancelled) return Cancelled(model);
  *best = step.best;
  if (!step.accepted) return {model, fit};
  return {step.model, step.fit};
}

JobOutcome AddEpistasis(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                        JobProgress& progress, BestEpistasis* best) {
  const bool three = fitter.ThreeGenotype();
  const ModelFit fit = fitter.Fit(model);
  if (fit.Failed()) return {model, fit};
  const int present = EpistaticEffectCount(model, three);
  if (present >= rules.max_epistasis) return {model, fit};
  struct Effect {
    int pair;
    int type;
  };
  std::vector<Effect> missing;
  const int n = model.qtlCount;
  // Two-genotype models have type 0 only. Four QTL make 6 pairs, so an empty set of flags gives 6
  // candidates there and 24 in a three-genotype model.
  for (int type = 0; type < (three ? kMimEpistasisKinds : 1); ++type) {
    for (int k = 0; k < n * (n - 1) / 2; ++k) {
      if (model.PairFlags(type)[k] != 1) missing.push_back({k, type});
    }
  }
  const CandidateFits fits =
      fitter.FitCandidates(static_cast<int>(missing.size()), [&](int c, Candidate& candidate) {
        candidate.model = WithEpistasis(model, missing[c].pair, missing[c].type, true);
        int first = 0;
        int second = 0;
        PairNumberToQtls(missing[c].pair, n, first, second);
        progress.Status("EPI-%02d %d x %d : %s", present + 1, first + 1, second + 1,
                        kEpistasisTypeNames[missing[c].type]);
      });
  if (fits.cancelled) return Cancelled(model);
  const int chosen = BestFit(fits.full);
  if (chosen < 0) return {model, fit};
  // Filled in before the criterion is tested, so the caller learns of the best effect even when it
  // stays out.
  best->found = true;
  best->type = missing[chosen].type;
  best->lr = Ratio(fits.full[chosen], fit);
  PairNumberToQtls(missing[chosen].pair, n, best->first, best->second);
  if (!Passes(best->lr, 1, rules)) return {model, fit};
  // Adding an effect leaves the order of the QTL alone, so the candidate's own fit already matches
  // this model and no new fit is needed, unlike in StepForward.
  return {WithEpistasis(model, missing[chosen].pair, missing[chosen].type, true),
          fits.full[chosen]};
}

// Each round tests all QTL of the current model afresh, since a removal changes the ratios of the
// others. It stops when no QTL is left, a fit fails, no test succeeds or the weakest QTL passes.
// Cancelling returns the model first given, without the removals already made.
JobOutcome DropQtl(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                   JobProgress& progress) {
  const bool three = fitter.ThreeGenotype();
  JobOutcome outcome{model, fitter.Fit(model)};
  while (outcome.model.qtlCount > 0 && !outcome.fit.Failed()) {
    const std::vector<ModelEffect> effects = ListModelEffects(outcome.model, three);
    std::vector<std::vector<int>> groups;
    for (int q = 0; q < outcome.model.qtlCount; ++q) groups.push_back(EffectsOfQtl(effects, q));
    const EffectTests tests =
        TestHeldGroups(fitter, outcome.model, outcome.fit, groups, &progress, "QTL");
    if (tests.cancelled) return Cancelled(model);
    const WeakestGroup weakest = Weakest(tests, groups, rules);
    // A margin of exactly zero still leads to removal, which agrees with the strict comparison in
    // Passes.
    if (weakest.group < 0 || weakest.margin > 0.0) break;
    // Groups were added in QTL order, so the group number is the QTL number.
    outcome.model = WithoutQtl(outcome.model, weakest.group, three);
    outcome.fit = fitter.Fit(outcome.model);
  }
  return outcome;
}

JobOutcome DropEpistasis(ModelFitter& fitter, const MimSearchModel& model,
                         const SearchRules& rules, JobProgress& progress) {
  const bool three = fitter.ThreeGenotype();
  JobOutcome outcome{model, fitter.Fit(model)};
  while (!outcome.fit.Failed()) {
    const std::vector<ModelEffect> effects = ListModelEffects(outcome.model, three);
    std::vector<std::vector<int>> groups;
    // Maps a group number back to its place in the effect list, as main effects are skipped. With
    // effects a1, a2, AA1x2 the only group is {2}, and epistatic[0] is 2.
    std::vector<int> epistatic;
    for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
      if (effects[e].IsMain()) continue;
      groups.push_back({e});
      epistatic.push_back(e);
    }
    if (groups.empty()) break;
    const EffectTests tests =
        TestHeldGroups(fitter, outcome.model, outcome.fit, groups, &progress, "EPI");
    if (tests.cancelled) return Cancelled(model);
    const WeakestGroup weakest = Weakest(tests, groups, rules);
    if (weakest.group < 0 || weakest.margin > 0.0) break;
    const ModelEffect& removed = effects[epistatic[weakest.group]];
    outcome.model = WithEpistasis(outcome.model, removed.pair, removed.type, false);
    outcome.fit = fitter.Fit(outcome.model);
  }
  return outcome;
}

JobOutcome OptimizeModel(ModelFitter& fitter, const MimSearchModel& model, JobProgress& progress) {
  // The optimiser changes its argument, so it works on a copy and a cancelled job can still return
  // the model it was given.
  MimSearchModel moved = model;
  progress.Status("QTL-%02d move : %d QTL", 1, model.qtlCount);
  if (!fitter.OptimizePositions(moved) || progress.Cancelled()) {
    return Cancelled(model);
  }
  return {moved, fitter.Fit(moved)};
}

}  // namespace mim_library
