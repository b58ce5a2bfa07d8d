#include "analyses/scan/permutation_thresholds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/format_text.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// A permutation file as Intscan writes it: a header (with numbers of its
// own), the heading of the replicate table, then maxima 10 t + r / 100 of
// replicates first..last, which sorted in descending order are
// 10 t + (last + 1 - j) / 100 for the j-th.
std::string MaximaFile(int trait, int first, int last) {
  std::string text = "#FileID 1234\n-filetype 61 Intscan.z3e\n-trait 7 2\n";
  text += "#  Repetition    GlobalMax  -start  ";
  for (int r = first; r <= last; ++r) text += FormatText("\n%5d %15.5f", r, 10.0 * trait + r / 100.0);
  return text;
}

TEST(PermutationThresholds, TheThresholdIndexIsTheOrderStatisticOfTheLevel) {
  struct Case {
    int permutations;
    double level;
    int index;
  };
  for (const Case& c : {Case{500, 0.05, 24}, Case{1000, 0.01, 9}, Case{500, 0.0, 0},
                        Case{500, 1.0, 499}, Case{100, 0.001, 0}, Case{100, 0.01, 0},
                        Case{20, 0.5, 9}}) {
    EXPECT_EQ(PermutationThresholdIndex(c.permutations, c.level), c.index)
        << c.permutations << " " << c.level;
  }
}

TEST(PermutationThresholds, TheTableAndTheThresholdsOfTheTraitsOfTheRange) {
  const std::vector<std::string> files = {MaximaFile(1, 1, 20), MaximaFile(2, 1, 20),
                                          MaximaFile(3, 1, 20)};
  const PermutationThresholds all = ComputePermutationThresholds(0, files, 20, 0.5);
  // Index 9: the 10th largest, 10 t + 11 / 100.
  EXPECT_THAT(all.thresholds, ElementsAre(Optional(10.11), Optional(20.11), Optional(30.11)));
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    for (std::size_t at = 0, end; at < all.table.size(); at = end + 1) {
      end = all.table.find('\n', at);
      split.push_back(all.table.substr(at, end - at));
    }
    return split;
  }();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "Order\t  P-Val\tTrait-1\tTrait-2\tTrait-3");
  EXPECT_EQ(lines[1], "1\t  0.0500\t  10.20\t  20.20\t  30.20");
  EXPECT_EQ(lines[20], "20\t  1.0000\t  10.01\t  20.01\t  30.01");

  // Trait 2 alone.
  const PermutationThresholds second =
      ComputePermutationThresholds(1, std::vector<std::string>{MaximaFile(2, 1, 20)}, 20, 0.05);
  EXPECT_EQ(second.table.substr(0, second.table.find('\n')), "Order\t  P-Val\tTrait-2");
  EXPECT_THAT(second.thresholds, ElementsAre(Optional(20.2)));  // index 0: the largest
}

TEST(PermutationThresholds, OnlyTheLastRunsMaximaCountAndTooFewLeaveTheThreshold) {
  // A trait whose file holds 25 replicates (a run went on from an older
  // one) takes the last 20; one with 15 keeps its threshold and says so.
  const std::vector<std::string> files = {MaximaFile(1, 1, 25), MaximaFile(2, 1, 15), ""};
  const PermutationThresholds found = ComputePermutationThresholds(4, files, 20, 0.05);
  EXPECT_THAT(found.thresholds, ElementsAre(Optional(10.25), std::nullopt, std::nullopt));
  EXPECT_THAT(found.table, ::testing::HasSubstr("\n20\t  1.0000\t  10.06\t      -\t      -\n"));
  EXPECT_THAT(found.table, ::testing::HasSubstr("\n16\t  0.8000\t  10.10\t      -\t      -\n"));
  EXPECT_THAT(found.table, ::testing::HasSubstr("\n15\t  0.7500\t  10.11\t  20.01\t      -\n"));
  EXPECT_THAT(found.table,
              ::testing::EndsWith(
                  "\nTrait-6: only 15 of 20 permutation maxima were read; its threshold is unchanged.\n"
                  "\nTrait-7: only 0 of 20 permutation maxima were read; its threshold is unchanged.\n"));
}

