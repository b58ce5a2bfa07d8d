// The peak report: the peaks of every likelihood-ratio profile of a result,
// the troughs between them and their LOD support intervals, written as one
// text report per test into the result's folder.

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"

namespace {

// A peak must reach this LR and stand out of its surroundings by more than
// kPeakDrop; a trough must lie more than kPeakDrop below what follows it.
constexpr double kPeakMinimumLr = 2.0;
constexpr double kPeakDrop = 0.5;
// Half a LOD in LR units: support level w lies w times this below the peak.
constexpr double kHalfLod = 2.3025;
// LR differences up to this are taken as equal when interpolating.
constexpr double kFlatLr = 0.00001;

class ProfileView {
 public:
  ProfileView(const std::vector<QrtPoint>& points, int test_index)
      : points_(points), slot_(TestSlot(test_index)) {}
  int Size() const { return static_cast<int>(points_.size()); }
  // A value that is not finite ("inf", "nan") is a failed fit's: never a
  // peak, and no bound of a support interval.
  double Lr(int i) const {
    const double lr = points_[i].slot[slot_];
    return std::isfinite(lr) ? lr : kFailedFitLr;
  }
  double Position(int i) const { return points_[i].slot[0]; }

 private:
  const std::vector<QrtPoint>& points_;
  int slot_;
};

void SetSite(ProfilePeak& peak, PeakSite site, int index, double lr, const QrtPoint& point,
             int cross_code) {
  peak.index[site] = index;
  peak.lr[site] = lr;
  peak.position[site] = point.slot[0];
  peak.additive[site] = point.slot[PeakAdditiveSlot(cross_code)];
  peak.dominance[site] = point.slot[PeakDominanceSlot(cross_code)];
}

std::string ReportLine(int trait, int chromosome, const ProfilePeak& peak) {
  return FormatText(
      "%.2d %.2d -> ( %7.2f %7.2f %7.2f ) ( %7.2f %7.2f %7.2f ) %9.4f %9.4f ( %7.2f %7.2f ) "
      "( %7.2f %7.2f ) ( %7.2f %7.2f )  \n",
      trait + 1, chromosome + 1, peak.lr[kLeftTrough], peak.lr[kPeak], peak.lr[kRightTrough],
      peak.position[kLeftTrough], peak.position[kPeak], peak.position[kRightTrough],
      peak.additive[kPeak], peak.dominance[kPeak], peak.left[kOneLodInterval],
      peak.right[kOneLodInterval], peak.left[kTwoLodInterval], peak.right[kTwoLodInterval],
      peak.left[kOneAndHalfLodInterval], peak.right[kOneAndHalfLodInterval]);
}

}  // namespace

