/*
 * Copies the traits, map and genotypes of a loaded data set into the record that the MIM models
 * read, and locates QTL positions among markers or half-sib grid points. BuildMimData fixes the
 * sample size first, then has CopyTraits and CopyMap fill the arrays from it. For half-sib data
 * the record borrows the data set's probability tables, so the data set must outlive the record's
 * use of them. The position and counting functions keep no state.
 */
#include "analyses/mim/mim_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "analyses/mim/mim_map_function.h"
#include "analyses/mim/mim_scan_positions.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"

namespace {

// The listed trait numbers as trait-record indexes: at most `available`
// of them; a number outside 1..available becomes 0 and sets `outOfRange`.
std::vector<int> ListedTraitRecords(const std::string& traitList, int available, bool& outOfRange) {
  std::vector<int> records;
  int position = -1;
  for (std::string token = GetNextToken(position, traitList);
       !token.empty() && static_cast<int>(records.size()) < available;
       token = GetNextToken(position, traitList)) {
    // Text that is not a number reads as 0 and so lands outside the range. With three traits
    // available, the list "2 5" gives records 1 and 0 and sets the flag, which is not cleared
    // here.
    const int record = std::atoi(token.c_str()) - 1;
    if (record < 0 || record >= available) {
      outOfRange = true;
      records.push_back(0);
    } else {
      records.push_back(record);
    }
  }
  return records;
}

void CopyTraits(int trait, const CSourceData& source, CMimData& data, const std::string& traitList,
                bool& outOfRange) {
  const int n = data.indnum;
  const int available = source.TraitsInMemory();
  // An empty list fills traitval alone, and a non-empty one fills traitlist and traitcount; the
  // other form is left as it was.
  if (traitList.empty()) {
    if (trait < 0 || trait >= available) {
      outOfRange = true;
      trait = 0;
    }
    const std::vector<double>& values = source.m_traits[trait].m_rawValues;
    // The trait must hold at least n raw values, since the range is taken without a check. Missing
    // values are copied along, which keeps the index equal to the individual's number.
    data.traitval.assign(values.begin(), values.begin() + n);
    return;
  }
  const std::vector<int> records = ListedTraitRecords(traitList, available, outOfRange);
  data.traitcount = static_cast<int>(records.size());
  data.traitlist.assign(n, std::vector<double>(records.size()));
  for (int i = 0; i < n; ++i) {
    // A trait listed twice gets two equal columns, so the columns follow the list's order.
    for (size_t k = 0; k < records.size(); ++k) {
      data.traitlist[i][k] = source.m_traits[records[k]].m_rawValues[i];
    }
  }
}

void CopyMap(const CSourceData& source, CMimData& data) {
  data.chrnum = source.m_chromosomeCount;
  data.mknum.assign(source.m_markerCounts.begin(), source.m_markerCounts.begin() + data.chrnum);
  data.mkpos.assign(data.chrnum, {});
  data.genotype.assign(data.chrnum, {});
  for (int c = 0; c < data.chrnum; ++c) {
    const int markers = data.mknum[c];
    data.mkpos[c].resize(markers);
    data.genotype[c].resize(markers);
    for (int k = 0; k < markers; ++k) {
      const CMarkerInfo& marker = source.m_markers[c][k];
      data.mkpos[c][k] = marker.m_position;
      data.genotype[c][k] = marker.m_genotypes.Symbols(static_cast<std::size_t>(data.indnum));
    }
  }
}

}  // namespace

// A NaN fails the comparison and so counts as missing.
bool IsPresentTraitValue(double value) { return std::fabs(value - kMissingValue) > 1e-6; }

int BuildMimData(int trait, const CSourceData& source, CMimData& data,
                 const std::string& traitList) {
  // Must come before CopyTraits and CopyMap, which size their arrays by data.indnum.
  data.indnum = source.m_sampleSize;
  data.d3flag = source.m_designIII;
  data.generation = source.m_generation;
  data.crossname = source.m_crossType;
  bool outOfRange = false;
  CopyTraits(trait, source, data, traitList, outOfRange);
  data.crosstype = source.m_genotypeClassCount;
  data.mapfunc = MimMapFunctionFlag(source.m_mapFunction);
  CopyMap(source, data);
  for (int s = 0; s < 6; ++s) data.symbols[s] = source.m_genotypeSymbols[s];
  data.hsflag = source.m_halfSib == 1 ? 1 : 0;
  if (data.hsflag == 1) {
    data.probnum = &source.m_gridPointCounts;
    data.prob = &source.m_gridProbabilities;
    data.problabel = &source.m_gridCodes;
    data.probpos = &source.m_gridPositions;
  } else {
    // A record that is filled again must not keep pointers from an earlier half-sib data set.
    data.probnum = nullptr;
    data.prob = nullptr;
    data.problabel = nullptr;
    data.probpos = nullptr;
  }
  return outOfRange ? 1 : 0;
}

// Assigning a fresh record empties the arrays and nulls the table pointers; the data set's own
// tables are untouched.
void FreeMimData(CMimData& data) { data = CMimData{}; }

void FindQtlFlankingMarkers(const CMimData& data, int c, double x, int& left, int& right) {
  left = -1;
  right = -1;
  if (c < 0 || c >= data.chrnum) return;
  FindFlankingMarkersAt(data.mkpos[c], x, left, right);
}

void FindFlankingMarkersAt(const std::vector<double>& p, double x, int& left, int& right) {
  left = -1;
  right = -1;
  const int k = static_cast<int>(p.size());
  // Written as a negation so that a NaN position is refused too. The empty test must precede the
  // read of p[k - 1].
  if (!(x >= 0.0) || k == 0 || x > p[k - 1]) return;
  // Handled apart because the scan below would run to the last marker and put right one past the
  // end. A chromosome with one marker gives (-1, 0) here.
  if (x == p[k - 1]) {
    left = k - 2;
    right = k - 1;
    return;
  }
  while (left + 1 < k && p[left + 1] <= x) ++left;
  // With markers at 5, 10 and 20, x = 10 gives (1, 2) and x = 3 gives (-1, 0).
  right = left + 1;
}

int NearestHalfSibGridPoint(const std::vector<int>& labels, const std::vector<double>& positions,
                            int count, int c, double x) {
  // A count larger than either array is cut to the shorter one, so the loop stays within both.
  count = std::min({count, static_cast<int>(labels.size()), static_cast<int>(positions.size())});
  int before = -1;  // the chromosome's last point at or below x so far
  for (int r = 0; r < count; ++r) {
    if (labels[r] != c + 1) continue;
    // The first point beyond x settles the search, which relies on the chromosome's points being
    // in ascending order.
    if (positions[r] > x) {
      if (before < 0) return r;
      // A tie goes to the upper point: between 10 and 20, x = 14 compares 6 > 4 and picks 10,
      // while x = 15 compares 5 > 5 and picks 20.
      return positions[r] - x > x - positions[before] ? before : r;
    }
    before = r;
  }
  // Reached when x is at or beyond the chromosome's last point, or when no point has its label and
  // before is still -1.
  return std::max(before, 0);
}

int CountNonMissing(int count, const double* values) {
  int present = 0;
  for (int i = 0; i < count; ++i) present += IsPresentTraitValue(values[i]) ? 1 : 0;
  return present;
}

int CountWalkPositions(const CSourceData& source, double step) {
  // The walk itself is counted, so that the count is that of the positions
  // the searches visit, rounding included.
  constexpr int kMargin = 100;
  return kMargin + static_cast<int>(GenomeWalk(source, 0.01, step).size());
}
