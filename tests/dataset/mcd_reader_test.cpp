#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/map_function_parameters.h"
#include "foundation/missing_value.h"
#include "../foundation/map_function_formulas.h"
#include "mcd_test_support.h"
#include "platform/desktop_services.h"
#include "platform/headless_services.h"

namespace {

using ::testing::ElementsAre;

std::vector<std::string> Genotypes(const CSourceData& d, int c, int k) {
  return d.m_markers[c][k].m_genotypes.Symbols(static_cast<std::size_t>(d.m_sampleSize));
}

std::vector<double> Positions(const CSourceData& d, int c) {
  std::vector<double> positions;
  for (int k = 0; k < d.m_markerCounts[c]; ++k) positions.push_back(d.m_markers[c][k].m_position);
  return positions;
}

std::vector<double> RawValues(const CSourceData& d, int t) {
  const auto& v = d.m_traits[t].m_rawValues;
  return {v.begin(), v.begin() + d.m_sampleSize};
}

TEST(McdReader, ReadsTheBackcrossExample) {
  const LoadedMcd loaded = LoadMcdText(McdFixture("backcross.mcd"), "backcross.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_warnings, "");
  EXPECT_EQ(d.m_fileId, "123456789");
  EXPECT_EQ(d.m_mapType, "position");
  EXPECT_EQ(d.m_mapFunction, "1");
  EXPECT_EQ(d.m_mapUnits, "cM");
  EXPECT_EQ(d.m_chromosomeCount, 2);
  EXPECT_THAT(std::vector<std::string>(d.m_chromosomeNames.begin(), d.m_chromosomeNames.begin() + 2),
              ElementsAre("c1", "c2"));
  EXPECT_EQ(d.m_totalMarkers, 6);
  EXPECT_EQ(d.m_markers[1][2].m_name, "m6");
  EXPECT_THAT(Positions(d, 0), ElementsAre(0.0, 12.5, 30.1));
  EXPECT_DOUBLE_EQ(d.m_chromosomeLengths[1], 45.3);
  EXPECT_EQ(d.m_maxMarkers, 3);

  EXPECT_EQ(d.m_sampleSize, 10);
  EXPECT_EQ(d.m_individualNames[9], "Ind-10");
  EXPECT_EQ(d.m_crossType, "B1");
  EXPECT_EQ(d.m_genotypeClassCount, 2);
  EXPECT_EQ(d.m_generation, 1);
  EXPECT_EQ(d.m_caseSensitive, 1);
  EXPECT_THAT(std::vector<std::string>(d.m_genotypeSymbols.begin(), d.m_genotypeSymbols.begin() + 6),
              ElementsAre("2", "1", "0", "12", "10", "-"));
  EXPECT_THAT(Genotypes(d, 0, 1), ElementsAre("2", "1", "1", "2", "-", "1", "2", "2", "1", "2"));
  EXPECT_THAT(Genotypes(d, 1, 1), ElementsAre("1", "2", "2", "2", "1", "2", "1", "-", "2", "2"));

  EXPECT_EQ(d.m_traitCount, 2);
  EXPECT_EQ(d.m_traits[1].m_name, "height");
  const std::vector<double> weight = RawValues(d, 0);
  EXPECT_TRUE(IsMissingValue(weight[2]));
  EXPECT_DOUBLE_EQ(weight[9], 3.0);
  // Independent: the sample standard deviation of the nine weights.
  const double values[] = {3.1, 2.7, 4.0, 3.6, 2.9, 3.3, 3.8, 2.5, 3.0};
  double mean = 0;
  for (double v : values) mean += v / 9;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  EXPECT_NEAR(d.m_traits[0].m_stdDev, std::sqrt(squares / 8), 1e-12);
  EXPECT_EQ(d.m_traits[0].m_selected, 0);

  ASSERT_EQ(d.m_otherTraitCount, 1);
  const COtherTraitInfo& sex = d.m_otherTraits[0];
  EXPECT_EQ(sex.m_name, "sex");
  EXPECT_EQ(sex.m_categoryCount, 2);
  EXPECT_THAT(sex.m_categoryLabels, ElementsAre("F", "M"));
  EXPECT_EQ(sex.m_categoryCodes[0], 1);
  EXPECT_EQ(sex.m_numeric, 0);

  EXPECT_EQ(d.m_populationCount, 1);
  EXPECT_EQ(d.m_populations[0].m_fileName, "backcross.mcd");
  EXPECT_EQ(d.m_markers[0][1].m_genotypes[4], "-");
  EXPECT_TRUE(d.m_populations[0].m_genotypes.empty());
  EXPECT_TRUE(IsMissingValue(d.m_populations[0].m_traitValues[2][0]));
  EXPECT_EQ(d.m_snpFlag, 0);
  EXPECT_EQ(d.m_largeTraitSet, 0);
  EXPECT_EQ(loaded.traitFile, "");
}

TEST(McdReader, IndividualMajorBlocksReadTheSameData) {
  const LoadedMcd byMarker = LoadMcdText(McdFixture("backcross.mcd"));
  const LoadedMcd byIndividual = LoadMcdText(McdFixture("backcross_by_individual.mcd"));
  ASSERT_EQ(byIndividual.result, 1) << byIndividual.data->m_errorText;
  const CSourceData& a = *byMarker.data;
  const CSourceData& b = *byIndividual.data;
  EXPECT_EQ(b.m_warnings, "");
  EXPECT_EQ(b.m_individualNames[0], "I1");
  EXPECT_EQ(b.m_individualNames[9], "I10");
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Genotypes(a, c, k), Genotypes(b, c, k));
  }
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(a.m_traits[t].m_name, b.m_traits[t].m_name);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(a.m_traits[t].m_rawValues[i], b.m_traits[t].m_rawValues[i]) << t << " " << i;
    }
  }
  EXPECT_EQ(a.m_otherTraits[0].m_valueStrings, b.m_otherTraits[0].m_valueStrings);
}

