// Automatic QTL locating: which peaks pass the threshold and the drop rules,
// the merging of close peaks, and the file written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "foundation/whole_file.h"
#include "graphs/graph_fixture.h"
#include "platform/headless_services.h"
#include "result_files.h"
#include "results/qtl_info_file.h"
#include "results/qtl_locating.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Trait 1 on chromosome c1 (0 to 100 cM, points every 10 cM) has peaks of LR
// 20 at 20 cM and LR 14 at 50 cM; on c2 a peak of LR 10 at 30 cM. Trait 2
// is flat. Additive effects 0.5 everywhere.
std::shared_ptr<CMappingResult> TwoPeakResult(const ScratchDirectory& folder) {
  const std::map<double, double> c1 = {{0, 0},  {10, 5}, {20, 20}, {30, 5}, {40, 1}, {50, 14},
                                       {60, 2}, {70, 1}, {80, 1},  {90, 1}, {100, 0}};
  const std::map<double, double> c2 = {{10, 0}, {20, 3}, {30, 10}, {40, 3},
                                       {50, 0}, {60, 0}, {70, 0}};
  auto result = MakeResult(TwoChromosomes(), 2, 2, [&](int t, int c, double p, int s) {
    if (s == 10) return 0.5;
    if (s != 2 || t != 0) return 0.0;
    return (c == 0 ? c1 : c2).at(p);
  });
  result->WritePeakReport(folder.File(""), 2);
  return result;
}

// The kept peaks' positions of a trait and chromosome.
std::vector<double> Kept(const PeakRecords& records, int t, int c) {
  std::vector<double> positions;
  for (const PeakRecord& peak : records[t][c])
    if (peak.keep != 0) positions.push_back(peak.position[kPeak]);
  return positions;
}

}  // namespace

TEST(QtlLocating, PeaksPassTheThresholdInLodAndStandOutOfTheirTroughs) {
  ScratchDirectory folder;
  auto result = TwoPeakResult(folder);
  // A peak exactly at its threshold is kept: both are compared in LOD alike.
  EXPECT_EQ(Kept(FindQtlPeaks(*result, 0, {14.0, 11.5}, 1.0), 0, 0), (std::vector<double>{20, 50}));
  EXPECT_EQ(Kept(FindQtlPeaks(*result, 0, {14.001, 11.5}, 1.0), 0, 0), (std::vector<double>{20}));
  EXPECT_EQ(Kept(FindQtlPeaks(*result, 0, {9.0, 11.5}, 1.0), 0, 1), (std::vector<double>{30}));
  // The peak at 50 cM drops 14 / 4.605 LOD to its right trough (the
  // chromosome's end, LR 0) and 13 / 4.605 to its left one.
  const double right_drop = 14.0 / kLrPerLod;
  EXPECT_EQ(Kept(FindQtlPeaks(*result, 0, {11.5, 11.5}, right_drop), 0, 0),
            (std::vector<double>{20, 50}));
  EXPECT_EQ(Kept(FindQtlPeaks(*result, 0, {11.5, 11.5}, right_drop + 1e-9), 0, 0),
            (std::vector<double>{20}));
  // No peaks for a test without a report.
  EXPECT_TRUE(FindQtlPeaks(*result, 3, {0.0, 0.0}, 0.0)[0][0].empty());
}

TEST(QtlLocating, CloseNeighboursKeepTheStrongerPeak) {
  struct Case {
    std::vector<double> positions;
    std::vector<double> lods;
    std::vector<double> kept;
  };
  const Case cases[] = {
      {{10, 14.9}, {3, 4}, {14.9}},
      {{10, 15}, {3, 4}, {10, 15}},
      {{10, 14}, {4, 4}, {10}},  // equal LODs: the later one goes
      // A dropped peak still takes part in the next comparison.
      {{10, 13, 16}, {3, 4, 5}, {16}},
      {{10, 13, 16}, {5, 4, 3}, {10}},
  };
  for (const Case& c : cases) {
    PeakRecords records(1, std::vector<std::vector<PeakRecord>>(1));
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      PeakRecord peak;
      peak.position[kPeak] = c.positions[i];
      peak.lod[kPeak] = c.lods[i];
      records[0][0].push_back(peak);
    }
    MergeClosePeaks(records, 5.0);
    EXPECT_EQ(Kept(records, 0, 0), c.kept) << c.positions.size() << " " << c.lods[0];
  }
}

TEST(QtlLocating, WritesTheKeptPeaksAsAQtlFile) {
  ScratchDirectory folder;
  platform::HeadlessDesktop().Reset();
  auto result = TwoPeakResult(folder);
  LocateQtl(*result, 0, {11.5, 11.5}, 1.0, 5.0, folder.File("x-at.qtl"));
  // Support intervals interpolated between the points around 1 and 2 LOD
  // (2 x 2.3025 and 4 x 2.3025 LR) below each peak.
  EXPECT_EQ(folder.Read("x-at.qtl"),
            "=== QTL information ===\n"
            "// QTL number of each trait and chromosome //\n"
            "// number, cM, aeffect, deffect, LOD1-left1, right1, LOD2-left2, right2 ...... //\n"
            "-qtls of trait 1\n"
            " 2 20.0 0.5000 0.0000 16.9 23.1 13.9 26.1 50.0 0.5000 0.0000 46.5 53.8 42.9 57.7 \n"
            "0 \n"
            "\n"
            "-qtls of trait 2\n"
            " 0 \n"
            "0 \n"
            "\n"
            "-end\n");
  ASSERT_EQ(ReadQtlInfoFile(*result, folder.File("x-at.qtl")), 1);
  EXPECT_EQ(result->m_qtlnum, (std::vector<std::vector<int>>{{2, 0}, {0, 0}}));

  // Merged at 40 cM; nothing found at all; a file that cannot be created.
  LocateQtl(*result, 0, {11.5, 11.5}, 1.0, 40.0, folder.File("merged.qtl"));
  ASSERT_EQ(ReadQtlInfoFile(*result, folder.File("merged.qtl")), 1);
  EXPECT_DOUBLE_EQ(result->m_qtls[0][0][0].position, 20.0);
  EXPECT_EQ(result->m_qtltotal, 1);
  LocateQtl(*result, 0, {50.0, 50.0}, 1.0, 5.0, folder.File("none.qtl"));
  EXPECT_THAT([&] { ReadQtlInfoFile(*result, folder.File("none.qtl")); },
              ThrowsMessage<UserError>(StrEq("No QTL information in this QTL information file. ")));
  const std::string unwritable = folder.File("no/such/x.qtl");
  EXPECT_THAT([&] { LocateQtl(*result, 0, {11.5, 11.5}, 1.0, 5.0, unwritable); },
              ThrowsMessage<FileError>(
                  StrEq("Veltrixpad cannot create the file <" + unwritable + ">. ")));
  EXPECT_TRUE(platform::HeadlessDesktop().MessageBoxes().empty());
  platform::HeadlessDesktop().Reset();
}
