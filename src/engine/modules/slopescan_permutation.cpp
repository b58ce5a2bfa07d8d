// Slopescan's permutation test: the trait values are shuffled among the
// individuals N times; per marker it counts the permuted statistics above the
// observed one, and the sorted maxima of the permutations give experimentwise
// thresholds.

#include <algorithm>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/file_words.h"
#include "engine/core/genome_node.h"
#include "engine/core/heapsort.h"
#include "engine/core/individual.h"
#include "engine/core/map_making.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/category_codes.h"
#include "engine/modules/marker_values.h"
#include "engine/modules/slopescan_run.h"
#include "engine/modules/slopescan_statistics.h"

namespace engine {
namespace {

struct Threshold {
  double alpha;
  const char* line;
};

// Each line holds one %7.4f because the output loop passes it one value, the sorted maximum at the
// rank of that size.
constexpr Threshold kThresholds[] = {
    {0.1, "\n# Permutation significance level for alpha = 0.1   : %7.4f"},
    {0.05, "\n# Permutation significance level for alpha = 0.05  : %7.4f"},
    {0.025, "\n# Permutation significance level for alpha = 0.025 : %7.4f"},
    {0.01, "\n# Permutation significance level for alpha = 0.01  : %7.4f"},
};

}  // namespace

// Needs the unpermuted results of trait t in the statistic matrix, in the simple model already as
// likelihood ratios, because they are read as the observed values and compared with permuted ones
// on that scale. N must be at least 1: it divides the counts, and the threshold ranks index
// maxima[1..N].
void SlopescanRun::permutation_test(int t) {
  const int N = P_->permutations;
  const int nn = P_->nn;
  const int M = markers_.markers();
  individual* individuals = P_->individuals;
  std::vector<int> index(static_cast<std::size_t>(nn) + 1);
  std::vector<double> saved(static_cast<std::size_t>(nn) + 1);
  std::vector<double> observed(static_cast<std::size_t>(M) + 1);
  std::vector<int> counts(static_cast<std::size_t>(M) + 1, 0);
  std::vector<double> maxima(static_cast<std::size_t>(N) + 1, 0.0);
  auto statistic_of = [&](int m) -> double& {
    const genome_node* node = markers_.node(m);
    return statistic_[node->chromosome][node->marker];
  };
  // The values are shuffled among the individuals that can be rows (those
  // with a value of every explanatory factor): the value of an individual
  // left out for an unknown factor enters no permuted regression either.
  std::vector<int> pool(1, 0);
  for (int i = 1; i <= nn; ++i) {
    // Everyone's value is saved, in the pool or not, so the closing loop can restore the trait
    // without testing membership.
    saved[i] = individuals[i].trait_values[t];
    // A missing trait value does not bar an individual from the pool. Missing values move with the
    // others, so the number of rows in a permuted regression stays the same.
    if (has_factor_values(individuals[i], P_->markermap)) pool.push_back(i);
  }
  const int pooled = static_cast<int>(pool.size()) - 1;
  for (int k = 1; k <= pooled; ++k) index[k] = k;
  // Must come before the loop, which overwrites the matrix that statistic_of reads.
  for (int m = 1; m <= M; ++m) observed[m] = statistic_of(m);

  for (int r = 1; r <= N; ++r) {
    if (P_->Verbosity == 1) console_printf("\nNow on Permutation %d", r);
    clear_statistics();
    shuffle_ivector(index.data(), 1, pooled);
    // Position k of the pool receives the value of position index[k]. With pool 1, 3, 4 and index
    // 3, 1, 2, individual 1 gets the value of 4, individual 3 that of 1, and individual 4 that of
    // 3. Reading from saved keeps values from being lost as they are overwritten.
    for (int k = 1; k <= pooled; ++k) individuals[pool[k]].trait_values[t] = saved[pool[index[k]]];
    regress(t);
    if (!factor_model()) convert_to_likelihood_ratios();
    for (int m = 1; m <= M; ++m) {
      const double permuted = statistic_of(m);
      // A tie with the observed statistic is not counted.
      if (permuted > observed[m]) ++counts[m];
      maxima[r] = std::max(maxima[r], permuted);
    }
  }
  if (P_->Verbosity == 1) {
    console_printf("\nFinished permutation test for trait %d, now writing results.\n", t);
  }
  sort_dvector(N, maxima.data());

  OutputFile file(P_->lrfile, "a");
  if (file) {
    FILE* stream = file.get();
    const markermap* map = P_->markermap;
    put(stream, "\n#\n# Performed %d permutations of the phenotypes and genotypes", N);
    put(stream, "\n# Here are the comparisonwise counts of permuted test statistics\n");
    put(stream, "\n#Chrom Mark MarkerName Cnts Pval");
    for (int m = 1; m <= M; ++m) {
      const genome_node* node = markers_.node(m);
      const double share = static_cast<double>(counts[m]) / N;
      if (map->marker_names != nullptr) {
        put(stream, "\n %4d %4d %10s %4d %6.2f", node->chromosome, node->marker,
            marker_name(map, node->chromosome, node->marker), counts[m], share);
      } else {
        put(stream, "\n %4d %4d            %4d %6.2f", node->chromosome, node->marker, counts[m],
            share);
      }
    }
    put(stream, "\n# Here are the experimentwise significance levels for different sizes");
    for (const Threshold& threshold : kThresholds) {
      // The rank relies on the ascending sort above. For N = 50 and alpha = 0.05, 0.95 * 50 = 47.5
      // is cut to 47, so the threshold is maxima[48].
      put(stream, threshold.line, maxima[threshold_rank(threshold.alpha, N)]);
    }
    put(stream, "\n#end of shuffling results\n#\n");
  }
  // Stands outside the file block so that the trait is restored even when the output file did not
  // open.
  for (int i = 1; i <= nn; ++i) individuals[i].trait_values[t] = saved[i];
}

}  // namespace engine
