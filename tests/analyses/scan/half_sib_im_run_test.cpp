// Interval mapping of half-sib data on a map whose first chromosome has a
// single marker (no position to scan there): every position of the other
// chromosomes is tested against the null model of the trait values being
// scanned, in the mapping run and in each permutation. The half-sib
// example's profiles against an independent fit, and the example read
// without its probability grid.

#include "analyses/scan/half_sib_im_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../../foundation/in_scratch_folder.h"
#include "../support/half_sib_example_without_grid.h"
#include "../support/simulated_half_sib_data.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/permutation_thresholds.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "profile_lines.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"
#include "two_class_mixture.h"

namespace {

class HalfSibImRunTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    SimulatedMap map;
    map.chromosomes = 3;
    source_ = SimulatedHalfSibData(map, 80, {{1, 30.0, {1.5}}}, 23, [](CSourceData& source) {
      source.m_markerCounts[0] = 1;
      source.m_chromosomeLengths[0] = 0.0;
    });
    run_.result_path = "halfsib.txt";
    run_.walk = 2.0;
    run_.permutations = 4;
  }

  // The profile that run_ writes to its result file, scanning `data`.
  std::vector<ProfileLine> ScanProfile(const CSourceData& data) {
    RunHalfSibImTraits(data, run_, progress_, control_);
    return ProfileLines(ReadWholeFile(run_.result_path));
  }

  std::unique_ptr<CSourceData> source_;
  HalfSibImRun run_;
  HalfSibImProgress progress_;
  ScanRunControl control_;
};

TEST_F(HalfSibImRunTest, EveryPositionIsTestedAgainstItsOwnNullModel) {
  RunHalfSibImTraits(*source_, run_, progress_, control_);
  // LRs are finite and not below 0, and the largest lies on the chromosome
  // of the simulated QTL.
  const std::vector<ProfileLine> profile = ProfileLines(ReadWholeFile("halfsib.txt"));
  for (const ProfileLine& line : profile) {
    ASSERT_TRUE(std::isfinite(line.lr));
    EXPECT_GT(line.lr, -1e-6);
  }
  EXPECT_EQ(profile.size(), 2u * 25u);  // 0, 2, ..., 48 cM on chromosomes 2 and 3
  EXPECT_EQ(Peak(profile).chromosome, 2);
  EXPECT_GT(Peak(profile).lr, 10.0);

  const std::vector<std::vector<double>> maxima =
      RunHalfSibImPermutations(*source_, run_, progress_, control_);
  ASSERT_EQ(maxima.size(), 1u);
  ASSERT_EQ(maxima[0].size(), 4u);
  for (double maximum : maxima[0]) {
    EXPECT_TRUE(std::isfinite(maximum));
    EXPECT_GT(maximum, -1e-6);
  }
}

// Each trait is scanned with a one-trait model of its own: the second
// trait's profile is the same whether it is scanned alone or after the
// first, whose QTL it does not share.
TEST_F(HalfSibImRunTest, EachTraitIsScannedWithItsOwnOneTraitModel) {
  SimulatedMap map;
  map.chromosomes = 2;
  const std::unique_ptr<CSourceData> two_traits =
      SimulatedHalfSibData(map, 80, {{0, 30.0, {1.5, 0.0}}, {1, 20.0, {0.0, 1.2}}}, 31, nullptr, 2);
  run_.last_trait = 1;
  const std::vector<ProfileLine> both = ScanProfile(*two_traits);
  run_.result_path = "alone.txt";
  run_.first_trait = 1;
  const std::vector<ProfileLine> alone = ScanProfile(*two_traits);
  ASSERT_EQ(both.size(), 2 * alone.size());
  for (std::size_t k = 0; k < alone.size(); ++k) {
    EXPECT_EQ(both[alone.size() + k].chromosome, alone[k].chromosome);
    EXPECT_NEAR(both[alone.size() + k].lr, alone[k].lr, 1e-9) << k;
  }
  // Each trait peaks at its own QTL.
  const std::vector<ProfileLine> first(both.begin(), both.begin() + alone.size());
  EXPECT_EQ(Peak(first).chromosome, 1);
  EXPECT_EQ(Peak(alone).chromosome, 2);
}

