#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless_services.h"
#include "result_files.h"
#include "foundation/format_text.h"
#include "results/mapping_result.h"

namespace {

// A result of one trait whose chromosome c has profile LR values lrs[c]
// (slot 2) at positions 0, 5, 10, ... cM; the additive effect (slot 10) of
// point i is i + 1 and its effect under H3 (slot 11) 10 (i + 1).
CMappingResult ProfileResult(const std::vector<std::vector<double>>& lrs, int cross_code = 2) {
  CMappingResult result;
  result.m_tnum = 1;
  result.m_cnum = static_cast<int>(lrs.size());
  result.m_crosscode = cross_code;
  result.m_points.resize(lrs.size());
  result.m_ptnum.resize(lrs.size());
  for (std::size_t c = 0; c < lrs.size(); ++c) {
    std::vector<QrtPoint> points(lrs[c].size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      points[i].slot[0] = 5.0 * static_cast<double>(i);
      points[i].slot[2] = lrs[c][i];
      points[i].slot[10] = static_cast<double>(i + 1);
      points[i].slot[11] = 10.0 * static_cast<double>(i + 1);
    }
    result.m_points[c] = {points};
    result.m_ptnum[c] = {static_cast<int>(points.size())};
  }
  return result;
}

const PeakTable& Peaks(const CMappingResult& result, int chromosome) {
  return result.m_peakwork[0][0][chromosome];
}

TEST(PeakReport, ProfilesWithoutPeaks) {
  ScratchDirectory folder;
  // Below 2.0 everywhere; rising to the chromosome's end (the last point is
  // never a peak); a single point.
  CMappingResult result = ProfileResult({{0.5, 1.9, 1.2, 0.3}, {1.0, 3.0, 5.0, 7.0, 9.0}, {12.0}});
  result.WritePeakReport(folder.File(""), 2);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(Peaks(result, c).empty()) << c;
  EXPECT_EQ(folder.Read("peaks1.txt"), "\n\n\n\n");
}

TEST(PeakReport, DipsOfAtMostHalfAnLrUnitDoNotSplitAPeak) {
  ScratchDirectory folder;
  CMappingResult result =
      ProfileResult({{1.0, 6.0, 5.6, 8.0, 3.0, 1.0}, {1.0, 6.0, 5.5, 8.0, 3.0, 1.0}});
  result.WritePeakReport(folder.File(""), 2);
  for (int c = 0; c < 2; ++c) {
    ASSERT_EQ(Peaks(result, c).size(), 1u) << c;
    EXPECT_EQ(Peaks(result, c)[0].index[kPeak], 3);
    EXPECT_EQ(Peaks(result, c)[0].lr[kPeak], 8.0);
  }
}

TEST(PeakReport, TwoPeaksAroundATroughWithTheirSupportIntervals) {
  ScratchDirectory folder;
  CMappingResult result = ProfileResult({{1.0, 6.0, 5.4, 8.0, 3.0, 1.0}});
  result.WritePeakReport(folder.File(""), 2);
  const PeakTable& peaks = Peaks(result, 0);
  ASSERT_EQ(peaks.size(), 2u);

  const ProfilePeak& first = peaks[0];
  EXPECT_EQ(first.index, (std::array<int, 3>{-1, 1, 2}));
  EXPECT_EQ(first.lr, (std::array<double, 3>{0.0, 6.0, 5.4}));
  EXPECT_EQ(first.position, (std::array<double, 3>{0.0, 5.0, 10.0}));
  // No left trough: the chromosome's first point gives the effects.
  EXPECT_EQ(first.additive, (std::array<double, 3>{1.0, 2.0, 3.0}));
  // w = 1: level 3.6975 between the points at 0 cM (LR 1) and 5 cM (LR 6):
  // 5 x 2.6975 / 5; on the right the trough (LR 5.4) lies above the level.
  EXPECT_NEAR(first.left[0], 2.6975, 1e-9);
  EXPECT_EQ(first.right[0], 10.0);
  // w = 2: level 1.395.
  EXPECT_NEAR(first.left[1], 0.395, 1e-9);
  // w = 3 and more: below 0, the peak's own position.
  EXPECT_EQ(first.left[2], 5.0);
  EXPECT_EQ(first.right[4], 5.0);

  const ProfilePeak& second = peaks[1];
  EXPECT_EQ(second.index, (std::array<int, 3>{2, 3, 5}));
  // No trough after it: the last point with LR 0.
  EXPECT_EQ(second.lr, (std::array<double, 3>{5.4, 8.0, 0.0}));
  EXPECT_EQ(second.position, (std::array<double, 3>{10.0, 15.0, 25.0}));
  // w = 1: level 5.6975; left between 10 cM (5.4) and 15 cM (8):
  // (10 x 2.3025 + 15 x 0.2975) / 2.6; right between 15 cM (8) and 20 cM (3):
  // (15 x 2.6975 + 20 x 2.3025) / 5.
  EXPECT_NEAR(second.left[0], 27.4875 / 2.6, 1e-9);
  EXPECT_NEAR(second.right[0], 86.5125 / 5.0, 1e-9);
  // w = 2: level 3.395 lies below the left trough.
  EXPECT_EQ(second.left[1], 10.0);
  EXPECT_NEAR(second.right[1], (15 * 0.395 + 20 * 4.605) / 5.0, 1e-9);
  // w = 3: level 1.0925, between 20 cM (3) and 25 cM (1).
  EXPECT_NEAR(second.right[2], (20 * 0.0925 + 25 * 1.9075) / 2.0, 1e-9);
}

TEST(PeakReport, PeakOfLr3ReportsItsOwnPositionForTheOneLodInterval) {
  ScratchDirectory folder;
  CMappingResult result = ProfileResult({{0.5, 3.0, 1.0}});
  result.WritePeakReport(folder.File(""), 2);
  ASSERT_EQ(Peaks(result, 0).size(), 1u);
  const ProfilePeak& peak = Peaks(result, 0)[0];
  EXPECT_NEAR(peak.left[0], 5 * 0.1975 / 2.5, 1e-9);  // w = 1: level 0.6975
  EXPECT_EQ(peak.left[1], 5.0);
  EXPECT_EQ(peak.right[1], 5.0);
  EXPECT_EQ(folder.Read("peaks1.txt"),
            "01 01 -> (    0.00    3.00    0.00 ) (    0.00    5.00   10.00 )    2.0000    0.0000 "
            "(    5.00    5.00 ) (    5.00    5.00 ) (    5.00    5.00 )  \n\n\n");
}

TEST(PeakReport, NearlyEqualLrValuesAroundTheLevelGiveTheFirstPoint) {
  ScratchDirectory folder;
  // The w = 1 level of the peak 5.3025 is 3.0, between 2.999999 at
  // 0 cM and 3.000004 at 5 cM: the two differ by less than 0.00001, so the
  // bound is the first point (interpolating would give 1.0 cM).
  CMappingResult result = ProfileResult({{2.999999, 3.000004, 5.3025, 1.0}});
  result.WritePeakReport(folder.File(""), 2);
  ASSERT_EQ(Peaks(result, 0).size(), 1u);
  EXPECT_EQ(Peaks(result, 0)[0].left[0], 0.0);
}

TEST(PeakReport, GoldenReportOfAnEngineResult) {
  ScratchDirectory folder;
  const CMappingResult result(CopyFixture(folder, "bc_im_two_traits.qrt"));
  ASSERT_EQ(result.m_errmsg, "");
  // Trait 1, chromosome 1: LR 1, 5, 12, 6, 3, 1 at 0 to 25 cM, no trough
  // after the peak. Trait 2, chromosome 2: LR 2.5, 8, 4, 1 at 0, 5, 10 and
  // 12.5 cM; its 1.5-LOD level (1.0925) lies below the first point, so the
  // interval reaches the chromosome's start. Hand-computed bounds, e.g. the
  // 1-LOD interval of the first peak: (5 x 4.605 + 10 x 2.395) / 7 = 6.71
  // and (10 x 1.395 + 15 x 4.605) / 6 = 13.84.
  EXPECT_EQ(folder.Read("peaks1.txt"),
            "01 01 -> (    0.00   12.00    0.00 ) (    0.00   10.00   25.00 )    0.3000    0.0000 "
            "(    6.71   13.84 ) (    2.24   20.53 ) (    5.07   16.51 )  \n"
            "\n\n\n\n"
            "02 02 -> (    0.00    8.00    0.00 ) (    0.00    5.00   12.50 )   -0.2000    0.0000 "
            "(    0.81   10.50 ) (    5.00    5.00 ) (    0.00   12.42 )  \n"
            "\n\n");
  EXPECT_FALSE(std::filesystem::exists(folder.File("peaks2.txt")));
}

// A result on a map whose chromosome 1 begins at 3.3 cM and chromosome 2
// at 0 cM: one profile of LR 1, 6, 12, 5, 1 every 5 cM from chromosome 1's
// first marker, and a flat one on chromosome 2. The engine counts each
// chromosome's positions from its first marker (the first at 0.0001 M);
// the workbench's own writers give map positions, some from the first
// whole cM below the first marker. Read from any of these files the points,
// the peaks and the peak report stand on the map: the peak at 13.31 cM,
// the profile from 3.31 to 23.31 cM, and a file written back reads the same.
TEST(PeakReport, EveryOriginOfAFileReadsOnTheMap) {
  const auto file = [](double first, double step) {
    std::string text = std::string(kTitle) +
                       "-tnum 1 t 1.0\n-cnum 2\n\nC1 3 a 3.3 b 13.3 c 28.3\nC2 2 d 0.0 e 20.0\n"
                       "-threshold 11.5\n-mtraits 210\n-cross B1\n-s\n";
    const double lrs[] = {1.0, 6.0, 12.0, 5.0, 1.0};
    for (int k = 0; k < 5; ++k)
      text += FormatText(" 1  %d  %7.4f  %f 0.1 0.1 0.5 1.0\n", k < 2 ? 1 : 2,
                         (first + step * k) * 0.01, lrs[k]);
    for (int k = 0; k < 4; ++k)
      text += FormatText(" 2  1  %7.4f  1.0 0 0 0 0\n", (0.01 + 5.0 * k) * 0.01);
    return text + "-e\n";
  };
  const struct {
    const char* what;
    std::string text;
    double shift;  // where the file's first point of chromosome 1 lies from the map's
  } cases[] = {
      {"counted from each first marker", file(0.01, 5.0), 0.0},
      {"on the map", file(3.31, 5.0), 0.0},
      {"on the map from the first whole cM", file(3.0, 5.0), -0.31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory folder;
    const std::string path = folder.Write("r.qrt", c.text);
    const CMappingResult result(path);
    ASSERT_EQ(result.m_errmsg, "");
    const std::vector<QrtPoint>& points = result.m_points[0][0];
    ASSERT_EQ(points.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(points[k].Position(), 3.31 + c.shift + 5.0 * k, 1e-9);
    EXPECT_NEAR(result.m_points[1][0].front().Position(), 0.01, 1e-9);
    ASSERT_EQ(Peaks(result, 0).size(), 1u);
    const ProfilePeak& peak = Peaks(result, 0)[0];
    EXPECT_NEAR(peak.position[kPeak], 13.31 + c.shift, 1e-9);
    // No trough before the peak: the first point stands for it.
    EXPECT_NEAR(peak.position[kLeftTrough], 3.31 + c.shift, 1e-9);
    EXPECT_NEAR(peak.position[kRightTrough], 23.31 + c.shift, 1e-9);
    // The 1-LOD level 7.395 between 6 and 12 on the left, 12 and 5 on the right.
    EXPECT_NEAR(peak.left[kOneLodInterval], 8.31 + c.shift + 5.0 * 1.395 / 6.0, 1e-9);
    EXPECT_NEAR(peak.right[kOneLodInterval], 13.31 + c.shift + 5.0 * 4.605 / 7.0, 1e-9);
    if (c.shift == 0.0) {
      EXPECT_EQ(folder.Read("peaks1.txt").substr(0, 64),
                "01 01 -> (    0.00   12.00    0.00 ) (    3.31   13.31   23.31 )");
    }
    // Written back and read again, nothing moves.
    const std::string again = folder.Write("again.qrt", result.ToQrtText());
    const CMappingResult reread(again);
    ASSERT_EQ(reread.m_errmsg, "");
    for (int k = 0; k < 5; ++k)
      EXPECT_NEAR(reread.m_points[0][0][k].Position(), points[k].Position(), 1e-4);
  }
}

TEST(PeakReport, F2ResultsWriteFiveReportsWithTheEffectsUnderH3) {
  ScratchDirectory folder;
  CMappingResult result = ProfileResult({{1.0, 6.0, 1.0}}, 3);
  // Test index 1 (slot 3) has a peak at the last but one point, test index
  // 3 (slot 8) none.
  result.m_points[0][0][0].slot[3] = 0.0;
  result.m_points[0][0][1].slot[3] = 1.0;
  result.m_points[0][0][2].slot[3] = 0.0;
  result.m_points[0][0][1].slot[4] = 9.0;
  result.m_points[0][0][1].slot[9] = 4.0;
  result.WritePeakReport(folder.File(""), 3);
  for (int g = 1; g <= 5; ++g) EXPECT_TRUE(std::filesystem::exists(folder.File(FormatText("peaks%d.txt", g))));
  ASSERT_EQ(result.m_peakwork.size(), 5u);
  EXPECT_EQ(result.m_peakwork[0][0][0].size(), 1u);
  EXPECT_EQ(result.m_peakwork[0][0][0][0].additive[kPeak], 20.0);
  EXPECT_EQ(result.m_peakwork[1][0][0].size(), 0u);
  EXPECT_EQ(result.m_peakwork[2][0][0][0].lr[kPeak], 9.0);
  EXPECT_EQ(result.m_peakwork[3][0][0].size(), 0u);
  EXPECT_EQ(result.m_peakwork[4][0][0][0].lr[kPeak], 4.0);
}

// A file that states where its positions count from ("-origin") is read
// from there, wherever the map begins: the engine's scans count from each
// first marker, the workbench's own from the map's 0. The profile of LR 1,
// 6, 12, 5, 1 every 5 cM from 0.01 cM past the first marker peaks 10.01 cM
// past it on every map.
TEST(PeakReport, AStatedOriginHoldsWhereverTheMapBegins) {
  for (const double start : {0.0, 0.5, 0.99, 1.0, 3.3}) {
    for (const QrtOrigin origin : {QrtOrigin::kFirstMarker, QrtOrigin::kMap}) {
      SCOPED_TRACE(FormatText("%g cM, origin %s", start, QrtOriginWord(origin)));
      const double offset = origin == QrtOrigin::kMap ? start : 0.0;
      std::string text = std::string(kTitle) + "-tnum 1 t 1.0\n-cnum 1\n\n" +
                         FormatText("C1 3 a %.4f b %.4f c %.4f\n", start, start + 10, start + 25) +
                         "-threshold 11.5\n-mtraits 210\n-cross B1\n-origin " +
                         QrtOriginWord(origin) + "\n-s\n";
      const double lrs[] = {1.0, 6.0, 12.0, 5.0, 1.0};
      for (int k = 0; k < 5; ++k)
        text +=
            FormatText(" 1  1  %7.4f  %f 0 0 0.5 1.0\n", (offset + 0.01 + 5.0 * k) * 0.01, lrs[k]);
      ScratchDirectory folder;
      const CMappingResult result(folder.Write("r.qrt", text + "-e\n"));
      ASSERT_EQ(result.m_errmsg, "");
      EXPECT_EQ(result.m_origin, origin);
      const std::vector<QrtPoint>& points = result.m_points[0][0];
      ASSERT_EQ(points.size(), 5u);
      for (int k = 0; k < 5; ++k) EXPECT_NEAR(points[k].Position(), start + 0.01 + 5.0 * k, 1e-9);
      ASSERT_EQ(Peaks(result, 0).size(), 1u);
      EXPECT_NEAR(Peaks(result, 0)[0].position[kPeak], start + 10.01, 1e-9);
    }
  }
}

// A chromosome that begins below 1 cM keeps the file's positions: a
// writer on the map begins there at 0 cM, the whole cM below its first
// marker, as near 0 as the engine's first position.
TEST(PeakReport, AChromosomeBeginningBelowOneCmKeepsItsPositions) {
  std::string text = std::string(kTitle) +
                     "-tnum 1 t 1.0\n-cnum 1\n\nC1 2 a 0.4 b 20.4\n"
                     "-threshold 11.5\n-mtraits 510\n-cross B1\n-s\n";
  for (int k = 0; k < 5; ++k) text += FormatText(" 1  1  %7.4f  2.0 0 0 0 0\n", 5.0 * k * 0.01);
  ScratchDirectory folder;
  const CMappingResult result(folder.Write("r.qrt", text + "-e\n"));
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(result.m_points[0][0].size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(result.m_points[0][0][k].Position(), 5.0 * k, 1e-9);
}

TEST(PeakReport, UnwritableFolderIsReportedOnceAndThePeaksAreStillFound) {
  ScratchDirectory folder;
  platform::HeadlessDesktop().Reset();
  CMappingResult result = ProfileResult({{1.0, 6.0, 1.0}}, 3);
  const std::string missing = folder.File("no-such-folder");
  EXPECT_EQ(result.WritePeakReport(missing, 3),
            "Veltrixpad cannot create the file <" + missing + "/peaks1.txt>. ");
  EXPECT_TRUE(platform::HeadlessDesktop().MessageBoxes().empty());
  EXPECT_EQ(result.m_peakwork[0][0][0].size(), 1u);
  platform::HeadlessDesktop().Reset();
}

TEST(PeakReport, ReportPathsStayInTheResultsFolder) {
  EXPECT_EQ(ResultFolder("run/x.qrt"), "run");
  EXPECT_EQ(ResultFolder("/x.qrt"), "/");
  EXPECT_EQ(ResultFolder("x.qrt"), "");
  EXPECT_EQ(ResultFolder("C:\\data\\x.qrt"), "C:\\data");
  EXPECT_EQ(PeakReportPath("run", 2), "run/peaks2.txt");
  EXPECT_EQ(PeakReportPath("/", 1), "/peaks1.txt");
  EXPECT_EQ(PeakReportPath("", 1), "peaks1.txt");
}

}  // namespace