TEST(McdReader, ReadsAnIntercrossWithCommentsMorgansAndLooseLabels) {
  const LoadedMcd loaded = LoadMcdText(McdFixture("intercross.mcd"));
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  // Its X chromosome's word names no cross (x_chromosome_cross_test.cpp).
  EXPECT_EQ(d.m_warnings.rfind("The X chromosome, chromosome 2 (X), has no cross", 0), 0u)
      << d.m_warnings;
  EXPECT_EQ(d.m_warnings.find("\r\n"), d.m_warnings.size() - 2) << d.m_warnings;
  EXPECT_EQ(d.m_fileId, "F2demo");
  EXPECT_EQ(d.m_mapFunction, "2");
  EXPECT_EQ(d.m_mapType, "position");
  EXPECT_EQ(d.m_mapUnits, "cM");
  EXPECT_EQ(d.m_chromosomeNames[0], "C1");
  EXPECT_EQ(d.m_chromosomeNames[1], "X");
  EXPECT_EQ(d.m_xChromosome, 1);
  EXPECT_EQ(d.m_xChromosomeWord, "XY");
  // Intervals of 0.10 and 0.25 Morgan.
  const std::vector<double> first = Positions(d, 0);
  EXPECT_DOUBLE_EQ(first[1], 10.0);
  EXPECT_DOUBLE_EQ(first[2], 35.0);
  EXPECT_DOUBLE_EQ(d.m_chromosomeLengths[0], 35.0);
  EXPECT_DOUBLE_EQ(Positions(d, 1)[1], 30.0);

  EXPECT_EQ(d.m_genotypeClassCount, 3);
  EXPECT_EQ(d.m_generation, 2);
  EXPECT_EQ(d.m_caseSensitive, 0);
  EXPECT_THAT(Genotypes(d, 0, 0), ElementsAre("A", "H", "B", "D", "C", "-"));
  EXPECT_THAT(Genotypes(d, 0, 1), ElementsAre("B", "B", "H", "H", "A", "A"));
  // A marker line that continues on the next line.
  EXPECT_THAT(Genotypes(d, 0, 2), ElementsAre("A", "B", "H", "A", "B", "H"));
  EXPECT_THAT(Genotypes(d, 1, 1), ElementsAre("A", "A", "H", "H", "B", "B"));

  const std::vector<double> yield = RawValues(d, 0);
  EXPECT_DOUBLE_EQ(yield[0], 1.5);
  EXPECT_DOUBLE_EQ(yield[1], 25.0);
  EXPECT_TRUE(IsMissingValue(yield[2]));

  const COtherTraitInfo& pen = d.m_otherTraits[1];
  EXPECT_EQ(pen.m_numeric, 1);
  EXPECT_THAT(pen.m_categoryLabels, ElementsAre("1", "2", "2.5"));
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(5, 1), 2.5);
  EXPECT_DOUBLE_EQ(d.GetOtherTraitValue(1, 0), 0.0);  // "F", the first category
}

