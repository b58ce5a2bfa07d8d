// The category MIM engine's searches on hand-made maps and simulated
// crosses.

#include "analyses/category/category_mim_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mim_engine.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The cross has 100 individuals and two effects per QTL, so the expected marker penalties can be
// worked out by hand. With ln(100) = 4.605, codes 2 and 9 both give 2 * 4.605 = 9.21, and code 5
// gives 2 * sqrt(4.605) = 4.29.
TEST(CategoryCriteria, FollowTheCodeTables) {
  CCategoryDesign design;
  design.m_individuals = 100;
  design.m_effectsPerQtl = 2;
  const double ln = std::log(100.0);
  const std::pair<int, double> penalties[] = {{1, 4.0},
                                              {2, 2 * ln},
                                              {3, 0.5 * 2 * ln},
                                              {4, 2 * std::pow(100.0, 0.1)},
                                              {5, 2 * std::sqrt(ln)},
                                              {6, 20.0},
                                              {9, 2 * ln}};
  for (const auto& [code, expected] : penalties) {
    // Of the expected penalties only that of code 3 contains the value passed here: 0.5 * 2 *
    // 4.605 = 4.605. The other codes must come out the same whatever value goes with them.
    SetMarkerPenalty(design, code, 0.5);
    EXPECT_NEAR(design.m_markerPenalty, expected, 1e-12) << code;
  }
  // Unlike the marker penalty, entry 0 of the QTL thresholds does not carry the two effects per
  // QTL: criterion 2 gives ln(100) = 4.605, not 9.21.
  SetQtlCriterion(design, 1);
  EXPECT_EQ(design.m_qtlThresholds[0], 4.0);
  SetQtlCriterion(design, 2);
  EXPECT_NEAR(design.m_qtlThresholds[0], ln, 1e-15);
  SetQtlCriterion(design, 3);  // no value: the criterion stays
  EXPECT_NEAR(design.m_qtlThresholds[0], ln, 1e-15);
}

// A design of the given chromosomes' marker positions.
CCategoryDesign MapDesign(const std::vector<std::vector<double>>& chromosomes) {
  CCategoryDesign design;
  design.m_chromosomeCount = static_cast<int>(chromosomes.size());
  for (int c = 0; c < design.m_chromosomeCount; ++c) {
    for (double position : chromosomes[c]) {
      design.m_markerChromosome.push_back(c);
      design.m_markerPosition.push_back(position);
    }
    // One past the chromosome's last marker in the list that runs over all chromosomes:
    // chromosomes of 5 and 3 markers give ends 5 and 8.
    design.m_markerEnd.push_back(static_cast<int>(design.m_markerPosition.size()));
  }
  design.m_markerCount = static_cast<int>(design.m_markerPosition.size());
  return design;
}

