/*
 * Checks that real wxWidgets controls mirror the toolkit-neutral UI model in both directions.
 * Tests build model windows, look up their widgets through Mirror, then change one side and read
 * the other; user actions are imitated by sending wx events to the widgets. Fonts, grid columns
 * and bitmaps are checked by measuring text and reading pixels. The program has its own main,
 * because a GuiSession must exist before the first widget and the templates are registered once
 * for all tests.
 */
#include <atomic>
#include <memory>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/frame.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include "platform/ui/tree_control.h"
#include "platform/wx/conversions.h"
#include "platform/wx/dc_canvas.h"
#include "platform/wx/gui_session.h"
#include "platform/wx/menu_bar.h"
#include "platform/wx/mirror.h"

namespace platform::wx {
namespace {

namespace ui = platform::ui;

// Borrowed from main, which sets it before the tests run; lets a test process pending events
// without a modal loop.
GuiSession* session = nullptr;

// Ids of this program's own templates; the shared sample templates are not used here.
constexpr int kDialog = 700;
constexpr int kName = 1001;
constexpr int kFlag = 1002;
constexpr int kMenu = 710;
constexpr int kOpenCommand = 57601;
constexpr int kSaveCommand = 57603;
constexpr int kBitmap = 720;
// A private message that lets another thread ask a Recorder to close.
constexpr std::uint32_t kClose = ui::kUserMessage + 1;

void RegisterTemplates() {
  using K = ui::ControlKind;
  ui::AppResources().Add(ui::DialogTemplate{kDialog,
                                            "Test",
                                            {0, 0, 160, 80},
                                            ui::style::kPopup | ui::style::kCaption,
                                            {{K::kEdit, kName, "", {7, 7, 100, 12}},
                                             {K::kCheckBox, kFlag, "Flag", {7, 25, 80, 10}},
                                             {K::kPushButton, IDOK, "OK", {100, 60, 50, 14}}}});
  ui::AppResources().Add(ui::MenuTemplate{kMenu, {{"&File", 0, {{"&Open", kOpenCommand}}}}});
}

// Counts the edit notifications that reach the model, and ends with IDOK when kClose arrives.
class Recorder : public ui::Dialog {
 public:
  Recorder() : ui::Dialog(kDialog) {
    OnNotification(kName, ui::Notify::kEditChange, [this] { ++edits; });
    OnMessage(kClose, [this](std::intptr_t, std::intptr_t) { EndDialog(IDOK); });
  }
  int edits = 0;
};

template <typename Widget>
Widget* WidgetOf(ui::Window& window) {
  // Null when the window has no widget and also when the widget is of another type, so callers
  // check before use.
  return dynamic_cast<Widget*>(Mirror::Get().WidgetOf(window));
}

TEST(WxBackendTest, ControlsFollowTheModelAndTheUsersChangesReachIt) {
  Recorder dialog;
  dialog.CreateModeless();
  auto* name = WidgetOf<wxTextCtrl>(dialog.Edit(kName));
  auto* flag = WidgetOf<wxCheckBox>(dialog.Button(kFlag));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(flag, nullptr);

  dialog.Edit(kName).SetText("from the program");
  EXPECT_EQ(name->GetValue(), "from the program");
  EXPECT_EQ(dialog.edits, 0);  // a program's change is no user's edit

  // wxTextCtrl::SetValue sends a text event, as typing does, so the model sees it as the user's
  // edit.
  name->SetValue("typed");  // as the user types
  EXPECT_EQ(dialog.Edit(kName).Text(), "typed");
  EXPECT_EQ(dialog.edits, 1);

  // wxCheckBox sends no event when changed by code, so the click is made by hand. The event alone
  // does not tick the box: the widget's value below shows the model's new state coming back.
  wxCommandEvent click(wxEVT_CHECKBOX, flag->GetId());
  click.SetEventObject(flag);
  flag->GetEventHandler()->ProcessEvent(click);
  EXPECT_TRUE(dialog.IsChecked(kFlag));
  EXPECT_TRUE(flag->GetValue());
  dialog.EnableItem(kFlag, false);
  // Asks for the widget's own flag, whatever the state of its parents.
  EXPECT_FALSE(flag->IsThisEnabled());
  dialog.Destroy();
  // Destroy removes the widgets but not the model's controls, so the button can still be asked for
  // and has no widget any more.
  EXPECT_EQ(Mirror::Get().WidgetOf(dialog.Button(kFlag)), nullptr);
}

TEST(WxBackendTest, AModalDialogRunsUntilAWorkersPostedMessageEndsIt) {
  class Closing : public Recorder {
   public:
    bool OnInitDialog() override {
      Recorder::OnInitDialog();
      ui::WindowHandle handle = Handle();
      // The message may be posted before the modal loop starts; it waits in the queue until then.
      // The thread captures the handle, not the dialog.
      worker = std::thread([handle] { ui::PostToWindow(handle, kClose); });
      return true;
    }
    std::thread worker;
  } dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Needed before the dialog goes out of scope: destroying a std::thread that is still joinable
  // ends the program.
  dialog.worker.join();
  EXPECT_FALSE(dialog.IsCreated());
}

TEST(WxBackendTest, MenuCommandsAndTimersReachTheFrame) {
  class TestFrame : public ui::Frame {
   public:
    TestFrame() { OnCommandId(kOpenCommand, [this] { ++opened; }); }
    void OnTimer(int timer_id) override {
      // The timer would go on firing; stopping it here makes it a single shot.
      KillTimer(timer_id);
      ticked = true;
    }
    int opened = 0;
    bool ticked = false;
  } frame;
  frame.SetRect({0, 0, 400, 300});
  frame.LoadMenu(kMenu);
  frame.Create();
  auto* widget = WidgetOf<wxFrame>(frame);
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->GetMenuBar(), nullptr);
  EXPECT_EQ(widget->GetMenuBar()->GetMenuLabelText(0), "File");

