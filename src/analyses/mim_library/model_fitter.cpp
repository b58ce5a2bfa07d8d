/*
 * Fits normal mixture models to one trait and hands the results back as ModelFit values. A Fitter
 * loads the trait's data once, keeps one engine model for each QTL count and applies the wanted
 * search model to it before each fit. A model without QTL is answered from a normal fit computed
 * at construction. Candidate scans run through the engine's scan, which here serves to call the
 * fits and to report cancellation.
 */
#include "analyses/mim_library/model_fitter.h"

#include "analyses/mim/mim_candidate_scan.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/mim_position_optimisation.h"
#include "analyses/mim/mim_search_steps.h"
#include "analyses/mim_library/half_sib_model_fitter.h"
#include "dataset/source_data.h"

namespace mim_library {
namespace {

ModelFit FitOf(const MimNormalMixture& model, double loglik) {
  ModelFit fit;
  fit.loglik = loglik;
  if (fit.Failed()) return fit;
  // beta may be longer than the model needs; only its first paramnum entries belong to this fit.
  fit.values.assign(model.beta.begin(), model.beta.begin() + model.paramnum);
  fit.rsquared = model.rsquared;
  return fit;
}

// The maximum-likelihood normal of the present trait values, with the
// density constant the models use.
ModelFit NormalFit(const CMimData& data) {
  std::vector<double> values;
  for (double y : data.traitval) {
    if (IsPresentTraitValue(y)) values.push_back(y);
  }
  ModelFit fit;
  const double n = static_cast<double>(values.size());
  // Returns before the mean would be divided by a count of zero.
  if (values.empty()) return fit;
  double mean = 0.0;
  for (double y : values) mean += y;
  mean /= n;
  double squares = 0.0;
  for (double y : values) squares += (y - mean) * (y - mean);
  const double variance = squares / n;
  // Written as a negation so that a NaN variance is turned away along with zero, before the
  // logarithm is taken.
  if (!(variance > 0.0)) return fit;
  // At the maximum the squared deviations divided by the variance add up to n, which leaves the
  // final -0.5 per value. Values 1 and 3 have mean 2 and variance 1, giving 2 (ln c - 0.5) with c
  // the density constant.
  fit.loglik = n * (std::log(kMimNormalDensity) - 0.5 * std::log(variance) - 0.5);
  return fit;
}

bool Optimize(MimSearchModel& search, CMimData& data, MimTwoGenotypeModels& models,
              const MimSearchSettings& settings) {
  const std::vector<int> modes(search.qtlCount, kMimMoveMainAndPairs);
  return OptimizeQtlPositionsByLR(search, data, models, settings, modes);
}
bool Optimize(MimSearchModel& search, CMimData& data, MimThreeGenotypeModels& models,
              const MimSearchSettings& settings) {
  const std::vector<int> modes(search.qtlCount, kMimMoveMainAndPairs);
  return OptimizeQtlPositions3G(search, data, models, settings, modes);
}

template <typename Model>
class Fitter final : public ModelFitter {
 public:
  // The data are built first because the models take the generation and a pointer from them. The
  // fitter also keeps pointers to source and cancel, so both must outlive it.
  Fitter(const CSourceData& source, int record, const std::atomic<bool>* cancel) {
    BuildMimData(record, source, data_);
    // Starts at 0 so that the index into models_ equals the QTL count.
    for (int q = 0; q <= kMimSearchMaxQtl; ++q) {
      models_.push_back(std::make_unique<Model>(q, data_.generation, &data_));
    }
    settings_.source = &source;
    settings_.trait = record;
    settings_.cancel = cancel;
    null_ = NormalFit(data_);
  }

  bool ThreeGenotype() const override { return std::is_same_v<Model, CMimThreeGenotypeModel>; }
  int Individuals() const override { return models_[1]->validnum; }
  ModelFit NullFit() const override { return null_; }

  ModelFit Fit(const MimSearchModel& search) override {
    if (search.qtlCount == 0) return null_;
    Model& model = Prepared(search);
    return FitOf(model, SearchFullFit(model));
  }