TEST(McdReader, ReadsRecombinantInbredSnpDataWithWindowsLineEnds) {
  const LoadedMcd loaded = LoadMcdText(McdFixture("recombinant_inbred_snp.mcd"));
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_warnings,
            "Marker genotype 'ZZ' in chr-1, mk-3, ind-4 isn't in TranslationTable\r\n");
  EXPECT_EQ(d.m_genotypeClassCount, 2);
  EXPECT_EQ(d.m_individualNames[3], "L4");
  EXPECT_THAT(Genotypes(d, 1, 0), ElementsAre("AA", "NN", "BB", "AA"));
  EXPECT_EQ(d.m_traits[1].m_name, "mass");
  EXPECT_TRUE(IsMissingValue(d.m_traits[1].m_rawValues[1]));

  EXPECT_EQ(d.m_snpFlag, 1);
  const std::vector<double> scaled = Positions(d, 0);
  EXPECT_DOUBLE_EQ(scaled[0], 0.0);
  EXPECT_NEAR(scaled[1], 33.9, 1e-12);
  EXPECT_NEAR(scaled[2], 135.6, 1e-12);
  EXPECT_DOUBLE_EQ(d.m_markers[0][1].m_unscaledPosition, 150.0);
  EXPECT_DOUBLE_EQ(d.m_chromosomeLengths[0], 200.0);
  // One marker: no span to scale, so it stays at the chromosome's start.
  EXPECT_DOUBLE_EQ(d.m_markers[1][0].m_position, 0.0);
}

// SNP positions may be physical ones, far beyond any genetic map: only the
// positions rescaled to cM must lie on one.
TEST(McdReader, ChecksSnpPositionsOnceRescaled) {
  const std::string snp = McdFixture("recombinant_inbred_snp.mcd");
  const LoadedMcd physical = LoadMcdText(
      Replaced(Replaced(Replaced(snp, "rs1 100", "rs1 1e8"), "rs2 150", "rs2 1.5e8"), "rs3 300", "rs3 2.5e8"));
  ASSERT_EQ(physical.result, 1) << physical.data->m_errorText;
  EXPECT_NEAR(physical.data->m_markers[0][1].m_position, 45.2, 1e-9);
  EXPECT_NEAR(physical.data->m_markers[0][2].m_position, 135.6, 1e-9);

  const LoadedMcd beyond = LoadMcdText(Replaced(snp, "rs2 150", "rs2 1e308"));
  ASSERT_EQ(beyond.result, 0);
  EXPECT_EQ(beyond.data->m_errorText,
            "Marker position inf cM of marker rs2 on chromosome 1 is not a finite number (line "
            "'rs2 1e308')");
  // Without the SNP flag the same physical positions are no genetic map.
  const LoadedMcd unflagged = LoadMcdText(Replaced(Replaced(snp, "rs3 300", "rs3 2.5e8"), "-SNPflag 1", ""));
  EXPECT_EQ(unflagged.data->m_errorText,
            "Marker position 2.5e8 cM of marker rs3 on chromosome 1 lies more than 100000 cM from 0, "
            "farther than any genetic map reaches (line 'rs3 2.5e8')");
}

