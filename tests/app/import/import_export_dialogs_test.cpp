// The import wizard, the export dialog and the copy dialog of traits and
// other traits, driven as a user drives them on the headless backend.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "../../import_export/real_engine.h"
#include "app/import/copy_trait_dlg.h"
#include "app/import/export_data_dlg.h"
#include "app/import/import_file_sheet.h"
#include "app/shell/string_edit_dlg.h"
#include "import_export/import_layouts.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a new fixture object, so changes to the data set or to the queued answers do not
// reach the next test. A test queues its modal handlers on the script first and then calls
// DoModal, which runs them.
class ImportExportDialogs : public InScratchFolder {
 protected:
  // The base class goes first, so that the scratch folder is set up before the tests use it. A
  // failed assertion here makes googletest skip the test body, so no test runs without its data
  // set.
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
    LoadedMcd loaded = LoadMcdText(McdFixture("backcross.mcd"), "bc.mcd");
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    data = std::move(loaded.data);
  }
  // Loads a file of the scratch folder back through the same loader as the fixture's data. It uses
  // EXPECT because googletest's ASSERT macros need a function that returns void; a failed load is
  // reported, but the caller goes on with whatever was loaded.
  std::unique_ptr<CSourceData> Read(const std::string& name) {
    LoadedMcd loaded = LoadMcdText(folder().Read(name));
    EXPECT_EQ(loaded.result, 1) << name << ": " << loaded.Failure();
    return std::move(loaded.data);
  }
  ui::test::Script script;
  RealEngine engine;
  std::unique_ptr<CSourceData> data;
};

