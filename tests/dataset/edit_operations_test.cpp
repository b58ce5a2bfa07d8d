/*
 * Exercises the edits of a loaded data set: markers, chromosomes, individuals, traits and other
 * traits are added, inserted and deleted. The usual path is to load a small text data set, apply
 * edits in memory, check names, cells, counts and derived values such as lengths and standard
 * deviations, then often write the set out and load it again to see that the edit survives the
 * file format. The helpers cut arrays to the individuals in use, so expectations list just those.
 * The last tests run the same edits on two loads of one text that differ in how their records were
 * sized, and require equal results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"

namespace {

using ::testing::ElementsAre;

// Chromosome a: markers at 0, 10, 20; chromosome b: 0, 15; three named
// individuals A, B, C; two traits; one other trait.
const char* const kNamed =
    "#FileID ed\n#bychromosome\n-type position\n-chromosomes 2\n-maximum 3\n-named yes\n"
    "-start\n-Chromosome a\na1 0\na2 10\na3 20\n-Chromosome b\nb1 0\nb2 15\n-stop\n#bycross\n"
    "-SampleSize 3\n-Cross SF2\n-traits 2\n-otraits 1\n-missingtrait NA\n-TranslationTable\n"
    "AA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 -\n-start individuals markers\n"
    "A A A H B B\nB H H H A A\nC B B - A H\n-stop individuals markers\n-start traits\n"
    "w 1 2 NA\nh 10 20 30\n-stop traits\n-start otraits\nsex M F F\n-stop otraits\n-quit\n";

// Hands ownership of the loaded data set to the caller. The check is an EXPECT because ASSERT_EQ
// can only be used in functions that return void. On failure the message is the data set's own
// error if there is a data set, and the header message otherwise.
std::unique_ptr<CSourceData> LoadForEditing(const std::string& text) {
  LoadedMcd loaded = LoadMcdText(text);
  EXPECT_EQ(loaded.result, 1) << (loaded.data ? loaded.data->m_errorText : loaded.headerMessage);
  return std::move(loaded.data);
}

// Asks for the first m_sampleSize symbols of marker k of chromosome c, both counted from 0. A cell
// that was never given shows up as an empty string here, not as "-".
std::vector<std::string> EditedGenotypes(const CSourceData& d, int c, int k) {
  return d.m_markers[c][k].m_genotypes.Symbols(static_cast<std::size_t>(d.m_sampleSize));
}

// The name array can be longer than the sample, since room is kept for more individuals, so it is
// cut at m_sampleSize. Comparing the whole array would bring unused entries into the expectations.
std::vector<std::string> Names(const CSourceData& d) {
  return {d.m_individualNames.begin(), d.m_individualNames.begin() + d.m_sampleSize};
}

std::vector<std::string> MarkerNames(const CSourceData& d, int c) {
  std::vector<std::string> names;
  for (int k = 0; k < d.m_markerCounts[c]; ++k) names.push_back(d.m_markers[c][k].m_name);
  return names;
}

// Returns the stored numbers as they are: a missing value comes back as its special number and has
// to be tested with IsMissingValue.
std::vector<double> Values(const CSourceData& d, int t) {
  const auto& v = d.m_traits[t].m_rawValues;
  return {v.begin(), v.begin() + d.m_sampleSize};
}

std::vector<std::string> OtherValues(const CSourceData& d, int o) {
  const auto& v = d.m_otherTraits[o].m_valueStrings;
  return {v.begin(), v.begin() + d.m_sampleSize};
}

// Saves the data set and reads the file back.
std::unique_ptr<CSourceData> SavedAndRead(const CSourceData& d, const ScratchDirectory& scratch) {
  // Raw values are written, so the round trip tells about edits of the data and not about permuted
  // working values. Each call overwrites the same file.
  d.WriteMcd(scratch.File("saved.mcd"), McdPart::kWhole, TraitValues::kRaw);
  return LoadForEditing(scratch.Read("saved.mcd"));
}

using EditOperations = InScratchFolder;

TEST_F(EditOperations, DeletesAndInsertsMarkers) {
  auto d = LoadForEditing(kNamed);
  // Puts a recognizable value on a3, to show later that a shift of the markers carries the whole
  // record and not just name and position.
  d->m_markers[0][2].m_sireGamete1 = 7;

  d->DeleteMarker(0, 3);  // beyond the markers: nothing
  d->DeleteMarker(5, 0);
  EXPECT_EQ(d->m_markerCounts[0], 3);

  // The cells are name, position, then one genotype per individual in order. Position 10 ties with
  // a2, and the new marker goes before the one it ties with.
  d->InsertMarker(0, {"new", "10", "H", "-", "B"});
  EXPECT_THAT(MarkerNames(*d, 0), ElementsAre("a1", "new", "a2", "a3"));
  EXPECT_THAT(EditedGenotypes(*d, 0, 1), ElementsAre("H", "-", "B"));
  EXPECT_EQ(d->m_maxMarkers, 4);
  EXPECT_EQ(d->m_totalMarkers, 6);
  // Only name and position are given, so the genotypes stay unset. Position 99 lies beyond b2 at
  // 15, which puts the marker last and stretches the chromosome to 99 - 0 = 99.
  d->InsertMarker(1, {"end", "99"});
  EXPECT_THAT(MarkerNames(*d, 1), ElementsAre("b1", "b2", "end"));
  EXPECT_DOUBLE_EQ(d->m_chromosomeLengths[1], 99.0);

  d->DeleteMarker(0, 0);
  EXPECT_THAT(MarkerNames(*d, 0), ElementsAre("new", "a2", "a3"));
  EXPECT_EQ(d->m_markers[0][2].m_sireGamete1, 7);  // moved with its marker
  // The length runs from the first marker to the last, not from 0: with a1 gone the markers stand
  // at 10, 10 and 20, so it is 20 - 10 = 10.
  EXPECT_DOUBLE_EQ(d->m_chromosomeLengths[0], 10.0);
  EXPECT_EQ(d->m_maxMarkers, 4);  // not lowered by a deletion

  const auto saved = SavedAndRead(*d, folder());
  EXPECT_THAT(MarkerNames(*saved, 0), ElementsAre("new", "a2", "a3"));
  EXPECT_THAT(EditedGenotypes(*saved, 1, 2),
              ElementsAre("-", "-", "-"));  // cells that were not given
}

TEST_F(EditOperations, DeletingTheOnlyMarkerLeavesAnEmptyChromosome) {
  auto d = LoadForEditing(kNamed);
  // The higher index goes first, because deleting marker 0 would move b2 down to index 0 and leave
  // nothing at index 1.
  d->DeleteMarker(1, 1);
  d->DeleteMarker(1, 0);
  EXPECT_EQ(d->m_markerCounts[1], 0);
  EXPECT_EQ(d->m_totalMarkers, 3);
  EXPECT_EQ(d->GetTotalMarkerCount(), 3);
  EXPECT_DOUBLE_EQ(d->m_chromosomeLengths[1], 0.0);
}

TEST_F(EditOperations, DeletesAppendsAndInsertsChromosomes) {
  // The file counts chromosomes from 1, so "-xchrom 2" makes b the X chromosome, which is index 1
  // in m_xChromosome.
  auto d = LoadForEditing(Replaced(kNamed, "-maximum 3", "-xchrom 2 XO\n-maximum 3"));
  EXPECT_EQ(d->GetMaxMarkerCount(), 3);
  // Genotypes come as one line per marker, with one token per individual. The second line has a
  // single token, so the other two individuals get empty cells. The length is 17.5 - 5 = 12.5.
  d->AppendChromosome(2, "c", {"c1", "c2"}, {"5", "17.5"}, {"A H B", "B"});
  ASSERT_EQ(d->m_chromosomeCount, 3);
  EXPECT_EQ(d->m_chromosomeNames[2], "c");
  EXPECT_DOUBLE_EQ(d->m_chromosomeLengths[2], 12.5);
  EXPECT_THAT(EditedGenotypes(*d, 2, 0), ElementsAre("A", "H", "B"));
  EXPECT_THAT(EditedGenotypes(*d, 2, 1), ElementsAre("B", "", ""));

  // Here the genotypes are one flat list, marker by marker, three individuals each: marker 3 takes
  // cells 9 to 11, "-", "H" and "A". No name is passed, so the chromosome is named after its
  // number, C-4.
  d->InsertChromosome(4, {"d1", "d2", "d3", "d4"}, {"0", "1", "2", "3"},
                      {"A", "A", "A", "H", "H", "H", "B", "B", "B", "-", "H", "A"});
  ASSERT_EQ(d->m_chromosomeCount, 4);
  EXPECT_EQ(d->m_chromosomeNames[3], "C-4");
  EXPECT_THAT(EditedGenotypes(*d, 3, 3), ElementsAre("-", "H", "A"));
  EXPECT_EQ(d->GetMaxMarkerCount(), 4);
  EXPECT_EQ(d->m_maxMarkers, 4);
  // 5 markers as loaded, 2 on c and 4 on the inserted chromosome make 11.
  EXPECT_EQ(d->GetTotalMarkerCount(), 11);

  d->DeleteChromosome(0);
  ASSERT_EQ(d->m_chromosomeCount, 3);
  EXPECT_EQ(d->m_chromosomeNames[0], "b");
  EXPECT_THAT(MarkerNames(*d, 1), ElementsAre("c1", "c2"));
  EXPECT_EQ(d->m_xChromosome, 0);  // the X chromosome keeps its name
  // This removes b itself, the X chromosome, so the index becomes -1 instead of passing to the
  // chromosome that moves into its place.
  d->DeleteChromosome(0);
  EXPECT_EQ(d->m_xChromosome, -1);
  d->DeleteChromosome(2);  // beyond the chromosomes: nothing
  EXPECT_EQ(d->m_chromosomeCount, 2);
  EXPECT_EQ(d->m_totalMarkers, 6);

  const auto saved = SavedAndRead(*d, folder());
  EXPECT_EQ(saved->m_chromosomeNames[1], "C-4");
  EXPECT_THAT(EditedGenotypes(*saved, 0, 0), ElementsAre("A", "H", "B"));
  EXPECT_THAT(EditedGenotypes(*saved, 1, 3), ElementsAre("-", "H", "A"));
}

TEST_F(EditOperations, DeletingAnIndividualTakesItsNameAlong) {
  auto d = LoadForEditing(kNamed);
  d->DeleteIndividual(1);
  ASSERT_EQ(d->m_sampleSize, 2);
  EXPECT_THAT(Names(*d), ElementsAre("A", "C"));
  EXPECT_THAT(EditedGenotypes(*d, 0, 2), ElementsAre("H", "-"));
  EXPECT_TRUE(IsMissingValue(Values(*d, 0)[1]));
  EXPECT_THAT(Values(*d, 1), ElementsAre(10.0, 30.0));
  EXPECT_THAT(OtherValues(*d, 0), ElementsAre("M", "F"));
  EXPECT_EQ(d->m_otherTraits[0].m_categoryCodes[1], 0);  // F
  // The statistics are computed afresh from the values left, 10 and 30: with mean 20 the squares
  // sum to 200, divided by n - 1 = 1.
  EXPECT_DOUBLE_EQ(d->m_traits[1].m_stdDev, std::sqrt(200.0));
  // With two individuals left, index 2 is one past the end and the call changes nothing.
  d->DeleteIndividual(2);
  EXPECT_EQ(d->m_sampleSize, 2);

  const auto saved = SavedAndRead(*d, folder());
  EXPECT_THAT(Names(*saved), ElementsAre("A", "C"));
  EXPECT_THAT(EditedGenotypes(*saved, 1, 1), ElementsAre("B", "H"));
}

TEST_F(EditOperations, DataWithoutNamesKeepTheReadersNumbering) {
  auto d = LoadForEditing(McdFixture("backcross.mcd"));
  d->DeleteIndividual(0);
  // Default names follow the place in the sample: the former second individual is now Ind-1. Had
  // it kept Ind-2, the names would no longer count as default ones.
  EXPECT_EQ(d->m_individualNames[0], "Ind-1");
  EXPECT_EQ(d->HasDefaultIndividualNames(), 1);
  d->InsertIndividuals(0, 0, {}, {}, {}, 1);
  EXPECT_EQ(d->HasDefaultIndividualNames(), 1);
  d->WriteMcd("saved.mcd", McdPart::kWhole, TraitValues::kRaw);
  // With default names the genotypes are written marker by marker, under "-start markers", instead
  // of in the "-start individuals markers" layout that carries names.
  EXPECT_NE(folder().Read("saved.mcd").find("-start markers\n"), std::string::npos);
}

TEST_F(EditOperations, AddsIndividualsFromLines) {
  auto d = LoadForEditing(kNamed);
  // The tokens of a genotype line run through the chromosomes in order: of "A H B H A" the first
  // three go to a and the last two to b. The line "B B" ends after a2, so a3, b1 and b2 stay
  // empty. A value line holds one number per trait, and "." counts as missing even though this
  // data set's symbol is NA.
  d->AddIndividuals({"D", "E"}, {"A H B H A", "B B"}, {"4.5 40", ". NA"}, {"M", ""}, 2);
  ASSERT_EQ(d->m_sampleSize, 5);
  EXPECT_THAT(Names(*d), ElementsAre("A", "B", "C", "D", "E"));
  EXPECT_THAT(EditedGenotypes(*d, 0, 2), ElementsAre("H", "H", "-", "B", ""));
  EXPECT_THAT(EditedGenotypes(*d, 1, 0), ElementsAre("B", "A", "A", "H", ""));  // the fourth token
  EXPECT_THAT(EditedGenotypes(*d, 1, 1), ElementsAre("B", "A", "H", "A", ""));
  EXPECT_DOUBLE_EQ(Values(*d, 0)[3], 4.5);
  EXPECT_TRUE(IsMissingValue(Values(*d, 0)[4]));
  EXPECT_TRUE(IsMissingValue(Values(*d, 1)[4]));
  EXPECT_THAT(OtherValues(*d, 0), ElementsAre("M", "F", "F", "M", ""));
}

TEST_F(EditOperations, AddsIndividualsBeyondTheCapacity) {
  auto d = LoadForEditing(kNamed);
  const int capacity = d->IndividualCapacity();
  const int k = capacity;  // twice the room the data set was made with
  std::vector<std::string> names(k, "X");
  std::vector<std::string> genotypes(k, "A A A A A");
  std::vector<std::string> values(k, "1 2");
  std::vector<std::string> others(k, "M");
  d->AddIndividuals(names, genotypes, values, others, k);
  // The 3 individuals already there plus k = capacity must overflow the arrays, so this passes
  // only if they grow. The checks below look at the last new individual, index 2 + k, in each kind
  // of array.
  EXPECT_EQ(d->m_sampleSize, 3 + k);
  EXPECT_GE(d->IndividualCapacity(), 3 + k);
  EXPECT_EQ(d->m_markers[1][1].m_genotypes[2 + k], "A");
  EXPECT_DOUBLE_EQ(d->m_traits[1].m_rawValues[2 + k], 2.0);
  EXPECT_EQ(d->m_otherTraits[0].m_categoryCount, 2);
}

TEST_F(EditOperations, InsertsIndividualsBeforeOrAfterOne) {
  // Cells of one new individual: five genotypes, two trait values, one
  // other-trait value.
  const std::vector<std::string> genotypes = {"B", "B", "B", "B", "B", "H", "H", "H", "H", "H"};
  const std::vector<std::string> values = {"7", "70", "8", "."};
  const std::vector<std::string> others = {"x", "y"};

  auto after = LoadForEditing(kNamed);
  // The second argument chooses the side: 1 inserts after individual 0, 0 before it. Cells are
  // grouped by individual, so the first new one takes genotypes 0 to 4 (all B) and values 7 and
  // 70, the second takes the H cells and values 8 and missing. Their names come from their new
  // places, 2 and 3.
  after->InsertIndividuals(0, 1, genotypes, values, others, 2);
  ASSERT_EQ(after->m_sampleSize, 5);
  EXPECT_THAT(Names(*after), ElementsAre("A", "Ind-2", "Ind-3", "B", "C"));
  EXPECT_THAT(EditedGenotypes(*after, 0, 0), ElementsAre("A", "B", "H", "H", "B"));
  EXPECT_THAT(EditedGenotypes(*after, 1, 1), ElementsAre("B", "B", "H", "A", "H"));
  EXPECT_DOUBLE_EQ(Values(*after, 1)[1], 70.0);
  EXPECT_TRUE(IsMissingValue(Values(*after, 1)[2]));
  EXPECT_THAT(OtherValues(*after, 0), ElementsAre("M", "x", "y", "F", "F"));

  auto before = LoadForEditing(kNamed);
  before->InsertIndividuals(0, 0, genotypes, values, others, 2);
  EXPECT_THAT(Names(*before), ElementsAre("Ind-1", "Ind-2", "A", "B", "C"));
  EXPECT_THAT(EditedGenotypes(*before, 0, 0), ElementsAre("B", "H", "A", "H", "B"));

  // Individuals are numbered 0 to 4 at this point, so 5 is just past the last one.
  before->InsertIndividuals(5, 0, genotypes, values, others, 1);  // no such individual
  EXPECT_EQ(before->m_sampleSize, 5);

  const auto saved = SavedAndRead(*after, folder());
  EXPECT_THAT(Names(*saved), ElementsAre("A", "Ind-2", "Ind-3", "B", "C"));
  EXPECT_THAT(OtherValues(*saved, 0), ElementsAre("M", "x", "y", "F", "F"));
}

TEST_F(EditOperations, DeletesAddsAndAppendsTraits) {
  auto d = LoadForEditing(kNamed);
  d->m_traits[1].m_selected = 1;
  d->DeleteTrait(0);
  ASSERT_EQ(d->m_traitCount, 1);
  EXPECT_EQ(d->m_traits[0].m_name, "h");
  EXPECT_EQ(d->m_traits[0].m_selected, 1);  // the record moves whole
  EXPECT_DOUBLE_EQ(d->m_traits[0].m_stdDev, 10.0);
  d->DeleteTrait(1);
  EXPECT_EQ(d->m_traitCount, 1);

  // Each trait takes 1 + 3 cells, its name and a value per individual, so "v" starts at cell 4.
  d->AddTraits({"u", "1", ".", "3", "v", "NA", "5", "x"}, 2);
  ASSERT_EQ(d->m_traitCount, 3);
  EXPECT_EQ(d->m_traits[1].m_name, "u");
  EXPECT_TRUE(IsMissingValue(Values(*d, 1)[1]));
  EXPECT_TRUE(IsMissingValue(Values(*d, 2)[0]));
  // The first value is matched with itself because the line above has already checked it as
  // missing. The text "x" is neither a number nor a missing mark and is read as 0.
  EXPECT_THAT(Values(*d, 2), ElementsAre(Values(*d, 2)[0], 5.0, 0.0));

  // A line starts with the trait's name, and its numbers may be in exponent form: 2e1 is 20.
  d->AppendTraitLines(1, {"z 1.25 NA 2e1"});
  ASSERT_EQ(d->m_traitCount, 4);
  EXPECT_EQ(d->m_traits[3].m_name, "z");
  EXPECT_DOUBLE_EQ(Values(*d, 3)[0], 1.25);
  EXPECT_TRUE(IsMissingValue(Values(*d, 3)[1]));
  EXPECT_DOUBLE_EQ(Values(*d, 3)[2], 20.0);

  const auto saved = SavedAndRead(*d, folder());
  EXPECT_EQ(saved->m_traitCount, 4);
  EXPECT_EQ(saved->m_traits[3].m_name, "z");
}

TEST_F(EditOperations, TraitEditsOfALargeTraitSet) {
  // Traits t0, t1, ... whose values are their numbers from 0, 1 and 2 on.
  const auto withTraits = [](int count) {
    std::string traits;
    for (int t = 0; t < count; ++t) traits += FormatText("t%d %d %d %d\n", t, t, t + 1, t + 2);
    return Replaced(Replaced(kNamed, "-traits 2", FormatText("-traits %d", count)),
                    "w 1 2 NA\nh 10 20 30\n", traits);
  };
  // 351 traits: nothing is deleted or added.
  auto d = LoadForEditing(withTraits(351));
  // Both calls must leave the count at 351. The delete comes first, so a wrongly accepted pair
  // would also end at 351.
  d->DeleteTrait(0);
  d->AddTraits({"n", "1", "2", "3"}, 1);
  EXPECT_EQ(d->m_traitCount, 351);

  // 322 traits: the whole set loses one, and with 321 left the window holds
  // the last ones again.
  d = LoadForEditing(withTraits(322));
  d->DeleteTrait(5);
  EXPECT_EQ(d->m_traitCount, 321);
  // The list of all names and the trait records must shift together; both now have t6 where t5
  // stood.
  EXPECT_EQ(d->m_allTraitNames[5], "t6");
  EXPECT_EQ(d->m_traits[5].m_name, "t6");
  d->DeleteTrait(0);
  // t0 to t321 without t5 and t0 are 320 traits, which fit the records, so the set is no longer a
  // large one. The last record, 319, is t321, and its third value is 321 + 2 = 323.
  EXPECT_EQ(d->m_largeTraitSet, 0);
  EXPECT_EQ(d->m_traits[319].m_name, "t321");
  EXPECT_DOUBLE_EQ(d->m_traits[319].m_rawValues[2], 323.0);
  const auto saved = SavedAndRead(*d, folder());
  EXPECT_EQ(saved->m_traitCount, 320);
  EXPECT_EQ(saved->m_traits[0].m_name, "t1");
}

TEST_F(EditOperations, DeletesAddsAndAppendsOtherTraits) {
  auto d = LoadForEditing(kNamed);
  // Cells are laid out as for AddTraits. "pen" holds only numbers and is numeric; "site" has the
  // categories x and y, coded 0 and 1 in sorted order.
  d->AddOtherTraits({"pen", "2", "1", "2", "site", "x", "y", "x"}, 2);
  ASSERT_EQ(d->m_otherTraitCount, 3);
  EXPECT_THAT(OtherValues(*d, 1), ElementsAre("2", "1", "2"));
  EXPECT_EQ(d->m_otherTraits[1].m_numeric, 1);
  EXPECT_EQ(d->m_otherTraits[2].m_categoryCount, 2);
  EXPECT_EQ(d->m_otherTraits[2].m_categoryCodes[1], 1);

  d->DeleteOtherTrait(0);
  ASSERT_EQ(d->m_otherTraitCount, 2);
  EXPECT_EQ(d->m_otherTraits[0].m_name, "pen");
  EXPECT_EQ(d->m_otherTraits[0].m_numeric, 1);  // its categories moved along
  d->DeleteOtherTrait(2);
  EXPECT_EQ(d->m_otherTraitCount, 2);

  // The line has values for two of the three individuals. The third stays empty in memory and is
  // written as ".", which is what the reloaded set shows.
  d->AppendOtherTraitLines(1, {"group a b"});
  ASSERT_EQ(d->m_otherTraitCount, 3);
  EXPECT_THAT(OtherValues(*d, 2), ElementsAre("a", "b", ""));
  const auto saved = SavedAndRead(*d, folder());
  EXPECT_THAT(OtherValues(*saved, 2), ElementsAre("a", "b", "."));
}

TEST_F(EditOperations, NewSnpMarkersTakeAPositionOnTheReadScale) {
  auto d = LoadForEditing(
      "#FileID snp\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 3\n-named yes\n"
      "-start\n-Chromosome c\nrs1 1000\nrs2 2000\nrs3 5000\n-stop\n#bycross\n-SampleSize 2\n"
      "-Cross RI1\n-traits 1\n-TranslationTable\nAA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n"
      "-- -1 -\n-start markers\nrs1 A B\nrs2 A A\nrs3 B B\n-stop markers\n-start traits\n"
      "w 1 2\n-stop traits\n-SNPflag 1\n-quit\n");
  // 67.8 cM of 135.6 lies half way between the first and last marker.
  d->InsertMarker(0, {"rsx", "67.8", "A", "B"});
  // The read positions span 1000 to 5000, so half way is 1000 + 0.5 * 4000 = 3000. That puts the
  // marker between rs2 and rs3, at index 2.
  EXPECT_DOUBLE_EQ(d->m_markers[0][2].m_unscaledPosition, 3000.0);
  const auto saved = SavedAndRead(*d, folder());
  EXPECT_NEAR(saved->m_markers[0][2].m_position, 67.8, 1e-9);
  EXPECT_DOUBLE_EQ(saved->m_markers[0][2].m_unscaledPosition, 3000.0);
}

// kNamed with 330 traits: its trait records hold a window of 320 of them.
std::string ManyTraits() {
  std::string traits;
  for (int t = 1; t <= 330; ++t) traits += FormatText("t%d %d %d %d\n", t, t, t + 1, t + 2);
  return Replaced(Replaced(kNamed, "-traits 2", "-traits 330"), "w 1 2 NA\nh 10 20 30\n", traits);
}

// The marker tests of every trait record in use, marker by marker, as text
// (a test that has too few individuals is no number, and equal as text).
std::string MarkerTests(const CSourceData& d) {
  // 17 significant digits tell any two different doubles apart, so equal text means equal numbers.
  std::string values;
  for (int t = 0; t < d.TraitsInMemory(); ++t) {
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int k = 0; k < d.m_markerCounts[c]; ++k) {
        values += FormatText("%.17g ", d.m_markers[c][k].m_traitValues[t]);
      }
    }
    values += '\n';
  }
  return values;
}

// A data set whose records were sized as its file filled them holds, takes
// and saves every edit as one with every record sized: each record that an
// edit brings a trait to gets its values.
TEST_F(EditOperations, RecordsSizedAsReadTakeEveryEdit) {
  using Edit = std::function<void(CSourceData&)>;
  // The edits run in this order on the same two data sets, so each one starts from what the
  // earlier ones left. The permutation edit seeds inside the function because it runs once per
  // data set: without that, the second would draw the next permutation of the stream and differ.
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"read", [](CSourceData&) {}},
      {"add a trait", [](CSourceData& d) { d.AddTraits({"t3", "1", "NA", "3"}, 1); }},
      {"add an other trait", [](CSourceData& d) { d.AddOtherTraits({"o2", "x", "y", "x"}, 1); }},
      {"other trait to trait", [](CSourceData& d) { d.CopyOtherTraitToTrait(0); }},
      {"trait to other trait", [](CSourceData& d) { d.CopyTraitToOtherTrait(1); }},
      {"insert a marker", [](CSourceData& d) { d.InsertMarker(0, {"new", "5", "A", "H", "B"}); }},
      // More individuals than the records were sized for.
      {"add individuals",
       [](CSourceData& d) {
         // 200 empty names come with no genotype lines and a single line of values, so this also
         // covers lists shorter than the number of individuals added.
         d.AddIndividuals(std::vector<std::string>(200), {}, {"1 2"}, {"M"}, 200);
       }},
      {"insert individuals", [](CSourceData& d) { d.InsertIndividuals(1, 1, {}, {}, {}, 2); }},
      {"delete an individual", [](CSourceData& d) { d.DeleteIndividual(0); }},
      {"delete a trait", [](CSourceData& d) { d.DeleteTrait(0); }},
      {"delete an other trait", [](CSourceData& d) { d.DeleteOtherTrait(0); }},
      {"permute", [](CSourceData& d) { SeedTraitPermutations(5); d.PermuteTraitValues(1, 1); }},
  };
  // Comparing whole files covers everything that is written. Both data sets use the same file
  // name, which works because the text is read back before the next save.
  const auto saved = [&](const CSourceData& d, TraitValues values) {
    d.WriteMcd(folder().File("saved.mcd"), McdPart::kWhole, values);
    return folder().Read("saved.mcd");
  };
  for (const std::string& text : {std::string(kNamed), ManyTraits()}) {
    LoadedMcd every = LoadMcdText(text);
    LoadedMcd read = LoadMcdText(text, "test.mcd", RecordArrays::kRecordsRead);
    ASSERT_EQ(read.result, 1) << read.Failure();
    EXPECT_TRUE(read.data->m_traits.back().m_rawValues.empty());  // no trait stands there
    EXPECT_EQ(read.traitFile, every.traitFile);
    for (const auto& [name, edit] : edits) {
      edit(*every.data);
      edit(*read.data);
      EXPECT_EQ(saved(*read.data, TraitValues::kRaw), saved(*every.data, TraitValues::kRaw))
          << name;
      // Permuting fills the working values and not the raw ones, so only this comparison can show
      // a difference after that edit.
      EXPECT_EQ(saved(*read.data, TraitValues::kWorking), saved(*every.data, TraitValues::kWorking))
          << name;
    }
  }
}

// The marker tests fill the per-trait values of every marker, also of one
// that an edit brought.
TEST_F(EditOperations, MarkerTestsOfRecordsSizedAsReadAreThoseOfEveryRecord) {
  for (const std::string& text : {std::string(kNamed), ManyTraits()}) {
    LoadedMcd every = LoadMcdText(text);
    LoadedMcd read = LoadMcdText(text, "test.mcd", RecordArrays::kRecordsRead);
    for (CSourceData* d : {every.data.get(), read.data.get()}) {
      // The first run fills the per-trait values of the markers as loaded. The inserted marker has
      // none of its own until the second run, which also takes sex as a covariate and whose
      // results are the ones compared.
      d->ComputeMarkerTestsWithCovariates({});
      d->InsertMarker(0, {"new", "5", "A", "H", "B"});
      d->ComputeMarkerTestsWithCovariates({1});
    }
    EXPECT_EQ(MarkerTests(*read.data), MarkerTests(*every.data));
  }
}

}  // namespace