TEST(McdReader, ReadsATestCrossWithItsWarnings) {
  const LoadedMcd loaded = LoadMcdText(McdFixture("test_cross.mcd"));
  ASSERT_EQ(loaded.result, 1) << loaded.data->m_errorText;
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_warnings,
            "The -maximum number (2) is not correct. "
            "The values are not in ascendent order (    15.0 >     12.0) for -type position in "
            "chromosome 1.  \r\n"
            "Marker genotype '3' in chr-1, mk-1, ind-3 isn't in TranslationTable\r\n");
  EXPECT_EQ(d.m_maxMarkers, 4);
  EXPECT_EQ(d.m_chromosomeNames[0], "C3");
  EXPECT_THAT(Positions(d, 0), ElementsAre(0.0, 15.0, 12.0, 30.0));
  EXPECT_EQ(d.m_generation, 3);
  EXPECT_EQ(d.m_genotypeClassCount, 2);
  EXPECT_EQ(d.m_otherTraitCount, 0);
  EXPECT_THAT(Genotypes(d, 0, 0), ElementsAre("1", "-1", "3"));
}

// A small marker-major file whose marker names are given.
std::string TwoMarkerFile(const std::string& names, const std::string& markerLines,
                          const std::string& caseValue = "yes") {
  return "#FileID t\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
         "-start\n-Chromosome c1\n" +
         names +
         "-stop\n#bycross\n-SampleSize 2\n-Cross B1\n-traits 1\n-case " + caseValue +
         "\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n"
         "-start markers\n" +
         markerLines + "-stop markers\n-start traits\nw 1 2\n-stop traits\n-quit\n";
}

TEST(McdReader, FindsMarkerLinesByTheirWholeFirstToken) {
  // "M1" ends the earlier label "D1M1"; "s" and "t" end "markers" and
  // "-start"; none of that hides the marker's own line.
  const LoadedMcd suffixes =
      LoadMcdText(TwoMarkerFile("D1M1 0\nM1 5\n", "D1M1 2 1\nM1 1 1\n"));
  ASSERT_EQ(suffixes.result, 1) << suffixes.data->m_errorText;
  EXPECT_THAT(Genotypes(*suffixes.data, 0, 1), ElementsAre("1", "1"));

  const LoadedMcd shortNames = LoadMcdText(TwoMarkerFile("t 0\ns 5\n", "s 1 2\nt 2 2\n"));
  ASSERT_EQ(shortNames.result, 1) << shortNames.data->m_errorText;
  EXPECT_THAT(Genotypes(*shortNames.data, 0, 0), ElementsAre("2", "2"));
  EXPECT_THAT(Genotypes(*shortNames.data, 0, 1), ElementsAre("1", "2"));

  // Case-free labels: "M1" labels the map's "m1".
  const LoadedMcd caseFree =
      LoadMcdText(TwoMarkerFile("m1 0\nm2 5\n", "M2 2 2\nM1 1 2\n", "no"));
  ASSERT_EQ(caseFree.result, 1) << caseFree.data->m_errorText;
  EXPECT_THAT(Genotypes(*caseFree.data, 0, 0), ElementsAre("1", "2"));

  // With case-sensitive labels the same file has no line for "m1".
  const LoadedMcd strict = LoadMcdText(TwoMarkerFile("m1 0\nm2 5\n", "M2 2 2\nM1 1 2\n"));
  EXPECT_EQ(strict.result, 0);
  EXPECT_EQ(strict.data->m_errorText, "Marker Label (m1) of Chromosome 1, Marker 1 not exist");
}