// A stopped test says how many replicates finished and which thresholds
// changed: those of the traits whose replicates all finished, for which the
// same files give a threshold, and no other.
TEST(PermutationThresholds, AStoppedTestSaysHowManyReplicatesFinished) {
  struct Case {
    int first, traits;
    std::vector<std::string> started;
    std::vector<bool> takes;  // per trait started: it gets a threshold
    std::string message;
  };
  const Case cases[] = {
      // One trait, stopped within its replicates.
      {1, 1, {MaximaFile(2, 1, 37)}, {false},
       "The permutation test was cancelled after 37 of its 50 replicates.\nNo threshold changed."},
      // One trait, stopped after its last replicate.
      {1, 1, {MaximaFile(2, 1, 50)}, {true},
       "The permutation test was cancelled after 50 of its 50 replicates.\nIts replicates all "
       "finished, so the trait takes its new threshold."},
      // Three traits: the first finished, the second stopped, the third
      // never started.
      {0, 3, {MaximaFile(1, 1, 50), MaximaFile(2, 1, 12)}, {true, false},
       "The permutation test was cancelled after 62 of its 150 replicates (trait 1: 50 of 50, "
       "trait 2: 12 of 50, trait 3: 0 of 50).\nTrait 1, whose replicates all finished, takes its "
       "new threshold; no other threshold changed."},
      {0, 3, {MaximaFile(1, 1, 50), MaximaFile(2, 1, 50)}, {true, true},
       "The permutation test was cancelled after 100 of its 150 replicates (trait 1: 50 of 50, "
       "trait 2: 50 of 50, trait 3: 0 of 50).\nTraits 1 and 2, whose replicates all finished, "
       "take their new thresholds; no other threshold changed."},
      {0, 2, {MaximaFile(1, 1, 50), MaximaFile(2, 1, 50)}, {true, true},
       "The permutation test was cancelled after 100 of its 100 replicates (trait 1: 50 of 50, "
       "trait 2: 50 of 50).\nThe replicates of every trait finished, so each takes its new "
       "threshold."},
      // Stopped before a replicate finished: the trait's file holds none.
      {4, 2, {"\n-trait 5\n-s\n 1 1 0.0 5.0\n-e\n"}, {false},
       "The permutation test was cancelled after 0 of its 100 replicates (trait 5: 0 of 50, "
       "trait 6: 0 of 50).\nNo threshold changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(StoppedPermutationMessage(c.first, c.traits, c.started, 50), c.message);
    const PermutationThresholds found = ComputePermutationThresholds(c.first, c.started, 50, 0.05);
    std::vector<bool> takes;
    for (const auto& threshold : found.thresholds) takes.push_back(threshold.has_value());
    EXPECT_EQ(takes, c.takes);
  }
}

// The pairs of a multi-trait test two traits at a time, and its traits
// jointly (one part), say the same of their replicates.
TEST(PermutationThresholds, AStoppedTestOfPairsOrOfTraitsJointlySaysWhichThresholdsChanged) {
  struct Case {
    PermutationParts kind;
    std::vector<FinishedReplicates> parts;
    std::string message;
  };
  const Case cases[] = {
      {PermutationParts::kJoint,
       {{"", 4}},
       "The permutation test was cancelled after 4 of its 20 replicates.\nNo threshold changed."},
      {PermutationParts::kJoint,
       {{"", 20}},
       "The permutation test was cancelled after 20 of its 20 replicates.\nIts replicates all "
       "finished, so each trait and the joint test take their new thresholds."},
      {PermutationParts::kPairs,
       {{"1,2", 20}, {"1,3", 3}, {"2,3", 0}},
       "The permutation test was cancelled after 23 of its 60 replicates (pair 1,2: 20 of 20, "
       "pair 1,3: 3 of 20, pair 2,3: 0 of 20).\nPair 1,2, whose replicates all finished, takes "
       "its new thresholds; no other threshold changed."},
      {PermutationParts::kPairs,
       {{"1,2", 20}, {"1,3", 20}, {"2,3", 7}},
       "The permutation test was cancelled after 47 of its 60 replicates (pair 1,2: 20 of 20, "
       "pair 1,3: 20 of 20, pair 2,3: 7 of 20).\nPairs 1,2 and 1,3, whose replicates all "
       "finished, take their new thresholds; no other threshold changed."},
      {PermutationParts::kPairs,
       {{"1,2", 20}, {"2,4", 20}},
       "The permutation test was cancelled after 40 of its 40 replicates (pair 1,2: 20 of 20, "
       "pair 2,4: 20 of 20).\nThe replicates of every pair finished, so each takes its new "
       "thresholds."},
      {PermutationParts::kPairs,
       {{"2,4", 20}},
       "The permutation test was cancelled after 20 of its 20 replicates.\nIts replicates all "
       "finished, so the pair takes its new thresholds."},
  };
  for (const Case& c : cases) EXPECT_EQ(StoppedTestMessage(c.kind, c.parts, 20), c.message);
}

// Below one replicate per unit of the level (N x level < 1) the threshold
// index is 0, the largest of the N maxima, and a note says so with the
// smallest count M for which M x level reaches 1; from there on nothing is
// said.
TEST(PermutationThresholds, TooFewReplicatesForTheLevelAreSaid) {
  struct Case {
    int permutations;
    double level;
  };
  for (const Case& c :
       {Case{10, 0.05}, Case{19, 0.05}, Case{3, 0.01}, Case{100, 0.001}, Case{33, 0.03},
        Case{20, 0.05}, Case{21, 0.05}, Case{34, 0.03}, Case{1000, 0.001}}) {
    SCOPED_TRACE(testing::Message() << c.permutations << " " << c.level);
    int needed = 1;
    while (needed * c.level < 1.0) ++needed;
    const std::string note = TooFewReplicatesNote(c.permutations, c.level);
    if (c.permutations >= needed) {
      EXPECT_EQ(note, "");
      continue;
    }
    EXPECT_EQ(PermutationThresholdIndex(c.permutations, c.level), 0);
    EXPECT_EQ(note,
              FormatText("With %d replicates the threshold at the significance level %g is "
                         "the largest of their %d maxima (%d x %g is less than 1): the "
                         "level needs at least %d replicates.",
                         c.permutations, c.level, c.permutations, c.permutations, c.level, needed));
  }
  EXPECT_EQ(TooFewReplicatesNote(1, 0.05),
            "With 1 replicate the threshold at the significance level 0.05 is that replicate's "
            "maximum (1 x 0.05 is less than 1): the level needs at least 20 replicates.");
  EXPECT_EQ(TooFewReplicatesNote(500, 0.0),
            "With 500 replicates the threshold at the significance level 0 is the largest of "
            "their 500 maxima (500 x 0 is less than 1): no number of replicates reaches the "
            "level 0.");
  // The note follows a stopped test's message where thresholds changed.
  EXPECT_EQ(PermutationTestEndText("Stopped.", true, 10, 0.05),
            "Stopped.\n" + TooFewReplicatesNote(10, 0.05));
  EXPECT_EQ(PermutationTestEndText("Stopped.", false, 10, 0.05), "Stopped.");
  EXPECT_EQ(PermutationTestEndText("", true, 20, 0.05), "");
}

// Maxima that the workbench keeps itself give a threshold only for a trait
// with all of them.
TEST(PermutationThresholds, KeptMaximaGiveTheThresholdsOfTheTraitsThatFinished) {
  const std::vector<std::vector<double>> rows = {
      {9.876, 8.0, 7.0, 6.0}, {5.0, 4.0}, {}, {4.444, 3.0, 2.0, 1.0}};
  // Index 1 at 0.5 of 4 (the whole part of 1.9).
  EXPECT_THAT(ThresholdsFromMaxima(rows, 4, 0.5, RoundToHundredths),
              ElementsAre(Optional(8.0), std::nullopt, std::nullopt, Optional(3.0)));
  EXPECT_THAT(ThresholdsFromMaxima(rows, 4, 0.05, RoundToTenths),
              ElementsAre(Optional(9.9), std::nullopt, std::nullopt, Optional(4.4)));
}

TEST(PermutationThresholds, FileNamesFollowTheResultPath) {
  EXPECT_EQ(PermutationFileName("/w/my data-C.qrt", 12), "/w/my data-C-t12-pm.txt");
  EXPECT_EQ(PermutationTableName("/w/my data-C.qrt"), "/w/my data-C-all-pm.txt");
  EXPECT_EQ(RoundToHundredths(12.3456), 12.35);
  EXPECT_EQ(RoundToHundredths(12.3449), 12.34);
}

}  // namespace