// A chosen chromosome is scanned alone, in the mapping (its profile as in a
// scan of every chromosome, in the result and in the CSV file) and in each
// permutation.
TEST_F(HalfSibImRunTest, AChosenChromosomeIsScannedAlone) {
  const std::vector<ProfileLine> every = ScanProfile(*source_);
  run_.result_path = "third.txt";
  run_.chromosome = 3;
  const std::vector<ProfileLine> third = ScanProfile(*source_);
  ASSERT_EQ(third.size(), 25u);
  ASSERT_EQ(every.size(), 50u);
  for (std::size_t k = 0; k < third.size(); ++k) {
    EXPECT_EQ(third[k].chromosome, 3);
    EXPECT_EQ(third[k].lr, every[25 + k].lr) << k;
  }
  const std::string csv = ReadWholeFile("third.txt.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 25);
  EXPECT_EQ(csv.find(",  2,"), std::string::npos);

  HalfSibImProgress permutation;
  std::set<int> scanned;
  control_.stop_requested = [&] {
    if (permutation.second != 0) scanned.insert(permutation.second);
    return false;
  };
  EXPECT_EQ(RunHalfSibImPermutations(*source_, run_, permutation, control_)[0].size(), 4u);
  EXPECT_EQ(scanned, std::set<int>{3});
}

// A chromosome that the data set does not have (below 0, or beyond its
// three), and one on which the walk has no position (chromosome 1, of a
// single marker), are refused by the mapping and by the permutation test
// before they write anything: no profile without positions, no maxima of a
// scan of nothing.
TEST_F(HalfSibImRunTest, AChromosomeTheDataSetDoesNotHaveOrWithoutAPositionIsRefused) {
  const struct {
    int chromosome;
    std::string message;
  } cases[] = {
      {-1, "The data set has no chromosome -1. "},
      {4, "The data set has no chromosome 4. "},
      {1,
       "Chr1 -- C1 has no position to scan: it has a single marker.\n\nChoose another "
       "chromosome or \"All Chromosomes\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chromosome);
    run_.chromosome = c.chromosome;
    const auto refused = testing::ThrowsMessage<ScanRunError>(testing::StrEq(c.message));
    EXPECT_THAT([this] { RunHalfSibImTraits(*source_, run_, progress_, control_); }, refused);
    EXPECT_THAT([this] { RunHalfSibImPermutations(*source_, run_, progress_, control_); }, refused);
    EXPECT_FALSE(std::filesystem::exists(run_.result_path));
    EXPECT_FALSE(std::filesystem::exists(run_.result_path + ".csv"));
    EXPECT_FALSE(std::filesystem::exists(PermutationTableName(run_.result_path)));
  }
}

// A walk of 0 or less would never leave its first position: it is held at
// the smallest walk, in the mapping and in the permutations.
TEST_F(HalfSibImRunTest, AWalkOfZeroOrLessIsHeldAtTheSmallestWalk) {
  for (const double walk : {0.0, -2.0}) {
    SCOPED_TRACE(walk);
    run_.walk = walk;
    run_.permutations = 1;
    std::filesystem::remove(run_.result_path);
    RunHalfSibImTraits(*source_, run_, progress_, control_);
    const std::vector<ProfileLine> profile = ProfileLines(ReadWholeFile("halfsib.txt"));
    ASSERT_EQ(profile.size(), 2u * 100u);  // 0, 0.5, ..., 49.5 cM on chromosomes 2 and 3
    EXPECT_NEAR(profile[1].position - profile[0].position, 0.5, 1e-9);
    EXPECT_EQ(RunHalfSibImPermutations(*source_, run_, progress_, control_)[0].size(), 1u);
  }
}

// Cancel stops a run before the next position it would fit, not only
// between chromosomes: a stop asked at 10 cM of the second chromosome ends
// the mapping there, and one asked in the first permutation's second
// chromosome leaves that permutation unfinished.
TEST_F(HalfSibImRunTest, AStopEndsTheRunWithinAChromosome) {
  control_.stop_requested = [this] { return progress_.first == 2 && progress_.second >= 10; };
  RunHalfSibImTraits(*source_, run_, progress_, control_);
  const std::vector<ProfileLine> profile = ProfileLines(ReadWholeFile("halfsib.txt"));
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ(profile.back().chromosome, 2);
  EXPECT_LT(profile.back().position, 11.0);

  int checks_in_chromosome_two = 0;
  control_.stop_requested = [&] { return progress_.second == 2 && ++checks_in_chromosome_two > 3; };
  const std::vector<std::vector<double>> maxima =
      RunHalfSibImPermutations(*source_, run_, progress_, control_);
  EXPECT_EQ(progress_.first, 1);
  EXPECT_TRUE(maxima[0].empty());
}

// On a map whose chromosomes begin above 0 cM (3.3 and 1.5 cM) the profile,
// its CSV copy and, read as the result graph reads the result, the points
// and the peak report give map positions: each chromosome from its first
// marker by the walk, the peak at the profile's highest point.
TEST_F(HalfSibImRunTest, PositionsAreMapPositions) {
  SimulatedMap map;  // markers every 10 cM over 50 cM
  const std::vector<double> starts = {3.3, 1.5};
  const std::unique_ptr<CSourceData> moved = SimulatedHalfSibData(
      map, 80, {{0, 30.0, {1.5}}}, 23, [&](CSourceData& data) { MoveChromosomes(data, starts); });
  {
    std::ofstream head(run_.result_path, std::ios::binary);
    head << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
    WriteQrtInfoBlockIm(head, *moved, 0, 0, {}, kNamesFromDataSet, 0, QrtProfiles::kMapScan);
  }
  run_.walk = 5.0;
  RunHalfSibImTraits(*moved, run_, progress_, control_);

  const std::vector<ProfileLine> profile = ProfileLines(ReadWholeFile(run_.result_path));
  std::vector<std::vector<double>> csv(2);
  std::istringstream rows(ReadWholeFile(run_.result_path + ".csv"));
  std::string row;
  std::getline(rows, row);  // the header
  while (std::getline(rows, row)) {
    int trait = 0, c = 0, marker = 0;
    double morgans = 0.0;
    ASSERT_EQ(std::sscanf(row.c_str(), "%d,%d,%d,%lf", &trait, &c, &marker, &morgans), 4) << row;
    csv[c - 1].push_back(morgans * 100.0);
  }
  const CMappingResult result(run_.result_path);
  ASSERT_EQ(result.m_errmsg, "");
  ASSERT_EQ(profile.size(), 20u);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c + 1);
    ASSERT_EQ(csv[c].size(), 10u);
    ASSERT_EQ(result.m_points[c][0].size(), 10u);
    for (int k = 0; k < 10; ++k) {
      const double expected = starts[c] + 5.0 * k;
      EXPECT_NEAR(profile[10 * c + k].position, expected, 1e-6) << k;
      EXPECT_NEAR(csv[c][k], expected, 1e-6) << k;
      EXPECT_NEAR(result.m_points[c][0][k].Position(), expected, 1e-6) << k;
    }
  }
  // The peak report's troughs and peaks stand at points of the profile, and
  // its highest peak (the QTL's, on chromosome 1) at the profile's highest.
  std::set<std::string> points;
  for (const ProfileLine& line : profile) points.insert(FormatText("%.2f", line.position));
  std::istringstream report(ReadWholeFile("peaks1.txt"));
  std::vector<std::string> peaks;
  for (std::string line; std::getline(report, line);) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.size() < 12) continue;
    for (int k = 9; k <= 11; ++k) EXPECT_TRUE(points.contains(tokens[k])) << line;
    peaks.push_back(tokens[1] + " " + tokens[10]);
  }
  const ProfileLine top = Peak(profile);
  EXPECT_NE(std::find(peaks.begin(), peaks.end(), FormatText("%.2d %.2f", top.chromosome, top.position)),
            peaks.end());
}