// The warning names the first genotype outside the translation table in
// reading order: marker by marker, or individual by individual; a text that
// ends inside the block leaves empty genotypes, which are not in it either.
TEST(McdReader, WarnsAboutTheFirstGenotypeOutsideTheTranslationTable) {
  const auto byIndividual = [](std::string text) {
    for (const std::string word : {"-start markers", "-stop markers"}) {
      text.insert(text.find(word) + word.find(' '), " individuals");
    }
    return text;
  };
  const std::string names = "M1 0\nM2 5\n";
  const std::string truncated = byIndividual(TwoMarkerFile(names, "I1 2 1\nI2 1 1\n"));
  const struct {
    std::string text;
    std::string warning;
  } cases[] = {
      {TwoMarkerFile(names, "M1 2 2\nM2 1 1\n"), ""},
      {TwoMarkerFile(names, "M1 2 2\nM2 1 9\n"), "'9' in chr-1, mk-2, ind-2"},
      {TwoMarkerFile(names, "M1 2 9\nM2 7 9\n"), "'9' in chr-1, mk-1, ind-2"},
      {byIndividual(TwoMarkerFile(names, "I1 2 9\nI2 7 1\n")), "'9' in chr-1, mk-2, ind-1"},
      {byIndividual(TwoMarkerFile(names, "I1 2 1\nI2 9 9\n")), "'9' in chr-1, mk-1, ind-2"},
      {truncated.substr(0, truncated.find("I2 1 1") + 4), "'' in chr-1, mk-2, ind-2"},
  };
  for (const auto& c : cases) {
    const LoadedMcd loaded = LoadMcdText(c.text);
    const std::string expected =
        c.warning.empty() ? ""
                          : "Marker genotype " + c.warning + " isn't in TranslationTable\r\n";
    EXPECT_EQ(loaded.data->m_warnings, expected) << c.text;
  }
}

TEST(McdReader, ConvertsRecombinationFractionsWithEitherMapFunction) {
  const std::string base = TwoMarkerFile("a 0.1\nb 0\n", "a 1 1\nb 1 1\n");
  const std::string haldane =
      Replaced(Replaced(base, "-type position", "-type interval\n-Units R"), "-chromosomes",
               "-function 1\n-chromosomes");
  const LoadedMcd h = LoadMcdText(haldane);
  ASSERT_EQ(h.result, 1) << h.data->m_errorText;
  EXPECT_NEAR(h.data->m_markers[0][1].m_position, -50 * std::log(0.8), 1e-12);
  EXPECT_NEAR(h.data->m_markers[0][1].m_position, 11.157, 1e-3);
  // Every interval type word reads the fractions alike.
  for (const char* type : {"-type intervals", "-type Interval"}) {
    const LoadedMcd intervals = LoadMcdText(Replaced(haldane, "-type interval", type));
    ASSERT_EQ(intervals.result, 1) << intervals.Failure();
    EXPECT_EQ(Positions(*intervals.data, 0), Positions(*h.data, 0)) << type;
  }
  const LoadedMcd k = LoadMcdText(Replaced(haldane, "-function 1", "-function 2"));
  ASSERT_EQ(k.result, 1);
  EXPECT_NEAR(k.data->m_markers[0][1].m_position, 10.137, 1e-3);
  // A fraction of one half has no map distance.
  const LoadedMcd half = LoadMcdText(Replaced(haldane, "a 0.1", "a 0.5"));
  EXPECT_EQ(half.result, 0);
  EXPECT_EQ(half.data->m_errorText, "Marker position data are not correct");
}

// Markers a, b and c whose intervals have the recombination fractions
// 0.1437 and 0.30 ("-type interval", "-Units r"), under the default map
// function.
std::string ThreeMarkerFractions() {
  return Replaced(Replaced(TwoMarkerFile("a 0.1437\nb 0.30\nc 0\n", "a 1 1\nb 1 1\nc 1 1\n"),
                           "-type position", "-type interval\n-Units r"),
                  "-maximum 2", "-maximum 3");
}

