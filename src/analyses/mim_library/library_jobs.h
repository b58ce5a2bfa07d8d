#pragma once
// The model jobs of the MIM library, each on one trait's fits: estimate a
// model, test one effect, search a new model forward, optimise positions,
// add one QTL or one epistatic effect, and test QTL or epistatic effects
// backwards. The searches judge a model by the criterion
//   BIC = -2 ln L + p c(n)
// of its p effects, c(n) the penalty per parameter of the criterion code:
// an effect (a QTL with its main effects) enters when its likelihood ratio
// LR exceeds its parameters times c(n) plus the margin (-L), and stays when
// it does.

#include <string>
#include <vector>

#include "analyses/mim_library/job_progress.h"
#include "analyses/mim_library/library_model.h"
#include "analyses/mim_library/model_fitter.h"

class CSourceData;

namespace mim_library {

struct SearchRules {
  const CSourceData* source = nullptr;
  double penalty = 0.0;     // c(n)
  double margin = 0.0;      // added to the parameters' penalty
  int max_qtl = kMimSearchMaxQtl;
  int max_epistasis = 190;  // epistatic effects a model may have
  double walk = 2.0;        // step of the genome walk, cM
  double window = 10.0;     // no new QTL this near a QTL of the model
  int widen = 1;            // ... widened to whole marker intervals
  MapShift shift;           // to the map positions of what the user reads
};

// What a job hands back: the model and its fit, and whether it was
// cancelled (then the model is the one it started from).
struct JobOutcome {
  MimSearchModel model;
  ModelFit fit;
  bool cancelled = false;
};

// The best candidate of a scan, also when it did not enter the model.
struct BestQtl {
  bool found = false;
  int chromosome = 0;  // 0-based
  double position = 0.0;
  double lr = 0.0;
};
struct BestEpistasis {
  bool found = false;
  int first = 0;  // 0-based QTL of the model handed back, first < second
  int second = 0;
  int type = kMimEpistasisAA;
  double lr = 0.0;
};

// BIC of a fit with p effects.
double Criterion(const ModelFit& fit, int parameters, double penalty);

// The likelihood ratio of each effect of the fitted model: 2 (ln L of the
// model - ln L with that effect held at zero), by the model's effect list;
// its fits (held[e]) too. Empty when cancelled.
struct EffectTests {
  std::vector<double> lr;
  std::vector<ModelFit> held;
  bool cancelled = false;
};
EffectTests TestEffects(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit);

// The same for each QTL with all its effects held at zero together, by QTL.
EffectTests TestQtl(ModelFitter& fitter, const MimSearchModel& model, const ModelFit& fit);

// Forward search from the model without QTL: at each step every position of
// the genome walk that is free of the model's QTL is a candidate for one more
// QTL (the model's QTL staying where they are); the best enters while it
// passes the criterion and the model has fewer than max_qtl QTL.
JobOutcome SearchForward(ModelFitter& fitter, const SearchRules& rules, JobProgress& progress);

// One step of that search on the given model.
JobOutcome AddQtl(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                  JobProgress& progress, BestQtl* best);

// Every epistatic effect that the model lacks (two-genotype: the pairs'
// effect; three-genotype: each type of each pair) is a candidate; the best
// enters when it passes the criterion and the model has fewer than
// max_epistasis epistatic effects.
JobOutcome AddEpistasis(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                        JobProgress& progress, BestEpistasis* best);

// Backward tests: the QTL (with all its effects) or the epistatic effect that
// passes the criterion by the least is removed while it fails it; the model
// is fitted again after each removal.
JobOutcome DropQtl(ModelFitter& fitter, const MimSearchModel& model, const SearchRules& rules,
                   JobProgress& progress);
JobOutcome DropEpistasis(ModelFitter& fitter, const MimSearchModel& model,
                         const SearchRules& rules, JobProgress& progress);

// Position optimisation, then the fit at the new positions.
JobOutcome OptimizeModel(ModelFitter& fitter, const MimSearchModel& model, JobProgress& progress);

}  // namespace mim_library
