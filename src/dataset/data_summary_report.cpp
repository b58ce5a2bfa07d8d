/*
 * Builds the summary as one string: a marker table counted here over each chromosome, marker and
 * individual, then, if there are other traits, a table for each from the category counts the data
 * set already holds. Nothing here writes a file; the report's path is only derived from the source
 * path.
 */
#include "dataset/data_summary_report.h"

#include <array>
#include <filesystem>

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

const std::string kDashLine = std::string(80, '-') + "\n";
constexpr const char* kClassNames[] = {"AA", "Aa", "aa", "A-", "a-", "--"};

double Fraction(int count, long long total) {
  // Gives a fraction, not a percentage, although the column is headed so: 30 of 120 prints as
  // 0.2500. An empty data set gives 0 instead of a division by zero.
  return total > 0 ? static_cast<double>(count) / static_cast<double>(total) : 0.0;
}

std::string MarkerSummary(const CSourceData& data) {
  // The six counts, kClassNames and the first six genotype symbols share one index, so their
  // orders must agree.
  std::array<int, 6> counts{};
  long long total = 0;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int j = 0; j < data.m_markerCounts[c]; ++j) {
      const CMarkerInfo& marker = data.m_markers[c][j];
      for (int i = 0; i < data.m_sampleSize; ++i) {
        // Counts each genotype, even one that matches no symbol, so the printed total of the
        // fractions falls below 1 when there are unknown symbols.
        ++total;
        // The loop does not stop at a match: a symbol shared by two classes is counted in both.
        for (int k = 0; k < 6; ++k)
          if (marker.m_genotypes[i] == data.m_genotypeSymbols[k]) ++counts[k];
      }
    }
  }
  std::string text = "\n                      Summary of Markers Information \n";
  text += kDashLine + kDashLine;
  text += "   Marker-genotype   Marker-genotype-symbol     Number       Percentage\n";
  text += kDashLine;
  double sum = 0.0;
  for (int k = 0; k < 6; ++k) {
    const double fraction = Fraction(counts[k], total);
    sum += fraction;
    text += FormatText("         %2s                 %5s               %5d         %7.4f\n",
                       kClassNames[k], data.m_genotypeSymbols[k].c_str(), counts[k], fraction);
  }
  text += FormatText("\n        Total                                                 %7.4f \n",
                     sum);
  return text + kDashLine + kDashLine;
}

std::string OtherTraitSummary(const CSourceData& data) {
  std::string text = "\n                    Summary of Other Traits Information \n";
  text += kDashLine + kDashLine;
  for (int o = 0; o < data.m_otherTraitCount; ++o) {
    const COtherTraitInfo& other = data.m_otherTraits[o];
    text += FormatText("\nOTrait %d -- %s\n", o + 1, other.m_name.c_str());
    text += "   Type   Values     Number       Percentage\n";
    text += kDashLine;
    // The divisor is the whole sample, so the fractions add up to less than 1 if some individuals
    // are in no category.
    for (int v = 0; v < other.m_categoryCount; ++v)
      text += FormatText("  %3d      %-8s%5d     %12.4f\n", v + 1,
                         other.m_categoryLabels[v].c_str(), other.m_categoryCounts[v],
                         Fraction(other.m_categoryCounts[v], data.m_sampleSize));
  }
  return text + "\n" + kDashLine + kDashLine;
}

}  // namespace

std::string DataSummaryReportPath(const std::string& source_path) {
  const std::filesystem::path path(source_path);
  // Only the last extension is dropped: data/a.b.txt becomes data/a.b-tallyer.txt.
  return (path.parent_path() / path.stem()).string() + "-tallyer.txt";
}

std::string DataSummaryText(const CSourceData& data) {
  std::string text = MarkerSummary(data);
  if (data.m_otherTraitCount > 0) text += OtherTraitSummary(data);
  return text;
}
