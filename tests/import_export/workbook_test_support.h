#pragma once
// Data sets made to measure for the workbook tests, the comparison of a data
// set with the one its workbook reads back as, and small workbooks written
// with libxlsxwriter.

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"

// An SF2 data set: chromosomes of the given marker counts with positions of
// five decimals, `individuals` without names, traits with missing values
// and one other trait; the genotypes cycle through the six symbols.
struct DataSetSpec {
  std::vector<int> markers;
  std::array<std::string, 6> symbols{"A", "H", "B", "D", "C", "-"};
  int individuals = 7;
  int traits = 2;
};

inline const std::array<std::string, 6> kNumberSymbols{"2", "1", "0", "12", "10", "-1"};

inline std::string DataSetText(const DataSetSpec& spec) {
  int most = 0;
  for (int m : spec.markers) most = std::max(most, m);
  const int n = spec.individuals;
  std::string text = FormatText(
      "#FileID 4711\n#bychromosome\n-type position\n-function 2\n-Units cM\n-chromosomes %d\n"
      "-maximum %d\n-named yes\n-start\n",
      static_cast<int>(spec.markers.size()), most);
  for (std::size_t c = 0; c < spec.markers.size(); ++c) {
    text += FormatText("-Chromosome Chr%zu\n", c + 1);
    for (int k = 0; k < spec.markers[c]; ++k)
      text += FormatText("M%zu_%d %.5f\n", c + 1, k + 1, 1.23456 * k + 0.00004 * c);
  }
  text += FormatText(
      "-stop\n#bycross\n-SampleSize %d\n-Cross SF2\n-traits %d\n-otraits 1\n-missingtrait .\n"
      "-case yes\n-TranslationTable\n",
      n, spec.traits);
  const char* classes[] = {"AA 2", "Aa 1", "aa 0", "A- 12", "a- 10", "-- -1"};
  for (int s = 0; s < 6; ++s) text += FormatText("%s %s\n", classes[s], spec.symbols[s].c_str());
  text += "-start markers\n";
  for (std::size_t c = 0; c < spec.markers.size(); ++c) {
    for (int k = 0; k < spec.markers[c]; ++k) {
      text += FormatText("M%zu_%d", c + 1, k + 1);
      for (int i = 0; i < n; ++i) text += " " + spec.symbols[(c * 5 + k * 3 + i) % 6];
      text += "\n";
    }
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 0; t < spec.traits; ++t) {
    text += FormatText("Trait_%d", t + 1);
    for (int i = 0; i < n; ++i)
      text += (i + t) % 5 == 3 ? std::string(" .") : FormatText(" %.6f", 10.123456 * (t + 1) - 0.7 * i);
    text += "\n";
  }
  text += "-stop traits\n-start otraits\nSex";
  for (int i = 0; i < n; ++i) text += i % 3 ? " F" : " M";
  return text + "\n-stop otraits\n-quit\n-end\n";
}

// The data set as a workbook gives it back: its map, genotypes, names and
// other traits as they were; positions and trait values to four decimals.
inline void ExpectSameDataSet(const CSourceData& a, const CSourceData& b) {
  EXPECT_EQ(a.m_fileId, b.m_fileId);
  EXPECT_EQ(a.m_mapFunction, b.m_mapFunction);
  EXPECT_EQ(a.m_crossType, b.m_crossType);
  EXPECT_EQ(a.m_missingSymbol, b.m_missingSymbol);
  for (int s = 0; s < kTranslationTableRows; ++s)
    EXPECT_EQ(a.m_genotypeSymbols[s], b.m_genotypeSymbols[s]);
  ASSERT_EQ(a.m_chromosomeCount, b.m_chromosomeCount);
  ASSERT_EQ(a.m_sampleSize, b.m_sampleSize);
  const auto n = static_cast<std::size_t>(a.m_sampleSize);
  auto first = [n](const auto& values) { return std::vector(values.begin(), values.begin() + n); };
  EXPECT_EQ(first(a.m_individualNames), first(b.m_individualNames));
  for (int c = 0; c < a.m_chromosomeCount; ++c) {
    EXPECT_EQ(a.m_chromosomeNames[c], b.m_chromosomeNames[c]);
    ASSERT_EQ(a.m_markerCounts[c], b.m_markerCounts[c]);
    for (int k = 0; k < a.m_markerCounts[c]; ++k) {
      SCOPED_TRACE(FormatText("chromosome %d marker %d", c + 1, k + 1));
      const CMarkerInfo& x = a.m_markers[c][k];
      const CMarkerInfo& y = b.m_markers[c][k];
      EXPECT_EQ(x.m_name, y.m_name);
      EXPECT_NEAR(x.m_position, y.m_position, 5e-5);
      EXPECT_EQ(x.m_genotypes.Symbols(static_cast<std::size_t>(n)),
                y.m_genotypes.Symbols(static_cast<std::size_t>(n)));
    }
  }
  ASSERT_EQ(a.m_traitCount, b.m_traitCount);
  for (int t = 0; t < a.m_traitCount; ++t) {
    SCOPED_TRACE(FormatText("trait %d", t + 1));
    EXPECT_EQ(a.m_traits[t].m_name, b.m_traits[t].m_name);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = a.m_traits[t].m_rawValues[i];
      const double y = b.m_traits[t].m_rawValues[i];
      EXPECT_EQ(IsMissingValue(x), IsMissingValue(y)) << "individual " << i + 1;
      if (!IsMissingValue(x)) {
        EXPECT_NEAR(x, y, 5e-5) << "individual " << i + 1;
      }
    }
  }
  ASSERT_EQ(a.m_otherTraitCount, b.m_otherTraitCount);
  for (int o = 0; o < a.m_otherTraitCount; ++o) {
    EXPECT_EQ(a.m_otherTraits[o].m_name, b.m_otherTraits[o].m_name);
    EXPECT_EQ(first(a.m_otherTraits[o].m_valueStrings), first(b.m_otherTraits[o].m_valueStrings));
  }
}

// Writes a workbook of text cells: per sheet its name and rows.
using SheetRows = std::vector<std::vector<std::string>>;
inline void WriteTextWorkbook(const std::string& path,
                              const std::vector<std::pair<std::string, SheetRows>>& sheets) {
  lxw_workbook* workbook = workbook_new(path.c_str());
  for (const auto& [name, rows] : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                               rows[r][c].c_str(), nullptr);
  }
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
}
