/*
 * Collects the failed point indexes of a result by trait and chromosome, and turns one such entry
 * into text by looking its indexes up in m_points, so the entry and the result passed must belong
 * together.
 */
#include "results/failed_fits.h"

#include "foundation/format_text.h"
#include "results/mapping_result.h"

std::vector<FailedFits> FailedFitsOf(const CMappingResult& result) {
  std::vector<FailedFits> found;
  for (int t = 0; t < result.m_tnum; ++t) {
    for (int c = 0; c < result.m_cnum && c < static_cast<int>(result.m_failedPoints.size()); ++c) {
      const std::vector<std::vector<int>>& traits = result.m_failedPoints[c];
      if (t >= static_cast<int>(traits.size()) || traits[t].empty()) continue;
      found.push_back({t, c, traits[t], static_cast<int>(result.m_points[c][t].size())});
    }
  }
  return found;
}

std::string FailedPositionsText(const CMappingResult& result, const FailedFits& failed,
                                std::size_t most_stretches) {
  const std::vector<QrtPoint>& points = result.m_points[failed.chromosome][failed.trait];
  std::string text;
  std::size_t stretches = 0;
  for (std::size_t k = 0; k < failed.points.size(); ++k) {
    // The stretch from point k to the last failed point that follows it
    // without a gap.
    std::size_t last = k;
    // Indexes 0, 1, 2, 5 give a stretch from 0 to 2, then one of 5 alone, printed without a dash.
    while (last + 1 < failed.points.size() && failed.points[last + 1] == failed.points[last] + 1)
      ++last;
    // Tested on reaching a further stretch, so the dots appear just when something is left out.
    if (stretches == most_stretches) {
      text += ", ...";
      break;
    }
    if (stretches++ > 0) text += ", ";
    text += FormatText("%.2f", points[failed.points[k]].Position());
    if (last > k) text += FormatText("-%.2f", points[failed.points[last]].Position());
    k = last;
  }
  return text + " cM";
}
