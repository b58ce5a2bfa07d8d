// The import wizard, the new-file wizard, the export dialog and the copy
// dialog on a real (virtual) screen, each page filled as a user fills it:
// the new-file wizard with the bundled backcross example's raw data. The
// screenshots (PNG files in this build folder) are for the eye; a blank
// picture fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "../../../dataset/mcd_test_support.h"
#include "../../screen_test_support.h"
#include "../example_raw_files.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/import/copy_trait_dlg.h"
#include "app/import/export_data_dlg.h"
#include "app/import/import_file_sheet.h"
#include "app/import/new_file_sheet.h"
#include "engine/core/module_registry.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"

namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using screen_test::PumpFor;
using screen_test::Screenshot;

// Opens the import, new-file, export and copy dialogs modeless on a screen, fills them and takes a
// picture at each stage. Since no modal loop runs, the test keeps control after Show and must pump
// events itself before a picture and after Destroy. Values a user would pick in a file dialog are
// set straight into the page members before the page that shows them opens. The checks are few:
// the step reached, a button's state, a grid heading and the text of a refusal.
std::string Example() { return ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd"); }

// Creates the folder on each call, which does no harm when it exists. An empty name gives the
// folder itself with a trailing slash, the form used for the wizard's working folder.
std::string Scratch(const std::string& name) {
  const std::string folder = std::string(VELTRIX_SCREENSHOT_DIR) + "/import-scratch";
  std::filesystem::create_directories(folder);
  return folder + "/" + name;
}

// The window is drawn only while events are handled, so half a second of pumping comes before the
// picture.
void Shoot(ui::PropertySheet& wizard, const std::string& name) {
  PumpFor(500ms);
  Screenshot(name);
  (void)wizard;
}

TEST(ImportWizardsOnScreen, TheImportWizardsTwoSteps) {
  engine::ModuleRegistry modules;
  BayesianIntervalMapping bayesian;
  EngineDrivers drivers(modules, bayesian);
  CImportFileSheet sheet("Sample", nullptr, drivers);
  // Set before the sheet is created, so that step 2 opens with its fields filled and no file
  // dialog is needed. The paths are sample text for the picture; the import itself is never
  // started.
  sheet.m_page2.m_directory = "/home/user/data";
  sheet.m_page2.m_first = "/home/user/data/wheat.map";
  sheet.m_page2.m_second = "/home/user/data/wheat.cro";
  sheet.m_page2.m_name = "wheat_out_In";
  sheet.CreateModeless();
  sheet.Show();
  sheet.ActivePage().Radio(CImportFilePage1::kFirstFormat + 1).Click();
  Shoot(sheet, "import-step1.png");
  sheet.Press(ui::ID_WIZNEXT);
  // Pages count from 0, so index 1 is step 2. The check comes first because the Finish button and
  // the picture mean something only there.
  ASSERT_EQ(sheet.ActiveIndex(), 1);
  EXPECT_TRUE(sheet.Button(ui::ID_WIZFINISH).IsEnabled());
  Shoot(sheet, "import-step2.png");
  sheet.Destroy();
  PumpFor(200ms);
}

TEST(ImportWizardsOnScreen, TheNewFileWizardsSixStepsOnTheExample) {
  const LoadedMcd example = LoadMcdText(Example(), "backcross.mcd");
  ASSERT_EQ(example.result, 1) << example.Failure();
  const RawFiles raw = RawFilesOf(*example.data);
  WriteTextFile(raw.genotypes, Scratch("genotypes.txt"));
  WriteTextFile(raw.traits, Scratch("traits.txt"));

  CNewFileData data;
  CNewFileSheet sheet("Sample", nullptr, data);
  sheet.m_page1.m_workdir = Scratch("");
  sheet.CreateModeless();
  sheet.Show();
  ui::Window& basic = sheet.ActivePage();
  // From the starting 3 chromosomes, 3 traits, 2 other traits and 50 individuals, the spins give
  // 4, 2, 0 and 300, the sizes of the example. With other sizes the raw texts sent below would
  // have the wrong number of words.
  basic.Spin(CNewFilePage1::kChromosomesSpin).Step(1);
  basic.Spin(CNewFilePage1::kTraitsSpin).Step(-1);
  basic.Spin(CNewFilePage1::kOtherTraitsSpin).Step(-2);
  basic.Spin(CNewFilePage1::kIndividualsSpin).Step(250);
  basic.Edit(CNewFilePage1::kSymbols[0]).Type("AA");
  basic.Edit(CNewFilePage1::kSymbols[1]).Type("Aa");
  Shoot(sheet, "new-file-step1.png");
  sheet.Press(ui::ID_WIZNEXT);

  ui::Window& chromosomes = sheet.ActivePage();
  chromosomes.Edit(CNewFilePage2::kEditWindow).Type(raw.chromosomes);
  chromosomes.Press(CNewFilePage2::kSendData);
  Shoot(sheet, "new-file-step2.png");
  sheet.Press(ui::ID_WIZNEXT);

  ui::Window& markers = sheet.ActivePage();
  markers.Edit(CNewFilePage3::kEditWindow).Type(raw.marker_labels);
  markers.Press(CNewFilePage3::kSendData);
  // Labels and positions share one edit window, and the radio says which of them a send delivers.
  // The labels must therefore be sent before the positions are typed over them.
  markers.Radio(CNewFilePage3::kPositions).Click();
  markers.Edit(CNewFilePage3::kEditWindow).Type(raw.positions);
  markers.Press(CNewFilePage3::kSendData);
  Shoot(sheet, "new-file-step3.png");
  sheet.Press(ui::ID_WIZNEXT);

  ui::Window& layout = sheet.ActivePage();
  layout.Radio(CNewFilePage4::kThreeFiles).Click();
  layout.Radio(CNewFilePage4::kIndividualOrder[0] + 1).Click();
  Shoot(sheet, "new-file-step4.png");
  // The files as Browse... names them.
  CNewFilePage5& files = sheet.m_page5;
  // Done before Next, so that step 5 finds both names and paths when it opens. Two files are
  // enough, since the number of other traits was set to 0.
  for (int file : {0, 1}) {
    files.m_names[file] = file == 0 ? "genotypes.txt" : "traits.txt";
    files.m_paths[file] = Scratch(files.m_names[file]);
  }
  sheet.Press(ui::ID_WIZNEXT);
  files.Press(CNewFilePage5::kSend[0]);
  files.Press(CNewFilePage5::kSend[1]);
  EXPECT_EQ(files.Grid(CNewFilePage5::kGrid).TextMatrix(0, 2), "weight,height");
  Shoot(sheet, "new-file-step5.png");
  sheet.Press(ui::ID_WIZNEXT);
  ASSERT_EQ(sheet.ActiveIndex(), 5);
  Shoot(sheet, "new-file-step6.png");
  // Closes the wizard from step 6 without pressing Finish.
  sheet.Destroy();
  PumpFor(200ms);
}

TEST(ImportWizardsOnScreen, TheExportAndCopyDialogs) {
  // This data set has 2 chromosomes, unlike the 4 of the example used above, hence the "1 to 2" in
  // the refusal below.
  const LoadedMcd loaded = LoadMcdText(ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/tests/data/dataset/backcross.mcd"), "bc.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  engine::ModuleRegistry modules;
  BayesianIntervalMapping bayesian;
  EngineDrivers drivers(modules, bayesian);
  CExportDataDlg exporter(*loaded.data, drivers);
  exporter.m_base = "bc";
  exporter.m_directory = "/home/user/data";
  exporter.CreateModeless();
  exporter.Show();
  PumpFor(500ms);
  Screenshot("export-inp.png");
  exporter.Radio(CExportDataDlg::kFormRadios[5]).Click();
  PumpFor(500ms);
  Screenshot("export-selected-traits.png");
  exporter.Radio(CExportDataDlg::kFormRadios[3]).Click();
  exporter.Combo(CExportDataDlg::kOtherTraitValues).Choose(1);
  PumpFor(500ms);
  Screenshot("export-without-other-trait-value.png");
  // Chromosomes to reverse that are not whole numbers of the map are refused,
  // naming the box and the entry.
  exporter.Radio(CExportDataDlg::kFormRadios[4]).Click();
  // With this form chosen the box takes a list of chromosomes. The entry 1 passes and 2x does not,
  // so the message quotes only the second one.
  exporter.Edit(CExportDataDlg::kCrossName).SetText("1, 2x");
  // The press runs inside ShownOnScreen, which takes the picture and returns the texts shown. The
  // refusal leaves the dialog open, so it is destroyed explicitly afterwards.
  EXPECT_EQ(screen_test::ShownOnScreen("export-reversed-refused.png",
                                       [&] { exporter.Press(platform::IDOK); }),
            (std::vector<std::string>{"Chrom. Number: \"2x\" is not a whole number from 1 to 2."}));
  exporter.Destroy();

  CCopyTraitDlg copy;
  // The dialog works on plain lists of names, so it needs no data set; the lists are given before
  // it is created.
  copy.m_traits = {"weight", "height"};
  copy.m_otherTraits = {"sex"};
  copy.CreateModeless();
  copy.Show();
  copy.List(CCopyTraitDlg::kTraits).Choose(1);
  copy.Press(CCopyTraitDlg::kCopyToOtherTraits);
  PumpFor(500ms);
  Screenshot("copy-trait-otrait.png");
  copy.Destroy();
  PumpFor(200ms);
}

}  // namespace
