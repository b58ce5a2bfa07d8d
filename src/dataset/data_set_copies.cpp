// Copies of a data set and between its traits and other traits, and the
// conversion of the map to the Haldane or Kosambi map function.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataset/dataset_statistics.h"
#include "dataset/selection_marks.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"
#include "foundation/missing_value.h"

namespace {

// The interval of d Morgans under the map function `from` as a distance
// under `to`, through its recombination fraction. An interval that runs
// backwards (a map out of order) keeps its direction and has its length
// converted: a negative distance has no fraction (Haldane's formula gave
// one below -0.5, of which Kosambi's distance is not a number).
double ConvertedInterval(double d, const StatedMapFunction& from, MapFunction to) {
  const double length =
      MapDistance(RecombinationFraction(std::fabs(d), from.function, from.parameter), to);
  return d < 0.0 ? -length : length;
}

}  // namespace

void CSourceData::CopyTo(CSourceData& destination) const {
  if (&destination == this) return;
  std::string errorText = std::move(destination.m_errorText);
  std::string warnings = std::move(destination.m_warnings);
  std::string lastWarning = std::move(destination.m_lastWarning);
  destination = *this;
  destination.m_errorText = std::move(errorText);
  destination.m_warnings = std::move(warnings);
  destination.m_lastWarning = std::move(lastWarning);
}

void CSourceData::ConvertMapFunction(const std::string& newFunction) {
  const int target = std::atoi(newFunction.c_str());
  if (newFunction == m_mapFunction || (target != 1 && target != 2)) return;
  const StatedMapFunction from = ReadStatedMapFunction(m_mapFunction, m_mapParameter);
  const MapFunction to = static_cast<MapFunction>(target);
  for (int c = 0; c < m_chromosomeCount; ++c) {
    auto& markers = m_markers[c];
    const int n = m_markerCounts[c];
    if (n < 1) continue;
    double previous = markers[0].m_position;
    double sum = 0.0;
    markers[0].m_position = 0.0;
    for (int j = 1; j < n; ++j) {
      const double d = (markers[j].m_position - previous) * 0.01;
      previous = markers[j].m_position;
      sum += ConvertedInterval(d, from, to) * 100.0;
      markers[j].m_position = sum;
    }
    UpdateChromosomeLength(c);
  }
}

void CSourceData::CopyTraitToOtherTrait(int t) {
  if (t < 0 || t >= TraitRecordsInUse()) return;
  const CTraitInfo& trait = m_traits[t];
  const int o = m_otherTraitCount;
  COtherTraitInfo& other = NewOtherTraitRecord(o);
  other.m_name = UserName(trait.m_name, trait.m_markChange);
  for (int i = 0; i < m_sampleSize; ++i) {
    const double value = trait.m_rawValues[i];
    // A missing value is the data set's missing symbol, as it is in a value
    // that was read, so the copy's category data leave the individual out.
    std::string text = IsMissingValue(value) ? m_missingSymbol : FormatText("%.0f", value);
    // Values just below 0 round to 0 as well, not to a category of their own.
    if (text == "-0") text = "0";
    other.m_valueStrings[i] = std::move(text);
  }
  CodeOtherTrait(o);
  ++m_otherTraitCount;
}

void CSourceData::CopyOtherTraitToTrait(int o) {
  // The new trait needs a record, and every trait in the records.
  if (o < 0 || o >= m_otherTraitCount || m_largeTraitSet) return;
  const COtherTraitInfo& other = m_otherTraits[o];
  const int t = m_traitCount;
  CTraitInfo& trait = NewTraitRecord(t);
  trait.m_name = UserName(other.m_name, other.m_markChange);
  for (int i = 0; i < m_sampleSize; ++i) {
    trait.m_rawValues[i] = IsMissingOtherTraitValue(other.m_valueStrings[i])
                               ? kMissingValue
                               : static_cast<double>(other.m_categoryCodes[i]);
  }
  trait.m_stdDev = GetTraitStdDev(*this, t);
  ++m_traitCount;
}
