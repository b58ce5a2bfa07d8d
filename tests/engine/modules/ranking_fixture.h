#pragma once
// Stepscan ranking files written by hand for the tests, in the layout
// Stepscan writes them: an output header, then per trait a section title, a
// note line, rules, the column titles, "-start", rows and "-end".

#include <string>
#include <vector>

namespace engine::testing {

struct RankedMarker {
  int chromosome;
  int marker;
  int rank;
  double statistic;
};

// One section of the ranking method (0 forward, 1 backward, 2 FB, 3 converted
// interval mapping) for the trait, rows in the order given.
std::string ranking_section(int method, int trait, const std::vector<RankedMarker>& rows);

// The output header of a Stepscan result file.
std::string ranking_header();

}  // namespace engine::testing