// Under every map function the stated fractions become the distances that
// the function gives them, so that the engine, which maps with the stated
// function, meets the stated fractions again ("-function 3" read them as
// Kosambi's distances: 0.1437 reached the engine as 0.1478, 0.30 as 0.347).
TEST(McdReader, ConvertsRecombinationFractionsUnderTheStatedMapFunction) {
  const std::string base = ThreeMarkerFractions();
  const struct {
    const char* lines;
    int code;
    double parameter;
    double tolerance;  // cM
  } cases[] = {
      {"-function 1\n", 1, 0.0, 1e-9},
      {"-function 2\n", 2, 0.0, 1e-9},
      {"-function 3\n", 3, 0.0, 1e-9},
      {"-function 4\n", 4, 0.0, 1e-9},
      {"-function 5\n-parameter 0.7\n", 5, 0.7, 1e-9},
      // Sturt's distance is searched to within 0.00001 of the fraction.
      {"-function 6\n-parameter 2\n", 6, 2.0, 3e-3},
      {"-function 7\n-parameter 1.5\n", 7, 1.5, 1e-9},
      // Above K = 2 every fraction below 1 / (2(K - 1)), here 1/3, maps.
      {"-function 7\n-parameter 2.5\n", 7, 2.5, 1e-9},
      {"-function 8\n-parameter 3\n", 8, 3.0, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    const LoadedMcd loaded = LoadMcdText(Replaced(base, "-chromosomes", c.lines + std::string("-chromosomes")));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_warnings, "");
    const double first = 100.0 * map_formulas::Distance(c.code, c.parameter, 0.1437);
    const double second = 100.0 * map_formulas::Distance(c.code, c.parameter, 0.30);
    EXPECT_NEAR(loaded.data->m_markers[0][1].m_position, first, c.tolerance);
    EXPECT_NEAR(loaded.data->m_markers[0][2].m_position, first + second, 2.0 * c.tolerance);
  }
  // Morgan's function takes a fraction as its distance, up to one half, the
  // fraction of an unlinked interval, which it reaches at 50 cM; a larger
  // one is none.
  const LoadedMcd half =
      LoadMcdText(Replaced(base, "-chromosomes", "-function 3\n-chromosomes"));
  ASSERT_EQ(half.result, 1);
  EXPECT_DOUBLE_EQ(half.data->m_markers[0][1].m_position, 14.37);
  const LoadedMcd unlinked = LoadMcdText(
      Replaced(Replaced(base, "a 0.1437", "a 0.5"), "-chromosomes", "-function 3\n-chromosomes"));
  ASSERT_EQ(unlinked.result, 1) << unlinked.Failure();
  EXPECT_DOUBLE_EQ(unlinked.data->m_markers[0][1].m_position, 50.0);
  for (const char* fraction : {"a 0.7", "a -0.6"}) {
    const LoadedMcd refused = LoadMcdText(
        Replaced(Replaced(base, "a 0.1437", fraction), "-chromosomes", "-function 3\n-chromosomes"));
    EXPECT_EQ(refused.result, 0) << fraction;
    EXPECT_EQ(refused.data->m_errorText, "Marker position data are not correct") << fraction;
  }
}

// Above K = 2 Felsenstein's function gives every distance a fraction below
// 1 / (2(K - 1)): a stated fraction at or beyond that bound has no distance
// and is refused, naming the interval, the function and the bound, where it
// was read under Kosambi's function (K above 2 was taken for a parameter
// outside the range); one below it maps. The bound is shown with the digits
// that keep it at or below the fraction (0.166667, six digits of 1/6, lies
// above 0.1666667 and 0.16666666666666666, and was shown for them).
TEST(McdReader, RefusesAFractionAtOrBeyondFelsensteinsBound) {
  const std::string base = ThreeMarkerFractions();
  const struct {
    const char* parameter;
    const char* fraction;  // of the interval behind b
    const char* bound;     // as the refusal shows it; nullptr where the fraction maps
  } cases[] = {
      {"4", "0.1666", nullptr},
      {"4", "0.16666666666666666", "0.16666666666666666"},
      {"4", "0.1666667", "0.1666667"},
      {"4", "0.30", "0.166667"},
      {"4", "0.6", "0.166667"},
      {"3", "0.2499", nullptr},
      {"3", "0.25", "0.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "K = " << c.parameter << ", " << c.fraction);
    const std::string text =
        Replaced(Replaced(base, "-chromosomes",
                          FormatText("-function 7\n-parameter %s\n-chromosomes", c.parameter)),
                 "b 0.30", FormatText("b %s", c.fraction));
    const LoadedMcd loaded = LoadMcdText(text);
    const double k = std::atof(c.parameter);
    if (c.bound == nullptr) {
      ASSERT_EQ(loaded.result, 1) << loaded.Failure();
      EXPECT_EQ(loaded.data->m_warnings, "");
      EXPECT_NEAR(loaded.data->m_markers[0][2].m_position - loaded.data->m_markers[0][1].m_position,
                  100.0 * map_formulas::Distance(7, k, std::atof(c.fraction)), 1e-9);
      continue;
    }
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.data->m_errorText,
              FormatText("The recombination fraction %s of the interval behind marker b on "
                         "chromosome 1 has no map distance: map function 7, Felsenstein's, with "
                         "K = %s gives every distance a fraction below 1/(2(K - 1)) = %s (line "
                         "'b %s')",
                         c.fraction, c.parameter, c.bound, c.fraction));
  }
}