// Walks one wizard through two failed finishes and a good one. The sheet has to stay on step two
// after each failure, with the user's entries still open to change, and only the last Finish may
// end DoModal.
TEST_F(ImportExportDialogs, TheImportWizardStaysOnStepTwoUntilARouteWritesTheNewFile) {
  // The same data set is written as two separate halves, so that the imported file can be compared
  // with it at the end.
  data->WriteMcd(folder().File("bc_map.inp"), McdPart::kMap, TraitValues::kRaw);
  data->WriteMcd(folder().File("bc_cross.inp"), McdPart::kCross, TraitValues::kRaw);
  folder().Write("abc.map", "-c 1\n-i 0\n");  // no "-f" line
  folder().Write("abc.cro", "-n 3\n");
  using P1 = CImportFilePage1;
  using P2 = CImportFilePage2;
  CImportFileSheet sheet("Sample", nullptr, engine.drivers());
  sheet.m_page2.m_directory = folder().File("");
  // The handler is registered under the first page's resource, but the window it receives is the
  // whole sheet, hence the cast. It runs inside DoModal below, while the sheet it captures by
  // reference is still alive.
  script.OnModal(resources::kImportFilePage1, [&](ui::Dialog& d) {
    auto& wizard = static_cast<ui::PropertySheet&>(d);
    EXPECT_EQ(wizard.Text(), "Source Data Import -- Step 1 of 2");
    EXPECT_FALSE(wizard.Button(ui::ID_WIZBACK).IsEnabled());
    EXPECT_FALSE(wizard.ActivePage().Item(P1::kFirstFormat + 4).IsEnabled());  // expression tables
    wizard.ActivePage().Radio(P1::kFirstFormat + 1).Click();  // the suite's OUT files
    wizard.Press(ui::ID_WIZNEXT);

    // This reference is used again after the trip back to step 1, so the second page has to stay
    // the same window throughout.
    ui::Window& files = wizard.ActivePage();
    EXPECT_EQ(wizard.Text(), "Source Data Import -- Step 2 of 2");
    EXPECT_FALSE(wizard.Button(ui::ID_WIZFINISH).IsEnabled());
    EXPECT_FALSE(files.Item(P2::kInferMap).IsEnabled());
    EXPECT_FALSE(files.Item(P2::kExpressButton).IsVisible());
    script.AnswerFile(folder().File("abc.map"));
    files.Press(P2::kFirstFileButton);
    // The proposed name joins the stem of the chosen file, the kind of file and "_In": abc.map
    // gives abc_out_In. One file of the two is not enough for Finish, which the next check holds.
    EXPECT_EQ(files.ItemText(P2::kNewName), "abc_out_In");
    EXPECT_FALSE(wizard.Button(ui::ID_WIZFINISH).IsEnabled());
    script.AnswerFile(folder().File("abc.cro"));
    files.Press(P2::kSecondFileButton);
    ASSERT_TRUE(wizard.Button(ui::ID_WIZFINISH).IsEnabled());
    wizard.Press(ui::ID_WIZFINISH);  // the map lacks its "-f" line
    // Index 1 is step two. The empty target below shows that a failed route leaves no path behind
    // that a caller could take for a finished import.
    ASSERT_EQ(wizard.ActiveIndex(), 1);
    EXPECT_TRUE(sheet.m_page2.m_target.empty());

    // Back to the INP sections; with the map inferred only the cross file counts.
    wizard.Press(ui::ID_WIZBACK);
    wizard.ActivePage().Radio(P1::kFirstFormat).Click();
    wizard.Press(ui::ID_WIZNEXT);
    EXPECT_TRUE(files.Item(P2::kInferMap).IsEnabled());
    // The first click turns the inferred map on and closes the map file's button; the second click
    // below turns it off again, because the import that follows reads a map file.
    files.Check(P2::kInferMap).Click();
    EXPECT_FALSE(files.Item(P2::kFirstFileButton).IsEnabled());
    files.Check(P2::kInferMap).Click();
    // The box is emptied so that the next file choice fills in a proposal of its own: bc_cross.inp
    // gives bc_cross_inp_In.
    files.Edit(P2::kNewName).Type("");
    script.AnswerFile(folder().File("bc_cross.inp"));
    files.Press(P2::kSecondFileButton);
    EXPECT_EQ(files.ItemText(P2::kNewName), "bc_cross_inp_In");
    script.AnswerFile(folder().File("bc_map.inp"));
    files.Press(P2::kFirstFileButton);
    // A name box without a name would make the hidden file ".mcd".
    files.Edit(P2::kNewName).Type(" ");
    // Both files are now valid, so the blank name alone stops this Finish. The two checks below
    // cover the blank being trimmed (".mcd") and being kept (" .mcd").
    wizard.Press(ui::ID_WIZFINISH);
    ASSERT_EQ(wizard.ActiveIndex(), 1);
    EXPECT_FALSE(Exists(".mcd"));
    EXPECT_FALSE(Exists(" .mcd"));
    files.Edit(P2::kNewName).Type("x");
    wizard.Press(ui::ID_WIZFINISH);
  });
  ASSERT_EQ(sheet.DoModal(), ui::ID_WIZFINISH);
  // The list is exact and in order: one message for the map without its "-f" line and one for the
  // blank name. Any further message box during the walk would fail here.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(std::string("map or cross information file invalid  ") + kEngineLayoutHint,
                          "Please type a name for the new file. "));
  EXPECT_FALSE(Exists("abc_out_In.mcd"));
  EXPECT_EQ(sheet.m_page2.m_target, folder().File("x.mcd"));
  std::unique_ptr<CSourceData> imported = Read("x.mcd");
  // The marker name has to come through the map file and the other trait's strings through the
  // cross file, so both halves are seen to reach the new file.
  EXPECT_EQ(imported->m_sampleSize, 10);
  EXPECT_EQ(imported->m_markers[1][2].m_name, data->m_markers[1][2].m_name);
  EXPECT_EQ(imported->m_otherTraits[0].m_valueStrings, data->m_otherTraits[0].m_valueStrings);
}

