// The new-file wizard driven as a user drives it (headless backend): the
// bundled backcross example taken apart into raw text files (chromosome
// labels with marker numbers, marker labels, marker positions, genotypes in
// marker order, traits in individual order) and built again step by step;
// the file written reads back as the example.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "example_raw_files.h"
#include "app/import/new_file_sheet.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;

// Drives the new-file wizard through a scripted modal session: a test registers a callback,
// DoModal runs it, and the callback fills and checks each page through the active page's controls.
// Next leads on only when the current page accepts what it holds, so the pages must be worked in
// order. One CNewFileData goes into each sheet, and counts chosen on step 1 decide how many words
// the later steps expect. The tests cover a full rebuild compared value by value with the source,
// refusals with their messages, and a run started from data already filled in.
std::string ExamplePath() { return std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd"; }

// Each test gets its own fixture object, so the script's record of message boxes starts empty and
// the whole list can be compared at the end of a test.
class NewFileWizard : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
  }
  // Answers are queued here before the press that needs them: AnswerFile must come ahead of the
  // button that opens the file dialog, and OnModal ahead of DoModal.
  ui::test::Script script;
};

TEST_F(NewFileWizard, BuildsTheExampleAgainFromItsRawFiles) {
  const LoadedMcd example = LoadMcdText(ReadWholeFile(ExamplePath()), "backcross.mcd");
  ASSERT_EQ(example.result, 1) << example.Failure();
  const CSourceData& original = *example.data;
  const RawFiles raw = RawFilesOf(original);
  // Four of the five raw texts go to files. The marker labels go to the clipboard instead, so that
  // step 3 is tried with both sources.
  WriteTextFile(raw.chromosomes, folder().File("chromosomes.txt"));
  WriteTextFile(raw.positions, folder().File("positions.txt"));
  WriteTextFile(raw.genotypes, folder().File("genotypes.txt"));
  WriteTextFile(raw.traits, folder().File("traits.txt"));
  ui::SetClipboardText(raw.marker_labels);

  CNewFileData data;
  CNewFileSheet sheet("Sample", nullptr, data);
  sheet.m_page1.m_workdir = folder().File("");
  const std::string target = folder().File("rebuilt.mcd");
  // Only registers the callback; it runs inside DoModal further down. It captures by reference, so
  // the locals it uses have to live until DoModal returns. A failed ASSERT in it leaves the
  // callback alone, not the test.
  script.OnModal(resources::kNewFilePage1, [&](ui::Dialog& d) {
    auto& wizard = static_cast<ui::PropertySheet&>(d);
    using P1 = CNewFilePage1;
    ui::Window& basic = wizard.ActivePage();
    EXPECT_EQ(wizard.Text(), "Create New Source File - Basic Information - Step 1 of 6");
    EXPECT_FALSE(wizard.Button(ui::ID_WIZBACK).IsEnabled());
    EXPECT_EQ(basic.ItemText(P1::kPath), folder().File("NewMcd01.mcd"));
    // The spins move from the page's starting values: 3 chromosomes become 4, 3 traits become 2, 2
    // other traits become 0 and 50 individuals become 300, which are the example's sizes. The word
    // counts expected later follow from these four numbers.
    basic.Spin(P1::kChromosomesSpin).Step(1);
    basic.Spin(P1::kTraitsSpin).Step(-1);
    basic.Spin(P1::kOtherTraitsSpin).Step(-2);
    basic.Spin(P1::kIndividualsSpin).Step(250);
    EXPECT_EQ(basic.ItemText(P1::kIndividuals), "300");
    // B1: AA, Aa and A- take symbols; aa, a- and -- keep their placeholders.
    EXPECT_FALSE(basic.Item(P1::kGeneration).IsEnabled());
    EXPECT_FALSE(basic.Item(P1::kSymbols[2]).IsEnabled());
    basic.Edit(P1::kSymbols[0]).Type("AA");
    basic.Edit(P1::kSymbols[1]).Type("Aa");
    script.AnswerFile(folder().File("rebuilt"));  // ".mcd" is added
    basic.Press(P1::kFilenameButton);
    EXPECT_EQ(basic.ItemText(P1::kPath), target);
    wizard.Press(ui::ID_WIZNEXT);

    // Step 2: the chromosome file with labels; Next only once sent.
    using P2 = CNewFilePage2;
    ASSERT_EQ(wizard.ActiveIndex(), 1);
    ui::Window& chromosomes = wizard.ActivePage();
    EXPECT_EQ(chromosomes.ItemText(P2::kEditWindow), P2::FormatHelp(true));
    EXPECT_FALSE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    // Three name and count pairs are 6 words, while 4 chromosomes need 2 x 4 = 8. The send is
    // refused with the first of the two expected messages, and the file loaded next brings the
    // full 8.
    chromosomes.Edit(P2::kEditWindow).Type("c1 12 c2 12 c3 12");
    chromosomes.Press(P2::kSendData);
    script.AnswerFile(folder().File("chromosomes.txt"));
    chromosomes.Press(P2::kBrowse);
    chromosomes.Press(P2::kSendData);
    // Row 0 of the grid is the heading, so row 4 is the fourth chromosome, the one the short text
    // left out. The count is padded to five characters.
    EXPECT_EQ(chromosomes.Grid(P2::kGrid).TextMatrix(4, 1), "c4");
    EXPECT_EQ(chromosomes.Grid(P2::kGrid).TextMatrix(4, 2), "   12");
    EXPECT_TRUE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    wizard.Press(ui::ID_WIZNEXT);

    // Step 3: labels from the clipboard, positions from a file.
    using P3 = CNewFilePage3;
    ui::Window& markers = wizard.ActivePage();
    EXPECT_EQ(markers.ItemText(P3::kTypeText), "Type: position");
    EXPECT_EQ(markers.ItemText(P3::kUnitText), "Unit: cM");
    markers.Press(P3::kClipboard);
    markers.Press(P3::kSendData);
    // The labels alone do not complete the step. Next stays disabled until the positions have been
    // sent as well.
    EXPECT_FALSE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());  // no positions yet
    markers.Radio(P3::kPositions).Click();
    EXPECT_NE(markers.ItemText(P3::kEditWindow), P3::FormatHelp(1));  // the labels stay
    script.AnswerFile(folder().File("positions.txt"));
    markers.Press(P3::kBrowse);
    markers.Press(P3::kSendData);
    // Column 3 holds the labels and column 4 the positions of a chromosome, each joined into one
    // text. Ten characters cover the first two entries, enough to show that the second send did
    // not replace the first.
    EXPECT_EQ(markers.Grid(P3::kGrid).TextMatrix(1, 3).substr(0, 10), "c1m1 c1m2 ");
    EXPECT_EQ(markers.Grid(P3::kGrid).TextMatrix(1, 4).substr(0, 10), "0.0   8.4 ");
    ASSERT_TRUE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    wizard.Press(ui::ID_WIZNEXT);

    // Step 4: three files, genotypes by marker with marker labels.
    using P4 = CNewFilePage4;
    ui::Window& layout = wizard.ActivePage();
    EXPECT_FALSE(layout.Item(P4::kIndividualOrder[0]).IsEnabled());
    layout.Radio(P4::kThreeFiles).Click();
    // The second radio of the group selects genotypes in marker order. The label choice follows
    // it: marker labels become available and individual labels do not, as the next two checks
    // show.
    layout.Radio(P4::kIndividualOrder[0] + 1).Click();
    EXPECT_TRUE(layout.Item(P4::kIndividualLabels[0] + 1).IsEnabled());
    EXPECT_FALSE(layout.Item(P4::kIndividualLabels[0]).IsEnabled());
    wizard.Press(ui::ID_WIZNEXT);

    // Step 5: a wrong file first, then the genotypes and the traits.
    using P5 = CNewFilePage5;
    ui::Window& files = wizard.ActivePage();
    EXPECT_EQ(files.ItemText(P5::kFirstLabel), "Marker genotype filename: ");
    EXPECT_FALSE(files.Item(P5::kSend[1]).IsEnabled());
    // The traits file holds 3 heading words and 300 rows of a name and 2 values, 3 + 900 = 903
    // words. Genotypes by marker need a label and 300 values for each of 48 markers, 48 x 301 =
    // 14448. The count gives the wrong file away, and Next stays disabled.
    script.AnswerFile(folder().File("traits.txt"));
    files.Press(P5::kBrowse[0]);
    files.Press(P5::kSend[0]);
    EXPECT_FALSE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    script.AnswerFile(folder().File("genotypes.txt"));
    files.Press(P5::kBrowse[0]);
    EXPECT_EQ(files.ItemText(P5::kNames[0]), "genotypes.txt");
    files.Press(P5::kSend[0]);
    script.AnswerFile(folder().File("traits.txt"));
    files.Press(P5::kBrowse[1]);
    files.Press(P5::kSend[1]);
    EXPECT_EQ(files.Grid(P5::kGrid).TextMatrix(0, 2), "weight,height");
    EXPECT_EQ(files.Grid(P5::kGrid).TextMatrix(1, 0), original.m_individualNames[0]);
    wizard.Press(ui::ID_WIZNEXT);

    // Step 6: the review, then Finish.
    using P6 = CNewFilePage6;
    ui::Window& review = wizard.ActivePage();
    EXPECT_EQ(wizard.Text(), "Create New Source File - View and Finish - Step 6 of 6");
    // One heading row and 4 chromosomes make 5 rows; in the other grid one heading row and 300
    // individuals make 301.
    EXPECT_EQ(review.Grid(P6::kMapGrid).Rows(), 5);
    EXPECT_EQ(review.Grid(P6::kMapGrid).TextMatrix(2, 1), "  c2");
    EXPECT_EQ(review.Grid(P6::kCrossGrid).Rows(), 301);
    wizard.Press(ui::ID_WIZFINISH);
  });
  // The callback above runs within this call. The result is the button that closed the sheet, so
  // anything but Finish means there is no file to read back and the test stops here.
  ASSERT_EQ(sheet.DoModal(), ui::ID_WIZFINISH);
  EXPECT_EQ(sheet.m_page6.m_written, target);
  // The two sends of a wrong count.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Number of data in Edit Window is not enough, should be 8.     ",
                          "Number of data in file is not enough (903), it should be 14448.     "));

  const LoadedMcd rebuilt = LoadMcdText(ReadWholeFile(target), "rebuilt.mcd");
  ASSERT_EQ(rebuilt.result, 1) << rebuilt.Failure();
  const CSourceData& read = *rebuilt.data;
  EXPECT_EQ(read.m_crossType, original.m_crossType);
  // The counts are asserted, not just expected, because the loops below index both data sets with
  // them; a difference would otherwise read past the end of one.
  ASSERT_EQ(read.m_chromosomeCount, original.m_chromosomeCount);
  for (int c = 0; c < read.m_chromosomeCount; ++c) {
    EXPECT_EQ(read.m_chromosomeNames[c], original.m_chromosomeNames[c]);
    ASSERT_EQ(read.m_markerCounts[c], original.m_markerCounts[c]);
    for (int k = 0; k < read.m_markerCounts[c]; ++k) {
      const CMarkerInfo& got = read.m_markers[c][k];
      const CMarkerInfo& want = original.m_markers[c][k];
      EXPECT_EQ(got.m_name, want.m_name);
      // Rounding to 2 decimals moves a position by at most half of 0.01, which is 0.005. The extra
      // 1e-9 leaves room for floating-point error at exactly that limit.
      EXPECT_NEAR(got.m_position, want.m_position, 0.005 + 1e-9);  // written with 2 decimals
      // ASSERT ends the test at the first wrong genotype, where EXPECT could report up to 300
      // failures for each marker.
      for (int i = 0; i < original.m_sampleSize; ++i)
        ASSERT_EQ(got.m_genotypes[i], want.m_genotypes[i]) << want.m_name << " " << i;
    }
  }
  ASSERT_EQ(read.m_sampleSize, original.m_sampleSize);
  for (int i = 0; i < read.m_sampleSize; ++i)
    EXPECT_EQ(read.m_individualNames[i], original.m_individualNames[i]);
  ASSERT_EQ(read.m_traitCount, original.m_traitCount);
  EXPECT_EQ(read.m_otherTraitCount, 0);
  for (int t = 0; t < read.m_traitCount; ++t) {
    EXPECT_EQ(read.m_traits[t].m_name, original.m_traits[t].m_name);
    for (int i = 0; i < read.m_sampleSize; ++i)
      ASSERT_NEAR(read.m_traits[t].m_rawValues[i], original.m_traits[t].m_rawValues[i],
                  0.00005 + 1e-9);  // written with 4 decimals
  }
}

