// Queries on one data set: a trait's name, mean and standard deviation, markers
// around a map position, and the individuals whose trait value is missing.

#include <cmath>

#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

std::string CSourceData::TraitName(int t) const {
  // With a large trait set the names come from the full list; an index past its end falls back to
  // the trait's record.
  if (m_largeTraitSet != 0 && static_cast<std::size_t>(t) < m_allTraitNames.size())
    return m_allTraitNames[t];
  return m_traits[t].m_name;
}

void CSourceData::GetTraitMeanSd(int t, double& mean, double& sd) const {
  // Leaves out values merely near the missing value too, unlike GetTraitStdDev, which leaves out
  // exact matches only.
  const TraitMoments moments = ComputeTraitMoments(m_traits[t].m_rawValues, m_sampleSize, true);
  mean = moments.mean;
  sd = moments.sd;
}

void CSourceData::FindFlankingMarkers(int chromosome, double x, int& left, int& right) const {
  left = right = -1;
  // The negated test turns away a NaN as well as a negative x.
  if (chromosome < 0 || chromosome >= m_chromosomeCount || !(x >= 0)) return;
  const int n = m_markerCounts[chromosome];
  // An x beyond the last marker keeps (-1, -1), while one before the first marker goes on and gets
  // (-1, 0).
  if (n < 1 || x > m_markers[chromosome][n - 1].m_position) return;
  ::FindFlankingMarkers(chromosome, x, left, right, *this);
}

int CSourceData::GetMarkerBefore(int chromosome, double x) const {
  const int n = chromosome >= 0 && chromosome < m_chromosomeCount ? m_markerCounts[chromosome] : 0;
  for (int i = 0; i < n; ++i) {
    // With markers at 0, 10 and 20, x = 10 gives marker 1, since a marker at x counts as before
    // it; an x ahead of the first marker gives -1.
    if (m_markers[chromosome][i].m_position > x) return i - 1;
  }
  return 0;
}

int CSourceData::GetMissingIndividuals(int t, int& count, std::vector<int>& flags,
                                       std::vector<int>& list) const {
  // Both outputs are rebuilt: with individual 2 of 4 missing, flags is 0 0 1 0 and list holds 2.
  flags.assign(static_cast<size_t>(m_sampleSize), 0);
  list.clear();
  for (int i = 0; i < m_sampleSize; ++i) {
    if (IsMissingValue(m_traits[t].m_rawValues[i])) {
      flags[i] = 1;
      list.push_back(i);
    }
  }
  count = static_cast<int>(list.size());
  return count > 0 ? 1 : 0;
}