TEST_F(ImportExportDialogs, TheExportDialogProposesTheNamesAndChoicesOfEachForm) {
  using Dlg = CExportDataDlg;
  // Picks a form by clicking its radio button, which also makes the dialog refill its boxes. The
  // form's enum value is the index into kFormRadios, so the enum and that table must keep the same
  // order.
  auto form = [](ui::Dialog& d, ExportForm f) { d.Radio(Dlg::kFormRadios[static_cast<int>(f)]).Click(); };
  CExportDataDlg dialog(*data, engine.drivers());
  dialog.m_base = "bc";
  dialog.m_directory = folder().File("");
  script.OnModal(resources::kExportDataDialog, [&](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "Export Source Data");
    EXPECT_EQ(d.ItemText(Dlg::kMapName), "Mbc.inp");
    EXPECT_EQ(d.ItemText(Dlg::kCrossName), "Cbc.inp");
    EXPECT_FALSE(d.Item(Dlg::kHint).IsVisible());
    form(d, ExportForm::kSuiteOut);
    EXPECT_EQ(d.ItemText(Dlg::kMapName), "bc.map");
    EXPECT_EQ(d.ItemText(Dlg::kCrossName), "bc.cro");
    form(d, ExportForm::kExcel);
    EXPECT_EQ(d.ItemText(Dlg::kNameLabel), "Source File Name:");
    EXPECT_FALSE(d.Item(Dlg::kCrossName).IsVisible());
    form(d, ExportForm::kReversedChromosomes);
    // For the forms that write one file, the second name box is reused for the choice: a list of
    // chromosomes here and of traits below. Its label changes along with it.
    EXPECT_EQ(d.ItemText(Dlg::kCrossName), "1,2");
    EXPECT_EQ(d.ItemText(Dlg::kChoiceLabel), "Chrom. Number:");
    form(d, ExportForm::kSelectedTraits);
    EXPECT_EQ(d.ItemText(Dlg::kMapName), "bc-stt001.mcd");
    EXPECT_EQ(d.ItemText(Dlg::kCrossName), "1-2");
    EXPECT_EQ(d.ItemText(Dlg::kHint), "Enter trait numbers separated by comma or hypen (2)");
    EXPECT_TRUE(d.Item(Dlg::kEdit).IsVisible());
    // Choosing the same form again moves the proposal from 001 to 002, although no file has been
    // written in between.
    form(d, ExportForm::kSelectedTraits);
    EXPECT_EQ(d.ItemText(Dlg::kMapName), "bc-stt002.mcd");
    // The handler for the nested dialog must be queued before Edit is pressed, since that press
    // opens the dialog. The text accepted there then replaces the "1-2" in the choice box.
    script.OnModal(resources::kStringEditDialog, [](ui::Dialog& edit) {
      edit.Edit(CStringEditDlg::kTextEdit).Type("Height");
      edit.Press(platform::IDOK);
    });
    d.Press(Dlg::kEdit);
    EXPECT_EQ(d.ItemText(Dlg::kCrossName), "Height");

    form(d, ExportForm::kWithoutOtherTraitValue);
    EXPECT_TRUE(d.Item(Dlg::kOtherTraitValues).IsVisible());
    EXPECT_FALSE(d.Item(Dlg::kCrossName).IsVisible());
    ui::ComboBox& values = d.Combo(Dlg::kOtherTraitValues);
    ASSERT_EQ(values.Count(), 2);
    EXPECT_EQ(values.ItemText(0), "(1)sex--(F)");
    d.Press(platform::IDOK);  // no value chosen: refused
    values.Choose(0);
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Please choose the OTrait value whose individuals are left out.   "));
  EXPECT_EQ(dialog.m_mapPath, folder().File("bc-delot.mcd"));
  // The first value, sex F, was chosen, so its individuals are left out: 5 of the 10 remain.
  EXPECT_EQ(Read("bc-delot.mcd")->m_sampleSize, 5);
}

// The chromosomes to reverse are whole numbers of the map's chromosomes: an
// entry that is none keeps the dialog open, naming the box and the entry,
// where the list was read up to it and the copy reversed none after it
// ("1, 2x" reversed chromosome 1 alone, "2.5" chromosome 2).
TEST_F(ImportExportDialogs, TheChromosomesToReverseAreWholeNumbersOfTheMap) {
  CExportDataDlg dialog(*data, engine.drivers());
  dialog.m_base = "bc";
  dialog.m_directory = folder().File("");
  script.OnModal(resources::kExportDataDialog, [&](ui::Dialog& d) {
    d.Radio(CExportDataDlg::kFormRadios[static_cast<int>(ExportForm::kReversedChromosomes)]).Click();
    // Each entry fails in its own way: a bad second item after a good one, a fraction, a number
    // above the map's two chromosomes, one below 1, and an empty box. The messages quote the
    // single item, so "1, 2x" is reported as "2x".
    for (const char* typed : {"1, 2x", "2.5", "1,3", "0", ""}) {
      d.Edit(CExportDataDlg::kCrossName).Type(typed);
      d.Press(platform::IDOK);
      EXPECT_TRUE(d.IsOpen()) << typed;
    }
    EXPECT_FALSE(Exists("bc-rchr.mcd"));
    // A blank after the comma and a falling order are both accepted. The order typed does not
    // reorder the map: c1 stays first and c2 second, each with "_r" added to its name.
    d.Edit(CExportDataDlg::kCrossName).Type("2, 1");
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Chrom. Number: \"2x\" is not a whole number from 1 to 2.",
                          "Chrom. Number: \"2.5\" is not a whole number from 1 to 2.",
                          "Chrom. Number: \"3\" is not a whole number from 1 to 2.",
                          "Chrom. Number: \"0\" is not a whole number from 1 to 2.",
                          "Chrom. Number: \"\" is not a whole number from 1 to 2."));
  const std::unique_ptr<CSourceData> reversed = Read("bc-rchr.mcd");
  EXPECT_EQ(reversed->m_chromosomeNames[0], "c1_r");
  EXPECT_EQ(reversed->m_chromosomeNames[1], "c2_r");
}

// The first OK fails because the folder is missing. The handler then creates it and presses OK
// again on the same dialog, which has to retry and succeed without being reopened.
TEST_F(ImportExportDialogs, TheExportDialogEndsWithOkOnlyWhenEveryFileWasWritten) {
  CExportDataDlg dialog(*data, engine.drivers());
  dialog.m_base = "bc";
  dialog.m_directory = folder().File("no-such-folder");
  script.OnModal(resources::kExportDataDialog, [&](ui::Dialog& d) {
    d.Press(platform::IDOK);  // the INP sections cannot be created there
    ASSERT_TRUE(std::filesystem::create_directory(folder().File("no-such-folder")));
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  // Two files were due, but the failed attempt gives a single message, about the map file. The
  // cross file adds no second one.
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_THAT(script.MessageBoxTexts()[0], ::testing::HasSubstr("no-such-folder/Mbc.inp"));
  EXPECT_EQ(dialog.m_crossPath, folder().File("no-such-folder/Cbc.inp"));
  EXPECT_TRUE(Exists("no-such-folder/Cbc.inp"));
}

// An export of a data set into another folder writes its population files
// beside the new file, and asks before it replaces one of other text: No
// writes nothing and leaves the dialog open.
TEST_F(ImportExportDialogs, TheExportAsksBeforeItReplacesAPopulationFileBesideItsFile) {
  folder().Write("pop2.mcd", kBackcrossPopulation2);
  LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("pop2.mcd"), "bc.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("elsewhere")));
  // This file has the name of the population file but other text, which is what makes the export
  // ask. The path returned here is the one the question must show.
  const std::string theirs = folder().Write("elsewhere/pop2.mcd", "#FileID theirs\n");
  CExportDataDlg dialog(*loaded.data, engine.drivers());
  dialog.m_base = "bc";
  dialog.m_directory = folder().File("elsewhere");
  // The answers are used in the order they are queued: No for the first OK and Yes for the second.
  script.AnswerMessageBox(platform::IDNO);
  script.AnswerMessageBox(platform::IDYES);
  script.OnModal(resources::kExportDataDialog, [&](ui::Dialog& d) {
    d.Radio(CExportDataDlg::kFormRadios[static_cast<int>(ExportForm::kReversedChromosomes)])
        .Click();
    d.Press(platform::IDOK);
    // After No the data set's own copy must be missing too, so the question has to come before
    // anything is written.
    EXPECT_FALSE(Exists("elsewhere/bc-rchr.mcd"));
    EXPECT_EQ(folder().Read("elsewhere/pop2.mcd"), "#FileID theirs\n");
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  const std::string question = theirs + " exists already. Replace it?";
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(question, question));
  EXPECT_EQ(folder().Read("elsewhere/pop2.mcd"), kBackcrossPopulation2);
  const std::string copy = folder().File("elsewhere/bc-rchr.mcd");
  // The population file keeps its map, where chromosome 1 is reversed in the
  // copy: the copy opens without it, saying why.
  const LoadedMcd reopened = LoadMcdText(ReadWholeFile(copy), copy);
  ASSERT_EQ(reopened.result, 1) << reopened.Failure();
  // Reversing chromosome 1 puts m3 first, where the population file still has m1. The loader
  // therefore drops that population and keeps the data set's own, which gives the count of 1.
  EXPECT_EQ(reopened.data->m_warnings,
            "The population file <pop2.mcd> is not on the data set's map: its marker 1 of "
            "chromosome 1 is m1, the data set's m3; 1 population(s) are used. ");
  EXPECT_EQ(reopened.data->m_populationCount, 1);
}

// An export whose file bears the name of a population file it names beside
// itself is refused, naming the file, and writes nothing; the dialog stays
// open.
TEST_F(ImportExportDialogs, TheExportRefusesAFileNamedAsAPopulationFileBesideIt) {
  // The population file is given the very name that the reversed form proposes, so accepting the
  // proposal is enough to cause the clash.
  folder().Write("bc-rchr.mcd", kBackcrossPopulation2);
  LoadedMcd loaded = LoadMcdText(BackcrossWithPopulation2("bc-rchr.mcd"), "bc.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  ASSERT_TRUE(std::filesystem::create_directory(folder().File("elsewhere")));
  CExportDataDlg dialog(*loaded.data, engine.drivers());
  dialog.m_base = "bc";
  dialog.m_directory = folder().File("elsewhere");
  script.OnModal(resources::kExportDataDialog, [&](ui::Dialog& d) {
    d.Radio(CExportDataDlg::kFormRadios[static_cast<int>(ExportForm::kReversedChromosomes)])
        .Click();
    d.Press(platform::IDOK);
    // The refused OK leaves the dialog open, so the handler has to cancel it for DoModal to
    // return.
    d.Press(platform::IDCANCEL);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDCANCEL);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The data set cannot be saved as <" +
                          folder().File("elsewhere/bc-rchr.mcd") +
                          ">: it names a population file of that name, which is kept beside it. "
                          "Choose another name. "));
  // An empty folder shows that the refusal came before the population file was copied as well as
  // before the export itself.
  EXPECT_TRUE(std::filesystem::is_empty(folder().File("elsewhere")));
  EXPECT_EQ(folder().Read("bc-rchr.mcd"), kBackcrossPopulation2);
}

// Trace of the other traits' list: it starts as sex, Height; T2 is added once although copied
// twice; height is added because names are compared with case. That makes 4. Copying sex the other
// way appends it to the traits, and the source list keeps its entry in both directions.
TEST_F(ImportExportDialogs, CopyAddsANameToTheOtherListOnlyOnce) {
  using Dlg = CCopyTraitDlg;
  CCopyTraitDlg dialog;
  dialog.m_traits = {"T1", "T2", "height"};
  dialog.m_otherTraits = {"sex", "Height"};
  script.OnModal(resources::kCopyTraitDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "Copy between trait and otrait");
    d.Press(Dlg::kCopyToOtherTraits);  // nothing selected
    d.List(Dlg::kTraits).Choose(1);
    d.Press(Dlg::kCopyToOtherTraits);
    d.List(Dlg::kTraits).Choose(1);
    d.Press(Dlg::kCopyToOtherTraits);
    d.List(Dlg::kTraits).Choose(2);  // differs from "Height" in case only
    d.Press(Dlg::kCopyToOtherTraits);
    d.List(Dlg::kOtherTraits).Choose(0);
    d.Press(Dlg::kCopyToTraits);
    EXPECT_EQ(d.List(Dlg::kOtherTraits).Count(), 4);
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_THAT(dialog.m_traits, ElementsAre("T1", "T2", "height", "sex"));
  EXPECT_THAT(dialog.m_otherTraits, ElementsAre("sex", "Height", "T2", "height"));
}

}  // namespace