  ModelFit FitHolding(const MimSearchModel& search, const std::vector<int>& held) override {
    if (search.qtlCount == 0) return null_;
    Model& model = Prepared(search);
    return FitOf(model, HeldFit(model, held));
  }

  CandidateFits FitCandidates(int count,
                              const std::function<void(int, Candidate&)>& make) override {
    CandidateFits fits;
    fits.full.resize(count);
    fits.held.resize(count);
    if (count == 0) return fits;
    // Candidate 0 is made once here just to learn the QTL count, and again in the scan, so make
    // must bear being called twice for it. All candidates must have the same QTL count, as they
    // share this model's size.
    Candidate first;
    make(0, first);
    Model& primary = *models_[first.model.qtlCount];
    primary.SetData(&data_);
    const MimCandidateScan scan = RunCandidatesOnModel<Model>(
        primary, first.model, count, 1, nullptr, 1, {}, settings_,
        [&](Model& own, int c, MimScoreScratch&) {
          // The fits are stored as a side effect, each candidate writing only its own place. The
          // scan's test result stays empty, and a fit that was not asked for keeps its default
          // value.
          Candidate candidate;
          make(c, candidate);
          ApplySearchModel(own, candidate.model);
          if (candidate.fit_full) fits.full[c] = FitOf(own, SearchFullFit(own));
          if (!candidate.held.empty()) fits.held[c] = FitOf(own, HeldFit(own, candidate.held));
          return MimCandidateTest{};
        });
    fits.cancelled = scan.cancelled;
    return fits;
  }

  std::vector<double> Covariance(const MimSearchModel& search) override {
    if (search.qtlCount == 0) return {};
    Model& model = Prepared(search);
    // The fit comes first, since the score test below works on the parameters it leaves in the
    // model. If either fails, the result is empty.
    if (!std::isfinite(SearchFullFit(model))) return {};
    const int t = model.paramnum;
    std::vector<double> contributions(static_cast<size_t>(t) * model.validnum);
    std::vector<double*> rows(t);
    // The rows point into one block, one row of validnum entries per parameter.
    for (int l = 0; l < t; ++l) rows[l] = contributions.data() + static_cast<size_t>(l) * model.validnum;
    std::vector<int> mask(static_cast<size_t>(t) + 2, 1);
    if (!std::isfinite(model.ScoreTestMasked(rows.data(), mask.data()))) return {};
    std::vector<double> covariance(static_cast<size_t>(t) * t);
    for (int l = 0; l < t; ++l) {
      // Stored row by row: with t = 3, the entry for parameters 1 and 2 is at 1 * 3 + 2 = 5.
      for (int k = 0; k < t; ++k) covariance[l * t + k] = model.scoreinv(l, k);
    }
    return covariance;
  }

  bool OptimizePositions(MimSearchModel& search) override {
    if (search.qtlCount == 0) return true;
    return Optimize(search, data_, models_, settings_);
  }

 private:
  // The returned model is shared by all searches with this QTL count, so its results must be read
  // before the next call for the same count.
  Model& Prepared(const MimSearchModel& search) {
    Model& model = *models_[search.qtlCount];
    model.SetData(&data_);
    ApplySearchModel(model, search);
    return model;
  }

  // Declared before models_, so it is destroyed after the models that point to it.
  CMimData data_;
  std::vector<std::unique_ptr<Model>> models_;  // by QTL count
  MimSearchSettings settings_;
  ModelFit null_;
};

}  // namespace

std::unique_ptr<ModelFitter> MakeModelFitter(const CSourceData& source, int record,
                                             const std::atomic<bool>* cancel) {
  // Asked first, so half-sib data take their own fitter whatever their genotype class count.
  if (source.m_halfSib == 1) return MakeHalfSibModelFitter(source, record, cancel);
  if (source.m_genotypeClassCount == 2) {
    return std::make_unique<Fitter<CMimTwoGenotypeModel>>(source, record, cancel);
  }
  return std::make_unique<Fitter<CMimThreeGenotypeModel>>(source, record, cancel);
}

}  // namespace mim_library
