// Merging a second result into a result ("Add QTL Result Graph...").

#include <cmath>

#include "results/mapping_result.h"

namespace {

// Two chromosomes match when both are empty or their last markers lie at
// most this far apart (cM).
constexpr double kSameMapDistance = 0.00001;

bool SameMap(const CMappingResult& a, const CMappingResult& b) {
  if (a.m_cnum != b.m_cnum) return false;
  for (int c = 0; c < a.m_cnum; ++c) {
    const std::vector<QrtMarker>& mine = a.m_markers[c];
    const std::vector<QrtMarker>& theirs = b.m_markers[c];
    if (mine.empty() || theirs.empty()) {
      if (mine.empty() != theirs.empty()) return false;
      continue;
    }
    if (std::fabs(mine.back().position - theirs.back().position) > kSameMapDistance) return false;
  }
  return true;
}

template <typename T>
void AppendCopy(std::vector<T>& to, const std::vector<T>& from) {
  const std::vector<T> copy = from;  // `from` may be `to` itself
  to.insert(to.end(), copy.begin(), copy.end());
}

}  // namespace

int CMappingResult::Merge(const CMappingResult& other) {
  if (!SameMap(*this, other)) return 0;
  const int added = other.m_tnum;
  const std::vector<std::string> names = other.m_traitnames;
  for (const std::string& name : names) m_traitnames.push_back(name + "(New)");
  AppendCopy(m_traitsd, other.m_traitsd);
  AppendCopy(m_threshold, other.m_threshold);
  for (int c = 0; c < m_cnum; ++c) {
    AppendCopy(m_ptnum[c], other.m_ptnum[c]);
    AppendCopy(m_points[c], other.m_points[c]);
  }
  // Results that were not read from a file have no failed points.
  m_failedPoints.resize(m_cnum);
  for (int c = 0; c < m_cnum; ++c) {
    std::vector<std::vector<int>> failed;
    if (c < static_cast<int>(other.m_failedPoints.size())) failed = other.m_failedPoints[c];
    failed.resize(added);
    m_failedPoints[c].resize(m_tnum);
    AppendCopy(m_failedPoints[c], failed);
  }
  // The added traits start without QTL information.
  m_qtlnum.resize(m_tnum + added, std::vector<int>(m_cnum, 0));
  m_qtls.resize(m_tnum + added, std::vector<std::vector<QtlInfoRecord>>(m_cnum));
  m_epinum.resize(m_tnum + added, 0);
  m_epis.resize(m_tnum + added, std::vector<QtlEpistasisRecord>(kEpistasisRecordCount));
  // Peaks of the added traits as the other result found them.
  for (std::size_t report = 0; report < m_peakwork.size(); ++report) {
    if (report < other.m_peakwork.size()) {
      AppendCopy(m_peakwork[report], other.m_peakwork[report]);
    } else {
      m_peakwork[report].resize(m_tnum + added, std::vector<PeakTable>(m_cnum));
    }
  }
  m_tnum += added;
  return 1;
}
