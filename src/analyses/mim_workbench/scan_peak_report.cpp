#include "analyses/mim_workbench/scan_peak_report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <sstream>

#include "dataset/source_data.h"

namespace {

// Tokens of a report line (counted from 1) that the search reads.
constexpr int kTraitToken = 1;
constexpr int kChromosomeToken = 2;
constexpr int kLeftValleyToken = 5;
constexpr int kPeakToken = 6;
constexpr int kRightValleyToken = 7;
constexpr int kPositionToken = 11;

std::vector<std::string> Tokens(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> tokens;
  for (std::string token; stream >> token;) tokens.push_back(token);
  return tokens;
}

// A peak of the trait's profile with the valleys beside it, in LOD.
struct ReportPeak {
  int chromosome = 0;
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double position = 0.0;  // cM from the chromosome's first marker
};

// The trait's peaks in report order: along each chromosome, so that the
// peaks beside a peak are the lines before and after it on its chromosome.
std::vector<ReportPeak> TraitPeaks(const std::string& reportText, int trait,
                                   const CSourceData& data) {
  std::vector<ReportPeak> peaks;
  std::istringstream lines(reportText);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < kPositionToken) continue;
    const auto number = [&tokens](int token) { return std::atof(tokens[token - 1].c_str()); };
    if (std::atoi(tokens[kTraitToken - 1].c_str()) != trait + 1) continue;
    const int chromosome = std::atoi(tokens[kChromosomeToken - 1].c_str()) - 1;
    if (chromosome < 0 || chromosome >= data.m_chromosomeCount) continue;
    peaks.push_back({chromosome, number(kLeftValleyToken) * kLrToLod, number(kPeakToken) * kLrToLod,
                     number(kRightValleyToken) * kLrToLod, number(kPositionToken)});
  }
  return peaks;
}

// One side of a peak: the lowest valley on the way to a higher peak (or to
// the chromosome's end), and whether a higher peak lies on that side. Of
// two equal peaks the first counts as the higher.
struct PeakSide {
  double valley = 0.0;
  bool higherBeyond = false;
};

PeakSide WalkSide(const std::vector<ReportPeak>& peaks, std::size_t at, int step) {
  const ReportPeak& peak = peaks[at];
  double valley = step < 0 ? peak.left : peak.right;
  for (std::ptrdiff_t j = static_cast<std::ptrdiff_t>(at) + step;
       j >= 0 && j < static_cast<std::ptrdiff_t>(peaks.size()) &&
       peaks[j].chromosome == peak.chromosome;
       j += step) {
    const ReportPeak& other = peaks[j];
    if (other.top > peak.top || (other.top == peak.top && step < 0)) return {valley, true};
    valley = std::min(valley, step < 0 ? other.left : other.right);
  }
  return {valley, false};
}

// A peak is a QTL of its own when the profile falls by the minimum drop on
// every side on which a higher peak lies, before that peak; the highest
// peak of its stretch needs that fall on one side only.
bool StandsOut(const std::vector<ReportPeak>& peaks, std::size_t at, double minDrop) {
  const PeakSide left = WalkSide(peaks, at, -1);
  const PeakSide right = WalkSide(peaks, at, 1);
  const auto falls = [&](const PeakSide& side) { return peaks[at].top - side.valley >= minDrop; };
  if (!left.higherBeyond && !right.higherBeyond) return falls(left) || falls(right);
  return (!left.higherBeyond || falls(left)) && (!right.higherBeyond || falls(right));
}

}  // namespace

std::vector<CMimQtlRow> ScanPeakReport(const std::string& reportText, int trait,
                                       const PeakSearchStandard& standard,
                                       const CSourceData& data) {
  const std::vector<ReportPeak> peaks = TraitPeaks(reportText, trait, data);
  std::vector<CMimQtlRow> rows;
  int previousChromosome = -1;
  double previousPosition = 0.0;
  for (std::size_t at = 0; at < peaks.size() && rows.size() < kMimMaxQtlRows; ++at) {
    const ReportPeak& peak = peaks[at];
    const bool apart = peak.chromosome != previousChromosome ||
                       std::fabs(peak.position - previousPosition) >= standard.minDistance;
    if (peak.top < standard.lodThreshold || !StandsOut(peaks, at, standard.minDrop) || !apart)
      continue;
    CMimQtlRow row;
    row.chromosome = peak.chromosome;
    row.position = peak.position + data.m_markers[peak.chromosome][0].m_position;
    rows.push_back(row);
    previousChromosome = peak.chromosome;
    previousPosition = peak.position;
  }
  return rows;
}