// A map function that lacks its parameter, or has one outside its range,
// maps nothing: the file still reads, its fractions taken as Kosambi's
// distances as they always were, and the reader says so.
TEST(McdReader, ReadsFractionsAsKosambisWhereTheMapFunctionHasNoParameterInItsRange) {
  const std::string base = Replaced(
      Replaced(TwoMarkerFile("a 0.1437\nb 0\n", "a 1 1\nb 1 1\n"), "-type position",
               "-type interval\n-Units r"),
      "-chromosomes", "-function 6\n-chromosomes");
  for (const char* parameter : {"", "-parameter -1\n", "-parameter 0.0000\n"}) {
    SCOPED_TRACE(parameter);
    const LoadedMcd loaded =
        LoadMcdText(Replaced(base, "-chromosomes", parameter + std::string("-chromosomes")));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_NEAR(loaded.data->m_markers[0][1].m_position,
                100.0 * map_formulas::Distance(2, 0.0, 0.1437), 1e-9);
    EXPECT_EQ(loaded.data->m_warnings,
              "The map's recombination fractions (-Units r) are read as distances under "
              "Kosambi's function (2): " +
                  MapParameterProblem("6", loaded.data->m_mapParameter) + "\r\n");
  }
}

// A "-function" value that is none of the codes 1 to 8 is read as it was,
// but with a word, once: interval mapping reads it as the function of the
// number it begins with, or Haldane's, the MIM models read every value but
// "1" as Kosambi's ("-function Kosambi" was mapped as Haldane's, without a
// word). A line without a value is Haldane's for every analysis.
TEST(McdReader, WarnsOfAMapFunctionThatIsNoCode) {
  const std::string base = McdFixture("backcross.mcd");
  const struct {
    const char* value;
    const char* interval_mapping;  // "" for no warning
  } cases[] = {
      {"Kosambi", "Haldane's function (1)"}, {"haldane", "Haldane's function (1)"},
      {"9", "Haldane's function (1)"},       {"0", "Haldane's function (1)"},
      {"-1", "Haldane's function (1)"},      {"1.5", "Haldane's function (1)"},
      {"0x2", "Haldane's function (1)"},     {"3.5", "Morgan's function (3)"},
      {"02", "Kosambi's function (2)"},      {"1", ""},
      {"2", ""},                             {"8", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const LoadedMcd loaded =
        LoadMcdText(Replaced(base, "-function 1", std::string("-function ") + c.value));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_mapFunction, c.value);
    const std::string warning =
        *c.interval_mapping == '\0'
            ? ""
            : FormatText("The \"-function\" line gives \"%s\", which is none of the map function "
                         "codes 1 to 8: interval mapping reads it as %s, the MIM models as "
                         "Kosambi's function (2); give the map function's code in that line "
                         "(line '-function %s')\r\n",
                         c.value, c.interval_mapping, c.value);
    EXPECT_EQ(loaded.data->m_warnings, warning);
  }
  const LoadedMcd bare = LoadMcdText(Replaced(base, "-function 1", "-function"));
  ASSERT_EQ(bare.result, 1) << bare.Failure();
  EXPECT_EQ(bare.data->m_mapFunction, "1");
  EXPECT_EQ(bare.data->m_warnings,
            "The \"-function\" line gives no map function: every analysis reads the map with "
            "Haldane's function (1); give the map function's code in that line (line "
            "'-function')\r\n");
  const LoadedMcd none = LoadMcdText(Replaced(base, "-function 1\n", ""));
  ASSERT_EQ(none.result, 1) << none.Failure();
  EXPECT_EQ(none.data->m_warnings, "");
}

