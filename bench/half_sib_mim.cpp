// The half-sib MIM search step that the MIM window repeats: adding one QTL
// to a one-QTL model, each candidate position of the genome (1 cM apart)
// costing one EM fit of the two-QTL model. Half-sib data of 300
// individuals, one trait, 10 chromosomes of 11 markers 10 cM apart, the
// QTL genotype probabilities read from the half-cM grid.

#include <benchmark/benchmark.h>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "mt_mim_simulation.h"
#include "scratch_folder.h"

namespace {

void BM_HalfSibAddQtl(benchmark::State& state) {
  SimulatedMap map;
  map.chromosomes = 10;
  map.markers = 11;
  SimulatedPopulation population;
  population.individuals = 300;
  population.traits = 1;
  population.qtl = {{1, 25.0, {1.0}}, {6, 41.0, {0.8}}};
  const auto source = SimulatedDataSet(map, {population}, 4242);
  AddHalfSibGrid(*source);
  ScratchFolder folder("bench-half-sib");
  const double threshold = CriterionPenalty(1, population.individuals, 0.0);
  int chromosomes[kMtMimMaxQtl] = {1};
  double positions[kMtMimMaxQtl] = {25.0};
  for (auto _ : state) {
    ForwardAddQtl(threshold, 0, *source, 1.0, 1, chromosomes, positions, nullptr);
  }
  // Candidates 0, 1, ..., 99 cM of every chromosome.
  state.counters["fits"] = map.chromosomes * 100;
}
BENCHMARK(BM_HalfSibAddQtl)->Unit(benchmark::kMillisecond);

}  // namespace
