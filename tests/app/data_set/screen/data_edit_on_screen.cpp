// The source-data grid dialog on a real (virtual) screen with the bundled
// backcross example: the marker, trait and other-trait views, and the grid
// following the dialog when it is made larger; the editing dialogs; Basic
// Info and its refusal of a map function change on half-sib data. The
// screenshots (PNG files in this build folder) are for the eye; a blank
// picture fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../../../foundation/scratch_directory.h"
#include "../../screen_test_support.h"
#include "app/data_set/add_delete_values_dlg.h"
#include "app/data_set/basic_info_dlg.h"
#include "app/data_set/chrom_marker_dlg.h"
#include "app/data_set/data_edit_dlg.h"
#include "app/data_set/item_edit_dlg.h"
#include "app/data_set/source_grid_dlg.h"
#include "dataset/mcd_text.h"
#include "dataset/source_header_rewrite.h"
#include "dataset/source_data.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/wx/gui_session.h"
#include "resources/register_all.h"

namespace {

using namespace std::chrono_literals;
using Grid = CSourceGridDlg;

using screen_test::PumpFor;
using screen_test::Screenshot;

std::unique_ptr<CSourceData> LoadExample() {
  const std::string text =
      ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
  int individuals = 0;
  int chromosomes = 0;
  int markers = 0;
  EXPECT_EQ(CheckSourceHeader(text, individuals, chromosomes, markers), "");
  auto data = std::make_unique<CSourceData>(individuals, chromosomes, markers);
  std::ostringstream traits;
  EXPECT_EQ(data->ReadMcd(traits, text, LoadProgress::kHidden), 1);
  return data;
}

TEST(SourceGridOnScreen, ShowsTheExamplesViewsAndFollowsAResize) {
  ScratchDirectory folder;
  platform::UseSettingsFile(folder.File("settings.ini"));
  std::unique_ptr<CSourceData> data = LoadExample();
  struct View {
    int mode;
    const char* caption;
    const char* picture;
  };
  for (const View& view :
       {View{Grid::kMarkers, "Marker Information Dialog", "grid-markers.png"},
        View{Grid::kTraits, "Trait Information Dialog", "grid-traits.png"},
        View{Grid::kOtherTraits, "Other Trait Information Dialog", "grid-other-traits.png"}}) {
    Grid dialog;
    dialog.m_pData = data.get();
    dialog.m_caption = view.caption;
    dialog.m_mode = view.mode;
    dialog.m_chr = 1;
    dialog.m_firstReq = 0;
    dialog.m_last = data->TraitsInMemory() - 1;
    dialog.CreateModeless();
    dialog.Show();
    PumpFor(600ms);
    if (view.mode == Grid::kTraits) {
      dialog.Grid(Grid::kGrid).ClickCell(4, 2);
      for (int key : {int{'1'}, int{'2'}, int{'.'}, int{'5'}})
        dialog.Grid(Grid::kGrid).KeyPress(key);
      PumpFor(300ms);
    }
    Screenshot(view.picture);
    if (view.mode == Grid::kMarkers) {
      const platform::ui::Size size = dialog.ClientSize();
      dialog.UserResize(size.cx + 120, size.cy + 60);
      PumpFor(600ms);
      Screenshot("grid-resized.png");
    }
    dialog.Destroy();
    PumpFor(200ms);
  }
}

// Each editing dialog as it opens on the example, in the layout it opens in.
template <typename Dialog>
void ShowEditDialog(CSourceData& data, const std::string& picture) {
  Dialog dialog;
  dialog.m_pData = &data;
  dialog.CreateModeless();
  dialog.Show();
  PumpFor(500ms);
  Screenshot(picture);
  dialog.Destroy();
  PumpFor(200ms);
}

TEST(EditDialogsOnScreen, OpenOnTheExample) {
  std::unique_ptr<CSourceData> data = LoadExample();
  ShowEditDialog<CChromMarkerDlg>(*data, "edit-chromosomes.png");
  ShowEditDialog<CIndividualDlg>(*data, "edit-individuals.png");
  ShowEditDialog<CTraitEditDlg>(*data, "edit-traits.png");
  ShowEditDialog<COtherTraitEditDlg>(*data, "edit-other-traits.png");

  // A deletion's numbers box that names no individual is refused, named.
  {
    CIndividualDlg dialog;
    dialog.m_pData = data.get();
    dialog.CreateModeless();
    dialog.Show();
    dialog.Radio(CIndividualDlg::kDelete).Click();
    dialog.Edit(CIndividualDlg::kNumbers).SetText("2, x");
    PumpFor(300ms);
    const std::vector<std::string> shown = screen_test::ShownOnScreen(
        "edit-individuals-refused.png", [&] { dialog.Press(platform::IDOK); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Individual Number: \"x\" is not a number from 1 to ", 0), 0u)
        << shown[0];
    dialog.Destroy();
    PumpFor(200ms);
  }

  // A chromosome appended from the default input file "null.txt", which is
  // not there: the message names the file and where it was looked for.
  {
    CChromMarkerDlg dialog;
    dialog.m_pData = data.get();
    dialog.CreateModeless();
    dialog.Show();
    dialog.Radio(CChromMarkerDlg::kAdd).Click();
    dialog.Radio(CChromMarkerDlg::kAppendChromosome).Click();
    PumpFor(300ms);
    const std::vector<std::string> shown = screen_test::ShownOnScreen(
        "edit-chromosome-input-missing.png", [&] { dialog.Press(platform::IDOK); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("The file <null.txt> cannot be opened (looked for as <", 0), 0u)
        << shown[0];
    dialog.Destroy();
    PumpFor(200ms);
  }

  // Add / Delete Values on the marker view's third individual, adding a
  // chromosome.
  CAddDeleteValuesDlg values;
  values.m_preselect = CAddDeleteValuesDlg::kAddChromosome;
  values.m_chromosomes = data->m_chromosomeCount;
  values.m_individuals = data->m_sampleSize;
  values.m_markers = data->m_markerCounts[0];
  values.m_totalMarkers = data->GetTotalMarkerCount();
  values.m_traits = data->m_traitCount;
  values.m_otherTraits = data->m_otherTraitCount;
  values.m_row = 4;
  values.m_col = 2;
  values.m_viewMode = 1;
  values.CreateModeless();
  values.Show();
  values.Radio(CAddDeleteValuesDlg::kRadios[CAddDeleteValuesDlg::kAddChromosome]).Click();
  PumpFor(500ms);
  Screenshot("add-delete-values.png");
  values.Destroy();
  PumpFor(200ms);
}

// Basic Info on an example's text with one list's choice made (saved as
// `dialogPng` when given), and the message box that refuses the change, as
// the data-summary form shows it (saved as `refusedPng`): it starts with
// `refused`.
void ShowBasicInfoRefusal(const std::string& text, const std::string& folder, int list, int choice,
                          const char* dialogPng, const char* refusedPng, const char* refused) {
  int individuals = 0;
  int chromosomes = 0;
  int markers = 0;
  ASSERT_EQ(CheckSourceHeader(text, individuals, chromosomes, markers), "");
  CSourceData data(individuals, chromosomes, markers);
  data.m_folder = folder;
  std::ostringstream traits;
  ASSERT_EQ(data.ReadMcd(traits, text, LoadProgress::kHidden), 1);
  CBasicInfoDlg dialog;
  dialog.FillFrom(data, text);
  dialog.CreateModeless();
  dialog.Show();
  dialog.Combo(list).Choose(choice);
  PumpFor(500ms);
  if (dialogPng != nullptr) Screenshot(dialogPng);
  dialog.UpdateData(true);
  std::string refusal;
  EXPECT_EQ(RewriteSourceHeader(text, data, dialog.m_choices, refusal), "");
  const std::vector<std::string> shown =
      screen_test::ShownOnScreen(refusedPng, [&] { platform::MessageBox(refusal); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(refused, 0), 0u) << shown[0];
  dialog.Destroy();
  PumpFor(200ms);
}

// Basic Info on the half-sib example with Kosambi's function chosen, or
// Morgans as the units, each refused (the grid stands for the positions as
// they are).
TEST(BasicInfoOnScreen, AMapFunctionChangeOnHalfSibDataIsRefused) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  const std::string text = ReadWholeFile(examples + "halfsib.mcd");
  ShowBasicInfoRefusal(text, examples, CBasicInfoDlg::kMapFunctionList, CBasicInfoDlg::kKosambi,
                       "basic-info-halfsib.png", "basic-info-halfsib-refused.png",
                       "Changing the map function to \"Kosambi\" is refused");
  ShowBasicInfoRefusal(text, examples, CBasicInfoDlg::kUnitsList, CBasicInfoDlg::kMorgan, nullptr,
                       "basic-info-halfsib-units-refused.png",
                       "Changing the position units to \"Morgan\" is refused");
}

// Basic Info on the backcross example with a negative first position,
// relabelled as intervals, and under the Fixed function with an interval
// beyond 50 cM, given as recombination fractions: each file would no
// longer be read, and each choice is refused with its reason; and with a
// "-Cross" line inside a block comment ahead of the one the reader takes, a
// new cross would be written into the comment and read as before: refused,
// naming the line.
TEST(BasicInfoOnScreen, AChoiceAfterWhichTheFileWouldNotBeReadIsRefused) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  const std::string text = ReadWholeFile(examples + "backcross.mcd");
  const auto replaced = [](std::string in, const std::string& from, const std::string& to) {
    const std::size_t at = in.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) in.replace(at, from.size(), to);
    return in;
  };
  ShowBasicInfoRefusal(replaced(text, "c1m1  0.0000", "c1m1 -5.0000"), examples,
                       CBasicInfoDlg::kPositionTypeList, CBasicInfoDlg::kInterval,
                       "basic-info-negative-interval.png",
                       "basic-info-negative-interval-refused.png",
                       "Changing the position type to \"Interval\" is refused");
  ShowBasicInfoRefusal(replaced(replaced(text, "-function           1", "-function           3"),
                                "c1m12 99.4077", "c1m12 157.7904"),
                       examples, CBasicInfoDlg::kUnitsList, CBasicInfoDlg::kRecombination, nullptr,
                       "basic-info-fixed-fractions-refused.png",
                       "The interval of 60 cM from marker c1m11 to marker c1m12");
  ShowBasicInfoRefusal(replaced(text, "#bycross\n", "#bycross\n/*\n-Cross B2   tried first\n*/\n"),
                       examples, CBasicInfoDlg::kCrossList, 1, nullptr,
                       "basic-info-cross-unstated-refused.png",
                       "Changing the cross type to \"b2\" is refused, and nothing is changed or "
                       "written: the data set's file has no \"-Cross\" line to state it in");
}

