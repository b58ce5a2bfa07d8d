/*
 * Decides whether a position lies on a chromosome and words the refusal when it does not. An empty
 * string means acceptance throughout. PlaceRoundedQtlPosition builds on QtlPositionProblem and
 * changes the position only when the plain check refused it.
 */
#include "analyses/mim/qtl_map_position.h"

#include <cmath>

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// How far beyond a chromosome's ends a position still lies on it: the model
// texts hold a QTL's place as recombination fractions of six decimals,
// which place it to about 1e-4 cM.
constexpr double kEndSlack = 1e-3;

}  // namespace

double ChromosomeStart(const CSourceData& data, int chromosome) {
  if (chromosome < 0 || chromosome >= data.m_chromosomeCount) return 0.0;
  return data.m_markerCounts[chromosome] > 0 ? data.m_markers[chromosome][0].m_position : 0.0;
}

// The chromosome must be in range, since its length is indexed without a check; the callers here
// test it first.
double ChromosomeEnd(const CSourceData& data, int chromosome) {
  return ChromosomeStart(data, chromosome) + data.m_chromosomeLengths[chromosome];
}

std::string ChromosomeNumberProblem(const CSourceData& data, int number) {
  if (number >= 1 && number <= data.m_chromosomeCount) return {};
  return FormatText("chromosome %d is not one of the %d chromosomes of the map", number,
                    data.m_chromosomeCount);
}

std::string QtlPositionProblem(const CSourceData& data, int chromosome, double position) {
  if (chromosome < 0 || chromosome >= data.m_chromosomeCount) {
    return ChromosomeNumberProblem(data, chromosome + 1);
  }
  // Tested before the range, because a NaN fails both comparisons and would be reported as lying
  // off the chromosome.
  if (!std::isfinite(position)) {
    return FormatText("the position %.1f cM is not a finite number", position);
  }
  const double start = ChromosomeStart(data, chromosome);
  const double end = ChromosomeEnd(data, chromosome);
  if (position >= start - kEndSlack && position <= end + kEndSlack) return "";
  return FormatText("the position %.1f cM lies off chromosome %d, which runs from %.1f to %.1f cM",
                    position, chromosome + 1, start, end);
}

std::string PlaceRoundedQtlPosition(const CSourceData& data, int chromosome, double& position,
                                    double rounding) {
  const std::string problem = QtlPositionProblem(data, chromosome, position);
  // An accepted position is returned unmoved, even one that is past an end by less than the slack.
  // The other cases have no end to move to.
  if (problem.empty() || chromosome < 0 || chromosome >= data.m_chromosomeCount ||
      !std::isfinite(position)) {
    return problem;
  }
  const double start = ChromosomeStart(data, chromosome);
  const double end = ChromosomeEnd(data, chromosome);
  if (position < start && position >= start - rounding - kEndSlack) {
    position = start;
    return "";
  }
  // With an end at 120.26 and a rounding of 0.05, a written 120.3 is refused by the plain check
  // but lies below 120.311, so it becomes 120.26.
  if (position > end && position <= end + rounding + kEndSlack) {
    position = end;
    return "";
  }
  return problem;
}
