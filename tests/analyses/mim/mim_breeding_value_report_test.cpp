#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "analyses/mim/mim_two_genotype_model.h"
#include "foundation/whole_file.h"
#include "mim_fixture.h"

namespace {

std::string Golden(const std::string& name) {
  return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/analyses/mim/" + name);
}

// Three individuals on two chromosomes (markers at 0, 10, 20 cM): one typed
// AA throughout (one configuration), one with a recombination near QTL 0
// (two configurations, one below 0.01), one untyped (sixteen equal ones).
TEST(BreedingValueReportTest, TwoGenotypeReportMatchesItsGoldenTexts) {
  MimFixture fixture;
  fixture.positions = {{0.0, 10.0, 20.0}, {0.0, 10.0, 20.0}};
  fixture.genotypes = {{{"AA", "AA", "--"}, {"AA", "Aa", "--"}, {"AA", "Aa", "--"}},
                       {{"AA", "AA", "--"}, {"AA", "AA", "--"}, {"AA", "AA", "--"}}};
  fixture.traits = {{10.5, 9.25, 11.0}};
  auto source = fixture.Build();
  CMimData record;
  BuildMimData(0, *source, record);
  CMimTwoGenotypeModel model(4, 1, &record);
  const int mains[] = {1, 1, 1, 1};
  const int pairs[] = {1, 0, 0, 0, 0, 0};
  model.SetMainEffects(mains);
  model.SetEpistasis(pairs);
  const int chromosomes[] = {0, 0, 1, 1};
  const double positions[] = {0.05, 15.0, 5.0, 15.0};
  model.SetQtlPositions(chromosomes, positions);
  // With every effect held at zero the posteriors are the priors; the
  // report then shows them with these effects and mean.
  const int allHeld[] = {1, 1, 1, 1, 1, 0, 0};
  model.FitRestricted(1, allHeld);
  const double effects[] = {1.0, -0.5, 0.25, 2.0, 0.75};
  std::copy(std::begin(effects), std::end(effects), model.beta.begin());
  model.mean = 10.0;

  std::ostringstream detail;
  std::ostringstream summary;
  model.WriteReport(detail, summary);
  EXPECT_EQ(detail.str(), Golden("two_genotype_report_detail.txt"));
  EXPECT_EQ(summary.str(), Golden("two_genotype_report_summary.txt"));
  EXPECT_DOUBLE_EQ(model.gvalue[0], 1.5625);
  EXPECT_NEAR(model.gvalue[1], 1.684054, 1e-6);
  EXPECT_NEAR(model.gvalue[2], 0.0, 1e-12);
}

}  // namespace