// Where one QTL ends up: a whole cM position and the flanking markers, numbered across the whole
// map. The defaulted comparison is exact for the doubles too, so flank positions must be the map's
// own values and not rounded ones.
struct Placed {
  int chromosome;
  int position;
  int left;
  int right;
  double leftPosition;
  double rightPosition;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> Place(const CCategoryDesign& design, const std::vector<int>& markers) {
  CCategoryModel model;
  // The marker list and its length are all that QtlFromMarkers is given; the chromosome, position
  // and flanks read back below are its results.
  model.m_markers = markers;
  model.m_qtlCount = static_cast<int>(markers.size());
  QtlFromMarkers(design, model);
  std::vector<Placed> placed;
  for (int a = 0; a < model.m_qtlCount; ++a) {
    placed.push_back({model.m_qtlChromosome[a], model.m_qtlPosition[a], model.m_leftMarker[a],
                      model.m_rightMarker[a], model.m_leftPosition[a], model.m_rightPosition[a]});
  }
  return placed;
}

TEST(QtlFromMarkers, PlacesQtlByTheMarkersTable) {
  const CCategoryDesign design = MapDesign({{0, 10, 20, 67.15, 80}, {0, 30, 60}});
  // Marker 1 is not in the list, yet it is the left flank of the QTL at marker 2: flanks are
  // neighbours on the map, not in the list. Marker 4 ends its chromosome and is its own right
  // flank, marker 5 begins the next one and is its own left flank, so no interval reaches across
  // two chromosomes.
  EXPECT_THAT(Place(design, {0, 2, 3, 4, 5, 6, 7}),
              ElementsAre(Placed{0, 0, 0, 1, 0, 10},       // first marker, first in the list
                          Placed{0, 20, 1, 3, 10, 67.15},  // flanked by its neighbours
                          Placed{0, 68, 3, 4, 67.15, 80},  // the 67.15 cM marker
                          Placed{0, 80, 3, 4, 67.15, 80},  // last marker of a chromosome
                          Placed{1, 0, 5, 6, 0, 30},       // first marker of a chromosome
                          Placed{1, 30, 5, 7, 0, 60},
                          Placed{1, 60, 6, 7, 30, 60}));  // the very last marker

  // On chromosomes beginning at 3.3 and 1.3 cM a QTL at the first marker
  // stands at the first whole cM on the map.
  const CCategoryDesign shifted = MapDesign({{3.3, 13.3, 23.3}, {1.3, 30}});
  EXPECT_THAT(Place(shifted, {0, 3}),
              ElementsAre(Placed{0, 4, 0, 1, 3.3, 13.3}, Placed{1, 2, 3, 4, 1.3, 30}));

  // A QTL rounded below the previous QTL's right flank moves 1 cM on, its
  // left flank's position becoming its marker's.
  const CCategoryDesign raised = MapDesign({{0, 10, 12.3, 30}});
  // 12.3 rounds to 12, which lies below the first QTL's right flank at 12.3, so the second QTL
  // goes to 13. Its left marker is still number 1, at 10 cM; only the left position changes to
  // 12.3.
  EXPECT_THAT(Place(raised, {1, 2}),
              ElementsAre(Placed{0, 10, 0, 2, 0, 12.3}, Placed{0, 13, 1, 3, 12.3, 30}));
}

using Engine = MimEngine;

// The engine of a simulated cross, its criteria BIC.
void BuildCriterionEngine(Engine& engine, const OrdinalCrossSpec& spec) {
  BuildMimEngine(SimulateOrdinalCross(spec), engine);
  // ASSERT macros need a void function, so the engine is filled through a reference. A failure
  // returns from this helper only: the calling test goes on, with the model and criteria below not
  // set up.
  ASSERT_EQ(engine.error, "");
  InitCategoryModel(engine.design, engine.model);
  SetMarkerPenalty(engine.design, 2, 1.0);
  SetQtlCriterion(engine.design, 2);
  // Tests of the pair search lower entry 1 or 2 on their own; until then all three entries hold
  // the same BIC value.
  engine.design.m_qtlThresholds[1] = engine.design.m_qtlThresholds[2] =
      engine.design.m_qtlThresholds[0];
}

// A backcross (or F2) of two chromosomes of 11 markers, 0 to 100 cM, with
// QTL at 25 cM on the first and 70 cM on the second.
void BuildTwoQtlEngine(Engine& engine, bool intercross, int individuals) {
  OrdinalCrossSpec spec;
  spec.intercross = intercross;
  spec.individuals = individuals;
  spec.chromosomes = 2;
  spec.qtl = {{0, 25.0, 1.8}, {1, 70.0, -1.8}};
  BuildCriterionEngine(engine, spec);
}

TEST(SelectMarkersForward, FindsTheQtlMarkersAndHonoursTheCounts) {
  Engine engine;
  BuildTwoQtlEngine(engine, false, 200);
  engine.model.m_minQtl = 1;
  engine.model.m_maxQtl = 10;
  SelectMarkersForward(engine.data, engine.design, engine.model, engine.work);
  // Markers at 20 or 30 cM on the first chromosome, 70 cM on the second.
  EXPECT_GE(engine.model.m_qtlCount, 2);
  EXPECT_LE(engine.model.m_qtlCount, 4);
  // Markers are numbered through both chromosomes: 11 on the first, then the one at 70 cM is 11 +
  // 7 = 18. The first QTL, at 25 cM, lies midway between markers 2 and 3, so neither is demanded
  // by number.
  EXPECT_THAT(engine.model.m_markers, Contains(18));
  EXPECT_TRUE(std::is_sorted(engine.model.m_markers.begin(), engine.model.m_markers.end()));
  EXPECT_EQ(engine.model.ParameterCount(), 2 + engine.model.m_qtlCount);

  // Nothing pays the penalty: the first marker enters all the same, and a
  // minimum of 3 takes the first 2 steps whatever they gain.
  SetMarkerPenalty(engine.design, 3, 1e9);
  // The model still holds the markers of the previous call. A count of 1 after at least 2 shows
  // that each selection starts afresh instead of adding to what is there.
  for (auto [minimum, expected] : {std::pair{1, 1}, {3, 2}}) {
    engine.model.m_minQtl = minimum;
    SelectMarkersForward(engine.data, engine.design, engine.model, engine.work);
    EXPECT_EQ(engine.model.m_qtlCount, expected) << minimum;
  }
}

TEST(SelectMarkersForward, EndsAtFortyMarkers) {
  OrdinalCrossSpec spec;
  spec.individuals = 150;
  spec.chromosomes = 3;
  spec.markers = 14;  // 42 markers 15 cM apart
  spec.spacing = 15.0;
  spec.cutPoints = {-1.0, 0.0, 1.0};
  spec.qtl = {{0, 25.0, 1.8}};
  Engine engine;
  BuildMimEngine(SimulateOrdinalCross(spec), engine);
  ASSERT_EQ(engine.error, "");
  SetMarkerPenalty(engine.design, 3, -1e9);  // every gain pays
  // Both the map, with 3 * 14 = 42 markers, and this maximum allow more than 40, so the count
  // checked below can only come from the selection's own limit.
  engine.model.m_maxQtl = 100;
  SelectMarkersForward(engine.data, engine.design, engine.model, engine.work);
  EXPECT_EQ(engine.model.m_qtlCount, 40);
}

// A model of the given QTL, fitted.
void SetModel(Engine& engine, const std::vector<std::pair<int, int>>& qtl) {
  CCategoryModel& model = engine.model;
  model = CCategoryModel{};
  model.m_parameters.assign(engine.design.m_categoryCount - 1, 0.0);
  for (const auto& [chromosome, position] : qtl) {
    // Holds only for markers every 10 cM from 0, and for positions before the last marker, since
    // the right flank is taken as the next number. For {1, 70} it gives 11 + 70 / 10 = 18, with
    // flanks 18 and 19.
    const int first = engine.design.FirstMarkerOf(chromosome) + position / 10;
    // Each QTL goes in at the end of the model, so callers list them in map order.
    InsertModelQtl(engine.design, model, model.m_qtlCount, chromosome, position, first, first + 1);
  }
  // The fit reads the configurations from the work area, so they have to be rebuilt for the new
  // QTL first. Callers have run ComputeGridGenotypeProbs before this.
  BuildQtlConfigurations(engine.data, engine.design, model, engine.work);
  FitQtlModel(engine.data, engine.design, model, engine.work);
}

// Each test gets its own freshly built engine, so a test may change thresholds or the model
// without touching the others.
class TwoQtlMimSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildTwoQtlEngine(engine_, false, 250);
    ComputeGridGenotypeProbs(engine_.data, engine_.design);
  }
  const CCategoryModel& model() const { return engine_.model; }

  Engine engine_;
};

