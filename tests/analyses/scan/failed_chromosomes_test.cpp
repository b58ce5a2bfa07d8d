// Chromosomes on which every fit of a trait failed are named with the
// trait's number in the data set; a trait named for an obstacle of its own
// before the run, and a chromosome with a fit that worked, are not.

#include "analyses/scan/failed_chromosomes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../foundation/scratch_directory.h"
#include "foundation/format_text.h"
#include "results/mapping_result.h"

namespace {

// The head of a backcross result of two chromosomes of two markers each,
// with the trait names ("b c d").
std::string ResultHead(int traits, const std::string& names) {
  return "#=# Graphic Format of Mapping Result #=#\n"
         "#=# Used by Davozar AVI Veltrixian V2.5 #=#\n\n" +
         FormatText("-tnum %d %s\n", traits, names.c_str()) +
         "-cnum 2\n\nc1 2 m1 0.0 m2 10.0\nc2 2 m3 0.0 m4 10.0\n-mtraits 210\n-cross B1\n";
}

TEST(FailedChromosomes, AreNamedForTheTraitsWithoutAnObstacle) {
  ScratchDirectory folder;
  // Traits 2, 3 and 4 of a data set (the result's 1 to 3): c2 failed for
  // each, c1 for trait 2 at one point of two.
  std::string text = ResultHead(3, "b c d");
  for (int t = 0; t < 3; ++t) {
    text += FormatText("-s\n1 1 0.0 %s 0 0 0 0\n1 1 0.1 3.5 0 0 0 0\n", t == 0 ? "-666" : "2.0");
    text += "2 1 0.0 -666 0 0 666 0\n2 1 0.1 -666 0 0 666 0\n-e\n";
  }
  const CMappingResult result(folder.Write("r.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  const std::vector<std::string> obstacles = {"", "", "its values do not vary", ""};
  EXPECT_EQ(FailedChromosomesMessage(result, 1, obstacles),
            "Every fit of trait 2 (b) failed on chromosome c2 (2 positions).\n"
            "Every fit of trait 4 (d) failed on chromosome c2 (2 positions).\n"
            "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
            "Scores that the map and the cross cannot give together (AA and a- at two markers "
            "at one position in a backcross to P1, for example) make the fits beside them fail.");
  EXPECT_EQ(ChromosomesPhrase(result, ChromosomesWithoutFit(result, 1, obstacles)),
            "chromosome c2");
  // A message box names the first profiles and counts the others.
  EXPECT_EQ(FailedChromosomesMessage(result, 1, obstacles, 1),
            "Every fit of trait 2 (b) failed on chromosome c2 (2 positions).\n"
            "Every fit of 1 more trait failed on chromosome c2 too.\n"
            "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
            "Scores that the map and the cross cannot give together (AA and a- at two markers "
            "at one position in a backcross to P1, for example) make the fits beside them fail.");
  const std::vector<std::string> all_obstructed = {"", "x", "x", "x"};
  EXPECT_EQ(FailedChromosomesMessage(result, 1, all_obstructed), "");
}

// A trait whose profiles straddle the last one a message box names is named
// on each of its chromosomes, and the count is of the traits not named.
TEST(FailedChromosomes, AreCountedByTheTraitsNotNamed) {
  ScratchDirectory folder;
  // Trait b failed on c1 and c2, trait c on c2.
  std::string text = ResultHead(2, "b c");
  for (int t = 0; t < 2; ++t) {
    text += FormatText("-s\n1 1 0.0 %s 0 0 0 0\n1 1 0.1 %s 0 0 0 0\n", t == 0 ? "-666" : "2.0",
                       t == 0 ? "-666" : "3.5");
    text += "2 1 0.0 -666 0 0 666 0\n2 1 0.1 -666 0 0 666 0\n-e\n";
  }
  const CMappingResult result(folder.Write("r.qrt", text));
  ASSERT_EQ(result.m_errmsg, "");
  const std::vector<std::string> obstacles = {"", "", ""};
  EXPECT_EQ(FailedChromosomesMessage(result, 0, obstacles, 1),
            "Every fit of trait 1 (b) failed on chromosome c1 (2 positions).\n"
            "Every fit of trait 1 (b) failed on chromosome c2 (2 positions).\n"
            "Every fit of 1 more trait failed on chromosome c2 too.\n"
            "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
            "Scores that the map and the cross cannot give together (AA and a- at two markers "
            "at one position in a backcross to P1, for example) make the fits beside them fail.");
}

}  // namespace
