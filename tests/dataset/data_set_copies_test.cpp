/*
 * Checks the operations that change a loaded data set in memory: copying it whole, converting its
 * marker positions to another map function, and copying columns between traits and other traits.
 * Each test loads its own data set, from a fixture or from a short text built here, changes it,
 * and looks at its fields or at the file it writes to the scratch folder. Expected distances are
 * computed apart from the data set, by closed forms or by the shared formulas, and interval by
 * interval, since that is how a map is converted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "dataset/source_data.h"
#include "foundation/missing_value.h"
#include "../foundation/map_function_formulas.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

using ::testing::ElementsAre;

// Uses EXPECT because ASSERT cannot leave a function that returns a value. After a failed load the
// test goes on with whatever was returned, possibly no data set; the message then comes from the
// header instead.
std::unique_ptr<CSourceData> Load(const std::string& text) {
  LoadedMcd loaded = LoadMcdText(text);
  EXPECT_EQ(loaded.result, 1) << (loaded.data ? loaded.data->m_errorText : loaded.headerMessage);
  return std::move(loaded.data);
}

using DataSetCopy = InScratchFolder;

TEST_F(DataSetCopy, ACopySavesAsTheOriginal) {
  for (const char* name : {"intercross.mcd", "recombinant_inbred_snp.mcd", "backcross_by_individual.mcd"}) {
    SCOPED_TRACE(name);
    const auto source = Load(McdFixture(name));
    CSourceData copy(1, 1, 2);
    copy.m_errorText = "kept";
    source->CopyTo(copy);
    // The error text belongs to the target and is not overwritten by the copy.
    EXPECT_EQ(copy.m_errorText, "kept");
    EXPECT_GE(copy.IndividualCapacity(), source->m_sampleSize);
    // Comparing the written files covers everything the format saves, without listing the fields.
    source->WriteMcd("source.mcd", McdPart::kWhole, TraitValues::kRaw);
    copy.WriteMcd("copy.mcd", McdPart::kWhole, TraitValues::kRaw);
    EXPECT_EQ(folder().Read("copy.mcd"), folder().Read("source.mcd"));
    // The copy is a data set of its own.
    copy.m_markers[0][0].m_genotypes.Set(0, "changed");
    EXPECT_NE(source->m_markers[0][0].m_genotypes[0], "changed");
  }
}

// One chromosome with markers at the given positions under map function f.
std::unique_ptr<CSourceData> Map(const char* f, const char* positions) {
  // The positions have to name m1, m2 and m3, the markers that get genotypes further down; the
  // rest is one individual with one trait, just enough to load.
  return Load(std::string("#FileID m\n#bychromosome\n-type position\n-function ") + f +
              "\n-chromosomes 1\n-maximum 3\n-named yes\n-start\n-Chromosome c\n" + positions +
              "-stop\n#bycross\n-SampleSize 1\n-Cross B1\n-traits 1\n-TranslationTable\n"
              "AA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n-start markers\n"
              "m1 2\nm2 2\nm3 2\n-stop markers\n-start traits\nw 1\n-stop traits\n-quit\n");
}

std::vector<double> Positions(const CSourceData& d) {
  std::vector<double> positions;
  for (int k = 0; k < d.m_markerCounts[0]; ++k) positions.push_back(d.m_markers[0][k].m_position);
  return positions;
}

// Kosambi distance (cM) of the Haldane distance d (cM), and back, by the
// map functions' closed forms.
double HaldaneToKosambi(double d) {
  // Goes through the recombination fraction: 10 cM gives r = 0.0906, and that is 9.16 cM under
  // Kosambi's function.
  const double r = 0.5 * (1 - std::exp(-2 * d / 100));
  return 25 * std::log((1 + 2 * r) / (1 - 2 * r));
}
// The same path backwards: 10 cM gives r = 0.0987, and that is 10.99 cM under Haldane's function.
double KosambiToHaldane(double d) {
  const double r = 0.5 * std::tanh(2 * d / 100);
  return -50 * std::log(1 - 2 * r);
}

TEST_F(DataSetCopy, ConvertsTheMapBetweenMapFunctions) {
  auto haldane = Map("1", "m1 5\nm2 15\nm3 40\n");
  haldane->ConvertMapFunction("2");
  EXPECT_EQ(haldane->m_mapFunction, "1");  // the caller records the new function
  // The markers at 5, 15 and 40 make intervals of 10 and 25 cM. Each is converted alone and the
  // results are added up from 0, so the first marker loses its offset of 5.
  const std::vector<double> kosambi = Positions(*haldane);
  EXPECT_DOUBLE_EQ(kosambi[0], 0.0);
  EXPECT_NEAR(kosambi[1], 9.16, 0.005);
  EXPECT_NEAR(kosambi[1], HaldaneToKosambi(10), 1e-9);
  EXPECT_NEAR(kosambi[2], HaldaneToKosambi(10) + HaldaneToKosambi(25), 1e-9);
  EXPECT_DOUBLE_EQ(haldane->m_chromosomeLengths[0], kosambi[2]);

  auto k = Map("2", "m1 0\nm2 10\nm3 30\n");
  k->ConvertMapFunction("1");
  EXPECT_NEAR(Positions(*k)[1], 10.99, 0.005);
  EXPECT_NEAR(Positions(*k)[2], KosambiToHaldane(10) + KosambiToHaldane(20), 1e-9);

  // The map's own code and codes other than 1 and 2 leave the map untouched; even the first marker
  // stays at 5.
  for (const char* same : {"1", "3", "x"}) {
    auto unchanged = Map("1", "m1 5\nm2 15\nm3 40\n");
    unchanged->ConvertMapFunction(same);
    EXPECT_THAT(Positions(*unchanged), ElementsAre(5.0, 15.0, 40.0)) << same;
  }
}

// The intervals' fractions come from the data set's own map function with
// its parameter, whatever its code: a 40 cM interval under Morgan's
// function (Fixed) is a fraction of 0.4, 80.47 cM under Haldane's (it was
// read as Kosambi's and became 54.5 cM).
TEST_F(DataSetCopy, ConvertsTheMapFromEveryMapFunction) {
  const struct {
    const char* function;
    const char* parameter;
    int code;
    double value;
  } cases[] = {{"3", "", 3, 0.0},     {"4", "", 4, 0.0},      {"5", "0.7", 5, 0.7},
               {"6", "2", 6, 2.0},    {"7", "1.5", 7, 1.5},   {"8", "3", 8, 3.0},
               {"8", "-2", 8, -2.0},  {"7", "4", 7, 4.0}};
  for (const auto& c : cases) {
    for (const char* to : {"1", "2"}) {
      SCOPED_TRACE(testing::Message() << c.function << " " << c.parameter << " to " << to);
      auto map = Map(c.function, "m1 5\nm2 15\nm3 55\n");
      // The text made by Map has no parameter, so it is set here, before the conversion reads it.
      map->m_mapParameter = c.parameter;
      map->ConvertMapFunction(to);
      // Centimorgans become Morgans, then a fraction under the map's function, then a distance
      // under the target function, and centimorgans again.
      const auto converted = [&](double cm) {
        const double r = map_formulas::Fraction(c.code, c.value, cm / 100.0);
        return 100.0 * map_formulas::Distance(to[0] - '0', 0.0, r);
      };
      const std::vector<double> positions = Positions(*map);
      EXPECT_DOUBLE_EQ(positions[0], 0.0);
      // Fractions found by bisection are within 0.00001 Morgans.
      const double tolerance = c.code == 4 || c.code == 5 ? 3e-3 : 1e-6;
      EXPECT_NEAR(positions[1], converted(10.0), tolerance);
      // The last position is the sum of two converted intervals, so it may be off by twice the
      // tolerance.
      EXPECT_NEAR(positions[2], converted(10.0) + converted(40.0), 2.0 * tolerance);
    }
  }
  auto morgan = Map("3", "m1 0\nm2 40\nm3 41\n");
  morgan->ConvertMapFunction("1");
  EXPECT_NEAR(Positions(*morgan)[1], 80.47, 0.005);

  // A map out of order keeps its backward interval, its length converted
  // (40 cM back under Haldane's function gave no number under Kosambi's).
  auto backwards = Map("1", "m1 0\nm2 50\nm3 10\n");
  backwards->ConvertMapFunction("2");
  EXPECT_NEAR(Positions(*backwards)[1], HaldaneToKosambi(50), 1e-9);
  EXPECT_NEAR(Positions(*backwards)[2], HaldaneToKosambi(50) - HaldaneToKosambi(40), 1e-9);
}

TEST_F(DataSetCopy, CopiesATraitToAnOtherTraitAndBack) {
  // Adds a negative and a small value to the missing one, to show the rounding to whole numbers:
  // 2.7 becomes 3, and both -0.3 and 0.4 become 0, without a minus sign.
  auto d = Load(Replaced(McdFixture("backcross.mcd"),
                         "weight           3.100000 2.700000  . 4.000000 3.600000",
                         "weight           3.100000 2.700000  . -0.3 0.4"));
  d->CopyTraitToOtherTrait(0);
  ASSERT_EQ(d->m_otherTraitCount, 2);
  const COtherTraitInfo& copy = d->m_otherTraits[1];
  EXPECT_EQ(copy.m_name, "weight");
  EXPECT_EQ(std::vector<std::string>(copy.m_valueStrings.begin(), copy.m_valueStrings.begin() + 10),
            (std::vector<std::string>{"3", "3", ".", "0", "0", "3", "3", "4", "2", "3"}));
  // Categories ".", "0", "2", "3", "4".
  EXPECT_EQ(copy.m_categoryCount, 5);
  // Category "2" has code 0, so a code is not the category's text read as a number.
  EXPECT_EQ(copy.m_categoryCodes[2], 0);
  EXPECT_EQ(copy.m_categoryCounts[3], 5);

  d->CopyOtherTraitToTrait(0);  // sex: F 0, M 1
  ASSERT_EQ(d->m_traitCount, 3);
  EXPECT_EQ(d->m_traits[2].m_name, "sex");
  const auto& values = d->m_traits[2].m_rawValues;
  EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 10),
            (std::vector<double>{1, 0, 0, 1, 1, 0, 1, 0, 0, 1}));
  // Five ones and five zeros lie 0.5 from their mean, so the squares add up to 2.5, divided by n -
  // 1 = 9.
  EXPECT_NEAR(d->m_traits[2].m_stdDev, std::sqrt(0.25 * 10 / 9), 1e-12);

  // Both indexes are one past the end by now, with 3 traits and 2 other traits, and the calls must
  // change nothing.
  d->CopyTraitToOtherTrait(3);  // no such trait
  d->CopyOtherTraitToTrait(2);
  EXPECT_EQ(d->m_otherTraitCount, 2);
  EXPECT_EQ(d->m_traitCount, 3);

  // Saving and loading again shows that both copied columns reach the file, the missing value
  // included.
  d->WriteMcd("new.mcd", McdPart::kWhole, TraitValues::kRaw);
  const auto saved = Load(folder().Read("new.mcd"));
  EXPECT_EQ(saved->m_otherTraits[1].m_valueStrings[2], ".");
  EXPECT_DOUBLE_EQ(saved->m_traits[2].m_rawValues[3], 1.0);
}

}  // namespace
