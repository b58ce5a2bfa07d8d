/*
 * Checks a QTL position against the stretch between a chromosome's first and last marker, or moves
 * it onto that stretch. QtlPositionProblem returns a text instead of throwing, and an empty one
 * means the position fits. Both functions need a valid chromosome index from 0.
 */
#include "analyses/multitrait_mim/mt_mim_file_positions.h"

#include <algorithm>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// Half the last digit that "%.2f" prints.
constexpr double kPrintedRounding = 0.005;

struct MarkerSpan {
  double first = 0.0;
  double last = 0.0;
};

MarkerSpan SpanOf(const CSourceData& source, int chromosome) {
  // The chromosome's table may hold spare records after its markers.
  const int count = source.m_markerCounts[chromosome];
  // Without markers the span is 0 to 0, so HeldOnChromosome then gives 0.
  if (count < 1) return {};
  const std::vector<CMarkerInfo>& markers = source.m_markers[chromosome];
  return {markers[0].m_position, markers[count - 1].m_position};
}

}  // namespace

std::string QtlPositionProblem(const CSourceData& source, int chromosome, double position,
                               int qtl) {
  const MarkerSpan span = SpanOf(source, chromosome);
  // With a span of 0 to 50, 50.004 is accepted and 50.01 is not.
  if (position >= span.first - kPrintedRounding && position <= span.last + kPrintedRounding) {
    return {};
  }
  return FormatText("the position %.2f of QTL %d is not on chromosome %d (%.2f to %.2f cM)",
                    position, qtl + 1, chromosome + 1, span.first, span.last);
}

double HeldOnChromosome(const CSourceData& source, int chromosome, double position) {
  const MarkerSpan span = SpanOf(source, chromosome);
  return std::clamp(position, span.first, span.last);
}
