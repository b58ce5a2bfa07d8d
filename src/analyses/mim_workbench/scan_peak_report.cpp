#include "analyses/mim_workbench/scan_peak_report.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <sstream>

#include "analyses/mim/qtl_map_position.h"
#include "dataset/source_data.h"
#include "foundation/input_numbers.h"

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
  double position = 0.0;  // cM on the map
};

// The trait's peaks in report order: along each chromosome, so that the
// peaks beside a peak are the lines before and after it on its chromosome.
// A line of the trait that names no place on the map, or whose statistics
// are not numbers, makes the whole report unusable: no peaks, and the
// problem (when asked for) with the report's name and the line.
std::vector<ReportPeak> TraitPeaks(const std::string& reportText, const std::string& reportName,
                                   int trait, const CSourceData& data, std::string* problem) {
  std::vector<ReportPeak> peaks;
  std::istringstream lines(reportText);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < kPositionToken) continue;
    if (WholeNumber(tokens[kTraitToken - 1]) != trait + 1) continue;
    const auto number = [&tokens](int token) { return FiniteNumber(tokens[token - 1]); };
    const std::optional<int> chromosomeNumber = WholeNumber(tokens[kChromosomeToken - 1]);
    const std::optional<double> top = number(kPeakToken);
    const std::optional<double> left = number(kLeftValleyToken);
    const std::optional<double> right = number(kRightValleyToken);
    const std::optional<double> position = number(kPositionToken);
    std::string wrong;
    if (!chromosomeNumber || !top || !left || !right || !position) {
      wrong = "its chromosome, statistics or position are not finite numbers";
    } else if (wrong = ChromosomeNumberProblem(data, *chromosomeNumber); wrong.empty()) {
      const int c = *chromosomeNumber - 1;
      wrong = QtlPositionProblem(data, c, *position);
    }
    if (!wrong.empty()) {
      if (problem != nullptr) *problem = InputProblem(reportName, lineNumber, wrong);
      return {};
    }
    peaks.push_back({*chromosomeNumber - 1, *left * kLrToLod, *top * kLrToLod,
                     *right * kLrToLod, *position});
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

std::vector<CMimQtlRow> ScanPeakReport(const std::string& reportText,
                                       const std::string& reportName, int trait,
                                       const PeakSearchStandard& standard,
                                       const CSourceData& data, std::string* problem) {
  const std::vector<ReportPeak> peaks = TraitPeaks(reportText, reportName, trait, data, problem);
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
    row.position = peak.position;
    rows.push_back(row);
    previousChromosome = peak.chromosome;
    previousPosition = peak.position;
  }
  return rows;
}