// Basic Info on the backcross example stated under Sturt's function without
// its parameter: Kosambi's function is refused with what works.
TEST(BasicInfoOnScreen, AMapFunctionWithoutItsParameterIsRefusedWithWhatWorks) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  std::string text = ReadWholeFile(examples + "backcross.mcd");
  const std::size_t function = text.find("-function           1");
  ASSERT_NE(function, std::string::npos);
  text.replace(function, 21, "-function           6");
  ShowBasicInfoRefusal(text, examples, CBasicInfoDlg::kMapFunctionList, CBasicInfoDlg::kKosambi,
                       nullptr, "basic-info-map-parameter-refused.png",
                       "Map function 6, Sturt's, takes a parameter");
}

// Basic Info on the backcross example under the arctangent form with
// chromosome 1's last interval 400 cM, beyond the reach of the form's
// search: Haldane's function is refused, naming the interval and the reach.
TEST(BasicInfoOnScreen, AnIntervalBeyondTheReachOfTheSearchIsNotConverted) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples/";
  std::string text = ReadWholeFile(examples + "backcross.mcd");
  for (const auto& [from, to] : {std::pair{"-function           1", "-function           4"},
                                 std::pair{"c1m12 99.4077", "c1m12 497.7904"}}) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, std::string(from).size(), to);
  }
  ShowBasicInfoRefusal(text, examples, CBasicInfoDlg::kMapFunctionList, CBasicInfoDlg::kHaldane,
                       nullptr, "basic-info-beyond-reach-refused.png",
                       "The interval of 400 cM from marker c1m11 to marker c1m12 on chromosome 1 "
                       "has no recombination fraction that gives back its length");
}

