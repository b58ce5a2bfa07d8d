// The fits of a library job on half-sib data: one trait of population 0 on
// the multi-trait MIM models (dense below 10 QTL, sparse from there on),
// whose effects are the additive effect of every QTL and the AA effect of
// each epistatic pair, the effect list of a two-genotype model. Every fit
// starts from the trait's moments, so that it does not depend on the fits
// before it; the candidates of a scan are fitted one after the other.

#include "analyses/mim_library/half_sib_model_fitter.h"

#include <span>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim_library/library_model.h"
#include "dataset/source_data.h"

namespace mim_library {
namespace {

// The models' dump sections would go here; the fits used write none.
constexpr char kModelDumpFile[] = "rlt.txt";
constexpr double kOptimizeStep = 1.0;

MtMimQtlList QtlListOf(const MimSearchModel& search) {
  return MtMimQtlListOf(search.qtlCount, search.chromosomes.data(), search.positions.data());
}

MtMimPairList PairListOf(const MimSearchModel& search) {
  MtMimPairList list;
  const int n = search.qtlCount;
  for (int k = 0; k < n * (n - 1) / 2; ++k) {
    if (search.PairFlags()[k] != 1) continue;
    PairNumberToQtls(k, n, list.qtl1[list.count], list.qtl2[list.count]);
    ++list.count;
  }
  return list;
}

class HalfSibFitter final : public ModelFitter {
 public:
  HalfSibFitter(const CSourceData& source, int trait, const std::atomic<bool>* cancel)
      : source_(source), cancel_(cancel), models_(kHalfSibMaxModelQtl + 1) {
    if (!BuildHalfSibTraitBlock(source, trait, data_)) return;
    built_ = true;
    // The trait without QTL: a model of one QTL with its effect held at zero
    // fits the trait's normal with the same density as every other fit.
    MimSearchModel one;
    one.qtlCount = 1;
    one.additive[0] = 1;
    null_ = FitHolding(one, {0});
    if (!null_.Failed()) {
      null_.values.clear();
      null_.rsquared = 0.0;
      nullVariance_ = Model(1).Pop(0).var[0];
      individuals_ = static_cast<int>(Model(1).Pop(0).fitIndividuals.size());
    }
  }

  bool ThreeGenotype() const override { return false; }
  int Individuals() const override { return individuals_; }
  ModelFit NullFit() const override { return null_; }

  ModelFit Fit(const MimSearchModel& search) override {
    if (search.qtlCount == 0) return null_;
    return FitOf(Prepared(search));
  }

  ModelFit FitHolding(const MimSearchModel& search, const std::vector<int>& held) override {
    if (search.qtlCount == 0) return null_;
    CMtMimModelBase& model = Prepared(search);
    std::vector<int> mask(model.Pop(0).included, 0);
    for (int place : held) {
      if (place >= 0 && place < static_cast<int>(mask.size())) mask[place] = 1;
    }
    model.SetEffectMask(0, 0, mask);
    const ModelFit fit = FitOf(model);
    model.ClearEffectMasks();
    return fit;
  }

  CandidateFits FitCandidates(int count,
                              const std::function<void(int, Candidate&)>& make) override {
    CandidateFits fits;
    fits.full.resize(count);
    fits.held.resize(count);
    for (int c = 0; c < count; ++c) {
      if (cancel_ != nullptr && cancel_->load()) {
        fits.cancelled = true;
        return fits;
      }
      Candidate candidate;
      make(c, candidate);
      if (candidate.fit_full) fits.full[c] = Fit(candidate.model);
      if (!candidate.held.empty()) fits.held[c] = FitHolding(candidate.model, candidate.held);
    }
    return fits;
  }

  // The multi-trait models give no information matrix of their estimates.
  std::vector<double> Covariance(const MimSearchModel&) override { return {}; }
  bool Estimable(const MimSearchModel&) override { return true; }

  bool OptimizePositions(MimSearchModel& search) override {
    if (search.qtlCount == 0) return true;
    MtMimQtlList qtl[1] = {QtlListOf(search)};
    const MtMimPairList pairs[1] = {PairListOf(search)};
    CMtMimModelBase& model = Prepared(search);
    OptimizeMtQtlPositions(model, qtl, pairs, kModelDumpFile, source_, kOptimizeStep);
    for (int q = 0; q < search.qtlCount; ++q) {
      search.chromosomes[q] = qtl[0].chrom[q];
      search.positions[q] = qtl[0].pos[q];
    }
    return !(cancel_ != nullptr && cancel_->load());
  }

 private:
  CMtMimModelBase& Model(int count) {
    if (!models_[count]) models_[count] = MakeHalfSibModel(data_, count, kModelDumpFile);
    return *models_[count];
  }

  // The model of the search model's QTL count with its QTL, every additive
  // effect and its pairs' AA effects, at the trait's moments.
  CMtMimModelBase& Prepared(const MimSearchModel& search) {
    CMtMimModelBase& model = Model(search.qtlCount);
    model.SetAllMainEffects(1);
    const int pairs = search.qtlCount * (search.qtlCount - 1) / 2;
    std::vector<std::vector<std::vector<int>>> flags(
        1, std::vector<std::vector<int>>(1, std::vector<int>(pairs)));
    for (int k = 0; k < pairs; ++k) flags[0][0][k] = search.PairFlags()[k] == 1 ? 1 : 0;
    model.SetEpistasis(flags);
    model.SetQtlPositions(0, search.chromosomes.data(), search.positions.data());
    model.ClearEffectMasks();
    model.ComputeTraitMoments();
    return model;
  }

  ModelFit FitOf(CMtMimModelBase& model) const {
    ModelFit fit;
    if (!built_) return fit;
    const double loglik = model.Fit(0, "");
    if (model.FitFailed()) return fit;
    fit.loglik = loglik;
    if (fit.Failed()) return fit;
    const CMtMimPopulation& pop = model.Pop(0);
    fit.values = pop.effect[0];
    if (nullVariance_ > 0.0) fit.rsquared = 1.0 - pop.var[0] / nullVariance_;
    return fit;
  }

  const CSourceData& source_;
  const std::atomic<bool>* cancel_;
  CMtMimData data_;
  bool built_ = false;
  std::vector<std::unique_ptr<CMtMimModelBase>> models_;  // by QTL count, made when first used
  ModelFit null_;
  double nullVariance_ = 0.0;
  int individuals_ = 0;  // with a value of the trait
};

}  // namespace

std::unique_ptr<ModelFitter> MakeHalfSibModelFitter(const CSourceData& source, int trait,
                                                    const std::atomic<bool>* cancel) {
  return std::make_unique<HalfSibFitter>(source, trait, cancel);
}

}  // namespace mim_library
