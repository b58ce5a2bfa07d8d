#pragma once
// The fits of a mapping result that failed: the points whose main test the
// scan wrote as a failed fit's (CMappingResult::m_failedPoints), profile by
// profile. A failed fit holds no test at its position; the graph draws it
// as LR 0.

#include <string>
#include <vector>

class CMappingResult;

// The failed fits of one profile of a result.
struct FailedFits {
  int trait = 0;            // 0-based, of the result
  int chromosome = 0;       // 0-based
  std::vector<int> points;  // the failed points' indexes, in map order
  int total = 0;            // the profile's points

  // Whether no fit of the profile worked.
  bool Every() const { return !points.empty() && static_cast<int>(points.size()) == total; }
};

// The profiles with a failed fit, trait by trait and chromosome by
// chromosome; empty when every fit worked.
std::vector<FailedFits> FailedFitsOf(const CMappingResult& result);

// The positions of the profile's failed points, neighbouring points joined
// into a stretch: "0.00-18.00, 40.00 cM" (map positions, cM). After the
// first `most_stretches` stretches the rest is ", ...".
std::string FailedPositionsText(const CMappingResult& result, const FailedFits& failed,
                                std::size_t most_stretches);