// An edit of the half-sib example that its grid would no longer fit
// (deleting chromosome 1's last marker makes it shorter than its grid's
// points stand for) is refused in a message box over the editing dialog
// (saved while it is up), which says the steps that work.
TEST(EditDialogsOnScreen, AnEditTheHalfSibGridWouldNotFitIsRefusedWithItsSteps) {
  const std::string examples = std::string(VELTRIX_SOURCE_DIR) + "/examples";
  const std::string text = ReadWholeFile(examples + "/halfsib.mcd");
  int individuals = 0;
  int chromosomes = 0;
  int markers = 0;
  ASSERT_EQ(CheckSourceHeader(text, individuals, chromosomes, markers), "");
  CSourceData data(individuals, chromosomes, markers);
  data.m_fileName = "halfsib.mcd";
  data.m_folder = examples;
  std::ostringstream traits;
  ASSERT_EQ(data.ReadMcd(traits, text, LoadProgress::kHidden), 1);
  CChromMarkerDlg dialog;
  dialog.m_pData = &data;
  dialog.CreateModeless();
  dialog.Show();
  dialog.Radio(CChromMarkerDlg::kDelete).Click();
  PumpFor(300ms);
  EXPECT_EQ(screen_test::ShownOnScreen("edit-halfsib-refused.png",
                                       [&] {
                                         EditKeepingTheGrid(data, "Deleting the markers",
                                                            [](CSourceData& edited) {
                                                              edited.DeleteMarker(0, 5);
                                                            });
                                       }),
            (std::vector<std::string>{
                "Deleting the markers is refused, and nothing is changed or written: the half-sib "
                "data set's probability file <halfsib.prob> gives chromosome 1 109 grid points, "
                "two for each whole cM of its length and one more, and the edit makes the "
                "chromosome 45.8119 cM long, which takes 91, so the data set would be read "
                "without the probability grid that half-sib mapping fits. The workbench does not "
                "compute the grid: edit the data set's file and its probability file together, "
                "then close this window and open the data set again with File > Open."}));
  EXPECT_EQ(data.m_markerCounts[0], 6);
  dialog.Destroy();
  PumpFor(200ms);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