std::string PeakReportPath(const std::string& folder, int number) {
  const std::string name = FormatText("peaks%d.txt", number);
  if (folder.empty()) return name;
  const char last = folder.back();
  return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

std::string ResultFolder(const std::string& path) {
  const auto separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return {};
  return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

int PeakReportCount(int cross_code) { return cross_code == 3 ? 5 : 1; }

CMappingResult::TurningPoint CMappingResult::FindNextPeak(int trait, int chromosome, int start,
                                                          double last_trough_lr,
                                                          int test_index) const {
  const ProfileView profile(m_points[chromosome][trait], test_index);
  const int n = profile.Size();
  for (int i = start + 1; i < n - 1; ++i) {
    const double lr = profile.Lr(i);
    // A point at or below the last trough is never a peak.
    if (!(lr >= kPeakMinimumLr) || !(lr > last_trough_lr)) continue;
    for (int k = i + 1; k < n; ++k) {
      if (profile.Lr(k) > lr) break;
      if (lr > profile.Lr(k) + kPeakDrop || k == n - 1) return {i, lr, false};
    }
  }
  return {};
}

CMappingResult::TurningPoint CMappingResult::FindNextTrough(int trait, int chromosome, int start,
                                                            double peak_lr,
                                                            int test_index) const {
  const ProfileView profile(m_points[chromosome][trait], test_index);
  const int n = profile.Size();
  for (int i = start + 1; i < n - 1; ++i) {
    const double lr = profile.Lr(i);
    if (!(lr < peak_lr)) continue;
    for (int k = i + 1; k < n; ++k) {
      if (profile.Lr(k) < lr) break;
      if (lr < profile.Lr(k) - kPeakDrop || k == n - 1) return {i, lr, false};
    }
  }
  return {n - 1, 0.0, true};
}

double CMappingResult::InterpolateIntervalBound(int test_index, int trait, int chromosome,
                                                int peak_number, double level,
                                                int direction) const {
  const ProfileView profile(m_points[chromosome][trait], test_index);
  const ProfilePeak& peak = m_peakwork[test_index][trait][chromosome][peak_number];
  const bool left = direction > 0;
  // The walk: from the trough (the first point when there is none) to the
  // peak on the left, from the peak to the trough on the right.
  const int from = left ? std::max(peak.index[kLeftTrough], 0) : peak.index[kPeak];
  const int to = left ? peak.index[kPeak] : peak.index[kRightTrough];
  // The last point of the walk on the outer side of the level.
  int first = -1;
  for (int j = from; j <= to; ++j) {
    const bool outer = left ? profile.Lr(j) <= level : profile.Lr(j) >= level;
    if (outer) first = j;
  }
  // Above the level from the chromosome's first point on: the interval
  // reaches that point. On the right the walk may end above the level (at a
  // last point taken as the trough): the bound is that point.
  if (first < 0) return profile.Position(from);
  const int second = first + 1;
  if (second > to) return profile.Position(first);
  const double lr1 = profile.Lr(first);
  const double lr2 = profile.Lr(second);
  if (std::fabs(lr1 - lr2) <= kFlatLr) return profile.Position(first);
  return (profile.Position(first) * std::fabs(level - lr2) +
          profile.Position(second) * std::fabs(level - lr1)) /
         std::fabs(lr1 - lr2);
}

std::string CMappingResult::WritePeakReport(const std::string& folder, int cross_code) {
  const int reports = PeakReportCount(cross_code);
  m_peakwork.assign(reports, std::vector<std::vector<PeakTable>>(m_tnum, std::vector<PeakTable>(m_cnum)));
  std::string failure;
  // Report r (counted from 0) is that of test index r.
  for (int report = 0; report < reports; ++report) {
    const int test_index = report;
    std::string text;
    for (int t = 0; t < m_tnum; ++t) {
      for (int c = 0; c < m_cnum; ++c) {
        FindPeaks(test_index, t, c, cross_code);
        for (const ProfilePeak& peak : m_peakwork[test_index][t][c]) text += ReportLine(t, c, peak);
        text += "\n";
      }
      text += "\n";
    }
    if (!failure.empty()) continue;
    try {
      WriteTextFileWhole(text, PeakReportPath(folder, report + 1));
    } catch (const FileError& error) {
      failure = error.what();
    }
  }
  return failure;
}

void CMappingResult::FindPeaks(int test_index, int trait, int chromosome, int cross_code) {
  const std::vector<QrtPoint>& points = m_points[chromosome][trait];
  PeakTable& peaks = m_peakwork[test_index][trait][chromosome];
  peaks.clear();
  if (points.empty()) return;
  ProfilePeak next;
  // No trough before the first peak: the chromosome's first point stands
  // for it, at its map position.
  SetSite(next, kLeftTrough, -1, 0.0, points.front(), cross_code);
  int current = -1;
  double trough_lr = 0.0;
  while (static_cast<int>(peaks.size()) < kMaxPeaksPerChromosome) {
    const TurningPoint top = FindNextPeak(trait, chromosome, current, trough_lr, test_index);
    if (top.end) break;
    SetSite(next, kPeak, top.index, top.lr, points[top.index], cross_code);
    const TurningPoint bottom = FindNextTrough(trait, chromosome, top.index, top.lr, test_index);
    SetSite(next, kRightTrough, bottom.index, bottom.lr, points[bottom.index], cross_code);
    peaks.push_back(next);
    SetSupportIntervals(test_index, trait, chromosome, static_cast<int>(peaks.size()) - 1);
    if (bottom.end) break;
    next = ProfilePeak();
    SetSite(next, kLeftTrough, bottom.index, bottom.lr, points[bottom.index], cross_code);
    current = bottom.index;
    trough_lr = bottom.lr;
  }
}

void CMappingResult::SetSupportIntervals(int test_index, int trait, int chromosome, int peak_number) {
  ProfilePeak& peak = m_peakwork[test_index][trait][chromosome][peak_number];
  for (int w = 1; w <= kSupportLevels; ++w) {
    const double level = peak.lr[kPeak] - w * kHalfLod;
    double& left = peak.left[w - 1];
    double& right = peak.right[w - 1];
    if (level < 0.0) {
      left = right = peak.position[kPeak];
      continue;
    }
    left = level < peak.lr[kLeftTrough]
               ? peak.position[kLeftTrough]
               : InterpolateIntervalBound(test_index, trait, chromosome, peak_number, level, +1);
    right = level < peak.lr[kRightTrough]
                ? peak.position[kRightTrough]
                : InterpolateIntervalBound(test_index, trait, chromosome, peak_number, level, -1);
  }
}
