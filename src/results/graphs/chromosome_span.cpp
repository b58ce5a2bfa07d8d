/*
 * Finds the lowest and highest position among the markers and profile points of chromosome k,
 * leaving the span at its defaults when there are none.
 */
#include "results/graphs/chromosome_span.h"

#include <algorithm>
#include <vector>

ChromosomeSpan ChromosomeSpanOf(const CMappingResult& result, int k) {
  ChromosomeSpan span;
  bool any = false;
  auto hold = [&](double position) {
    // The first position sets both ends, so the default values cannot widen the span.
    span.start = any ? std::min(span.start, position) : position;
    span.end = any ? std::max(span.end, position) : position;
    any = true;
  };
  if (k < 0) return span;
  if (k < static_cast<int>(result.m_markers.size()))
    for (const QrtMarker& marker : result.m_markers[k]) hold(marker.position);
  if (k < static_cast<int>(result.m_points.size()))
    for (const std::vector<QrtPoint>& points : result.m_points[k])
      for (const QrtPoint& point : points) hold(point.Position());
  return span;
}
