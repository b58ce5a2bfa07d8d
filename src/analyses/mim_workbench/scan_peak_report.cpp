#include "analyses/mim_workbench/scan_peak_report.h"

#include <cmath>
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

}  // namespace

std::vector<CMimQtlRow> ScanPeakReport(const std::string& reportText, int trait,
                                       const PeakSearchStandard& standard,
                                       const CSourceData& data) {
  std::vector<CMimQtlRow> rows;
  int previousChromosome = -1;
  double previousPosition = 0.0;
  std::istringstream lines(reportText);
  for (std::string line; std::getline(lines, line) && rows.size() < kMimMaxQtlRows;) {
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.size() < kPositionToken) continue;
    const auto number = [&tokens](int token) { return std::atof(tokens[token - 1].c_str()); };
    if (std::atoi(tokens[kTraitToken - 1].c_str()) != trait + 1) continue;
    const int chromosome = std::atoi(tokens[kChromosomeToken - 1].c_str()) - 1;
    if (chromosome < 0 || chromosome >= data.m_chromosomeCount) continue;
    const double peak = number(kPeakToken) * kLrToLod;
    const double left = number(kLeftValleyToken) * kLrToLod;
    const double right = number(kRightValleyToken) * kLrToLod;
    const double position = number(kPositionToken);
    const bool high = peak >= standard.lodThreshold;
    const bool standsOut = std::fabs(peak - left) >= standard.minDrop ||
                           std::fabs(peak - right) >= standard.minDrop;
    const bool apart = chromosome != previousChromosome ||
                       std::fabs(position - previousPosition) >= standard.minDistance;
    if (!high || !standsOut || !apart) continue;
    CMimQtlRow row;
    row.chromosome = chromosome;
    row.position = position + data.m_markers[chromosome][0].m_position;
    rows.push_back(row);
    previousChromosome = chromosome;
    previousPosition = position;
  }
  return rows;
}