// Each step refuses what the new file could not hold, with the reason, and
// step 5 is complete only when every file of its layout has been read.
TEST_F(NewFileWizard, TheStepsRefuseWhatTheFileCannotHold) {
  // Two heading words and 10 rows of a name and 2 genotypes give 2 + 10 x 3 = 32 words, the number
  // step 5 announces for the genotype file.
  std::string genotypes = "Ind Genotypes";
  for (int i = 1; i <= 10; ++i) genotypes += FormatText("\ni%d 2 1", i);
  WriteTextFile(genotypes, folder().File("genotypes.txt"));
  CNewFileData data;
  CNewFileSheet sheet("Sample", nullptr, data);
  script.OnModal(resources::kNewFilePage1, [&](ui::Dialog& d) {
    auto& wizard = static_cast<ui::PropertySheet&>(d);
    using P1 = CNewFilePage1;
    ui::Window& basic = wizard.ActivePage();
    // Leaves 1 of the 3 starting chromosomes.
    basic.Spin(P1::kChromosomesSpin).Step(-2);
    basic.Spin(P1::kIndividualsSpin).Step(100000);
    EXPECT_EQ(basic.ItemText(P1::kIndividuals), "3000") << "the most a source data file holds";
    // A step far below the range stops at its lower end just as the one before stopped at 3000.
    // That leaves 10 individuals, which the genotype file above is made for.
    basic.Spin(P1::kIndividualsSpin).Step(-100000);
    // AA already has the symbol 2, so the two classes collide. Next shows the reason and stays on
    // step 1 until Aa gets another symbol.
    basic.Edit(P1::kSymbols[1]).Type("2");
    wizard.Press(ui::ID_WIZNEXT);
    EXPECT_EQ(wizard.ActiveIndex(), 0) << "AA and Aa share the symbol 2";
    basic.Edit(P1::kSymbols[1]).Type("1");
    wizard.Press(ui::ID_WIZNEXT);

    ui::Window& chromosomes = wizard.ActivePage();
    chromosomes.Edit(CNewFilePage2::kEditWindow).Type("c1 2");
    chromosomes.Press(CNewFilePage2::kSendData);
    wizard.Press(ui::ID_WIZNEXT);

    using P3 = CNewFilePage3;
    ui::Window& markers = wizard.ActivePage();
    // No labels are sent in this run. The marker then goes by a made-up name, Mk_1_2 for
    // chromosome 1 and marker 2, and the positions alone are enough for Next.
    markers.Radio(P3::kPositions).Click();
    // The word count is right and 1e20 reads as a number, so it is the range check from -10000 to
    // 10000 that refuses it.
    markers.Edit(P3::kEditWindow).Type("0 1e20");
    markers.Press(P3::kSendData);
    EXPECT_FALSE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    markers.Edit(P3::kEditWindow).Type("0 12.5");
    markers.Press(P3::kSendData);
    wizard.Press(ui::ID_WIZNEXT);

    wizard.ActivePage().Radio(CNewFilePage4::kThreeFiles).Click();
    wizard.Press(ui::ID_WIZNEXT);

    // Step 5 says what each of the three files holds; the genotypes alone
    // leave the traits and the two other traits unread.
    using P5 = CNewFilePage5;
    ui::Window& files = wizard.ActivePage();
    // The totals follow from 10 individuals, 2 markers, 3 traits and 2 other traits: 2 + 10 x 3 =
    // 32, 1 + 3 + 10 x 4 = 44 and 1 + 2 + 10 x 3 = 33 words.
    EXPECT_EQ(files.ItemText(P5::kLayoutText),
              "Genotype file: 2 headings (not read), then for each of the 10 individuals its name and 2 "
              "genotypes in map order (32 words).\r\n"
              "Trait file: 1 heading (not read), the names of the 3 traits, then for each of the 10 "
              "individuals its name and 3 values (44 words).\r\n"
              "Other-trait file: 1 heading (not read), the names of the 2 other traits, then for each "
              "of the 10 individuals its name and 2 values (33 words).");
    script.AnswerFile(folder().File("genotypes.txt"));
    files.Press(P5::kBrowse[0]);
    files.Press(P5::kSend[0]);
    EXPECT_EQ(files.Grid(P5::kGrid).TextMatrix(10, 1), "2 1 ");
    EXPECT_FALSE(wizard.Button(ui::ID_WIZNEXT).IsEnabled());
    wizard.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), platform::IDCANCEL);
  // The list has to match in full, so the spins that stopped at their limits and the incomplete
  // step 5 must not have shown a box.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The genotype symbol '2' of Aa (step 1, Basic Information) is the symbol of "
                          "AA too: a source data file would read every Aa as AA. Give each class a "
                          "symbol of its own. ",
                          "The position 1e20 of marker 2 on chromosome 1 (Mk_1_2) cannot stand in a "
                          "map: positions lie between -10000 and 10000 cM.     "));
}

