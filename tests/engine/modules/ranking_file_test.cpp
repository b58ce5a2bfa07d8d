/*
 * Checks what the ranking file reader returns for section titles, rows and damaged input.
 * Well-formed files are built with ranking_header and ranking_section, so the expected values
 * follow from the arguments passed there; the cut and empty files are plain strings. The title
 * words are tested directly, without a file.
 */
#include "engine/modules/ranking_file.h"

#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "ranking_fixture.h"

namespace engine {
namespace {

using testing::ranking_header;
using testing::ranking_section;

class RankingFileTest : public testing::EngineTest {};

TEST_F(RankingFileTest, ReadsEverySectionWithItsMethodTraitAndRows) {
  write_file("tmp.00r", ranking_header() +
                            ranking_section(2, 1, {{1, 3, 1, 45.5}, {2, 7, 2, 12.25}}) +
                            ranking_section(3, 2, {{1, 4, 1, 20.5}}) + ranking_section(0, 5, {}));
  std::vector<RankingSection> sections;
  ASSERT_TRUE(read_ranking_sections("tmp.00r", sections));
  ASSERT_EQ(sections.size(), 3u);

  EXPECT_EQ(sections[0].method, kRankedForwardBackward);
  EXPECT_EQ(sections[0].trait, 1);
  ASSERT_EQ(sections[0].rows.size(), 2u);
  EXPECT_EQ(sections[0].rows[1].chromosome, 2);
  EXPECT_EQ(sections[0].rows[1].marker, 7);
  EXPECT_EQ(sections[0].rows[1].rank, 2);
  EXPECT_DOUBLE_EQ(sections[0].rows[1].statistic, 12.25);
  // The fixture prints 200 - rank in this column, so rank 2 gives 198.
  EXPECT_EQ(sections[0].rows[1].dof, 198);

  // "-start ranks": the word "ranks" is not the start of a row.
  EXPECT_EQ(sections[1].method, kRankedFromIntscan);
  EXPECT_EQ(sections[1].trait, 2);
  ASSERT_EQ(sections[1].rows.size(), 1u);
  EXPECT_EQ(sections[1].rows[0].marker, 4);

  EXPECT_EQ(sections[2].method, kRankedForward);
  EXPECT_TRUE(sections[2].rows.empty());
}

TEST_F(RankingFileTest, TitleWordsNameTheMethods) {
  EXPECT_EQ(ranking_title_method("-Forward"), 0);
  EXPECT_EQ(ranking_title_method("-Backward"), 1);
  EXPECT_EQ(ranking_title_method("-FB"), 2);
  EXPECT_EQ(ranking_title_method("-Intscan"), 3);
  EXPECT_EQ(ranking_title_method("-Jointscan"), 4);
  // A leading dash alone does not make a title: rules and "-trait" give -1.
  EXPECT_EQ(ranking_title_method("-------"), -1);
  EXPECT_EQ(ranking_title_method("-trait"), -1);
}

TEST_F(RankingFileTest, MissingFileAndTruncatedRows) {
  std::vector<RankingSection> sections;
  EXPECT_FALSE(read_ranking_sections("absent.00r", sections));

  // Five values make a row: 1 2 1 5.0 100 is complete, while 1 3 breaks off and is dropped.
  write_file("cut.00r", "-Forward -trait 1 -start 1 2 1 5.0 100 1 3");
  ASSERT_TRUE(read_ranking_sections("cut.00r", sections));
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].rows.size(), 1u);

  // The vector still holds the section from the previous read, so the reader has to discard old
  // content as well as accept a file without sections.
  write_file("empty.00r", "");
  ASSERT_TRUE(read_ranking_sections("empty.00r", sections));
  EXPECT_TRUE(sections.empty());
}

}  // namespace
}  // namespace engine
