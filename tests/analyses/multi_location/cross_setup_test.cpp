/*
 * Runs SetUpCrosses and ESTIMATE on simulated crosses and checks the values they fill in and the
 * text they write to a report stream. One helper builds a cross whose third individual gets no
 * mixture component; one test leaves enough other individuals to go on, the next too few. The
 * helper also fills the caller's list of QTL, so it must run before AdditiveModel is given that
 * list.
 */
#include "analyses/multi_location/cross_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "analyses/multi_location/estimate.h"
#include "analyses/multi_location/multi_location_fit.h"
#include "simulated_locations.h"

namespace multi_location {
namespace {

// Ten QTL, each certain for every individual but the third, which has
// probabilities 0.5 and 0.5 at all of them: 1024 combinations of prior
// 1/1024, none reaching 0.001.
CrossData TenQtlWithOneUnknownIndividual(std::vector<QtlLocus>& qtl) {
  LocationSimulation s;
  s.individuals = 40;
  s.uncertain = false;
  for (int q = 0; q < 10; ++q) qtl.push_back({q + 1, 20});
  s.qtl = qtl;
  s.mu = {3.0};
  s.b = {std::vector<double>(10, 0.7)};
  s.noise = {{1.0}};
  CrossData data = SimulateLocations(s);
  // The grid is changed after the simulation, which ran with certain genotypes, so only the
  // probabilities handed to the analysis become uncertain.
  for (const QtlLocus& locus : qtl) {
    double* p = data.grid.At(3, locus.chromosome, locus.position);
    p[0] = p[1] = 0.5;
  }
  return data;
}

TEST(SetUpCrosses, LeavesOutAndReportsAnIndividualWithoutComponents) {
  std::vector<QtlLocus> qtl;
  const std::vector<CrossData> data{TenQtlWithOneUnknownIndividual(qtl)};
  std::ostringstream report;
  std::vector<LocationCross> crosses;
  ASSERT_TRUE(SetUpCrosses(data, AdditiveModel(qtl), crosses, report));
  EXPECT_EQ(report.str(),
            "Cross 1, individual 3: no combination of QTL genotypes has a prior of at least 0.001; "
            "the individual is left out\n");
  const LocationCross& cross = crosses[0];
  EXPECT_EQ(cross.n, 39);
  // Individuals after the third move down by one place, and number leads back to their place in
  // the data: 3 now stands for 4. y is indexed by individual and then location, phenotypes the
  // other way round.
  EXPECT_EQ(cross.number[2], 2);
  EXPECT_EQ(cross.number[3], 4);
  EXPECT_EQ(cross.y[3][1], data[0].phenotypes[1][4]);
  // The means and Vp are those of the 39 individuals.
  double mean = 0.0;
  for (int i = 1; i <= 40; ++i) mean += i == 3 ? 0.0 : data[0].phenotypes[1][i] / 39;
  EXPECT_NEAR(cross.theta.mu[1], mean, 1e-12);
  const FitOutcome outcome =
      FitMultiLocationModel(crosses, std::vector<int>(10, 1), 1e-8, 200, report);
  EXPECT_TRUE(std::isfinite(outcome.logLikelihood));
}

TEST(SetUpCrosses, RefusesACrossWithTooFewIndividualsForItsEffects) {
  std::vector<QtlLocus> qtl;
  CrossData data = TenQtlWithOneUnknownIndividual(qtl);
  // Lowering the count keeps the third individual among those used, so one of the 11 still drops
  // out.
  data.individuals = 11;  // 10 with components: n - U - 1 = -1
  std::ostringstream report;
  std::vector<LocationCross> crosses;
  EXPECT_FALSE(SetUpCrosses({data}, AdditiveModel(qtl), crosses, report));
  EXPECT_THAT(report.str(),
              ::testing::EndsWith("Cross 1: 10 individuals are too few to fit 10 effects\n"));
}

TEST(Estimate, LeavesOutTheLocationTablesWithOneLocation) {
  LocationSimulation s;
  s.qtl = {{1, 10}, {2, 35}};
  s.mu = {5.0};
  s.b = {{1.0, -0.5}};
  s.noise = {{1.0}};
  std::ostringstream report;
  ASSERT_TRUE(ESTIMATE(AdditiveModel(s.qtl), {SimulateLocations(s)}, report));
  const std::string text = report.str();
  EXPECT_THAT(text, ::testing::HasSubstr(" je= 1 jt= 1\n"));
  EXPECT_THAT(text, ::testing::HasSubstr("more test\nLocation=1\n"));
  // A single location has no other to be compared with, so these tables must be absent.
  EXPECT_THAT(text, ::testing::Not(
                        ::testing::HasSubstr("Estimates of QTL effects in different locations")));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Location pair=")));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Partition of genetic correlation")));
}

}  // namespace
}  // namespace multi_location