TEST_F(TwoQtlMimSearch, AddingScansOutsideTheFlankingIntervals) {
  SetModel(engine_, {{0, 25}});
  const double before = model().m_value;
  // False comes back although a QTL enters, as the next line shows; the QTL count tells whether
  // the scan added one.
  EXPECT_FALSE(AddQtlByScan(engine_.data, engine_.design, engine_.model, engine_.work));
  ASSERT_EQ(model().m_qtlCount, 2);
  EXPECT_THAT(model().m_qtlChromosome, ElementsAre(0, 1));
  EXPECT_NEAR(model().m_qtlPosition[1], 70, 5);
  // The left flank follows from the position found: 70 cM gives 11 + 7 = 18, while 69 cM would
  // give 17.
  EXPECT_THAT(model().m_leftMarker, ElementsAre(2, 11 + model().m_qtlPosition[1] / 10));
  // The fitted value is a negative log-likelihood, so a better model has a lower one. The
  // criterion is on the scale of twice the log-likelihood, hence the half.
  EXPECT_LT(model().m_value, before - engine_.design.QtlCriterion() / 2);
  EXPECT_EQ(model().ParameterCount(), 4);
}

TEST(AddQtlByScan, ScansFromEachChromosomesFirstMarker) {
  // Markers at 3.3, 13.3, ..., 103.3 cM; a QTL at the first marker of
  // chromosome 1.
  OrdinalCrossSpec spec;
  spec.individuals = 250;
  spec.chromosomes = 2;
  spec.start = 3.3;
  spec.qtl = {{0, 3.3, 1.8}};
  Engine engine;
  BuildCriterionEngine(engine, spec);
  ComputeGridGenotypeProbs(engine.data, engine.design);
  engine.model = CCategoryModel{};  // no QTL yet
  engine.model.m_parameters.assign(engine.design.m_categoryCount - 1, 0.0);
  EXPECT_FALSE(AddQtlByScan(engine.data, engine.design, engine.model, engine.work));
  const CCategoryModel& model = engine.model;
  ASSERT_EQ(model.m_qtlCount, 1);
  EXPECT_EQ(model.m_qtlChromosome[0], 0);
  // QTL stand at whole cM, so 4 is the first possible place on a map that begins at 3.3. Up to 8
  // the QTL is still in the first interval, which ends at 13.3, and so has marker 0 on its left.
  EXPECT_GE(model.m_qtlPosition[0], 4);
  EXPECT_LE(model.m_qtlPosition[0], 8);
  EXPECT_EQ(model.m_leftMarker[0], 0);
  EXPECT_EQ(model.m_leftPosition[0], 3.3);
}

