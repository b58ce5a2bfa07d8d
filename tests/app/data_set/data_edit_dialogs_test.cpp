/*
 * These tests drive the dialogs that add, delete and paste parts of a data set, without a screen.
 * A test hands an action to the script, the dialog's DoModal plays it, and the action clicks,
 * types and presses as a user would. Message boxes and file choices are answered by replies set
 * before the dialog asks, and the texts shown are kept in the script for later checks. Edits land
 * in the fixture's own data set, so later steps of a test build on earlier ones. Several tests
 * finish by saving the data set and reading it back, which shows that the edit also survives the
 * file format.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "app/data_set/add_delete_values_dlg.h"
#include "app/data_set/chrom_marker_dlg.h"
#include "app/data_set/item_edit_dlg.h"
#include "app/data_set/source_grid_dlg.h"
#include "foundation/missing_value.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "resources/data_edit_ids.h"
#include "resources/register_all.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Chrom = CChromMarkerDlg;

// The backcross fixture: 10 individuals, chromosomes c1 (m1-m3) and c2
// (m4-m6), traits weight and height, the other trait sex.
class DataEditDialogsTest : public InScratchFolder {
 protected:
  // The dialog templates are registered before a test opens one, and the base class goes first
  // because it provides the scratch folder. A fatal failure here makes googletest skip the test
  // body, so no test runs on a data set that failed to load.
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterDataEditDialogs();
    loaded = LoadMcdText(McdFixture("backcross.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  }
  // Looks through loaded at the moment of the call, so a test that assigns a new data set to
  // loaded gets that one from here on. References taken earlier do not follow.
  CSourceData& data() { return *loaded.data; }

  // Opens a D on the fixture's data set, lets act operate it and returns the DoModal result. D has
  // to be named at the call, because it cannot be deduced from a lambda.
  template <typename D>
  int Run(int template_id, const std::function<void(D&)>& act) {
    D dlg;
    // The dialog edits the fixture's data set through this pointer, not a copy. The dialog itself
    // is gone when Run returns, so results are checked in data().
    dlg.m_pData = &data();
    // The action has to be set before DoModal, which does not return until the dialog is closed.
    script.OnModal<D>(template_id, act);
    return dlg.DoModal();
  }
  int RunChrom(const std::function<void(Chrom&)>& act) {
    return Run<Chrom>(resources::kChromMarkerDialog, act);
  }

  // The data set saved and read again.
  LoadedMcd SavedAndRead() {
    // Raw trait values are written, so a reread value can be compared directly with what was
    // entered.
    data().WriteMcd(folder().File("saved.mcd"), McdPart::kWhole, TraitValues::kRaw);
    LoadedMcd reread = LoadMcdText(ReadWholeFile(folder().File("saved.mcd")));
    // EXPECT, not ASSERT: a fatal googletest assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(reread.result, 1) << reread.Failure();
    return reread;
  }

  // Collects message box texts over the whole test, across several dialogs. Hence back() checks
  // the latest message, while a comparison of the full list also proves that nothing else was
  // shown.
  ui::test::Script script;
  // Holds the data set under test; one test replaces it with a larger one.
  LoadedMcd loaded;
};

// c counts from 0. The count in m_markerCounts bounds the loop, not the size of the marker
// container.
std::vector<std::string> MarkerNames(const CSourceData& data, int c) {
  std::vector<std::string> names;
  for (int m = 0; m < data.m_markerCounts[c]; ++m) names.push_back(data.m_markers[c][m].m_name);
  return names;
}

// A chromosome input of t markers at 0, 10, 20, ... cM for 10 individuals,
// each marker's genotypes on a second line.
std::string ChromosomeInput(int t, int values_less = 0) {
  // The values number 2 + 12 * t: the count and the name, then name, position and 10 genotypes per
  // marker. For t = 3 that is 38, for t = 6 it is 74.
  std::string text = std::to_string(t) + " c3\n";
  for (int j = 1; j <= t; ++j)
    text +=
        "n" + std::to_string(j) + " " + std::to_string(10 * (j - 1)) + " 2 1 2 1 2\n1 2 1 2 1\n";
  // A genotype at the end takes two characters, the digit and its separator, so 2 * values_less
  // characters drop that many values. This holds for up to 10, the genotypes of the last marker;
  // beyond them come positions and names of other lengths.
  return values_less == 0 ? text : text.substr(0, text.size() - 2 * values_less);
}

// An input without any value (the default file "null.txt", which is not
// there; an empty file; an empty clipboard) is named with what is wrong
// with it; the dialog stays open and the data set as it was.
TEST_F(DataEditDialogsTest, AChromosomeInputWithoutAnyValueIsNamedWithWhatIsWrong) {
  // The file message and the clipboard message share this description, so it is written once.
  const std::string input =
      "the chromosome's number of markers (2 to 300) and its name, then each marker's name, "
      "position and genotypes";
  // Blank lines only: the file can be opened but yields no value, which is a different message
  // from a missing file.
  const std::string empty = folder().Write("empty.txt", "\n \n");
  ui::SetClipboardText("");
  RunChrom([&](Chrom& d) {
    d.Radio(Chrom::kAdd).Click();
    d.Radio(Chrom::kAppendChromosome).Click();
    EXPECT_EQ(d.ItemText(Chrom::kFile), "null.txt");
    d.Press(platform::IDOK);
    d.SetItemText(Chrom::kFile, empty);
    d.Press(platform::IDOK);
    d.Check(Chrom::kFromClipboard).Click();
    d.Press(platform::IDOK);
    d.Press(platform::IDCANCEL);
  });
  // Three presses of OK give three messages in this order: missing file, file without values,
  // empty clipboard. The first one also names the full path, which shows that a bare name is
  // looked up in the scratch folder.
  EXPECT_THAT(
      script.MessageBoxTexts(),
      ElementsAre("The file <null.txt> cannot be opened (looked for as <" +
                      folder().File("null.txt") +
                      ">): choose the file that holds the chromosome with \"Filename...\", or "
                      "tick \"From clipboard\".",
                  "The file <" + empty + "> holds no value: it should hold " + input + ".",
                  "The clipboard holds no value: copy " + input +
                      " there, or clear \"From clipboard\" and choose a file with "
                      "\"Filename...\"."));
  EXPECT_EQ(data().m_chromosomeCount, 2);
}

// Appending is first tried with five faulty inputs in one open dialog, then with a good one. The
// new chromosome is then cut down by a range that reaches past its end, and the result is saved
// and reread.
TEST_F(DataEditDialogsTest, AChromosomeIsAppendedFromTheClipboardAndItsMarkersDeletedDownToFour) {
  ui::SetClipboardText(ChromosomeInput(3, 1));
  EXPECT_EQ(RunChrom([](Chrom& d) {
              EXPECT_EQ(d.Combo(Chrom::kChromosomes).Count(), 2);
              EXPECT_EQ(d.ItemText(Chrom::kMarkerCount), "3");
              EXPECT_TRUE(d.IsChecked(Chrom::kDelete));
              // Deleting needs no input, so the file button is off in Delete mode; further down it
              // is off again because the clipboard is ticked.
              EXPECT_FALSE(d.Button(Chrom::kFilename).IsEnabled());
              d.Radio(Chrom::kAdd).Click();
              d.Radio(Chrom::kAppendChromosome).Click();
              EXPECT_FALSE(d.Combo(Chrom::kChromosomes).IsEnabled());
              d.Check(Chrom::kFromClipboard).Click();
              EXPECT_FALSE(d.Button(Chrom::kFilename).IsEnabled());
              // The preview shows the text as it stands, line breaks included, even when it is a
              // value short.
              EXPECT_EQ(d.ItemText(Chrom::kPreview), ChromosomeInput(3, 1));
              d.Press(platform::IDOK);  // one value short: stays open
              // The clipboard is replaced while the dialog stays open, and the next OK has to
              // judge the new text. One marker is below the minimum of 2, although the 14 values
              // fit that count.
              ui::SetClipboardText("1 c3\nn1 0 2 1 2 1 2 1 2 1 2 1\n");
              d.Press(platform::IDOK);
              // One above the maximum of 300. The text holds just two values, yet the expected
              // message is about the marker number, so that check comes before the one on the
              // number of values.
              ui::SetClipboardText("301 c3\n");
              d.Press(platform::IDOK);
              // Read whole: "6.9" was 6 and appended the chromosome.
              ui::SetClipboardText(Replaced(ChromosomeInput(6), "6 c3", "6.9 c3"));
              d.Press(platform::IDOK);
              // The second character of the position is a capital letter O, not a zero. The number
              // of values is still right, so the refusal has to come from reading the position.
              ui::SetClipboardText(Replaced(ChromosomeInput(6), "n2 10", "n2 1O"));
              d.Press(platform::IDOK);
              // None of the five refused inputs may leave a partly added chromosome behind.
              EXPECT_EQ(d.m_pData->m_chromosomeCount, 2);
              ui::SetClipboardText(ChromosomeInput(6));
              d.Press(platform::IDOK);
            }),
            platform::IDOK);
  EXPECT_THAT(
      script.MessageBoxTexts(),
      ElementsAre("Number of data in clipboard (37) is not correct  \r\n\r\n       The correct "
                  "number should be 38\r\n",
                  "Marker number is not correct (1), the first value in file should be marker "
                  "number. ",
                  "Marker number is not correct (301), the first value in file should be marker "
                  "number. ",
                  "Marker number is not correct (6.9), the first value in file should be marker "
                  "number. ",
                  "The marker position <1O> is not a number.  "));
  ASSERT_EQ(data().m_chromosomeCount, 3);
  EXPECT_EQ(data().m_chromosomeNames[2], "c3");
  EXPECT_THAT(MarkerNames(data(), 2), ElementsAre("n1", "n2", "n3", "n4", "n5", "n6"));

  // "1-10" on 6 markers removes markers 6 and 5 and stops at 4.
  script.AnswerMessageBox(platform::IDNO);
  // The replies are used in the order they were set: No for the first question, Yes for the
  // second.
  script.AnswerMessageBox(platform::IDYES);
  RunChrom([](Chrom& d) {
    d.Combo(Chrom::kChromosomes).Choose(2);
    EXPECT_EQ(d.ItemText(Chrom::kMarkerCount), "6");
    // The range may end past the last marker because its start, 1, exists. A range that starts
    // past the end is refused, as the numbers box test shows.
    d.Edit(Chrom::kNumbers).Type("1-10");
    d.Press(platform::IDOK);  // No: stays open
    d.Press(platform::IDOK);
  });
  EXPECT_THAT(script.MessageBoxTexts().back(), "Do you want to delete the selected markers? ");
  EXPECT_THAT(MarkerNames(data(), 2), ElementsAre("n1", "n2", "n3", "n4"));

  LoadedMcd reread = SavedAndRead();
  ASSERT_EQ(reread.data->m_chromosomeCount, 3);
  EXPECT_THAT(MarkerNames(*reread.data, 2), ElementsAre("n1", "n2", "n3", "n4"));
  // Positions run in steps of 10 from 0, so the fourth marker lies at 30. Its survival shows that
  // the deletion took markers from the end.
  EXPECT_DOUBLE_EQ(reread.data->m_markers[2][3].m_position, 30.0);
  EXPECT_EQ(reread.data->m_markers[2][1].m_genotypes[5], "1");
}

// A single marker needs 12 values here: name, position and one genotype for each of the 10
// individuals. How they are spread over lines does not matter; this file has 3, 2 and 5 genotypes
// on its lines.
TEST_F(DataEditDialogsTest, AMarkerSplitOverLinesGoesWhereItsPositionPutsIt) {
  const std::string file = folder().Write("marker.txt", "new 20.5 1 1 1\n2 2\n  2 2 2 2 2\n");
  // Set before the dialog opens, because pressing the file button asks for a file at once and
  // takes this reply.
  script.AnswerFile(file);
  RunChrom([](Chrom& d) {
    d.Radio(Chrom::kAdd).Click();
    d.Combo(Chrom::kChromosomes).Choose(1);
    d.Press(Chrom::kFilename);
    EXPECT_EQ(d.ItemText(Chrom::kPreview), "new 20.5 1 1 1\n2 2\n  2 2 2 2 2\n");
    d.Press(platform::IDOK);
  });
  // The marker is expected between m5 and m6, not at the end, so the order by position is kept
  // without the user choosing a place.
  EXPECT_THAT(MarkerNames(data(), 1), ElementsAre("m4", "m5", "new", "m6"));
  LoadedMcd reread = SavedAndRead();
  EXPECT_THAT(MarkerNames(*reread.data, 1), ElementsAre("m4", "m5", "new", "m6"));
  EXPECT_EQ(reread.data->m_markers[1][2].m_genotypes[9], "2");

  // A file that is not there holds no values.
  RunChrom([](Chrom& d) {
    d.Radio(Chrom::kAdd).Click();
    d.Edit(Chrom::kFile).SetText(d.m_pData->m_fileName + ".gone");
    d.Press(platform::IDOK);
    d.Press(platform::IDCANCEL);
  });
  // For a marker, a missing file is reported as 0 values of 12. The chromosome input has its own
  // message for a file that cannot be opened.
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Number of data in file <test.mcd.gone> (0) is not correct  \r\n\r\n       The "
            "correct number should be 12\r\n");

  // One chromosome left: the dialog opens in Add mode and cannot delete.
  data().DeleteChromosome(1);
  RunChrom([](Chrom& d) {
    EXPECT_TRUE(d.IsChecked(Chrom::kAdd));
    EXPECT_FALSE(d.Radio(Chrom::kDelete).IsEnabled());
    d.Press(platform::IDCANCEL);
  });
}

// Takes the first m_sampleSize entries, since the sample size, not the length of the vector, says
// how many individuals there are.
std::vector<std::string> IndividualNames(const CSourceData& data) {
  return {data.m_individualNames.begin(), data.m_individualNames.begin() + data.m_sampleSize};
}

std::vector<std::string> SexValues(const CSourceData& data) {
  const auto& values = data.m_otherTraits[0].m_valueStrings;
  return {values.begin(), values.begin() + data.m_sampleSize};
}

TEST_F(DataEditDialogsTest, IndividualsAreDeletedByNumberOrByAnOtherTraitValueKeepingSix) {
  using Ind = CIndividualDlg;
  script.AnswerMessageBox(platform::IDYES);
  Run<Ind>(resources::kIndividualDialog, [](Ind& d) {
    EXPECT_EQ(d.ItemText(1081), "10");
    EXPECT_TRUE(d.IsChecked(Ind::kDelete));
    EXPECT_FALSE(d.Combo(Ind::kOtraitValues).IsEnabled());
    EXPECT_EQ(d.Combo(Ind::kOtraitValues).Count(), 2);
    EXPECT_EQ(d.Combo(Ind::kOtraitValues).ItemText(0), "1 (sex) --- F");
    // Ticking this switches the choice from typed numbers to a value of an other trait: the list
    // becomes usable and the numbers box is turned off.
    d.Check(Ind::kByOtrait).Click();
    EXPECT_TRUE(d.Combo(Ind::kOtraitValues).IsEnabled());
    EXPECT_FALSE(d.Edit(Ind::kNumbers).IsEnabled());
    d.Combo(Ind::kOtraitValues).Choose(0);
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(script.MessageBoxTexts().back(), "Do you want to delete the selected individuals? ");
  // The F individuals go from the last while more than six remain.
  EXPECT_THAT(SexValues(data()), ElementsAre("M", "F", "M", "M", "M", "M"));
  const auto& weight = data().m_traits[0].m_rawValues;
  // The weights have to move up together with the sex values; otherwise the remaining individuals
  // would carry the measurements of deleted ones.
  EXPECT_THAT(std::vector<double>(weight.begin(), weight.begin() + 6),
              ElementsAre(3.1, 2.7, 4.0, 3.6, 3.3, 3.0));

  // Five left: the dialog opens for appending only.
  data().DeleteIndividual(0);
  Run<Ind>(resources::kIndividualDialog, [](Ind& d) {
    EXPECT_TRUE(d.IsChecked(Ind::kAdd));
    EXPECT_FALSE(d.Radio(Ind::kDelete).IsEnabled());
    EXPECT_EQ(d.Spin(Ind::kTotalSpin).GetRange(), (std::pair{1, 100}));
    d.Press(platform::IDCANCEL);
  });
}

// Deleting 1 to 10 takes individuals 10 down to 7 and stops at six. Two new ones are then
// appended, with their values read in the order label, genotypes, traits, other trait.
TEST_F(DataEditDialogsTest, IndividualsByNumberStopAtSixAndAppendedOnesReadBack) {
  using Ind = CIndividualDlg;
  script.AnswerMessageBox(platform::IDYES);
  Run<Ind>(resources::kIndividualDialog, [](Ind& d) {
    d.Edit(Ind::kNumbers).Type("1-10");
    d.Press(platform::IDOK);
  });
  EXPECT_THAT(IndividualNames(data()),
              ElementsAre("Ind-1", "Ind-2", "Ind-3", "Ind-4", "Ind-5", "Ind-6"));

  // Two labelled individuals: 6 genotypes, 2 traits, 1 other trait each.
  const std::string input = "x1 2 1 2 1 2 1 4.5 .\nF\nx2 1 1 1 1 1 1 5.25 7 M\n";
  // First a version with a comma in a number: the count of values is right once labels are ticked,
  // so the number itself is what gets refused.
  ui::SetClipboardText(Replaced(input, "5.25", "5,25"));
  Run<Ind>(resources::kIndividualDialog, [&](Ind& d) {
    d.Radio(Ind::kAdd).Click();
    d.Spin(Ind::kTotalSpin).Step(1);
    EXPECT_EQ(d.ItemText(Ind::kTotal), "2");
    d.Check(Ind::kFromClipboard).Click();
    // Without labels an individual has 6 + 2 + 1 = 9 values, so two need 18. The clipboard holds
    // 20 because of the two labels.
    d.Press(platform::IDOK);  // labels not ticked: 18 values wanted
    d.Check(1082).Click();
    d.Press(platform::IDOK);  // a trait value that is no number
    ui::SetClipboardText(input);
    d.Press(platform::IDOK);
  });
  // The full list has three texts, so the successful append showed no message of its own.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(HasSubstr("selected individuals"),
                          "Number of data in clipboard (20) is not correct  \r\n\r\n       The "
                          "correct number should be 18\r\n",
                          HasSubstr("<5,25> is not a number")));
  LoadedMcd reread = SavedAndRead();
  const CSourceData& saved = *reread.data;
  ASSERT_EQ(saved.m_sampleSize, 8);
  EXPECT_EQ(saved.m_individualNames[7], "x2");
  // Genotypes run through the chromosomes in order, three for c1 and then three for c2. The sixth
  // value of x1 therefore belongs to the third marker of c2, and x1 has index 6 after the six that
  // stayed.
  EXPECT_EQ(saved.m_markers[1][2].m_genotypes[6], "1");
  // The dot in the input stands for a missing value and has to come back as one, not as a number.
  EXPECT_TRUE(IsMissingValue(saved.m_traits[1].m_rawValues[6]));
  EXPECT_DOUBLE_EQ(saved.m_traits[0].m_rawValues[7], 5.25);
  EXPECT_EQ(saved.m_otherTraits[0].m_valueStrings[6], "F");
}

// The numbers box of a deletion takes only numbers and ranges of the items
// there are: anything else is refused, naming the box, before the question,
// and nothing is deleted.
TEST_F(DataEditDialogsTest, TheNumbersBoxRefusesWhatNamesNoItemNamingTheBox) {
  using Ind = CIndividualDlg;
  const std::string range = " is not a number from 1 to 10, nor a range from one of them (\"10-12\").";
  const struct {
    const char* typed;
    // Where several entries are typed, the message names the faulty one: "2, 0" gives "0" and "4,
    // 11" gives "11". An empty box is refused as an empty entry.
    const char* entry;
  } cases[] = {{"a", "a"}, {"2, 0", "0"}, {"3-", "3-"}, {"8-6", "8-6"}, {"4, 11", "11"}, {"11-12", "11-12"},
               {"2.5", "2.5"}, {"", ""}};
  Run<Ind>(resources::kIndividualDialog, [&](Ind& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      d.Edit(Ind::kNumbers).Type(c.typed);
      // The count before OK proves that exactly one box appears, the refusal, and that the
      // deletion question does not follow it.
      const std::size_t shown = script.MessageBoxTexts().size();
      d.Press(platform::IDOK);
      ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
      EXPECT_EQ(script.MessageBoxTexts().back(),
                "Individual Number: \"" + std::string(c.entry) + "\"" + range);
      // A closed dialog could not take the next case. A fatal assertion leaves the lambda, not the
      // whole test.
      ASSERT_TRUE(d.IsOpen());
    }
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(data().m_sampleSize, 10);
  RunChrom([&](Chrom& d) {
    // The limit is the marker count of the chosen chromosome, 3 for c1. The valid 2 does not save
    // the input: one faulty entry refuses it all.
    d.Edit(Chrom::kNumbers).Type("2, 4");
    d.Press(platform::IDOK);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "Marker Number: \"4\" is not a number from 1 to 3, nor a range from one of them "
              "(\"10-12\").");
    ASSERT_TRUE(d.IsOpen());
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(data().m_markerCounts[0], 3);
}

TEST_F(DataEditDialogsTest, TraitsAndOtherTraitsAreAppendedAndDeleted) {
  const std::string values = "1 2 3 4 5\n6 7 8 9 10\n";
  // Twenty values for two traits of 10 individuals, with no names among them, so the new traits
  // get made-up names numbered from 1.
  ui::SetClipboardText(values + values);
  Run<CTraitEditDlg>(resources::kTraitEditDialog, [](CTraitEditDlg& d) {
    EXPECT_TRUE(d.IsChecked(CTraitEditDlg::kDelete));
    EXPECT_EQ(d.ItemText(1094), "2");
    EXPECT_EQ(d.Spin(CTraitEditDlg::kTotalSpin).GetRange(), (std::pair{1, 2}));
    d.Radio(CTraitEditDlg::kAdd).Click();
    d.Edit(CTraitEditDlg::kTotal).SetText("2");
    d.Check(CTraitEditDlg::kFromClipboard).Click();
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(data().m_traitCount, 4);
  EXPECT_EQ(data().m_traits[2].m_name, "New_TT_1");
  EXPECT_EQ(data().m_traits[3].m_name, "New_TT_2");

  ui::SetClipboardText("colour r g b r g b r g b r\n");
  Run<COtherTraitEditDlg>(resources::kOtherTraitEditDialog, [](COtherTraitEditDlg& d) {
    EXPECT_TRUE(d.IsChecked(COtherTraitEditDlg::kAdd));  // one other trait
    EXPECT_EQ(d.Spin(COtherTraitEditDlg::kTotalSpin).GetRange(), (std::pair{1, 199}));
    // With this ticked, the first value is taken as the name, so 11 values are given for 10
    // individuals.
    d.Check(1092).Click();
    d.Check(COtherTraitEditDlg::kFromClipboard).Click();
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(data().m_otherTraitCount, 2);
  EXPECT_EQ(data().m_otherTraits[1].m_name, "colour");

  script.AnswerMessageBox(platform::IDYES);
  Run<CTraitEditDlg>(resources::kTraitEditDialog, [](CTraitEditDlg& d) {
    // The numbers refer to the list as it was shown: weight is 1 and New_TT_1 is 3. If 3 were
    // looked up after trait 1 had gone, New_TT_2 would be deleted instead.
    d.Edit(CTraitEditDlg::kNumbers).Type("1, 3");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(script.MessageBoxTexts().back(), "Do you want to delete the selected traits? ");

  LoadedMcd reread = SavedAndRead();
  const CSourceData& saved = *reread.data;
  ASSERT_EQ(saved.m_traitCount, 2);
  EXPECT_EQ(saved.m_traits[0].m_name, "height");
  EXPECT_EQ(saved.m_traits[1].m_name, "New_TT_2");
  EXPECT_DOUBLE_EQ(saved.m_traits[1].m_rawValues[9], 10.0);
  ASSERT_EQ(saved.m_otherTraitCount, 2);
  EXPECT_EQ(saved.m_otherTraits[1].m_valueStrings[9], "r");
}

TEST_F(DataEditDialogsTest, TheTraitsOfASetWithMoreThan350TraitsAreNotEditedButSaySo) {
  std::string text = Replaced(McdFixture("backcross.mcd"), "-traits 2", "-traits 351");
  // 14 is the length of "-start traits" with its line end, so from points at the first trait line.
  // It is found after the count was replaced, since that changes the length of the text before it.
  const std::size_t from = text.find("-start traits\n") + 14;
  std::string traits;
  for (int t = 0; t < 351; ++t) traits += "t" + std::to_string(t) + " 1 2 3 4 5 6 7 8 9 10\n";
  text.replace(from, text.find("-stop traits") - from, traits);
  // Replaces the fixture's data set; Run calls data() afterwards and so opens the dialog on the
  // 351 traits.
  loaded = LoadMcdText(text);
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();

  Run<CTraitEditDlg>(resources::kTraitEditDialog, [](CTraitEditDlg& d) {
    // Trait 1 exists, so the refusal comes from the size of the data set and not from the numbers
    // box.
    d.Edit(CTraitEditDlg::kNumbers).Type("1");
    d.Press(platform::IDOK);
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(data().m_traitCount, 351);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot add or delete traits of a data set with more than 350 traits. ");
}

using Values = CAddDeleteValuesDlg;

TEST_F(DataEditDialogsTest, AddDeleteValuesCollectsPastedValuesAndChecksTheirCount) {
  // Marker view of c1 (3 markers), row 3 (individual 2), column 2.
  auto open = [&](int op, int markers, int chromosomes, const std::function<void(Values&)>& act) {
    Values dlg;
    dlg.m_preselect = op;
    dlg.m_chromosomes = chromosomes;
    dlg.m_individuals = 10;
    dlg.m_markers = markers;
    dlg.m_totalMarkers = 6;
    dlg.m_traits = 2;
    dlg.m_otherTraits = 1;
    dlg.m_row = 3;
    dlg.m_col = 2;
    dlg.m_viewMode = 1;
    script.OnModal<Values>(resources::kAddDeleteValuesDialog, act);
    dlg.DoModal();
  };
  open(0, 3, 2, [](Values& d) {
    EXPECT_EQ(d.ItemText(Values::kMessages),
              "Current Position: \r\n  Individual - 2 \r\n  Chromosome - 1 \r\n  Marker - 2 \r\n");
    EXPECT_TRUE(d.Radio(1171).IsEnabled());
    EXPECT_TRUE(d.Radio(1172).IsEnabled());
    EXPECT_FALSE(d.Radio(1168).IsEnabled());  // traits belong to the trait view
    d.Press(platform::IDCANCEL);
  });
  open(0, 2, 1, [](Values& d) {
    EXPECT_FALSE(d.Radio(1171).IsEnabled());  // one chromosome
    EXPECT_FALSE(d.Radio(1172).IsEnabled());  // two markers
    d.Press(platform::IDCANCEL);
  });

  // Add markers: n + 2 = 12 values per marker, shown 12 to a line.
  std::vector<std::string> pasted;
  open(0, 3, 2, [&](Values& d) {
    d.Radio(1167).Click();
    EXPECT_FALSE(d.Button(platform::IDOK).IsEnabled());
    // Two markers of 12 values, 24 in all, while the count still stands at 1.
    ui::SetClipboardText("x 5 1 2 1 2 1 2 1 2 1 2\ny 6 1 1 1 1 1 1 1 1 1 1\n");
    d.Press(Values::kPaste);
    pasted.push_back(d.ItemText(Values::kDataFile));
    EXPECT_THAT(d.ItemText(Values::kData),
                ::testing::StartsWith("x, 5, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, \r\ny, 6, "));
    d.Press(platform::IDOK);             // 24 values for one marker: refused
    // Changing the count throws away the pasted values and turns OK off, so values checked against
    // the old count cannot be accepted under the new one.
    d.Spin(Values::kCountSpin).Step(1);  // the count changed: paste again
    EXPECT_EQ(d.ItemText(Values::kData), "");
    EXPECT_FALSE(d.Button(platform::IDOK).IsEnabled());
    d.Press(Values::kPaste);
    pasted.push_back(d.ItemText(Values::kDataFile));
    d.Press(platform::IDOK);
    ASSERT_EQ(d.m_newMarkers.size(), 2u);
    EXPECT_EQ(d.m_newMarkers[1][0], "y");
    EXPECT_EQ(d.m_newMarkers[1].size(), 12u);
  });
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "The number of values in the selection (24) \r\ndoes not match the number of values "
            "you specified (12).\r\n\r\nPlease re-specify the number of values you want to add "
            "and try again. ");
  ASSERT_EQ(pasted.size(), 2u);
  // "NewFile-" has 8 characters, and atoi stops at the dot. The starting number is not fixed, so
  // the test reads it from the first paste and expects the second to be one higher.
  const int first = std::atoi(pasted[0].substr(8).c_str());
  EXPECT_EQ(pasted[0], "NewFile-" + std::to_string(first) + ".txt");
  EXPECT_EQ(pasted[1], "NewFile-" + std::to_string(first + 1) + ".txt");
  EXPECT_EQ(ReadWholeFile(folder().File(pasted[1])),
            "x 5 1 2 1 2 1 2 1 2 1 2\ny 6 1 1 1 1 1 1 1 1 1 1\n\n");
}

TEST_F(DataEditDialogsTest, TheGridAppliesAddedTraitsAndAChromosomeThatReadBack) {
  // Opens the grid on the fixture's data set and returns how it was closed. Its action may open
  // the add and delete dialog on top of it.
  auto grid = [&](int mode, const std::function<void(CSourceGridDlg&)>& act) {
    CSourceGridDlg dlg;
    dlg.m_pData = &data();
    dlg.m_mode = mode;
    dlg.m_last = 1;
    script.OnModal<CSourceGridDlg>(resources::kSourceGridDialog, act);
    return dlg.DoModal();
  };
  const std::string file =
      folder().Write("traits.txt", "fat 1 2 3 4 5 6 7 8 9 10\nlean 1 2 3 4 5 6 7 . 9 10\n");
  script.AnswerFile(file);
  // This action is set before the grid opens, because OnAddDeleteValues shows the second dialog
  // while the grid is still running.
  script.OnModal<Values>(resources::kAddDeleteValuesDialog, [](Values& d) {
    d.Radio(1168).Click();
    d.Edit(Values::kCount).SetText("2");
    d.Press(Values::kBrowse);
    d.Press(platform::IDOK);
  });
  grid(CSourceGridDlg::kTraits, [](CSourceGridDlg& d) {
    d.OnAddDeleteValues();
    EXPECT_EQ(d.Grid(CSourceGridDlg::kGrid).Cols(), 3);  // the view keeps its range
    EXPECT_TRUE(d.Button(platform::IDOK).IsEnabled());
    d.Press(platform::IDOK);
  });
  // Two traits from the fixture and two from the file. The grid went on showing its old range of
  // columns, so the count is checked in the data set.
  ASSERT_EQ(data().m_traitCount, 4);

  // Two markers at 0 and 7.5 cM, then each individual's two genotypes.
  std::string values = "0 7.5 k1 k2";
  // The genotypes come by individual here, not by marker as in ChromosomeInput: "2 1" for the
  // first individual, "1 2" for the second, and so on. Read by marker, k1 would get 2 1 1 2
  // instead of 2 1 2 1.
  for (int i = 0; i < 10; ++i) values += i % 2 ? " 1 2" : " 2 1";
  ui::SetClipboardText(values);
  script.OnModal<Values>(resources::kAddDeleteValuesDialog, [](Values& d) {
    d.Radio(1166).Click();
    d.Edit(Values::kCount).SetText("2");
    d.Press(Values::kPaste);
    d.Press(platform::IDOK);
  });
  script.AnswerMessageBox(platform::IDYES);
  // The action presses no button of the grid, yet IDOK is expected, so adding a chromosome has to
  // close the grid by itself.
  EXPECT_EQ(grid(CSourceGridDlg::kMarkers, [](CSourceGridDlg& d) { d.OnAddDeleteValues(); }),
            platform::IDOK);

  LoadedMcd reread = SavedAndRead();
  const CSourceData& saved = *reread.data;
  ASSERT_EQ(saved.m_traitCount, 4);
  EXPECT_EQ(saved.m_traits[3].m_name, "lean");
  EXPECT_TRUE(IsMissingValue(saved.m_traits[3].m_rawValues[7]));
  ASSERT_EQ(saved.m_chromosomeCount, 3);
  // The pasted values hold no chromosome name, so the third chromosome gets one made from its
  // number.
  EXPECT_EQ(saved.m_chromosomeNames[2], "C-3");
  EXPECT_THAT(MarkerNames(saved, 2), ElementsAre("k1", "k2"));
  EXPECT_DOUBLE_EQ(saved.m_markers[2][1].m_position, 7.5);
  // Each individual keeps its own two genotypes.
  EXPECT_EQ(saved.m_markers[2][0].m_genotypes[0], "2");
  EXPECT_EQ(saved.m_markers[2][1].m_genotypes[0], "1");
  EXPECT_EQ(saved.m_markers[2][0].m_genotypes[1], "1");
  EXPECT_EQ(saved.m_markers[2][1].m_genotypes[1], "2");
}

}  // namespace