// Each permutation run writes its own ranks file: a second run's file holds
// its own ranked maxima alone, not after those of the run before.
TEST_F(HalfSibImRunTest, EachPermutationRunWritesItsOwnRanksFile) {
  run_.permutations = 2;
  RunHalfSibImPermutations(*source_, run_, progress_, control_);
  const std::vector<std::vector<double>> maxima =
      RunHalfSibImPermutations(*source_, run_, progress_, control_);
  ASSERT_EQ(maxima.size(), 1u);
  ASSERT_EQ(maxima[0].size(), 2u);
  EXPECT_EQ(ReadWholeFile(PermutationTableName(run_.result_path) + ".txt"),
            FormatText("\nTrait - 1\n   1  %7.2f\n   2  %7.2f\n", maxima[0][0], maxima[0][1]));
}

// The half-sib example's profiles, every position of every chromosome for
// both traits, are those of the mixture fitted on the probabilities of the
// grid point at the position, the last position of each chromosome too
// (weight, chromosome 1, 54 cM: 11.12, where the probabilities of the
// chromosome's first point gave 12.04).
class HalfSibExampleTest : public InScratchFolder {};

TEST_F(HalfSibExampleTest, EachPositionTakesTheProbabilitiesOfItsOwnGridPoint) {
  std::ostringstream traitFile;
  const SourceFile read =
      ReadSourceFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/halfsib.mcd", traitFile);
  ASSERT_EQ(read.result, 1) << read.error;
  const CSourceData& data = *read.data;
  HalfSibImRun run;
  run.result_path = "example.txt";
  run.last_trait = 1;
  HalfSibImProgress progress;
  RunHalfSibImTraits(data, run, progress, ScanRunControl{});
  const std::vector<ProfileLine> profile = ProfileLines(ReadWholeFile(run.result_path));
  ASSERT_EQ(profile.size(), 2u * 158u);
  for (std::size_t k = 0; k < profile.size(); ++k) {
    const ProfileLine& line = profile[k];
    const int trait = k < 158 ? 0 : 1;
    const int c = line.chromosome - 1;
    const std::vector<double>& grid = data.m_gridPositions[c];
    const auto point = std::find(grid.begin(), grid.end(), std::round(line.position));
    ASSERT_NE(point, grid.end()) << line.position;
    const std::vector<double>& values = data.m_traits[trait].m_rawValues;
    const double lr = MixtureLr({values.begin(), values.begin() + data.m_sampleSize},
                                data.m_gridProbabilities[c][point - grid.begin()]);
    EXPECT_NEAR(line.lr, lr, 1e-3) << "trait " << trait + 1 << ", chromosome " << c + 1 << ", "
                                   << line.position << " cM";
    if (trait == 0 && c == 0 && std::round(line.position) == 54.0) {
      EXPECT_NEAR(line.lr, 11.12, 0.005);
    }
  }
}

