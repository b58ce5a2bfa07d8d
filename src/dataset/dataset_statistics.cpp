/*
 * Computes trait moments over the values that are present, and looks up markers by map position.
 * The flanking search returns indexes, with -1 for a side that has no marker; two helpers turn
 * these into positions, falling back to the end markers, and the test for a free QTL position
 * compares x with those bounds. The search relies on markers in ascending order of position.
 */
#include "dataset/dataset_statistics.h"

#include <cmath>

#include "dataset/source_data.h"
#include "foundation/missing_value.h"

TraitMoments ComputeTraitMoments(const std::vector<double>& values, int n, bool nearMissing) {
  const auto missing = [&](double v) { return nearMissing ? IsNearMissingValue(v) : IsMissingValue(v); };
  double sum = 0.0;
  int count = 0;
  for (int i = 0; i < n; ++i) {
    if (missing(values[i])) continue;
    sum += values[i];
    ++count;
  }
  TraitMoments moments;
  // With no value present this is 0 / 0, so the mean is NaN rather than 0.
  moments.mean = sum / count;
  double squares = 0.0;
  for (int i = 0; i < n; ++i) {
    if (missing(values[i])) continue;
    squares += (values[i] - moments.mean) * (values[i] - moments.mean);
  }
  // Values 2, 4 and 6 have mean 4 and squares 8, so the sd is sqrt(8 / 2) = 2. A single value
  // gives 0 / 0, a NaN.
  moments.sd = std::sqrt(squares / (count - 1));
  return moments;
}

double GetTraitStdDev(const CSourceData& data, int k) {
  return ComputeTraitMoments(data.m_traits[k].m_rawValues, data.m_sampleSize, false).sd;
}

void FindFlankingMarkers(int chromosome, double x, int& left, int& right, const CSourceData& data) {
  left = right = -1;
  if (chromosome < 0 || chromosome >= data.m_chromosomeCount) return;
  const int n = data.m_markerCounts[chromosome];
  if (n < 1) return;
  const auto& markers = data.m_markers[chromosome];
  // The loop below needs a marker strictly beyond x, which the last marker lacks, so this case is
  // set beforehand and the loop then leaves it alone. A lone marker gives (-1, 0).
  if (x == markers[n - 1].m_position) {
    left = n - 2;
    right = n - 1;
  }
  for (int i = 0; i < n; ++i) {
    // With markers at 0, 10 and 20, both x = 10 and x = 15 stop at marker 2 and give (1, 2).
    if (x < markers[i].m_position) {
      left = i - 1;
      right = i;
      return;
    }
  }
}

namespace {

// The position of the marker that bounds an interval on the left (or right):
// a missing left bound is the first marker when x lies before the markers,
// else the last; a missing right bound is the last marker.
double LeftBound(int chromosome, double x, const CSourceData& data) {
  int left = -1;
  int right = -1;
  FindFlankingMarkers(chromosome, x, left, right, data);
  const auto& markers = data.m_markers[chromosome];
  const int n = data.m_markerCounts[chromosome];
  // A lone marker with x on it also gets here and takes n - 1, which is 0.
  if (left < 0) left = x < markers[0].m_position ? 0 : n - 1;
  return markers[left].m_position;
}

double RightBound(int chromosome, double x, const CSourceData& data) {
  int left = -1;
  int right = -1;
  FindFlankingMarkers(chromosome, x, left, right, data);
  if (right < 0) right = data.m_markerCounts[chromosome] - 1;
  return data.m_markers[chromosome][right].m_position;
}

}  // namespace

int IsQtlPositionFree(int chromosome, double x, int count, const int* chromosomes,
                      const double* positions, double w, int widen, const CSourceData& data) {
  if (chromosome < 0 || chromosome >= data.m_chromosomeCount || x < 0) return 0;
  const int n = data.m_markerCounts[chromosome];
  // Also guarantees at least one marker, which LeftBound and RightBound need to index the table.
  if (n < 1 || !(x < data.m_markers[chromosome][n - 1].m_position)) return 0;
  for (int q = 0; q < count; ++q) {
    if (chromosomes[q] != chromosome) continue;
    const double p = positions[q];
    // Both ends are included, so the markers that bound an occupied interval are taken too.
    if (LeftBound(chromosome, p, data) <= x && x <= RightBound(chromosome, p, data)) return 0;
    if (p - w <= x && x <= p + w) return 0;
    // With markers at 0, 10, 20 and 30, a QTL at 12 and w = 5, the window 7..17 reaches the
    // intervals from 0 to 20. So x = 5 is refused here, though it passes the two tests above.
    if (widen != 0 && LeftBound(chromosome, p - w, data) <= x &&
        x <= RightBound(chromosome, p + w, data)) {
      return 0;
    }
  }
  return 1;
}
