#include "analyses/mim/mim_epistatic_qtl_search.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "analyses/mim/mim_pair_flags.h"
#include "search_fixture.h"

namespace {

// Codes are 0 and 1 in a backcross, so the epistatic value is the effect
// for individuals homozygous at both QTL.
TEST(EpistaticQtlSearchTest, NewQtlEntersWithItsPairToAModelQtl) {
  SearchCross cross(false, {{0, 2, 1.0}, {2, 3, 0.3}}, 200, 3, 6, 7, {{0, 2, 2, 3, 1.6}});
  MimSearchModel model = ModelWithQtl({{0, 20.0}});
  CMimResultTable table = NewCStringTable(100, 10);
  EXPECT_EQ(SearchQtlWithEpistasis(model, cross.data, cross.twoGenotype, cross.settings, 0.05, 0.05,
                                   table),
            MimStepOutcome::kAccepted);
  ASSERT_EQ(model.qtlCount, 2);
  EXPECT_EQ(model.chromosomes[1], 2);
  EXPECT_NEAR(model.positions[1], 30.0, 5.0);
  EXPECT_EQ(model.additive[1], 1);
  EXPECT_EQ(model.PairFlags()[GetEqpos(2, 0, 1)], 1);
  ASSERT_EQ(table.rowcount, 2);
  EXPECT_EQ(table.rows[0][1], "1");
  EXPECT_EQ(table.rows[0][2], "2");
  EXPECT_EQ(table.rows[1][1], "-1");
  EXPECT_EQ(table.rows[1][2], "0");
  EXPECT_EQ(table.rows[1][3], "1");
  EXPECT_LE(std::atof(table.rows[0][6].c_str()), 0.05);
}

TEST(EpistaticQtlSearchTest, PairOfNewQtlIsFoundRefinedAndRowsFollowIt) {
  // Two QTL acting only together, on chromosomes 2 (10 cM) and 3 (30 cM).
  SearchCross cross(false, {{0, 2, 1.0}}, 200, 3, 6, 11, {{1, 1, 2, 3, 2.0}});
  std::vector<std::string> firstRows;
  for (int threads : {1, 4}) {
    cross.settings.threads = threads;
    MimSearchModel model = ModelWithQtl({{0, 20.0}});
    CMimResultTable table = NewCStringTable(100, 10);
    EXPECT_EQ(SearchEpistaticQtlPair(model, cross.data, cross.twoGenotype, cross.settings, 0.05,
                                     0.05, table),
              MimStepOutcome::kAccepted);
    ASSERT_EQ(model.qtlCount, 3);
    std::vector<std::pair<int, double>> found = {{model.chromosomes[1], model.positions[1]},
                                                 {model.chromosomes[2], model.positions[2]}};
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0].first, 1);
    EXPECT_NEAR(found[0].second, 10.0, 5.0);
    EXPECT_EQ(found[1].first, 2);
    EXPECT_NEAR(found[1].second, 30.0, 5.0);
    EXPECT_EQ(model.PairFlags()[GetEqpos(3, 1, 2)], 1);
    // Rows: the two new QTL at their refined positions, then their pair.
    ASSERT_GE(table.rowcount, 3);
    for (int r = 0; r < 2; ++r) {
      const int q = r + 1;
      EXPECT_EQ(table.rows[r][1], std::to_string(q));
      EXPECT_EQ(std::atoi(table.rows[r][2].c_str()), model.chromosomes[q]);
      EXPECT_NEAR(std::atof(table.rows[r][3].c_str()), model.positions[q], 1e-6);
    }
    EXPECT_EQ(table.rows[2][1], "-1");
    std::vector<std::string> rows;
    for (int r = 0; r < table.rowcount; ++r) {
      for (const std::string& cell : table.rows[r]) rows.push_back(cell);
    }
    if (firstRows.empty()) {
      firstRows = rows;
    } else {
      EXPECT_EQ(rows, firstRows);
    }
  }
}

TEST(EpistaticQtlSearchTest, RejectedSearchesLeaveTheModelAsItWas) {
  SearchCross cross(false, {{0, 2, 1.0}}, 80, 2, 6, 5);
  cross.settings.step = 5.0;
  const MimSearchModel before = ModelWithQtl({{0, 20.0}});
  CMimResultTable table = NewCStringTable(100, 10);
  MimSearchModel model = before;
  EXPECT_EQ(SearchQtlWithEpistasis(model, cross.data, cross.twoGenotype, cross.settings, 0.0001,
                                   0.05, table),
            MimStepOutcome::kRejected);
  EXPECT_EQ(model.qtlCount, 1);
  EXPECT_EQ(model.epistasis, before.epistasis);
  EXPECT_EQ(SearchEpistaticQtlPair(model, cross.data, cross.twoGenotype, cross.settings, 0.0001,
                                   0.05, table),
            MimStepOutcome::kRejected);
  EXPECT_EQ(model.qtlCount, 1);
  EXPECT_EQ(model.epistasis, before.epistasis);
  EXPECT_EQ(table.rowcount, 0);
}

}  // namespace