// Read without its probability grid, the half-sib example is refused by the
// mapping and by the permutation test before they write anything, with the
// message that says what is missing.
TEST_F(HalfSibExampleTest, WithoutItsProbabilityGridItIsRefused) {
  for (const HalfSibWithoutGrid& c : HalfSibWithoutGridCases()) {
    SCOPED_TRACE(c.name);
    if (c.file != nullptr) folder().Write(c.file, c.fileText);
    std::ostringstream traitFile;
    const std::string source = folder().Write("hs.mcd", HalfSibExampleText(c.probFileLine));
    const SourceFile read = ReadSourceFile(source, traitFile);
    ASSERT_EQ(read.result, 1) << read.error;
    HalfSibImRun run;
    run.result_path = "hs-I.qrt";
    run.last_trait = 1;
    run.permutations = 2;
    HalfSibImProgress progress;
    const auto refused =
        testing::ThrowsMessage<ScanRunError>(testing::StrEq(c.MessageIn(GetPathPart(source, 0))));
    EXPECT_THAT([&] { RunHalfSibImTraits(*read.data, run, progress, ScanRunControl{}); }, refused);
    EXPECT_THAT([&] { RunHalfSibImPermutations(*read.data, run, progress, ScanRunControl{}); },
                refused);
    for (const std::string& written :
         {run.result_path, run.result_path + ".csv", PermutationTableName(run.result_path)}) {
      EXPECT_FALSE(Exists(written)) << written;
    }
  }
}

}  // namespace