TEST_F(TwoQtlMimSearch, DroppingRemovesAQtlThatExplainsNothing) {
  // Nothing was simulated at 85 cM. That QTL is in the middle of the list, so dropping it must
  // also close the gap in positions and chromosomes.
  SetModel(engine_, {{0, 25}, {0, 85}, {1, 70}});
  EXPECT_TRUE(TestQtlDrop(engine_.data, engine_.design, engine_.model, engine_.work));
  EXPECT_THAT(model().m_qtlPosition, ElementsAre(25, 70));
  EXPECT_THAT(model().m_qtlChromosome, ElementsAre(0, 1));
  EXPECT_EQ(model().ParameterCount(), 4);
  // True means that a QTL was dropped. The two left both explain a simulated effect, so a second
  // call must leave the model as it is.
  EXPECT_FALSE(TestQtlDrop(engine_.data, engine_.design, engine_.model, engine_.work));
  EXPECT_EQ(model().m_qtlCount, 2);
}

TEST_F(TwoQtlMimSearch, PairsAreSearchedForTwoClassCrossesOnly) {
  SetModel(engine_, {{0, 25}, {1, 70}});
  engine_.design.m_qtlThresholds[1] = -1e9;  // every improving pair is taken
  SearchEpistaticPairs(engine_.data, engine_.design, engine_.model, engine_.work);
  EXPECT_EQ(model().m_pairCount, 1);
  EXPECT_EQ(model().m_pairs[0], std::make_pair(0, 1));
  // Two thresholds, two additive effects and one pair effect.
  EXPECT_EQ(model().ParameterCount(), 5);

  Engine intercross;
  BuildTwoQtlEngine(intercross, true, 80);
  ComputeGridGenotypeProbs(intercross.data, intercross.design);
  SetModel(intercross, {{0, 25}, {1, 70}});
  // An F2 has three genotype classes. No pair may enter even with this threshold lowered as far as
  // the backcross's was.
  intercross.design.m_qtlThresholds[2] = -1e9;
  SearchEpistaticPairs(intercross.data, intercross.design, intercross.model, intercross.work);
  EXPECT_EQ(intercross.model.m_pairCount, 0);
}

TEST(SearchCategoryQtl, FindsBothQtlOfASimulatedBackcross) {
  Engine engine;
  BuildTwoQtlEngine(engine, false, 250);
  // The test computes no grid probabilities and fits no starting model beforehand; the search runs
  // straight from the built engine.
  SearchCategoryQtl(engine.data, engine.design, engine.model, engine.work);
  const CCategoryModel& model = engine.model;
  ASSERT_GE(model.m_qtlCount, 2);
  EXPECT_LE(model.m_qtlCount, 3);
  std::vector<int> nearTruth;
  for (int a = 0; a < model.m_qtlCount; ++a) {
    const int c = model.m_qtlChromosome[a];
    const int truth = c == 0 ? 25 : 70;
    if (std::abs(model.m_qtlPosition[a] - truth) <= 5) nearTruth.push_back(c);
    if (a > 0) {
      EXPECT_LE(model.GridPoint(engine.design, a - 1), model.GridPoint(engine.design, a));
    }
  }
  // Exactly one QTL near each true position, in map order. A third QTL is tolerated only if it is
  // more than 5 cM from the true position on its chromosome; two near 25 cM would give 0, 0, 1 and
  // fail.
  EXPECT_THAT(nearTruth, ElementsAre(0, 1));
  EXPECT_EQ(model.ParameterCount(), 2 + model.m_qtlCount + model.m_pairCount);
}

}  // namespace
