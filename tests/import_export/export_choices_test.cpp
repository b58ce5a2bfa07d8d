// The export dialog's choices and the files it writes, without its window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "dataset/source_data.h"
#include "import_export/export_choices.h"
#include "import_export/source_export.h"
#include "platform/headless_services.h"
#include "real_engine.h"

namespace {

using ::testing::ElementsAre;

// Checks the export dialog's logic without opening its window: target file names, trait selection,
// the list of other-trait values, and the files that each export form writes. The first three
// tests call the plain functions directly. The later ones use the SourceExport fixture, which
// packs form, paths and choice into a job, runs it on a data set in memory and reads the results
// back from a scratch folder. Both the other-trait test and the fixture start from the same
// backcross data set, loaded anew each time, so a test may change its copy freely.
std::unique_ptr<CSourceData> Backcross() {
  LoadedMcd loaded = LoadMcdText(McdFixture("backcross.mcd"));
  EXPECT_EQ(loaded.result, 1) << loaded.Failure();
  return std::move(loaded.data);
}

TEST(ExportChoices, TheTargetNamesOfEachForm) {
  struct Case {
    ExportForm form;
    std::string first, second;
  } cases[] = {
      {ExportForm::kInp, "Mwheat.inp", "Cwheat.inp"},
      {ExportForm::kSuiteOut, "wheat.map", "wheat.cro"},
      {ExportForm::kExcel, "wheat.xls", ""},
      {ExportForm::kWithoutOtherTraitValue, "wheat-delot.mcd", ""},
      {ExportForm::kReversedChromosomes, "wheat-rchr.mcd", ""},
      {ExportForm::kSelectedTraits, "wheat-stt002.mcd", ""},
  };
  // The number 2 shows only in the selected-traits name, padded to three digits as "stt002"; the
  // other forms ignore it. Only the two-file forms give a second name.
  for (const Case& c : cases) {
    const ExportNames names = ExportTargetNames(c.form, "wheat", 2);
    EXPECT_EQ(names.first, c.first);
    EXPECT_EQ(names.second, c.second);
  }
  EXPECT_EQ(AllChromosomesText(3), "1,2,3");
  EXPECT_EQ(AllChromosomesText(1), "1");
  // The preselected range stops at 120 traits, so 150 gives "1-120", while 7 stays below the limit
  // and gives "1-7".
  EXPECT_EQ(FirstTraitsText(150), "1-120");
  EXPECT_EQ(FirstTraitsText(7), "1-7");
}

TEST(ExportChoices, ATraitSelectionByNumbersRangesOrNames) {
  const std::vector<std::string> names = {"t1", "t2", "t3", "t4", "t5", "t6",
                                          "t7", "t8", "t9", "t10", "t11", "HEIGHT"};
  struct Case {
    std::string selection;
    std::vector<int> selected;  // 1-based
  } cases[] = {
      {"1-3,7,10-12", {1, 2, 3, 7, 10, 11, 12}},
      {" 2 , 4 ", {2, 4}},
      {"5-3,6", {6}},                   // a descending range selects nothing
      {"1,,3,", {1, 3}},                // empty items
      {"2-,4", {4}},                    // a range without its end
      {"0,13,99999999999,11-14", {11, 12}},  // numbers off the traits
      {"3x,5", {5}},                    // an item that is no number
      {"height T1 weight", {1, 12}},    // names without letter case; unknown ones
      {"", {}},
  };
  for (const Case& c : cases) {
    // The parser returns one 0/1 flag per trait name, not a list of numbers. The 1-based numbers
    // of a case therefore set index n - 1: with 12 names, "11-14" is clipped to 11 and 12 and sets
    // flags 10 and 11.
    std::vector<int> expected(names.size(), 0);
    for (int n : c.selected) expected[n - 1] = 1;
    EXPECT_EQ(ParseTraitSelection(c.selection, names), expected) << c.selection;
  }
}

TEST(ExportChoices, OtherTraitValuesAreListedOncePerValueWhenATraitHasTwoOrMore) {
  std::unique_ptr<CSourceData> data = Backcross();
  // An entry reads (1-based other trait)name--(value). M comes before F, so the values are not
  // sorted alphabetically.
  EXPECT_THAT(CollectOtherTraitValues(*data), ElementsAre("(1)sex--(M)", "(1)sex--(F)"));

  // An other trait of one value gives nothing; the first 50 values of one
  // other trait and the first 100 entries in all are listed.
  data->m_sampleSize = 60;
  // The counts and vectors are set by hand and must agree: 60 individuals, four other traits, and
  // 60 value strings in each.
  data->m_otherTraitCount = 4;
  data->m_otherTraits.resize(4);
  data->m_otherTraits[0].m_name = "same";
  data->m_otherTraits[0].m_valueStrings.assign(60, "x");
  for (int o = 1; o < 4; ++o) {
    data->m_otherTraits[o].m_name = "id";
    data->m_otherTraits[o].m_valueStrings.clear();
    for (int i = 0; i < 60; ++i) data->m_otherTraits[o].m_valueStrings.push_back(std::to_string(i));
  }
  const std::vector<std::string> entries = CollectOtherTraitValues(*data);
  // Three traits of 60 distinct values would give 180 entries. The limit of 50 per trait leaves
  // 150, and the limit of 100 in all then cuts off trait 4 entirely: entries 0-49 belong to trait
  // 2 and entries 50-99 to trait 3.
  ASSERT_EQ(entries.size(), 100u);
  EXPECT_EQ(entries[0], "(2)id--(0)");
  EXPECT_EQ(entries[49], "(2)id--(49)");
  EXPECT_EQ(entries[99], "(3)id--(49)");
}

class SourceExport : public InScratchFolder {
 protected:
  ExportStatus Export(ExportForm form, const std::string& first, const std::string& second = "",
                      const std::string& choice = "") {
    ExportJob job;
    job.form = form;
    job.first_path = folder().File(first);
    // An empty second name stays empty; joined to the folder it would look like a real target.
    job.second_path = second.empty() ? "" : folder().File(second);
    job.choice = choice;
    job.source_path = folder().File("bc.v2.mcd");
    return ExportSourceData(engine.drivers(), *data, job);
  }
  // Loads an exported file through the normal loader, so a test checks the parsed data set and
  // also that the export is readable again.
  std::unique_ptr<CSourceData> Read(const std::string& name) {
    LoadedMcd loaded = LoadMcdText(folder().Read(name));
    EXPECT_EQ(loaded.result, 1) << name << ": " << loaded.Failure();
    return std::move(loaded.data);
  }
  RealEngine engine;
  std::unique_ptr<CSourceData> data = Backcross();
};

TEST_F(SourceExport, EachFormWritesItsFiles) {
  ASSERT_TRUE(Export(ExportForm::kInp, "Mbc.inp", "Cbc.inp").written);
  // Position 0 means that the file begins with this tag, which is stricter than merely containing
  // it.
  EXPECT_EQ(folder().Read("Mbc.inp").find("#FileID"), 0u);
  EXPECT_EQ(folder().Read("Cbc.inp").find("#bycross"), 0u);

  ASSERT_TRUE(Export(ExportForm::kSuiteOut, "bc.map", "bc.cro").written);
  EXPECT_NE(folder().Read("bc.map").find("-f "), std::string::npos);
  EXPECT_NE(folder().Read("bc.cro").find("-n "), std::string::npos);
  // The suite form must leave no temp files beside its two targets.
  EXPECT_FALSE(Exists("temp.00m"));
  EXPECT_FALSE(Exists("temp.00c"));

  const ExportStatus excel = Export(ExportForm::kExcel, "bc.xls");
  ASSERT_TRUE(excel.written) << excel.message;
  // The path written can differ from the one asked for: bc.xls becomes bc.xlsx, so callers must
  // use written_path.
  EXPECT_EQ(excel.written_path, folder().File("bc.xlsx"));

  // The choice is an entry exactly as CollectOtherTraitValues lists it.
  ASSERT_TRUE(Export(ExportForm::kWithoutOtherTraitValue, "bc-delot.mcd", "", "(1)sex--(F)").written);
  EXPECT_EQ(Read("bc-delot.mcd")->m_sampleSize, 5);
  // The choice is a 1-based chromosome number, so "2" changes the name at index 1.
  ASSERT_TRUE(Export(ExportForm::kReversedChromosomes, "bc-rchr.mcd", "", "2").written);
  EXPECT_EQ(Read("bc-rchr.mcd")->m_chromosomeNames[1], "c2_r");
  ASSERT_TRUE(Export(ExportForm::kSelectedTraits, "bc-stt001.mcd", "", "HEIGHT").written);
  std::unique_ptr<CSourceData> selected = Read("bc-stt001.mcd");
  ASSERT_EQ(selected->m_traitCount, 1);
  EXPECT_EQ(selected->m_traits[0].m_name, "height");
}

TEST_F(SourceExport, AFileThatCannotBeWrittenIsNeverReportedAsWritten) {
  for (ExportForm form : {ExportForm::kInp, ExportForm::kSuiteOut, ExportForm::kExcel,
                          ExportForm::kReversedChromosomes}) {
    // Nothing creates the folder "missing", so neither target can be opened.
    const ExportStatus status = Export(form, "missing/a.x", "missing/b.x", "1");
    EXPECT_FALSE(status.written) << static_cast<int>(form);
  }
  // The engine's conversion says which file it could not make.
  EXPECT_EQ(Export(ExportForm::kSuiteOut, "bc.map", "missing/bc.cro").message,
            "Veltrixpad cannot create the file <" + folder().File("missing/bc.cro") + ">. ");
}

TEST_F(SourceExport, ALargeTraitSetIsExportedFromTheWholeSourcePath) {
  // 320 traits: the sections come from the data set's file, whose name has a
  // second "." (a name cut at the first "." would read another file).
  std::string text = McdFixture("backcross.mcd");
  std::string traits = "-start traits\n";
  // The loop bound must equal the 320 written into the header below, or the trait count and the
  // rows disagree.
  for (int t = 1; t <= kTraitWindowSize; ++t) traits += "t" + std::to_string(t) + " 1 2 3 4 5 6 7 8 9 10\n";
  text = Replaced(text, "-traits 2", "-traits 320");
  // The replaced span runs up to the other traits' section and so takes the old stop line with it;
  // the new block brings its own.
  text.replace(text.find("-start traits"), text.find("-start otraits") - text.find("-start traits"),
               traits + "-stop traits\n");
  folder().Write("bc.v2.mcd", text);
  // This is the file that a name cut at the first "." would reach; its different FileID would show
  // up in Mbc.inp.
  folder().Write("bc.mcd", "#FileID other\n");
  LoadedMcd loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  // Export reads the fixture's data member, so the large set must be in place before the call.
  data = std::move(loaded.data);
  ASSERT_TRUE(Export(ExportForm::kInp, "Mbc.inp", "Cbc.inp").written);
  // Finding the last trait with its values shows that the export did not stop short of trait 320.
  EXPECT_NE(folder().Read("Cbc.inp").find("t320 1 2 3"), std::string::npos);
  EXPECT_EQ(folder().Read("Mbc.inp").find("#FileID 123456789"), 0u);
}

}  // namespace
