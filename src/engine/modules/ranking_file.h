#pragma once
// Reading Stepscan's ranking file: the cofactor ranks that composite interval
// mapping takes its background markers from.
//
// The file holds one section per ranked trait. A section opens with a title
// keyword that names the ranking method ("-Forward", "-Backward", "-FB",
// "-Intscan", "-Jointscan"), followed on its line by "-trait" and the trait
// number; its rows follow the word "-start" (and, for converted interval
// mapping ranks, the word "ranks") as five words each: chromosome, marker,
// rank, statistic and degrees of freedom, up to the next keyword ("-end").

#include <string>
#include <vector>

namespace engine {

// Method codes of the section titles (Stepscan's `swqM`).
enum RankingMethod : int {
  kRankedForward = 0,
  kRankedBackward = 1,
  kRankedForwardBackward = 2,
  kRankedFromIntscan = 3,
  kRankedFromJointscan = 4,
};

// The method of a section-title word, or -1 for any other word.
int ranking_title_method(const std::string& word);

struct RankingRow {
  int chromosome;
  int marker;
  int rank;
  double statistic;
  int dof;
};

struct RankingSection {
  int method;  // of the last title before the section's "-start" (-1: none)
  int trait;   // of the last "-trait" before it (0: none)
  std::vector<RankingRow> rows;
};

// Every section of the file with its rows, in file order; false when the file
// does not open for reading.
bool read_ranking_sections(const std::string& path, std::vector<RankingSection>& sections);

}  // namespace engine
