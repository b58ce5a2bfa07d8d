// Each work code of the library on a backcross and an F2 with QTL on
// chromosome 1 at 20 cM and chromosome 2 at 30 cM (none on chromosome 3):
// the files it writes, its result words and the model that the window's
// reader takes from "NewModel.txt".

#include <cmath>
#include <functional>

#include "dataset/source_data.h"
#include "results/mapping_result.h"
#include "results/qrt_info_block.h"
#include "library_fixture.h"

namespace {

// A row of the table: the model written before the call (qtl and pairs), the work code to run on
// it and the check of what the job leaves behind. The code is a function of the cross because
// adding a QTL or a pair uses another work code for an F2 than for a backcross.
struct WorkCodeCase {
  const char* name;
  std::function<std::string(bool intercross)> code;
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  // Checks the call's outcome, words and files.
  std::function<void(LibraryTest&, const std::array<std::string, 8>& words, bool intercross)> check;
};

// The using lines make these names public in this class. The checks are plain lambdas, not
// members, and reach the folder by casting their LibraryTest& down to WorkCodeTest&. The cast
// holds because the one caller passes its own *this.
class WorkCodeTest : public LibraryTest {
 public:
  using LibraryTest::Exists;
  using LibraryTest::folder;
};

// The chromosome counts from 0 here, while the result words count from 1. The bound itself is
// still near.
bool Near(const CMimQtlRow& row, int chromosome, double position, double within) {
  return row.chromosome == chromosome && std::fabs(row.position - position) <= within;
}

// Words 1 to 3 are a chromosome, a marker (both from 1) and a distance. The chromosome's range is
// asserted before it indexes m_markerCounts; a word that is not a number reads as 0 and stops
// there. The assertion leaves only this function, and the caller's check goes on.
void ExpectValidMarkerWords(const WorkCodeTest& test, const std::array<std::string, 8>& words) {
  const int chromosome = std::atoi(words[1].c_str());
  const int marker = std::atoi(words[2].c_str());
  ASSERT_GE(chromosome, 1);
  ASSERT_LE(chromosome, test.Data().m_chromosomeCount);
  EXPECT_GE(marker, 1);
  EXPECT_LE(marker, test.Data().m_markerCounts[chromosome - 1]);
  EXPECT_GE(std::atof(words[3].c_str()), 0.0);
  EXPECT_EQ(words[0], "Mulscan");  // untouched
}

std::vector<WorkCodeCase> Cases() {
  // Wraps a code that is the same for both crosses. The lambda keeps only the pointer, so it must
  // be given a string literal, which lives as long as the program.
  const auto fixed = [](const char* code) { return [code](bool) { return std::string(code); }; };
  return {
      {"estimate", fixed("sMPrtseC"),
       {LibraryTest::Qtl(0, 20.1), LibraryTest::Qtl(1, 30.1)},
       {LibraryTest::Pair(0, 1, 1)},
       [](LibraryTest& base, const std::array<std::string, 8>&, bool) {
         auto& test = static_cast<WorkCodeTest&>(base);
         const auto model = test.ReadNewModel();
         ASSERT_EQ(model.qtl.size(), 2u);
         EXPECT_EQ(model.pairs.size(), 1u);
         // The bounds follow the simulated effects 1.0 and -0.8: they fix the sign and leave room
         // for the noise of the sample.
         EXPECT_GT(model.qtl[0].additive, 0.5);
         EXPECT_LT(model.qtl[1].additive, -0.4);
         const std::string report = test.folder().Read("mimrlt.txt");
         EXPECT_NE(report.find("\nQTL(pair)     Type     Chrom"), std::string::npos);
         EXPECT_NE(report.find("\nThis is the Variance-Covariance Matrix.\n"), std::string::npos);
         EXPECT_NE(report.find("\nHere are the R2 values\n"), std::string::npos);
         // The output model is the same text.
         EXPECT_EQ(test.folder().Read("veltrix.mqt"), test.folder().Read("NewModel.txt"));
       }},
      {"optimise", fixed("sMpAtseC"),
       {LibraryTest::Qtl(0, 34.0), LibraryTest::Qtl(1, 16.0)},
       {},
       [](LibraryTest& base, const std::array<std::string, 8>&, bool) {
         // The start model is 14 cM off at both QTL (34 against 20, 16 against 30), so a job that
         // left the positions alone would miss the 5 cM bound.
         const auto model = static_cast<WorkCodeTest&>(base).ReadNewModel();
         ASSERT_EQ(model.qtl.size(), 2u);
         EXPECT_TRUE(Near(model.qtl[0], 0, 20.0, 5.0)) << model.qtl[0].position;
         EXPECT_TRUE(Near(model.qtl[1], 1, 30.0, 5.0)) << model.qtl[1].position;
       }},
      {"add QTL", [](bool f2) { return std::string(f2 ? "sMprtSeC" : "sMprtAeC"); },
       {LibraryTest::Qtl(0, 20.1)},
       {},
       [](LibraryTest& base, const std::array<std::string, 8>& words, bool) {
         auto& test = static_cast<WorkCodeTest&>(base);
         ExpectValidMarkerWords(test, words);
         // The word counts chromosomes from 1 and the model's row from 0: "2" here and 1 below are
         // the same chromosome.
         EXPECT_EQ(words[1], "2");
         const auto model = test.ReadNewModel();
         ASSERT_EQ(model.qtl.size(), 2u);
         EXPECT_TRUE(Near(model.qtl[1], 1, 30.0, 5.0)) << model.qtl[1].position;
       }},
      {"add epistasis", [](bool f2) { return std::string(f2 ? "sMprtsEC" : "sMprtsBC"); },
       {LibraryTest::Qtl(0, 20.1), LibraryTest::Qtl(1, 30.1)},
       {},
       [](LibraryTest& base, const std::array<std::string, 8>& words, bool f2) {
         EXPECT_EQ(words[4], "mimrlt.txt");  // untouched
         EXPECT_EQ(words[5], "1");
         EXPECT_EQ(words[6], "2");
         const int type = std::atoi(words[7].c_str());
         // A backcross must give type 3, an F2 may give any type from 3 to 6. A word that is not a
         // number reads as 0 and fails for both.
         EXPECT_TRUE(f2 ? type >= 3 && type <= 6 : type == 3) << type;
         // Without epistasis in the cross the best effect does not enter.
         EXPECT_EQ(static_cast<WorkCodeTest&>(base).ReadNewModel().pairs.size(), 0u);
       }},
      {"test QTL", fixed("sMprTseC"),
       {LibraryTest::Qtl(0, 20.1), LibraryTest::Qtl(1, 30.1), LibraryTest::Qtl(2, 25.1)},
       {LibraryTest::Pair(1, 2, 1)},
       [](LibraryTest& base, const std::array<std::string, 8>&, bool) {
         const auto model = static_cast<WorkCodeTest&>(base).ReadNewModel();
         ASSERT_EQ(model.qtl.size(), 2u);  // the QTL without effect goes, with its pair
         // Chromosome index 1 in the second place shows that the QTL on chromosome 3 was the one
         // removed.
         EXPECT_EQ(model.qtl[1].chromosome, 1);
         EXPECT_EQ(model.pairs.size(), 0u);
       }},
      {"test epistasis", fixed("sMprEseC"),
       {LibraryTest::Qtl(0, 20.1), LibraryTest::Qtl(1, 30.1)},
       {LibraryTest::Pair(0, 1, 1, 1)},
       [](LibraryTest& base, const std::array<std::string, 8>&, bool) {
         // The cross is simulated without epistasis, so the pair must go while both of its QTL
         // stay.
         const auto model = static_cast<WorkCodeTest&>(base).ReadNewModel();
         EXPECT_EQ(model.qtl.size(), 2u);
         EXPECT_EQ(model.pairs.size(), 0u);
       }},
      {"profile", fixed("sMpGtsec"),
       {LibraryTest::Qtl(0, 20.1), LibraryTest::Qtl(1, 30.1)},
       {},
       [](LibraryTest& base, const std::array<std::string, 8>&, bool) {
         auto& test = static_cast<WorkCodeTest&>(base);
         // The profile hands back no model.
         EXPECT_EQ(test.folder().Read("NewModel.txt"), "an earlier job's model");
         // The graph file as the window makes it: the profile, the MIM
         // information block; read as a result.
         std::string graph = test.folder().Read("mimgraphrlt.txt");
         std::ostringstream info;
         WriteQrtInfoBlockMim(info, test.Data(), 1, 0, {}, 0, 0, QrtProfiles::kMapScan);
         test.folder().Write("graph.qrt", graph + info.str());
         const CMappingResult result(test.folder().File("graph.qrt"));
         ASSERT_EQ(result.m_errmsg, "");
         ASSERT_EQ(result.m_cnum, 3);
         // Each chromosome's walk: 0, 2, ... 48 cM and its last marker.
         for (int c = 0; c < 3; ++c) EXPECT_EQ(result.m_points[c][0].size(), 26u);
         // With no value above 0 the position stays -1, which fails the comparison with 20 below.
         // Of equal values the first is kept.
         double best = 0.0;
         double at = -1.0;
         for (const QrtPoint& point : result.m_points[0][0]) {
           if (point.slot[2] > best) {
             best = point.slot[2];
             at = point.Position();
           }
         }
         EXPECT_NEAR(at, 20.0, 4.0);
       }},
  };
}

// The cases of a cross share one folder, so each writes its placeholder and its start model anew
// before the call; otherwise it could pass on the files of the case before it.
TEST_F(WorkCodeTest, EveryWorkCodeWritesItsFilesAndWords) {
  for (const bool intercross : {false, true}) {
    LibraryCross cross;
    cross.intercross = intercross;
    // Markers count from 0: marker 2 lies at 20 cM and marker 3 at 30 cM.
    cross.qtl = {{0, 2, 1.0, 0.4}, {1, 3, -0.8, 0.0}};
    Prepare(cross);
    for (const WorkCodeCase& c : Cases()) {
      SCOPED_TRACE(std::string(intercross ? "F2 " : "backcross ") + c.name);
      folder().Write("NewModel.txt", "an earlier job's model");
      WriteModel(c.qtl, c.pairs);
      const std::array<std::string, 8> words = Call(Command(c.code(intercross)));
      // A job that does not end as done stops the whole test here, since its words and files would
      // mean nothing to the check. An assertion inside a check ends only that check.
      ASSERT_EQ(Mulvix::LastOutcome().ending, Mulvix::Ending::kDone)
          << Mulvix::LastOutcome().message;
      c.check(*this, words, intercross);
    }
  }
}

}  // namespace
