#include "analyses/multi_location/mixture_components.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace multi_location {
namespace {

std::vector<double> EvenQtl(int count) {
  return std::vector<double>(static_cast<size_t>(2 * count), 0.5);
}

TEST(MixtureComponents, NineEvenQtlGiveEveryCombinationOnce) {
  MixtureComponents components;
  components.qtlCount = 9;
  ASSERT_EQ(AppendIndividualComponents(EvenQtl(9).data(), 9, 2, components), 512);
  std::set<std::vector<unsigned char>> seen;
  for (int k = 0; k < 512; ++k) {
    EXPECT_DOUBLE_EQ(components.prior[static_cast<size_t>(k)], 1.0 / 512);
    EXPECT_EQ(components.posterior[static_cast<size_t>(k)],
              components.prior[static_cast<size_t>(k)]);
    seen.insert({components.Genotypes(k), components.Genotypes(k) + 9});
  }
  EXPECT_EQ(seen.size(), 512u);
  EXPECT_EQ(components.Count(1), 512);
}

// Ten such QTL give priors of 1/1024, all below 0.001; twelve exceed 512
// combinations before the last QTL up to a threshold of 0.256, and at 0.512
// no genotype passes. Either way the individual has no component.
TEST(MixtureComponents, TooManyEvenQtlLeaveNoComponent) {
  for (int qtl : {10, 12}) {
    MixtureComponents components;
    components.qtlCount = qtl;
    EXPECT_EQ(AppendIndividualComponents(EvenQtl(qtl).data(), qtl, 2, components), 0) << qtl;
    EXPECT_EQ(components.Count(1), 0);
  }
}

TEST(MixtureComponents, ThresholdsDropUnlikelyGenotypesAndCombinations) {
  // QTL 1: genotype 2 not above 0.001; QTL 3: 0.002 is. The combination
  // (1, 2, 2) has prior 0.9995 x 0.4 x 0.002 < 0.001 and goes.
  const std::vector<double> p{0.9995, 0.0005, 0.6, 0.4, 0.998, 0.002};
  MixtureComponents components;
  components.qtlCount = 3;
  components.first = {0, 7};  // an earlier individual with 7 components
  components.prior.assign(7, 0.0);
  components.posterior.assign(7, 0.0);
  components.genotype.assign(21, 1);
  ASSERT_EQ(AppendIndividualComponents(p.data(), 3, 2, components), 3);
  const std::vector<std::vector<unsigned char>> expected{{1, 1, 1}, {1, 2, 1}, {1, 1, 2}};
  const double raw[] = {0.9995 * 0.6 * 0.998, 0.9995 * 0.4 * 0.998, 0.9995 * 0.6 * 0.002};
  const double sum = raw[0] + raw[1] + raw[2];
  EXPECT_EQ(components.Count(2), 3);
  for (int k = 0; k < 3; ++k) {
    const int component = components.first[1] + k;
    EXPECT_EQ(std::vector<unsigned char>(components.Genotypes(component),
                                         components.Genotypes(component) + 3),
              expected[static_cast<size_t>(k)]);
    EXPECT_DOUBLE_EQ(components.prior[static_cast<size_t>(component)], raw[k] / sum);
  }
}

}  // namespace
}  // namespace multi_location
