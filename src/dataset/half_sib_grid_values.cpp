#include "dataset/half_sib_grid_values.h"

#include <algorithm>
#include <optional>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

namespace {

// Half the grid's step, cM.
constexpr double kGridSlack = 0.5;

}  // namespace

std::string ReadGridCode(const std::string& token, int& value) {
  const std::optional<int> number = WholeNumber(token);
  if (!number) return FormatText("the grid code \"%s\" is not a whole number", token.c_str());
  value = *number;
  return {};
}

std::string ReadGridPosition(const CSourceData& data, int chromosome, const std::string& token,
                             double& value) {
  const std::optional<double> number = FiniteNumber(token);
  if (!number) return FormatText("the grid position \"%s\" is not a finite number", token.c_str());
  value = *number;
  const std::vector<CMarkerInfo>& markers = data.m_markers[chromosome];
  const int count = data.m_markerCounts[chromosome];
  const double first = count > 0 ? markers[0].m_position : 0.0;
  const double last = count > 0 ? markers[count - 1].m_position : 0.0;
  const double low = std::min(first, 0.0) - kGridSlack;
  const double high = std::max(last, data.m_chromosomeLengths[chromosome]) + kGridSlack;
  if (value >= low && value <= high) return {};
  return FormatText("the grid position %s cM is not on chromosome %d (%g to %g cM)", token.c_str(),
                    chromosome + 1, first, last);
}

std::string ReadGridProbability(const std::string& token, double& value) {
  const std::optional<double> number = FiniteNumber(token);
  if (!number || *number < 0.0 || *number > 1.0) {
    return FormatText("the probability \"%s\" is not a number from 0 to 1", token.c_str());
  }
  value = *number;
  return {};
}

std::string GridRowBeyondPoints(const std::string& row, long long points, int more) {
  return FormatText("%s hold more values than the %lld points of the grid: %d more stand on the line",
                    row.c_str(), points, more);
}