TEST_F(NewFileWizard, ASecondRunStartsFromTheFirstOnesDataButNotItsSymbols) {
  CNewFileData data;
  // Stands for data left by an earlier run. Indexes count from 0, so entry 4 is the fifth
  // chromosome and label 39 is the last of its 40 markers.
  data.m_nchrom = 5;
  data.m_nmarker[4] = 40;
  data.SetMarkerLabel(4, 39, "last");
  data.m_crossidx = 5;  // SFn: every symbol field, and the generation
  CNewFileSheet sheet("Sample", nullptr, data);
  script.OnModal(resources::kNewFilePage1, [&](ui::Dialog& d) {
    auto& wizard = static_cast<ui::PropertySheet&>(d);
    ui::Window& basic = wizard.ActivePage();
    EXPECT_EQ(basic.ItemText(CNewFilePage1::kChromosomes), "5");
    EXPECT_TRUE(basic.Item(CNewFilePage1::kGeneration).IsEnabled());
    EXPECT_EQ(basic.ItemText(CNewFilePage1::kSymbols[3]), "12");
    basic.Edit(CNewFilePage1::kSymbols[3]).Type("H");
    wizard.Press(ui::ID_WIZNEXT);
    EXPECT_EQ(wizard.ActivePage().Grid(CNewFilePage2::kGrid).TextMatrix(5, 2), "   40");
    // Going back fills step 1 again from the cross type, which drops the H typed before. The
    // counts and marker labels are not reset by this, as the checks after DoModal show.
    wizard.Press(ui::ID_WIZBACK);
    EXPECT_EQ(basic.ItemText(CNewFilePage1::kSymbols[3]), "12");  // the cross's symbols again
    wizard.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), platform::IDCANCEL);
  EXPECT_EQ(data.MarkerLabel(4, 39), "last");
  EXPECT_EQ(data.m_nchrom, 5);
}

}  // namespace