  // Widgets carry toolkit ids, not command ids, so the event must be built with the converted one.
  wxCommandEvent chosen(wxEVT_MENU, ToolkitId(kOpenCommand));
  widget->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(frame.opened, 1);

  frame.MenuBar().SetText(kOpenCommand, "&Open...");
  EXPECT_EQ(widget->GetMenuBar()->FindItem(ToolkitId(kOpenCommand))->GetItemLabelText(),
            "Open...");

  frame.SetTimer(1, 20);
  // Waits for the 20 ms timer, but gives up after 100 rounds of 10 ms, about a second, so that a
  // lost timer fails the test instead of hanging it.
  for (int round = 0; round < 100 && !frame.ticked; ++round) {
    platform::Pause(10);
    session->ProcessPendingEvents();
  }
  EXPECT_TRUE(frame.ticked);
  frame.Destroy();
}

TEST(WxBackendTest, TheMenuBarIsKeptWhileItsMenusChangeAndAnOpenMenuWaits) {
  // Sliding the pointer from one open menu to the next goes on in the bar
  // the first one came from: the bar must never be replaced under it.
  ui::Frame frame;
  frame.SetRect({0, 0, 400, 300});
  frame.LoadMenu(kMenu);
  frame.Create();
  auto* widget = WidgetOf<wxFrame>(frame);
  ASSERT_NE(widget, nullptr);
  wxMenuBar* bar = widget->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // Kept to compare later: the menu, like the bar, must remain the same object through all the
  // changes.
  wxMenu* file = bar->GetMenu(0);
  // Reads the labels from the widget, not the model, with "-" for a separator.
  auto texts = [file] {
    std::vector<std::string> labels;
    for (const wxMenuItem* entry : file->GetMenuItems())
      labels.push_back(entry->IsSeparator() ? "-" : FromWx(entry->GetItemLabelText()));
    return labels;
  };
  // While the File menu is open its entries wait; a relabelled one follows.
  wxMenuEvent opened(wxEVT_MENU_OPEN, 0, file);
  widget->GetEventHandler()->ProcessEvent(opened);
  // The model changes at once, but the open menu takes over only the new label; the added entry
  // appears after the close event.
  frame.MenuBar().SubMenu(0)->Append(kSaveCommand, "&Save");
  frame.MenuBar().SetText(kOpenCommand, "&Open...");
  EXPECT_THAT(texts(), ::testing::ElementsAre("Open..."));
  wxMenuEvent closed(wxEVT_MENU_CLOSE, 0, file);
  widget->GetEventHandler()->ProcessEvent(closed);
  EXPECT_THAT(texts(), ::testing::ElementsAre("Open...", "Save"));
  // A checked entry becomes checkable; a menu added to the model joins the bar.
  frame.MenuBar().Check(kSaveCommand, true);
  // kBitmap serves here merely as a free command id.
  frame.MenuBar().AppendPopup("&Help").Append(kBitmap, "&About");
  EXPECT_EQ(widget->GetMenuBar(), bar);
  EXPECT_EQ(bar->GetMenu(0), file);
  EXPECT_TRUE(file->FindItem(ToolkitId(kSaveCommand))->IsChecked());
  ASSERT_EQ(bar->GetMenuCount(), 2u);
  EXPECT_EQ(bar->GetMenuLabelText(1), "Help");
  frame.Destroy();
}

TEST(WxBackendTest, TypewriterFacesStayMonospacedWhereTheSystemLacksThem) {
  wxScreenDC dc;
  // Eight narrow letters and eight wide ones measure the same only in a monospaced face.
  auto width = [&dc](const char* face, const char* text) {
    ui::Font font;
    font.face = face;
    font.height = 16;
    dc.SetFont(ToWxFont(font));
    return dc.GetTextExtent(text).x;
  };
  for (const char* face : {"Courier", "Courier New", "Lucida Console"})
    EXPECT_EQ(width(face, "iiiiiiii"), width(face, "WWWWWWWW")) << face;
  // The counter-check: in a proportional face the widths differ, so the equalities above are not
  // an accident of measuring.
  EXPECT_LT(width("Arial", "iiiiiiii"), width("Arial", "WWWWWWWW"));
}

// A column narrower than its text on the screen's font (a bold number, a
// header set after the grid is shown) widens to show it whole; a column
// wider than its texts keeps the model's width.
TEST(WxBackendTest, GridColumnsWidenToTheirWidestText) {
  ui::Frame frame;
  frame.SetRect({0, 0, 400, 200});
  auto& grid = static_cast<ui::FlexGrid&>(frame.SetClient(std::make_unique<ui::FlexGrid>()));
  grid.SetRows(2);
  grid.SetCols(3);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  // 300 twips are 300 / 1440 inch, or 20 pixels at 96 dpi, too narrow for either text checked
  // below.
  for (int col = 0; col < 2; ++col) grid.SetColWidth(col, 300);
  // One inch, more than the "1" in it needs, so this column must come out exactly as wide as the
  // screen's dpi.
  grid.SetColWidth(2, ui::kTwipsPerInch);
  // Row and column select the current cell, to which the bold font and the text then apply.
  grid.SetRow(1);
  grid.SetCol(1);
  grid.SetCellFontBold(true);
  grid.SetCellText("0.5802");
  grid.SetTextMatrix(1, 2, "1");
  frame.Create();
  // Set after Create, so the widening must also happen on a grid that is already shown.
  grid.SetTextMatrix(0, 0, "Position(cM)");
  auto* widget = WidgetOf<wxGrid>(grid);
  ASSERT_NE(widget, nullptr);
  for (auto [row, col] : {std::pair{1, 1}, std::pair{0, 0}}) {
    wxFont font = widget->GetCellFont(row, col);
    int width = 0;
    // Measured in the cell's own font, since bold digits take more room than the grid's default.
    widget->GetTextExtent(widget->GetCellValue(row, col), &width, nullptr, nullptr, nullptr, &font);
    EXPECT_GE(widget->GetColSize(col), width) << "column " << col;
  }
  int dpi = widget->GetDPI().x > 0 ? widget->GetDPI().x : 96;
  EXPECT_EQ(widget->GetColSize(2), dpi);
  frame.Destroy();
}

TEST(WxBackendTest, BitmapsAreDrawnAndGiveTheTreeAndToolbarTheirImages) {
  // The bitmap is 4 x 2 pixels, row by row: red, red, blue, black, then red, red, blue, blue. Each
  // half is one image.
  const ui::Colour red = ui::Rgb(255, 0, 0);
  const ui::Colour blue = ui::Rgb(0, 0, 255);
  const ui::Colour mask = ui::kBlack;
  // Two 2 x 2 images side by side; black is transparent.
  ui::AppResources().Add(ui::BitmapResource{
      kBitmap, {4, 2}, {red, red, blue, mask, red, red, blue, blue}, mask});

  ui::Picture picture{{8, 4}, {}};
  ui::DrawOp draw;
  draw.kind = ui::DrawKind::kBitmap;
  draw.resource = kBitmap;
  // The bitmap's top left corner goes to (3, 1), so its pixel (x, y) lands on (3 + x, 1 + y).
  // Below, (3, 1) is its first pixel, (5, 2) its (2, 1), and (6, 1) the black one at (3, 0).
  draw.points = {{3, 1}};
  picture.ops.push_back(draw);
  wxImage image = PictureBitmap(picture).ConvertToImage();
  EXPECT_EQ(FromWx(wxColour(image.GetRed(3, 1), image.GetGreen(3, 1), image.GetBlue(3, 1))), red);
  EXPECT_EQ(FromWx(wxColour(image.GetRed(5, 2), image.GetGreen(5, 2), image.GetBlue(5, 2))), blue);
  // The transparent pixel lets the white page show.
  EXPECT_EQ(FromWx(wxColour(image.GetRed(6, 1), image.GetGreen(6, 1), image.GetBlue(6, 1))),
            ui::kWhite);

  ui::Frame frame;
  frame.SetRect({0, 0, 300, 200});
  // Shares its id with the bitmap, which is how the toolbar finds its pictures. The 0 takes no
  // image, so the save button gets the second one.
  ui::AppResources().Add(ui::ToolbarTemplate{kBitmap, {2, 2}, {kOpenCommand, 0, kSaveCommand}});
  frame.CreateToolbar(kBitmap);
  auto& tree = static_cast<ui::TreeControl&>(frame.SetClient(std::make_unique<ui::TreeControl>()));
  // Cuts the bitmap into images 2 pixels wide: 4 / 2 = 2 images.
  tree.SetImageList(kBitmap, 2);
  ui::TreeItem item = tree.InsertItem("cross.mcd", ui::kTreeRoot, ui::kTreeLast, 1, 0);
  frame.Create();
  auto* tree_widget = WidgetOf<wxTreeCtrl>(tree);
  ASSERT_NE(tree_widget, nullptr);
  ASSERT_NE(tree_widget->GetImageList(), nullptr);
  EXPECT_EQ(tree_widget->GetImageList()->GetImageCount(), 2);
  wxTreeItemIdValue cookie;
  // The model's top-level items are children of the wx root; the cookie holds wx's place in the
  // iteration.
  wxTreeItemId first = tree_widget->GetFirstChild(tree_widget->GetRootItem(), cookie);
  EXPECT_EQ(tree_widget->GetItemImage(first), 1);
  EXPECT_EQ(tree.ItemImages(item).first, 1);

  auto* bar = WidgetOf<wxToolBar>(*frame.GetToolbar());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->HasFlag(wxTB_NOICONS));
  const wxToolBarToolBase* save_tool = bar->FindById(ToolkitId(kSaveCommand));
  ASSERT_NE(save_tool, nullptr);
  wxImage save = save_tool->GetNormalBitmap().ConvertToImage();
  ASSERT_TRUE(save.IsOk());
  // Pixel (0, 1) of the second image is (2, 1) in the bitmap, which is blue; in the first image it
  // would be red.
  EXPECT_EQ(FromWx(wxColour(save.GetRed(0, 1), save.GetGreen(0, 1), save.GetBlue(0, 1))), blue);
  frame.Destroy();
}

}  // namespace
}  // namespace platform::wx

// GoogleTest goes first and takes its own flags out of argv, leaving the rest to the toolkit. The
// session lives on the stack until all tests have run, so the borrowed pointer stays valid for
// them.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  platform::wx::GuiSession gui(argc, argv);
  platform::wx::session = &gui;
  platform::wx::RegisterTemplates();
  return RUN_ALL_TESTS();
}
