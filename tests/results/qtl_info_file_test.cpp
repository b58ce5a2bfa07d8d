// QTL information files: both layouts, the epistasis section, the faults a
// file can have, and the names the result-graph window proposes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../dataset/mcd_test_support.h"
#include "foundation/whole_file.h"
#include "graphs/graph_fixture.h"
#include "platform/headless_services.h"
#include "result_files.h"
#include "results/qtl_info_file.h"

namespace {

constexpr const char* kHead =
    "=== QTL information ===\n// comment //\n// comment //\n";

// A result of `traits` traits on the two chromosomes of the graph fixture.
std::shared_ptr<CMappingResult> Result(int traits) {
  return MakeResult(TwoChromosomes(), traits, 2, [](int, int, double, int) { return 0.0; });
}

std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& box : platform::HeadlessDesktop().MessageBoxes()) texts.push_back(box.text);
  return texts;
}

class QtlInfoFileTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::HeadlessDesktop().Reset(); }
  void TearDown() override { platform::HeadlessDesktop().Reset(); }

  // The message the text is refused with; empty when it is read.
  std::string Read(CMappingResult& result, const std::string& text) {
    try {
      ReadQtlInfoFile(result, folder.Write("q.qtl", text));
      return "";
    } catch (const UserError& error) {
      return error.what();
    }
  }

  ScratchDirectory folder;
};

TEST_F(QtlInfoFileTest, OneBlockPerTraitWithEpistasis) {
  auto result = Result(2);
  // Carriage returns and leading blanks are tolerated.
  const std::string text = std::string(kHead) +
                           "-qtls of trait 1\r\n"
                           "  2 12.5 0.5 -0.1 10 15 8 17 40 -0.25 0.05 35 45 30 50\r\n"
                           "1 20.0 1.5 0 18 22 16 24\r\n"
                           "\r\n"
                           "-qtls of trait 2\n"
                           "0\n"
                           "0\n"
                           "-end\n"
                           "-epi\n\n// comment //\n\n-qtls of trait 1\n"
                           "2\n0 1 1 0.250000\n1 2 7 -0.5\n// two pairs //\n-end\n";
  ASSERT_EQ(Read(*result, text), "");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(result->m_qtlflag, 1);
  EXPECT_EQ(result->m_qtltotal, 3);
  EXPECT_EQ(result->m_qtlnum, (std::vector<std::vector<int>>{{2, 1}, {0, 0}}));
  const QtlInfoRecord& second = result->m_qtls[0][0][1];
  EXPECT_DOUBLE_EQ(second.position, 40.0);
  EXPECT_DOUBLE_EQ(second.additive, -0.25);
  EXPECT_DOUBLE_EQ(second.lod2_right, 50.0);
  EXPECT_DOUBLE_EQ(result->m_qtls[0][1][0].lod2_right, 24.0);
  // The pairs belong to the first trait; type 7 reads as "DD".
  EXPECT_EQ(result->m_epinum, (std::vector<int>{2, 0}));
  EXPECT_EQ(result->m_epis[0][0].type, "AD");
  EXPECT_DOUBLE_EQ(result->m_epis[0][0].effect, 0.25);
  EXPECT_EQ(result->m_epis[0][1].qtl2, 2);
  EXPECT_EQ(result->m_epis[0][1].type, "DD");
}

TEST_F(QtlInfoFileTest, OneBlockForAllTraits) {
  auto result = Result(3);
  ASSERT_EQ(Read(*result, std::string(kHead) + "-qtls\n1 30 0.4 0 25 35 20 40\n0\n-end\n"), "");
  EXPECT_EQ(result->m_qtltotal, 1);  // counted once
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(result->m_qtlnum[t][0], 1) << t;
    EXPECT_DOUBLE_EQ(result->m_qtls[t][0][0].lod1_right, 35.0);
  }
  // An "-epi" line without a pair table: the QTL stay, no pairs.
  ASSERT_EQ(Read(*result, std::string(kHead) + "-qtls\n1 30 0.4 0 25 35 20 40\n0\n-end\n-epi\n"),
            "");
  EXPECT_EQ(result->m_epinum[0], 0);
}

