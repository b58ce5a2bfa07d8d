/*
 * Checks how co-located markers are taken out of a map text and the matching cross text, both
 * changed in place by one call. The number after a marker is its distance to the next one, so a
 * distance of practically zero marks it for removal unless it ends its chromosome. Such markers
 * stay in both texts behind comment signs, and the map's maximum is counted again from those left.
 */
#include <gtest/gtest.h>

#include <string>

#include "import_export/colocated_markers.h"

namespace {

TEST(RemoveColocatedMarkers, CommentsOutMarkersAtTheNextMarkersPlaceInMapAndCross) {
  // A lies where B lies; C is the last of chromosome 1 and stays; M12 lies
  // where M13 lies. The cross rows are out of map order, M12 (whose name
  // begins with M1) comes first, A's row spans three lines, and X is not on
  // the map.
  std::string map =
      "# 1038932410    bychromosome  -filetype map.inp\n"
      "-type intervals \n-chromosomes     2  \n-maximum        3 \n-named        yes  \n-start \n"
      "-Chromosome 1\n"
      "                A  0.000000\n"
      "                B  12.500000\n"
      "                C  0.000000\n"
      "-Chromosome 2\n"
      "               M1  5.000000\n"
      "              M12  0.0000001\n"
      "              M13  3.000000\n"
      "-stop\n-end\n";
  std::string cross =
      "# 12 -filetype cross.inp\n#bycross\n-SampleSize 4\n-Cross B1\n"
      "-start markers \n"
      "M12  AA Aa\n        AA AA\n"
      "A  AA\n        Aa\n        AA AA\n"
      "B  Aa Aa Aa Aa\n"
      "X  AA AA AA AA\n"
      "C  AA AA Aa Aa\n"
      "M1  Aa AA Aa AA\n"
      "M13  AA AA AA Aa\n"
      "-stop markers \n-start traits \nt1 1 2 3 4\n-stop traits \n";
  RemoveColocatedMarkers(map, cross);
  // A and M12 go, which leaves B and C on one chromosome and M1 and M13 on the other: the maximum
  // falls from 3 to 2. The distance 0.0000001 counts as zero.
  EXPECT_EQ(map,
            "# 1038932410    bychromosome  -filetype map.inp\n"
            "-type intervals \n-chromosomes     2  \n-maximum        2 \n-named        yes  \n-start \n"
            "-Chromosome 1\n"
            "//                A  0.000000\n"
            "                B  12.500000\n"
            "                C  0.000000\n"
            "-Chromosome 2\n"
            "               M1  5.000000\n"
            "//              M12  0.0000001\n"
            "              M13  3.000000\n"
            "-stop\n-end\n");
  // The marker block is written anew in map order, with one line per marker, and X is dropped
  // because the map does not list it.
  EXPECT_EQ(cross,
            "# 12 -filetype cross.inp\n#bycross\n-SampleSize 4\n-Cross B1\n"
            "-start markers\n"
            "//  A  AA Aa AA AA\n"
            " B  Aa Aa Aa Aa\n"
            " C  AA AA Aa Aa\n"
            " M1  Aa AA Aa AA\n"
            "//  M12  AA Aa AA AA\n"
            " M13  AA AA AA Aa\n"
            "-stop markers \n-start traits \nt1 1 2 3 4\n-stop traits \n");
}

TEST(RemoveColocatedMarkers, MaximumIsTheLargestChromosomeLeft) {
  std::string map = "-chromosomes 2\n-maximum 7\n-start\n-Chromosome 1\n";
  for (int m = 1; m <= 6; ++m) map += "a" + std::to_string(m) + (m == 2 ? " 0.0\n" : " 5.0\n");
  map += "-Chromosome 2\n";
  for (int m = 1; m <= 7; ++m) map += "b" + std::to_string(m) + (m == 3 ? " 0.0\n" : " 5.0\n");
  map += "-stop\n";
  std::string cross;
  RemoveColocatedMarkers(map, cross);
  // Chromosome 1 keeps 5 of 6 markers and chromosome 2 keeps 6 of 7, so the largest count left is
  // 6.
  EXPECT_NE(map.find("-maximum 6\n"), std::string::npos);
  EXPECT_NE(map.find("\n//a2 0.0\n"), std::string::npos);
  EXPECT_NE(map.find("\n//b3 0.0\n"), std::string::npos);
  // A cross without any text stays empty; the map is still worked on.
  EXPECT_EQ(cross, "");
}

TEST(RemoveColocatedMarkers, PassesOverALineOfTabsOnly) {
  // The tab line stands between a1 and a2, yet a1 is still commented out and the line is not
  // counted as a marker: 3 less 1 gives 2.
  std::string map = "-chromosomes 1\n-maximum 3\n-start\n-Chromosome 1\na1 0.0\n\t\na2 5.0\na3 0.0\n-stop\n";
  std::string cross;
  RemoveColocatedMarkers(map, cross);
  EXPECT_EQ(map, "-chromosomes 1\n-maximum 2\n-start\n-Chromosome 1\n//a1 0.0\n\t\na2 5.0\na3 0.0\n-stop\n");
}

}  // namespace
