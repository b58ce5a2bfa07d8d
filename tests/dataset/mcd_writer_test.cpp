/*
 * Saves data sets with the writers of CSourceData and compares the files, byte for byte or by
 * selected lines, with texts worked out by hand. A test builds an ".mcd" text, loads it through
 * Load, calls a writer on a bare file name in the scratch folder and reads the result with Read.
 * Lines, Block, Section and CellsPerLine then cut the saved text down to the rows in question.
 * Several tests load the saved file once more, so that a layout the reader cannot take back fails
 * as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/whole_file.h"
#include "mcd_test_support.h"
#include "platform/headless_services.h"
#include "../foundation/in_scratch_folder.h"

namespace {

// Two chromosomes (markers at 0 and 10; 0, 10 and 25 cM), three
// individuals, two traits (one value missing) and one other trait.
const char* const kSmall =
    "#FileID small\n#bychromosome\n-type position\n-function 1\n-Units cM\n-chromosomes 2\n"
    "-maximum 3\n-named yes\n-start\n-Chromosome c1\nm1 0\nm2 10\n-Chromosome c2\nm3 0\nm4 10\n"
    "m5 25\n-stop\n#bycross\n-SampleSize 3\n-Cross B1\n-traits 2\n-otraits 1\n-TranslationTable\n"
    "AA 2 A\nAa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 -\n-start markers\nm1 A H A\nm2 A H -\n"
    "m3 H H A\nm4 A A H\nm5 H A A\n-stop markers\n-start traits\nw 1.5 . 2.25\nh 3 4 5\n"
    "-stop traits\n-start otraits\nsex M F M\n-stop otraits\n-quit\n";

// The map that saving kSmall must give: positions with five decimals, right-aligned so that a
// marker line is 34 characters long. It stops right behind "-stop", because the whole file is
// expected to be this text followed directly by kSmallCrossPart.
const char* const kSmallMapPart =
    "#FileID small\n"
    "#bychromosome\n"
    "-type position\n"
    "-function 1\n"
    "-Units cM\n"
    "-chromosomes 2\n"
    "-maximum 3\n"
    "-named yes\n"
    "-start\n"
    "-Chromosome c1\n"
    "m1                         0.00000\n"
    "m2                        10.00000\n"
    "-Chromosome c2\n"
    "m3                         0.00000\n"
    "m4                        10.00000\n"
    "m5                        25.00000\n"
    "-stop\n";

// The cross part expected for kSmall. It has lines that the input lacks ("-missingtrait", "-case",
// "-end"), tabs in the translation table and a blank behind the last value of a row. A missing
// trait value is " . " and so stands behind two blanks. The engine map test and the reversal test
// compare with its tail too, so a change here reaches them.
const char* const kSmallCrossPart =
    "#bycross\n"
    "-SampleSize 3\n"
    "-Cross B1\n"
    "-traits 2\n"
    "-otraits 1\n"
    "-missingtrait  .\n"
    "-case yes\n"
    "-TranslationTable\n"
    "AA\t2\tA\n"
    "Aa\t1\tH\n"
    "aa\t0\tB\n"
    "A-\t12\tD\n"
    "a-\t10\tC\n"
    "--\t-1\t-\n"
    "-start markers\n"
    "m1                    A H A \n"
    "m2                    A H - \n"
    "m3                    H H A \n"
    "m4                    A A H \n"
    "m5                    H A A \n"
    "-stop markers\n"
    "-start traits\n"
    "w                1.500000  . 2.250000 \n"
    "h                3.000000 4.000000 5.000000 \n"
    "-stop traits\n"
    "-start otraits\n"
    "sex              M F M \n"
    "-stop otraits\n"
    "-quit\n"
    "-end\n";

// Fixture for the tests that write files. They pass bare names to the writers and read them back
// through folder(), so both have to mean the same directory.
class McdWriter : public InScratchFolder {
 protected:
  // The desktop is shared by the tests of the process. Resetting it here lets a test that expects
  // no message box count just its own.
  void SetUp() override {
    InScratchFolder::SetUp();
    platform::HeadlessDesktop().Reset();
  }

  // Loads a text that must be valid. ASSERT macros need a function returning void, so failures are
  // recorded with EXPECT and the pointer is returned regardless: it is null when the header check
  // refused the text. The trait file text is dropped; a test that needs it calls LoadMcdText
  // itself.
  static std::unique_ptr<CSourceData> Load(const std::string& text) {
    LoadedMcd loaded = LoadMcdText(text);
    EXPECT_EQ(loaded.headerMessage, "");
    // The data pointer is null when the header check refused the text, so the error text is read
    // only behind this test.
    EXPECT_EQ(loaded.result, 1) << (loaded.data ? loaded.data->m_errorText : "");
    return std::move(loaded.data);
  }

  std::string Read(const std::string& name) const { return folder().Read(name); }
};

// Splits at line feeds and drops them, but keeps trailing blanks, which is why expected rows end
// in a blank. An empty line stays as an empty string; a line feed at the end of the text adds
// none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The lines of a text from the one that begins with `first` up to, not
// including, the one that begins with `end`.
std::vector<std::string> Block(const std::string& text, const std::string& first,
                               const std::string& end) {
  std::vector<std::string> block;
  bool in = false;
  for (const std::string& line : Lines(text)) {
    // The end is looked for only once the block has begun, so earlier lines with that prefix do no
    // harm, and the opening line itself cannot end the block. Both arguments are plain prefixes:
    // "m1 " carries its blank to keep "m10" out. Without an end line the block runs to the end of
    // the text; without a first line it is empty.
    if (in && line.starts_with(end)) break;
    if (!in && line.starts_with(first)) in = true;
    if (in) block.push_back(line);
  }
  return block;
}

// The three parts are compared as whole texts, which also proves that the whole file is the map
// part followed by the cross part with nothing between them.
TEST_F(McdWriter, WritesTheMapAndCrossPartsOfASmallDataSet) {
  const auto d = Load(kSmall);
  d->WriteMcd("all.mcd", McdPart::kWhole, TraitValues::kRaw);
  EXPECT_EQ(Read("all.mcd"), std::string(kSmallMapPart) + kSmallCrossPart);
  d->WriteMcd("map.mcd", McdPart::kMap, TraitValues::kRaw);
  EXPECT_EQ(Read("map.mcd"), kSmallMapPart);
  d->WriteMcd("cross.mcd", McdPart::kCross, TraitValues::kRaw);
  EXPECT_EQ(Read("cross.mcd"), kSmallCrossPart);

  // The part argument 3 (and any other) leaves an existing file empty.
  d->WriteMcd("cross.mcd", McdPart::kNothing, TraitValues::kRaw);
  // The file held the cross part a moment ago, so an empty text shows that it was opened and
  // truncated, not left alone.
  EXPECT_EQ(Read("cross.mcd"), "");
  // 7 is no named part; the cast passes it on to show that an unknown part behaves like kNothing.
  d->WriteMcd("map.mcd", static_cast<McdPart>(7), TraitValues::kRaw);
  EXPECT_EQ(Read("map.mcd"), "");
}

// Index 1 is the trait "h", whose raw values are 3, 4 and 5. The working values set here differ
// from them for each individual, so a row taken from the raw values cannot match.
TEST_F(McdWriter, WritesWorkingValuesOnRequest) {
  const auto d = Load(kSmall);
  d->m_traits[1].m_workingValues[0] = 5;
  d->m_traits[1].m_workingValues[1] = 3;
  d->m_traits[1].m_workingValues[2] = kMissingValue;
  d->WriteMcd("cross.mcd", McdPart::kCross, TraitValues::kWorking);
  EXPECT_THAT(Lines(Read("cross.mcd")),
              ::testing::Contains("h                5.000000 3.000000  . "));
}

// The folder in the path does not exist, so creating the file fails. The error has to reach the
// caller as an exception with exactly this text, and no message box may appear on the way.
TEST_F(McdWriter, ThrowsTheMessageForAFileItCannotCreate) {
  const auto d = Load(kSmall);
  const std::string path = folder().File("no-such-folder/out.mcd");
  const auto cannot_create = ::testing::ThrowsMessage<FileError>(
      ::testing::StrEq("Veltrixpad cannot create the file <" + path + ">. "));
  EXPECT_THAT([&] { d->WriteMcd(path, McdPart::kWhole, TraitValues::kRaw); }, cannot_create);
  EXPECT_THAT([&] { d->WriteMcdReversed(path, "1"); }, cannot_create);
  EXPECT_TRUE(platform::HeadlessDesktop().MessageBoxes().empty());
}

// A backcross of n individuals on one marker pair; trait values 0.5 i.
std::string BackcrossMcd(int n) {
  std::string genotypes;
  std::string values;
  std::string others;
  for (int i = 0; i < n; ++i) {
    // The genotype depends on the index, so a shifted or lost value shows after reading back: with
    // n = 70 the last index is 69, 69 % 3 is 0, and the genotype is "1". Both markers get the same
    // row.
    genotypes += i % 3 == 0 ? " 1" : " 2";
    values += FormatText(" %g", 0.5 * i);
    others += i % 2 ? " x" : " y";
  }
  return FormatText(
             "#FileID n%d\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
             "-start\n-Chromosome c1\nm1 0\nm2 10\n-stop\n#bycross\n-SampleSize %d\n-Cross B1\n"
             "-traits 1\n-otraits 1\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\n"
             "a- 10 10\n-- -1 -\n-start markers\n",
             n, n) +
         "m1" + genotypes + "\nm2" + genotypes + "\n-stop markers\n-start traits\nt" + values +
         "\n-stop traits\n-start otraits\no" + others + "\n-stop otraits\n-quit\n";
}

// The text from the first occurrence of `from` on.
std::string Section(const std::string& text, const std::string& from) {
  const size_t at = text.find(from);
  // substr throws when its start lies behind the end of the text, so a missing mark gives an empty
  // text, and the comparison that follows fails instead.
  return at == std::string::npos ? std::string() : text.substr(at);
}

// Cells per line of a block row: the label's line and the continuation
// lines.
std::vector<size_t> CellsPerLine(const std::vector<std::string>& lines) {
  // Counts the words separated by white space in each line. An empty line counts 0 and stays in
  // the result, which is how a superfluous line feed becomes visible.
  std::vector<size_t> counts;
  for (const std::string& line : lines) {
    std::istringstream tokens(line);
    size_t count = 0;
    for (std::string token; tokens >> token;) ++count;
    counts.push_back(count);
  }
  return counts;
}

// Checks where long rows are broken, and that a broken row is read back as one.
TEST_F(McdWriter, BreaksGenotypeTraitAndOtherTraitLinesAndEndsEachMarkerOnce) {
  struct Case {
    int n;
    std::vector<size_t> genotypeLines;  // per line, the label counted on the first
    std::vector<size_t> traitLines;
    std::vector<size_t> otherTraitLines;  // a line feed after value k when (k + 10) % 30 == 0
  };
  // Sizes around the breaks. Genotypes: 24 on the first line, then 35 a line. Trait values: 8,
  // then 10 a line. Other traits: 21 (k = 20 gives 30 % 30 == 0), then 30 a line. So n = 70 gives
  // 24 + 35 + 11 genotypes, 8 + 6 * 10 + 2 trait values and 21 + 30 + 19 other values; the first
  // count of each list is one higher for the label. At n = 24 and n = 59 the genotype line is
  // exactly full, and no empty line may follow.
  const Case cases[] = {
      {3, {4}, {4}, {4}},
      {8, {9}, {9, 0}, {9}},  // the value line is full: an empty line follows
      {24, {25}, {9, 10, 6}, {22, 3}},
      {35, {25, 11}, {9, 10, 10, 7}, {22, 14}},
      {59, {25, 35}, {9, 10, 10, 10, 10, 10, 1}, {22, 30, 8}},
      {70, {25, 35, 11}, {9, 10, 10, 10, 10, 10, 10, 2}, {22, 30, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const auto d = Load(BackcrossMcd(c.n));
    d->WriteMcd("out.mcd", McdPart::kWhole, TraitValues::kRaw);
    const std::string text = Read("out.mcd");
    // The map has lines that begin with "m1 " as well, so the search for the genotype rows must
    // start behind it.
    const std::string genotypes = Section(text, "-start markers");
    EXPECT_EQ(CellsPerLine(Block(genotypes, "m1 ", "m2 ")), c.genotypeLines);
    // The last marker is followed by "-stop markers" instead of another marker; its row must take
    // the same number of lines, with no extra line feed at the end.
    EXPECT_EQ(Block(genotypes, "m2 ", "-stop markers").size(), c.genotypeLines.size());
    EXPECT_EQ(CellsPerLine(Block(text, "t ", "-stop traits")), c.traitLines);
    EXPECT_EQ(CellsPerLine(Block(text, "o ", "-stop otraits")), c.otherTraitLines);
    const auto again = Load(text);
    // The last individual of the second marker stands at the very end of the broken row, so its
    // genotype is right only if the continuation lines were joined in order.
    EXPECT_EQ(again->m_markers[0][1].m_genotypes[c.n - 1], (c.n - 1) % 3 == 0 ? "1" : "2");
  }
}

// A large trait set of 400 traits on three individuals; trait t of
// individual i is t + i / 4.
std::string FourHundredTraits() {
  std::string text =
      "#FileID big\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nm1 0\nm2 10\n-stop\n#bycross\n-SampleSize 3\n-Cross B1\n"
      "-traits 400\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n"
      "-start markers\nm1 2 1 2\nm2 1 1 2\n-stop markers\n-start traits\n";
  // Adding 0.0 turns the int into the double that "%g" needs. Names count from 1 and values from
  // 0: index 321 gives "t322 321 321.25 321.5".
  for (int t = 0; t < 400; ++t) text += FormatText("t%d %g %g %g\n", t + 1, t + 0.0, t + 0.25, t + 0.5);
  return text + "-stop traits\n-quit\n";
}

// With a large set the data hold a window of the traits. The cross part is written from that
// window, while the whole file has to contain all 400 traits wherever the window stands.
TEST_F(McdWriter, SavesEveryTraitOfALargeSetAndGivesTheEngineTheWindow) {
  const auto d = Load(FourHundredTraits());
  ASSERT_EQ(d->m_largeTraitSet, 1);
  // Load drops the trait file, so the text is loaded a second time to get it. Its opening line is
  // taken off the stream before the first window is read.
  std::istringstream traitFile(LoadMcdText(FourHundredTraits()).traitFile);
  std::string opening;
  std::getline(traitFile, opening);
  d->LoadTraitWindow(0, traitFile, kTraitMajorLayout);
  // Moves the window to index 320, which leaves 400 - 320 = 80 traits, "t321" to "t400". The cross
  // part must therefore announce 80 and not 400.
  d->LoadTraitWindow(320, traitFile, kTraitMajorLayout);

  d->WriteMcd("cross.mcd", McdPart::kCross, TraitValues::kRaw);
  const std::string window = Read("cross.mcd");
  EXPECT_THAT(Lines(window), ::testing::Contains("-traits 80"));
  const std::vector<std::string> traits = Block(window, "t321 ", "-stop traits");
  // This has to be an ASSERT, because the next line indexes element 79.
  ASSERT_EQ(traits.size(), 80u);
  EXPECT_EQ(traits[79], "t400             399.000000 399.250000 399.500000 ");

  d->WriteMcd("all.mcd", McdPart::kWhole, TraitValues::kRaw);
  const std::string all = Read("all.mcd");
  EXPECT_THAT(Lines(all), ::testing::Contains("-traits 400"));
  EXPECT_EQ(Block(all, "t1 ", "-stop traits").size(), 400u);
  const auto again = Load(all);
  EXPECT_EQ(again->m_traitCount, 400);
  EXPECT_EQ(again->m_allTraitNames[399], "t400");
  // Index 321 is "t322", and its third individual has 321 + 2 / 4 = 321.5. The trait lies in the
  // middle of the set, so names and values must have stayed in step.
  EXPECT_DOUBLE_EQ(again->m_allTraitValues[321][2], 321.5);
}

// The engine's map gives for each marker the distance to the next one and 0 for the last of a
// chromosome: positions 0, 10 and 25 become 10, 15 and 0. The cross part is the one that WriteMcd
// gives, and reading the intervals back adds them up to 25 for "m5".
TEST_F(McdWriter, WritesTheEngineMapAsIntervals) {
  const auto d = Load(kSmall);
  d->WriteEngineMcd("temp.00m", McdPart::kMap, TraitValues::kRaw);
  EXPECT_EQ(Read("temp.00m"),
            "#FileID small\n#bychromosome\n-type interval\n-function 1\n-Units cM\n"
            "-chromosomes 2\n-maximum 3\n-named yes\n-start\n-Chromosome c1\n"
            "m1                        10.0000\n"
            "m2                         0.0000\n"
            "-Chromosome c2\n"
            "m3                        10.0000\n"
            "m4                        15.0000\n"
            "m5                         0.0000\n"
            "-stop\n");
  d->WriteEngineMcd("both.mcd", McdPart::kWhole, TraitValues::kRaw);
  const std::string both = Read("both.mcd");
  EXPECT_TRUE(both.ends_with(kSmallCrossPart));
  const auto again = Load(both);
  EXPECT_DOUBLE_EQ(again->m_markers[1][2].m_position, 25.0);
}

// The 64-bit FNV-1a fingerprint of a text.
std::uint64_t Fingerprint(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  // The loop variable is unsigned, so a byte above 127 is not sign-extended before the XOR. The
  // product wraps modulo 2^64, which is defined for unsigned integers and part of the hash. The
  // order, XOR first and then multiply, is what makes it FNV-1a.
  for (const unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// Ordinary data are saved byte for byte as they were before small values
// kept their digits: the lengths and fingerprints of the saved examples are
// those the writers gave then.
TEST_F(McdWriter, SavesTheExamplesAsBefore) {
  struct Case {
    const char* example;
    std::function<void(const CSourceData&)> save;
    std::size_t length;
    std::uint64_t fingerprint;
  };
  const auto save = [](const CSourceData& d) {
    d.WriteMcd("out.mcd", McdPart::kWhole, TraitValues::kRaw);
  };
  // The expected figures hold for the text without its "-parameter" line. The reversed backcross
  // is two characters longer than the plain one, 52415 against 52413, which agrees with the "_r"
  // added to one chromosome name.
  const Case cases[] = {
      {"backcross.mcd", save, 52413, 14942602433947412414ull},
      {"intercross.mcd", save, 52550, 15353435090728506892ull},
      {"backcross.mcd", [](const CSourceData& d) { d.WriteMcdReversed("out.mcd", "2"); }, 52415,
       12237565796547827132ull},
      {"intercross.mcd",
       [](const CSourceData& d) {
         // The writer takes the flags by a reference it may write through, so they need a named
         // vector; a temporary would not bind.
         std::vector<int> flags = {0, 1};
         d.WriteMcdSelectedTraits("out.mcd", flags);
       },
       49664, 18322145837415161456ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const auto d =
        Load(ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/" + c.example));
    c.save(*d);
    // The examples give their map function a parameter (0.0000): the file
    // keeps it below the function and is otherwise as before.
    const std::string kept = "-function 1\n-parameter 0.0000\n";
    const std::string saved = Read("out.mcd");
    // Replaced returns the text unchanged when it finds nothing, so the presence of the line is
    // asserted first. Taking out "-parameter 0.0000" with its line feed removes 18 characters: a
    // saved text of 52431 is compared as 52413.
    ASSERT_THAT(saved, testing::HasSubstr(kept));
    const std::string before = Replaced(saved, kept, "-function 1\n");
    EXPECT_EQ(before.size(), c.length);
    EXPECT_EQ(Fingerprint(before), c.fingerprint);
  }
}

TEST_F(McdWriter, ReversesTheListedChromosomes) {
  const auto d = Load(kSmall);
  // There are two chromosomes, so the 3 ends the list and just "c2" is reversed. Each position
  // becomes 25 less the old one (25, 10, 0 give 0, 15, 25), and the genotype rows change order
  // together with the markers.
  d->WriteMcdReversed("rev.mcd", "2,3");
  const std::string text = Read("rev.mcd");
  EXPECT_EQ(Block(text, "-Chromosome", "-stop"),
            std::vector<std::string>({"-Chromosome c1", "m1                         0.00000",
                                      "m2                        10.00000", "-Chromosome c2_r",
                                      "m5                         0.00000",
                                      "m4                        15.00000",
                                      "m3                        25.00000"}));
  EXPECT_EQ(Block(text, "-start markers", "-stop markers"),
            std::vector<std::string>({"-start markers", "m1                    A H A ",
                                      "m2                    A H - ", "m5                    H A A ",
                                      "m4                    A A H ", "m3                    H H A "}));
  // Everything else as saved.
  EXPECT_TRUE(text.ends_with(std::string(kSmallCrossPart).substr(
      std::string(kSmallCrossPart).find("-stop markers"))));

  // Reading stops at the first number outside the chromosomes, and at the
  // first word that is no whole number ("2.5" and "2x" reversed chromosome 2).
  for (const char* list : {"1 5 2", "1 2.5", "1,2x"}) {
    // Each list reverses the first chromosome and then stops. In "1 5 2" the 5 is out of range, so
    // the 2 behind it is not reached. Contains compares whole lines, so "-Chromosome c2_r" would
    // not pass for "-Chromosome c2".
    d->WriteMcdReversed("rev.mcd", list);
    EXPECT_THAT(Lines(Read("rev.mcd")), ::testing::Contains("-Chromosome c1_r")) << list;
    EXPECT_THAT(Lines(Read("rev.mcd")), ::testing::Contains("-Chromosome c2")) << list;
  }

  // The saved file is read back with chromosome c2 (m3, m4, m5 at 0, 10 and
  // 25 cM) reversed: m5, m4, m3 at 25 cM less each position. A type word is
  // read as intervals only from "inter" on, so a map of "-type ind", "i" or
  // "Inte" holds positions, and is saved as positions under its word; a map
  // read as intervals is saved as positions under "position".
  const std::string intervals = Replaced(
      Replaced(Replaced(kSmall, "-type position", "-type interval"), "m1 0\nm2 10\n", "m1 10\nm2 0\n"),
      "m3 0\nm4 10\nm5 25\n", "m3 10\nm4 15\nm5 0\n");
  for (const std::string& text :
       {std::string(kSmall), Replaced(kSmall, "-type position", "-type ind"),
        Replaced(kSmall, "-type position", "-type i"),
        Replaced(kSmall, "-type position", "-type Inte"), intervals}) {
    // The third line of these texts is the "-type" line, the one in which the cases differ.
    SCOPED_TRACE(Lines(text)[2]);
    Load(text)->WriteMcdReversed("rev.mcd", "2");
    const auto reversed = Load(Read("rev.mcd"));
    ASSERT_EQ(reversed->m_markerCounts[1], 3);
    const double original[] = {0.0, 10.0, 25.0};
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(reversed->m_markers[1][j].m_name, FormatText("m%d", 5 - j));
      // Marker j of the reversed chromosome was marker 2 - j: for j = 1 that is "m4", at 25 - 10 =
      // 15. The tolerance allows for positions that went through decimal text.
      EXPECT_NEAR(reversed->m_markers[1][j].m_position, 25.0 - original[2 - j], 1e-9) << j;
    }
    EXPECT_NEAR(reversed->m_markers[0][1].m_position, 10.0, 1e-9);
  }
}

TEST_F(McdWriter, LeavesOutTheIndividualsWithAnOtherTraitValue) {
  const auto d = Load(
      "#FileID five\n#bychromosome\n-type position\n-chromosomes 1\n-maximum 2\n-named yes\n"
      "-start\n-Chromosome c1\nm1 0\nm2 12.345678\n-stop\n#bycross\n-SampleSize 5\n-Cross B1\n"
      "-traits 1\n-otraits 2\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n"
      "-- -1 -\n-start markers\nm1 2 1 2 1 2\nm2 1 1 - 2 2\n-stop markers\n-start traits\n"
      "w 1 2 3 4 5\n-stop traits\n-start otraits\ngroup a b a b c\nsex F M F M M\n"
      "-stop otraits\n-quit\n");
  // The first parentheses hold the number of the other trait, counted from 1, and the last ones
  // the value to leave out. "group" is a b a b c, so indexes 0, 2 and 4 remain. The sample size
  // and the rows of genotypes, traits and other traits must shrink alike, or the file would
  // contradict its own header.
  d->WriteMcdWithoutOtherTraitValue("out.mcd", "(1)group--(b)");
  const std::string text = Read("out.mcd");
  EXPECT_THAT(Lines(text), ::testing::Contains("-SampleSize 3"));
  // This writer gives positions four decimals, so 12.345678 is rounded to 12.3457.
  EXPECT_THAT(Lines(text), ::testing::Contains("m2                        12.3457"));
  EXPECT_EQ(Block(text, "-start markers", "-stop markers"),
            std::vector<std::string>({"-start markers", "m1                    2 2 2 ",
                                      "m2                    1 - 2 "}));
  EXPECT_THAT(Lines(text), ::testing::Contains("w                1.000000 3.000000 5.000000 "));
  EXPECT_THAT(Lines(text), ::testing::Contains("group            a a c "));
  EXPECT_THAT(Lines(text), ::testing::Contains("sex              F F M "));

  // A number that names no other trait keeps every individual.
  d->WriteMcdWithoutOtherTraitValue("out.mcd", "(3)(b)");
  EXPECT_THAT(Lines(Read("out.mcd")), ::testing::Contains("-SampleSize 5"));
}

TEST_F(McdWriter, KeepsTheBreakPositionsOfTheIndividualsLeftIn) {
  // 30 individuals; the first 8 are left out. The kept individuals keep the
  // line breaks of their index: the values of indexes 17 and 27 end lines.
  std::string text = BackcrossMcd(30);
  std::string sexes;
  for (int i = 0; i < 30; ++i) sexes += i < 8 ? " out" : " in";
  // The added row "s" is the second other trait, so the count in the header is raised to 2 along
  // with it.
  text = Replaced(Replaced(text, "-otraits 1", "-otraits 2"), "-stop otraits", "s" + sexes + "\n-stop otraits");
  const auto d = Load(text);
  d->WriteMcdWithoutOtherTraitValue("out.mcd", "(2)(out)");
  // Indexes 8 to 29 remain, 22 values. The break behind index 7 goes with its individual, so the
  // first line holds the label and indexes 8 to 17 (11 cells), the second 18 to 27 (10) and the
  // last 28 and 29.
  EXPECT_EQ(CellsPerLine(Block(Read("out.mcd"), "t ", "-stop traits")),
            (std::vector<size_t>{11, 10, 2}));
}

TEST_F(McdWriter, WritesTheSelectedTraits) {
  const auto d = Load(kSmall);
  std::vector<int> flags = {0, 1};
  d->WriteMcdSelectedTraits("out.mcd", flags);
  std::string text = Read("out.mcd");
  EXPECT_THAT(Lines(text), ::testing::Contains("-traits 1"));
  EXPECT_EQ(Block(text, "-start traits", "-stop traits"),
            std::vector<std::string>({"-start traits", "h                3.000000 4.000000 5.000000 "}));

  // Nothing flagged: the first trait is flagged and written.
  flags = {0, 0};
  d->WriteMcdSelectedTraits("out.mcd", flags);
  // The flags are output as well as input: the caller sees which trait was written in place of an
  // empty selection.
  EXPECT_EQ(flags, std::vector<int>({1, 0}));
  text = Read("out.mcd");
  EXPECT_THAT(Lines(text), ::testing::Contains("-traits 1"));
  EXPECT_THAT(Lines(text), ::testing::Contains("w                1.500000  . 2.250000 "));

  // Without traits there is no first trait to write.
  const auto none = Load(Replaced(Replaced(kSmall, "-traits 2", "-traits 0"), "w 1.5 . 2.25\nh 3 4 5\n", ""));
  flags.clear();
  // The flag vector is empty here, so the fallback to the first trait must not touch an element.
  // The count is written as 0, and the file has to load again.
  none->WriteMcdSelectedTraits("none.mcd", flags);
  EXPECT_EQ(Block(Read("none.mcd"), "-traits", "-otraits"), std::vector<std::string>({"-traits 0"}));
  EXPECT_EQ(Load(Read("none.mcd"))->m_traitCount, 0);

  // A large trait set selects among all its traits.
  const auto big = Load(FourHundredTraits());
  // For a large set the flags run over all 400 traits, not over a window, and no window has been
  // moved here. Index 399 is "t400".
  flags.assign(400, 0);
  flags[399] = 1;
  big->WriteMcdSelectedTraits("big.mcd", flags);
  EXPECT_EQ(Block(Read("big.mcd"), "-start traits", "-stop traits"),
            std::vector<std::string>({"-start traits", "t400             399.000000 399.250000 399.500000 "}));
}

TEST_F(McdWriter, SavesWhatOnlyTheFileKnewAndLeavesItOutOfTheEngineInputs) {
  // Named individuals, an X chromosome and SNP positions.
  const auto d = Load(
      "#FileID snp\n#bychromosome\n-type position\n-chromosomes 2\n-xchrom 2 XY\n-maximum 2\n"
      "-named yes\n-start\n-Chromosome c1\nrs1 1000\nrs2 3000\n-Chromosome c2\nrs3 500\nrs4 900\n"
      "-stop\n#bycross\n-SampleSize 2\n-Cross RI1\n-traits 1\n-TranslationTable\nAA 2 A\n"
      "Aa 1 H\naa 0 B\nA- 12 D\na- 10 C\n-- -1 -\n-start individuals markers\nL1 A B A -\n"
      "L2 B B A A\n-stop individuals markers\n-start traits\nw 1 2\n-stop traits\n-SNPflag 1\n-quit\n");
  d->WriteMcd("all.mcd", McdPart::kWhole, TraitValues::kRaw);
  const std::string all = Read("all.mcd");
  EXPECT_THAT(Lines(all), ::testing::Contains("-xchrom 2 XY"));
  EXPECT_THAT(Lines(all), ::testing::Contains("rs2                     3000.00000"));
  // The input lists genotypes by individual, and the whole file has to keep that form together
  // with the names "L1" and "L2". The block ends at "-start traits", so the closing line is part
  // of the comparison.
  EXPECT_EQ(Block(all, "-start individuals markers", "-start traits"),
            std::vector<std::string>({"-start individuals markers", "L1                    A B A - ",
                                      "L2                    B B A A ", "-stop individuals markers"}));
  EXPECT_TRUE(all.ends_with("-stop traits\n-SNPflag 1\n-quit\n-end\n"));

  d->WriteMcd("map.mcd", McdPart::kMap, TraitValues::kRaw);
  d->WriteMcd("cross.mcd", McdPart::kCross, TraitValues::kRaw);
  // Both engine inputs are joined so that one search covers them. The genotypes must appear there
  // without the block by individuals, and "rs2" has the position 135.6 where the whole file keeps
  // 3000.
  const std::string engine = Read("map.mcd") + Read("cross.mcd");
  EXPECT_EQ(engine.find("-xchrom"), std::string::npos);
  EXPECT_EQ(engine.find("-SNPflag"), std::string::npos);
  EXPECT_EQ(engine.find("individuals"), std::string::npos);
  EXPECT_THAT(Lines(engine), ::testing::Contains("rs2                      135.60000"));
}

TEST_F(McdWriter, WritesAnEmptyGenotypeAsTheMissingSymbol) {
  const auto d = Load(kSmall);
  // Empties the first genotype of "m2", whose row was A H -. Written as nothing, it would leave
  // two symbols for three individuals; the missing symbol of the translation table, "-", keeps the
  // others in their columns.
  d->m_markers[0][1].m_genotypes.Set(0, "");
  d->WriteMcd("out.mcd", McdPart::kWhole, TraitValues::kRaw);
  EXPECT_THAT(Lines(Read("out.mcd")), ::testing::Contains("m2                    - H - "));
}

}  // namespace