TEST(McdReader, WarnsAboutMapValuesAsSpecified) {
  const std::string base = TwoMarkerFile("a 10\nb 20\n", "a 1 1\nb 1 1\n");
  struct Case {
    std::string header;
    std::string markers;
    std::string warning;
    double second;
  };
  const Case cases[] = {
      {"-type interval", "a 10\nb 0.0005\n", "", 10.0},
      {"-type interval", "a 10\nb 0.002\n",
       "The value of last marker is not zero (     0.0) for -type interval in chromosome 1.  \r\n",
       10.0},
      {"-type position\n-Units m", "a 0\nb 35\n",
       "The value is too large (    35.0) for -units M in chromosome 1.  \r\n", 3500.0},
  };
  for (const Case& c : cases) {
    const std::string text =
        Replaced(Replaced(base, "-type position", c.header), "a 10\nb 20\n", c.markers);
    const LoadedMcd loaded = LoadMcdText(text);
    ASSERT_EQ(loaded.result, 1) << c.header << ": " << loaded.data->m_errorText;
    EXPECT_EQ(loaded.data->m_warnings, c.warning) << c.header;
    EXPECT_DOUBLE_EQ(loaded.data->m_markers[0][1].m_position, c.second) << c.header;
  }
}

TEST(McdReader, KeepsTheXChromosomeWordWhenTheNumberIsOutOfRange) {
  const LoadedMcd loaded = LoadMcdText(Replaced(McdFixture("backcross.mcd"), "-maximum 3",
                                                "-xchrom 3 XY\n-maximum 3"));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(loaded.data->m_xChromosome, -1);
  EXPECT_EQ(loaded.data->m_xChromosomeWord, "XY");
}

// Records the progress bar's positions.
class ProgressRecorder : public platform::HeadlessServices {
 public:
  void ShowStatusProgress(int position, int range) override {
    calls.emplace_back(position, range);
  }
  std::vector<std::pair<int, int>> calls;
};

TEST(McdReader, ShowsProgressOnlyWhenAskedAndRemovesTheBar) {
  ProgressRecorder recorder;
  platform::InstallDesktop(&recorder);
  const std::string text = McdFixture("backcross.mcd");
  for (const LoadProgress shown : {LoadProgress::kShown, LoadProgress::kHidden}) {
    recorder.calls.clear();
    int n = 0, c = 0, m = 0;
    CheckSourceHeader(text, n, c, m);
    CSourceData data(n, c, m);
    std::ostringstream traits;
    ASSERT_EQ(data.ReadMcd(traits, text, shown), 1);
    if (shown == LoadProgress::kHidden) {
      EXPECT_TRUE(recorder.calls.empty());
      continue;
    }
    ASSERT_GE(recorder.calls.size(), 8u);
    EXPECT_EQ(recorder.calls.front(), std::make_pair(1, 20));
    EXPECT_EQ(recorder.calls.back(), std::make_pair(0, 0));
    for (size_t i = 1; i + 1 < recorder.calls.size(); ++i) {
      EXPECT_EQ(recorder.calls[i].first, static_cast<int>(i) + 1);
      EXPECT_EQ(recorder.calls[i].second, 20);
    }
  }
  platform::InstallDesktop(nullptr);
}

TEST(McdReader, AFailedReadLeavesAnEmptyDataSet) {
  const LoadedMcd loaded =
      LoadMcdText(Replaced(McdFixture("backcross.mcd"), "2.500000", "2.5x"), "bad.mcd");
  ASSERT_EQ(loaded.result, 0);
  const CSourceData& d = *loaded.data;
  EXPECT_EQ(d.m_errorText,
            "Trait value '2.5x' in trait 1, individual 9 is not a number (line '2.5x 3.000000')");
  EXPECT_EQ(d.m_fileName, "bad.mcd");
  EXPECT_EQ(d.m_chromosomeCount, 0);
  EXPECT_EQ(d.m_totalMarkers, 0);
  EXPECT_EQ(d.m_sampleSize, 0);
  EXPECT_EQ(d.m_traitCount, 0);
  EXPECT_EQ(d.m_otherTraitCount, 0);
  EXPECT_EQ(d.m_crossType, "");
  EXPECT_EQ(d.m_markers[0][0].m_name, "");
  EXPECT_TRUE(d.m_populations.empty());
}

}  // namespace