TEST_F(QtlInfoFileTest, FaultyFilesAreRefusedWithTheirMessage) {
  const std::string one = "1 30 0.4 0 25 35 20 40\n";
  struct Case {
    std::string text;
    std::string message;
    bool keeps_previous;
  };
  const std::string not_matched =
      "The QTL information file is invalid because the trait or chromosome number is not matched.";
  const Case cases[] = {
      {"-qtls\n" + one + "0\n-end\n",
       "Veltrixpad cannot recognize the QTL information file's format. ", true},
      // A block that does not begin with "-qtls".
      {std::string(kHead) + "QTL\n" + one + "0\n-end\n", not_matched + "  ", false},
      // Written for two traits, read for three: layout B without "-end".
      {std::string(kHead) + "-qtls 1\n" + one + "0\n-qtls 2\n0\n0\n-end\n", not_matched + " ",
       false},
      {std::string(kHead) + "-qtls 1\n0\n0\n-qtls 2\n0\n0\n-qtls 3\n0\n0\n-end\n",
       "No QTL information in this QTL information file. ", false},
      {std::string(kHead) + "-qtls\n-1\n0\n-end\n",
       "The QTL information file is invalid because a QTL count is out of range. ", false},
      {std::string(kHead) + "-qtls\n2000000000 1 2 3\n0\n-end\n",
       "The QTL information file is invalid because a QTL count is out of range. ", false},
      {std::string(kHead) + "-qtls\n" + one + "0\n-end\n-epi\n-qtls of trait 1\n51\n",
       "The QTL information file is invalid because its number of epistatic pairs is out of "
       "range. ",
       false},
      // One chromosome line for two chromosomes: "-end" stands in the second's place.
      {std::string(kHead) + "-qtls\n" + one + "-end\n", not_matched + " ", false},
  };
  // Each case reads over a good one-QTL model: the refusal's message, and
  // whether the model read before stays.
  const auto expect_refused = [&](const Case& c) {
    auto result = Result(3);
    ASSERT_EQ(Read(*result, std::string(kHead) + "-qtls\n" + one + "0\n-end\n"), "");
    EXPECT_EQ(Read(*result, c.text), c.message) << c.text;
    EXPECT_TRUE(Messages().empty()) << c.text;
    EXPECT_EQ(result->m_qtlflag, c.keeps_previous ? 1 : 0) << c.text;
    EXPECT_EQ(result->m_qtltotal, c.keeps_previous ? 1 : 0) << c.text;
    platform::HeadlessDesktop().Reset();
  };
  for (const Case& c : cases) expect_refused(c);
  // Numbers that are not finite, QTL off their chromosome (c1 spans 0 to
  // 100 cM, c2 10 to 70) and pairs the model cannot have: the file, the
  // line (the head takes lines 1 to 3, "-qtls" line 4) and the value.
  const std::string file = folder.File("q.qtl");
  const std::string two = "2 30 0.4 0 25 35 20 40 60 0.2 0 55 65 50 70\n";
  const Case numbers[] = {
      {std::string(kHead) + "-qtls\n1 nan 0.4 0 25 35 20 40\n0\n-end\n",
       file + ", line 5: the number \"nan\" of QTL 1 is not a finite number", false},
      {std::string(kHead) + "-qtls\n1 30 1e400 0 25 35 20 40\n0\n-end\n",
       file + ", line 5: the number \"1e400\" of QTL 1 is not a finite number", false},
      {std::string(kHead) + "-qtls\n" + one + "1 1e10 0.4 0 0 0 0 0\n-end\n",
       file + ", line 6: QTL 1 at 1e10 cM is not on chromosome 2 (10 to 70 cM)", false},
      {std::string(kHead) + "-qtls\n1 -5 0.4 0 0 0 0 0\n0\n-end\n",
       file + ", line 5: QTL 1 at -5 cM is not on chromosome 1 (0 to 100 cM)", false},
      // A count that differs from the QTL on its line: a count of 1 over two
      // QTL dropped the second, one of 2 over one added a QTL at 0 cM, and
      // a QTL short of numbers read 0 for them.
      {std::string(kHead) + "-qtls\n" + Replaced(two, "2 ", "1 ") + "0\n-end\n",
       file + ", line 5: the line counts 1 QTL (7 numbers, seven per QTL) "
              "but holds 14 behind the count", false},
      {std::string(kHead) + "-qtls\n2 30 0.4 0 25 35 20 40\n0\n-end\n",
       file + ", line 5: the line counts 2 QTL (14 numbers, seven per QTL) "
              "but holds 7 behind the count", false},
      {std::string(kHead) + "-qtls\n1 30 0.4 0\n0\n-end\n",
       file + ", line 5: the line counts 1 QTL (7 numbers, seven per QTL) "
              "but holds 3 behind the count", false},
      {std::string(kHead) + "-qtls\n0 30\n0\n-end\n",
       file + ", line 5: the line counts 0 QTL (0 numbers, seven per QTL) "
              "but holds 1 behind the count", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n0 2 0 0.25\n",
       file + ", line 11: the pair's QTL \"2\" is not one of the model's 2 QTL", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n-1 1 0 0.25\n",
       file + ", line 11: the pair's QTL \"-1\" is not one of the model's 2 QTL", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n1 1 0 0.25\n",
       file + ", line 11: the pair names QTL \"1\" twice", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n0 1 0 nan\n",
       file + ", line 11: the pair's effect \"nan\" is not a finite number", false},
      // Pair lines beyond the pair count (or under a count of 0) were
      // passed over: the pair was lost.
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n0 1 0 0.25\n1 0 1 0.5\n-end\n",
       file + ", line 12: the pair line stands beyond the 1 pairs that its count gives", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n0\n\n// none //\n0 1 0 0.25\n",
       file + ", line 13: the pair line stands beyond the 0 pairs that its count gives", false},
      // Counts and type codes are whole numbers: "1.5" and "2x" were read as 1 and 2.
      {std::string(kHead) + "-qtls\n1.5 30 0.4 0 25 35 20 40\n0\n-end\n",
       file + ", line 5: the QTL count \"1.5\" is not a whole number", false},
      {std::string(kHead) + "-qtls\n" + one + "0x\n-end\n",
       file + ", line 6: the QTL count \"0x\" is not a whole number", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1.5\n0 1 0 0.25\n",
       file + ", line 10: the number of pairs \"1.5\" is not a whole number", false},
      {std::string(kHead) + "-qtls\n" + two + "0\n-end\n-epi\n-qtls of trait 1\n1\n0 1 2x 0.25\n",
       file + ", line 11: the pair's type \"2x\" is not a whole number", false},
  };
  for (const Case& c : numbers) expect_refused(c);
  // A file that cannot be opened: the reader's message alone.
  auto result = Result(1);
  const std::string none = folder.File("none.qtl");
  EXPECT_THAT([&] { ReadQtlInfoFile(*result, none); },
              ::testing::ThrowsMessage<FileError>(
                  ::testing::StrEq("File <" + none + "> can not be opened")));
}

