#include "analyses/multi_location/marker_genotype_probabilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace multi_location {
namespace {

using Transition = std::array<std::array<double, 3>, 3>;

Transition Backcross(double r) { return {{{1 - r, r, 0}, {r, 1 - r, 0}, {0, 0, 0}}}; }

Transition Intercross(double r) {
  const double s = 1 - r;
  return {{{s * s, 2 * r * s, r * r}, {r * s, r * r + s * s, r * s}, {r * r, 2 * r * s, s * s}}};
}

// Which genotypes (1..3) a code allows.
bool Allows(int type, int code, int genotype) {
  if (type == 1) return code == 3 || code == genotype;
  switch (code) {
    case 4:
      return genotype <= 2;
    case 5:
      return genotype >= 2;
    case 6:
      return true;
    default:
      return code == genotype;
  }
}

// The probabilities at x by enumerating every genotype sequence of the
// chain: the chromosome's markers with the position put in between its
// flanking markers (over the Haldane fractions of its integer distances).
std::vector<double> BruteForce(const MarkerMap& map, const std::vector<int>& codes, int type,
                               int chromosome, int x) {
  const int genotypes = type == 1 ? 2 : 3;
  const std::vector<double> prior =
      type == 1 ? std::vector<double>{0.5, 0.5} : std::vector<double>{0.25, 0.5, 0.25};
  const int first = map.firstMarker[static_cast<size_t>(chromosome)];
  const int last = map.lastMarker[static_cast<size_t>(chromosome)];
  int left = first;
  while (left + 1 < last && x > map.markerPosition[static_cast<size_t>(left + 1)]) ++left;
  // Loci: markers first..left, the position, markers left + 1..last; the
  // fraction from each locus to the next.
  std::vector<int> code;  // 0 for the position
  std::vector<double> fraction;
  const auto haldane = [](int d) { return 0.5 * (1.0 - std::exp(-0.02 * d)); };
  for (int m = first; m <= last; ++m) {
    code.push_back(codes[static_cast<size_t>(m)]);
    if (m == left) {
      fraction.push_back(haldane(x - map.markerPosition[static_cast<size_t>(m)]));
      code.push_back(0);
      fraction.push_back(haldane(map.markerPosition[static_cast<size_t>(m + 1)] - x));
    } else if (m < last) {
      fraction.push_back(map.fraction[static_cast<size_t>(m)]);
    }
  }
  const size_t loci = code.size();
  std::vector<double> probability(static_cast<size_t>(genotypes), 0.0);
  std::vector<int> g(loci, 1);
  for (;;) {
    double p = prior[static_cast<size_t>(g[0] - 1)];
    for (size_t k = 0; k < loci && p > 0; ++k) {
      if (code[k] != 0 && !Allows(type, code[k], g[k])) p = 0;
      if (k + 1 < loci) {
        const Transition t = type == 1 ? Backcross(fraction[k]) : Intercross(fraction[k]);
        p *= t[static_cast<size_t>(g[k] - 1)][static_cast<size_t>(g[k + 1] - 1)];
      }
    }
    for (size_t k = 0; k < loci; ++k) {
      if (code[k] == 0) probability[static_cast<size_t>(g[k] - 1)] += p;
    }
    size_t k = 0;
    while (k < loci && g[k] == genotypes) g[k++] = 1;
    if (k == loci) break;
    ++g[k];
  }
  double sum = 0.0;
  for (double p : probability) sum += p;
  for (double& p : probability) p /= sum;
  return probability;
}

// Two chromosomes: markers 1-4 (fractions 0.12, 0.05, 0.2), a break of
// 0.45, markers 5-7 (0.1, 0.3).
MarkerMap TwoChromosomes() {
  const std::vector<double> r{0.5, 0.12, 0.05, 0.2, 0.45, 0.1, 0.3, 0.5};
  NumberFile recmap{"recmap.txt", r, std::vector<int>(r.size(), 1)};
  return BuildMarkerMap(recmap, 7);
}

TEST(MarkerGenotypeProbabilities, AgreeWithTheWholeChainEnumerated) {
  const MarkerMap map = TwoChromosomes();
  ASSERT_EQ(map.chromosomes, 2);
  const struct {
    int type;
    std::vector<int> codes;  // [1..7]
  } cases[] = {
      {1, {0, 1, 2, 2, 1, 1, 2, 1}},  // fully scored
      {1, {0, 1, 3, 3, 2, 3, 2, 3}},  // missing inside, at a start after the break and at an end
      {1, {0, 3, 3, 3, 1, 3, 3, 3}},  // a chromosome with nothing scored
      {2, {0, 1, 6, 3, 2, 4, 5, 6}},  // intercross with dominant and missing codes
      {2, {0, 6, 2, 6, 5, 6, 1, 4}},
  };
  for (const auto& c : cases) {
    const int genotypes = c.type == 1 ? 2 : 3;
    const std::vector<double> priors =
        c.type == 1 ? std::vector<double>{0.5, 0.5} : std::vector<double>{0.25, 0.5, 0.25};
    const MarkerGenotypeProbabilities probabilities(map, c.type, priors);
    QtlGenotypeGrid grid(1, genotypes);
    probabilities.Fill(1, c.codes, grid);
    for (int chromosome = 1; chromosome <= 2; ++chromosome) {
      for (int x = 0; x <= static_cast<int>(map.length[static_cast<size_t>(chromosome)]); ++x) {
        const std::vector<double> expected = BruteForce(map, c.codes, c.type, chromosome, x);
        for (int g = 0; g < genotypes; ++g) {
          EXPECT_NEAR(grid.At(1, chromosome, x)[g], expected[static_cast<size_t>(g)], 1e-12)
              << "type " << c.type << ", chromosome " << chromosome << ", " << x << " cM, genotype "
              << g + 1;
        }
      }
    }
  }
}

}  // namespace
}  // namespace multi_location
