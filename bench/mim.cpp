// MIM fits on simulated crosses of 300 individuals, 10 chromosomes of 11
// markers 10 cM apart, 5 % of the marker genotypes missing: one two-QTL
// backcross fit with epistasis, and the scan of one new QTL over a 1 cM
// walk of the genome (at each position a full fit, a fit with the new
// QTL's effect held at zero and the score test, as the searches do); one
// five-QTL F2 fit with additive, dominance and three epistatic effects; one
// Design III fit of three QTL with an AA+DD effect on the F2's individuals.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "analyses/mim/mim_design3_model.h"
#include "analyses/mim/mim_three_genotype_model.h"
#include "analyses/mim/mim_two_genotype_model.h"
#include "mim_cross.h"

namespace {

void SetTwoGenotypeFlags(CMimTwoGenotypeModel& model, int epistasis) {
  const std::vector<int> mains(model.qtlnum, 1);
  std::vector<int> pairs(model.pairnum, epistasis);
  model.SetMainEffects(mains.data());
  model.SetEpistasis(pairs.data());
}

void BM_TwoGenotypeFitTwoQtlWithEpistasis(benchmark::State& state) {
  Cross cross(false);
  CMimTwoGenotypeModel model(2, 1, &cross.record);
  SetTwoGenotypeFlags(model, 1);
  const int chromosomes[] = {1, 4};
  const double positions[] = {33.0, 67.0};
  model.SetQtlPositions(chromosomes, positions);
  for (auto _ : state) benchmark::DoNotOptimize(model.Fit(1, 30, -1, -1));
  state.counters["iterations"] = model.iterations;
}
BENCHMARK(BM_TwoGenotypeFitTwoQtlWithEpistasis)->Unit(benchmark::kMicrosecond);

void BM_TwoGenotypeNewQtlScan(benchmark::State& state) {
  Cross cross(false);
  CMimTwoGenotypeModel model(2, 1, &cross.record);
  SetTwoGenotypeFlags(model, 0);
  std::vector<double> contrib(model.validnum);
  int positions = 0;
  for (auto _ : state) {
    positions = 0;
    for (int c = 0; c < kChromosomes; ++c) {
      for (double x = 0.01; x < cross.record.mkpos[c].back(); x += 1.0) {
        const int chromosomes[] = {1, c};
        const double at[] = {33.0, x};
        model.SetQtlPositions(chromosomes, at);
        benchmark::DoNotOptimize(model.Fit(1, 30, -1, -1));
        benchmark::DoNotOptimize(model.Fit(1, 30, 1, -1));
        benchmark::DoNotOptimize(model.ScoreTestNewQtl(contrib.data()));
        ++positions;
      }
    }
  }
  state.counters["positions"] = positions;
}
BENCHMARK(BM_TwoGenotypeNewQtlScan)->Unit(benchmark::kMillisecond);

void BM_ThreeGenotypeFitFiveQtlWithEpistasis(benchmark::State& state) {
  Cross cross(true);
  CMimThreeGenotypeModel model(5, 2, &cross.record);
  const std::vector<int> mains(5, 1);
  model.SetMainEffects(mains.data(), mains.data());
  std::vector<int> aa(model.pairnum, 0);
  std::vector<int> ad(model.pairnum, 0);
  const std::vector<int> none(model.pairnum, 0);
  aa[MimPairNumber(0, 1, 5)] = 1;
  aa[MimPairNumber(2, 3, 5)] = 1;
  ad[MimPairNumber(0, 1, 5)] = 1;
  model.SetEpistasis({aa.data(), ad.data(), none.data(), none.data()});
  const int chromosomes[] = {1, 4, 2, 7, 8};
  const double positions[] = {33.0, 67.0, 52.0, 18.0, 84.0};
  model.SetQtlPositions(chromosomes, positions);
  for (auto _ : state) benchmark::DoNotOptimize(model.Fit(1, -1, 3));
  state.counters["iterations"] = model.iterations;
  state.counters["converged"] = model.fitstatus == kMimFitConverged;
}
BENCHMARK(BM_ThreeGenotypeFitFiveQtlWithEpistasis)->Unit(benchmark::kMillisecond);

void BM_Design3FitThreeQtl(benchmark::State& state) {
  Cross cross(true);
  CD3Data data;
  data.qtlnum = 3;
  data.generation = 2;
  data.indnum = kIndividuals;
  data.markers = &cross.record;
  TestRandom random(99);
  for (int i = 0; i < kIndividuals; ++i) {
    data.b1values.push_back(cross.record.traitval[i]);
    data.b2values.push_back(-0.5 * cross.record.traitval[i] + random.Normal());
  }
  CMimDesign3Model model(data);
  const int mains[] = {1, 1, 1};
  const int aadd[] = {1, 0, 0};
  const int adda[] = {0, 0, 0};
  const int chromosomes[] = {1, 4, 2};
  const double positions[] = {33.0, 67.0, 52.0};
  model.SetQtlPositions(chromosomes, positions);
  model.SetMainEffects(mains, mains);
  model.SetEpistasis(aadd, adda);
  int iterations = 0;
  for (auto _ : state) benchmark::DoNotOptimize(model.Fit(nullptr, iterations, 1, 1));
  state.counters["iterations"] = iterations;
  state.counters["converged"] = model.fitstatus == kMimFitConverged;
}
BENCHMARK(BM_Design3FitThreeQtl)->Unit(benchmark::kMillisecond);

}  // namespace