// The model file that reading a MIM result writes reads back, and so does
// the same file with blank lines among its lines.
TEST_F(QtlInfoFileTest, AModelFileReadsTheSameWithBlankLines) {
  CMappingResult result(CopyFixture(folder, "mim_graph_f2.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  const std::string written = ReadWholeFile(result.m_mimqpath);
  std::string spaced;
  for (char c : written) spaced += c == '\n' ? std::string("\n \n") : std::string(1, c);
  ASSERT_EQ(Read(result, written), "");
  const auto qtls = result.m_qtls;
  const auto pairs = result.m_epis;
  ASSERT_EQ(result.m_qtlnum, (std::vector<std::vector<int>>{{1, 1}}));
  ASSERT_EQ(Read(result, spaced), "");
  EXPECT_EQ(result.m_qtlnum, (std::vector<std::vector<int>>{{1, 1}}));
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(result.m_qtls[0][c][0].position, qtls[0][c][0].position);
    EXPECT_EQ(result.m_qtls[0][c][0].dominance, qtls[0][c][0].dominance);
    EXPECT_EQ(result.m_qtls[0][c][0].lod2_right, qtls[0][c][0].lod2_right);
  }
  EXPECT_EQ(result.m_epinum[0], 1);
  EXPECT_EQ(result.m_epis[0][0].effect, pairs[0][0].effect);
}

TEST(QtlFileNames, ProposalsFollowTheResultName) {
  struct Case {
    const char* path;
    const char* qtl;
    const char* automatic;
  };
  const Case cases[] = {
      {"/d/x-C.qrt", "/d/x.qtl", "/d/x-at.qtl"},     {"/d/x-I.qrt", "/d/x.qtl", "/d/x-at.qtl"},
      {"/d/x-M.qrt", "/d/x.qtl", "/d/x-at.qtl"},     {"/d/x.qrt", "/d/x.qtl", "/d/x-at.qtl"},
      {"/d/x-at.qtl", "/d/x-at.qtl", "/d/x-at.qtl"}, {"/my-Cross/x.qrt", "/my-Cross/x.qtl", "/my-Cross/x-at.qtl"},
  };
  for (const Case& c : cases) {
    const QtlFileNames names = ProposeQtlFileNames(c.path);
    EXPECT_EQ(names.qtl_file, c.qtl) << c.path;
    EXPECT_EQ(names.automatic_file, c.automatic) << c.path;
  }
}

}  // namespace
