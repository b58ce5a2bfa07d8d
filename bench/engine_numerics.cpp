// The engine's hot numerics: QTL genotype probabilities at one test position
// for every individual, a least-squares fit in a workspace, and the F-test
// tail by the incomplete beta function.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/least_squares.h"
#include "engine/core/linpak_workspace.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/special_functions.h"

namespace {

using namespace engine;

// One chromosome of `markers` markers 10 cM apart and n F2 individuals with
// 10 % of their marker genotypes missing.
struct Scan {
  // Sets up by hand what the benchmark below needs: the map first, then the genome list built from
  // it, then the individuals, whose random genotypes fill arrays allocated for that map. The fixed
  // seed repeats the same data on every run.
  Scan(int n, int markers) : n(n) {
    P.cross = kSelfed;
    P.crossgen = 2;
    map = allocate_markermap();
    map->chromosomes = 1;
    map->max_markers = markers;
    map->markers_per_chrom = ivector(1, 1);
    map->markers_per_chrom[1] = markers;
    map->intervals = dmatrix(1, 1, 0, markers);
    // Recombination fraction of 10 cM under Haldane's map function: 0.5 * (1 - exp(-0.2)) =
    // 0.0906346. The loop stops at markers - 1 because 20 markers enclose 19 intervals.
    for (int j = 1; j < markers; ++j) map->intervals[1][j] = 0.0906346;
    genome = map_to_genome(map);
    individuals = indvector(n, map, nullptr);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> code(-1, 1);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= markers; ++j) {
        // One draw in ten becomes the missing code -3; the rest are -1, 0 or 1 with equal chance,
        // drawn independently of the neighbouring markers.
        individuals[i].genotypes[1][j] = u(random) < 0.1 ? -3 : code(random);
      }
    }
    // Individuals count from 1, so slot 0 is spare and n + 1 entries are needed.
    A.resize(n + 1);
    B.resize(n + 1);
  }
  ~Scan() {
    free_indvector(individuals, n);
    free_genome(genome);
    deallocate_markermap(map);
  }

  int n;
  params P;
  markermap* map = nullptr;
  genome_node* genome = nullptr;
  individual* individuals = nullptr;
  std::vector<double> A;
  std::vector<double> B;
};

void BM_QtlGenotypeProbs(benchmark::State& state) {
  Scan scan(static_cast<int>(state.range(0)), 20);
  genome_node* node = scan.genome;
  for (int j = 1; j < 10; ++j) node = node->next;
  for (auto _ : state) {
    // The two distances add up to node->distance, which puts the test position inside the
    // interval, 0.03 from its left end.
    qtl_genotype_probs(&scan.P, scan.A.data(), scan.B.data(), scan.n, scan.individuals, node,
                       0.03, node->distance - 0.03);
    benchmark::DoNotOptimize(scan.A.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QtlGenotypeProbs)->Arg(200)->Arg(1000);

void BM_LeastSquaresInWorkspace(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int p = 10;
  linpakworkspace* ws = cdlinpakws(nullptr, n, p, 1);
  std::mt19937 random(3);
  std::normal_distribution<double> normal;
  for (int j = 1; j <= p; ++j) {
    for (int i = 1; i <= n; ++i) ws->Xcopy[j][i] = j == 1 ? 1.0 : normal(random);
  }
  for (int i = 1; i <= n; ++i) ws->y[1][i] = normal(random);
  int rank = 0;
  for (auto _ : state) {
    // X is refilled from the untouched Xcopy before each fit, since the factorisation works in
    // place. The copying is timed too: 10,000 assignments at n = 1000.
    for (int j = 1; j <= p; ++j) {
      for (int i = 1; i <= n; ++i) ws->X[j][i] = ws->Xcopy[j][i];
    }
    const int result = least_squares_qr(ws->X, n, n, p, ws->y[1], 0.0, ws->coef[1], ws->rsd[1],
                                        &rank, ws->jpvt[1], ws->qraux, ws->work);
    benchmark::DoNotOptimize(result);
  }
  cdlinpakws(ws, n, p, 0);
}
BENCHMARK(BM_LeastSquaresInWorkspace)->Arg(200)->Arg(1000);

void BM_FTailByIncompleteBeta(benchmark::State& state) {
  double f = 0.5;
  for (auto _ : state) {
    // Upper tail of F with 1 and 197 degrees of freedom: the arguments are 197/2, 1/2 and 197/(197
    // + f). At f = 0.5 the last one is about 0.9975.
    benchmark::DoNotOptimize(BETAI(98.5, 0.5, 197.0 / (197.0 + f)));
    // Sweeps f from 0.5 to 20.11 in 54 values, then restarts, so the calls do not all repeat one
    // argument.
    f = f < 20.0 ? f + 0.37 : 0.5;
  }
}
BENCHMARK(BM_FTailByIncompleteBeta);

}  // namespace
