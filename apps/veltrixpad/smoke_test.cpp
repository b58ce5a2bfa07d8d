/*
 * Two self-checks of the running program end in screenshots whose colour count decides whether
 * something was drawn. The gallery registers a dialog template, runs the dialog modally over the
 * main window and lets a timer inside it take the picture and close it. The smoke test pumps
 * events for a fixed time, compares the window model with the last start file, photographs the
 * screen and then a basic-information dialog. Both destroy the main frame once the pictures are
 * taken and turn the outcome into an exit code.
 */
#include "smoke_test.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>

#include "app/data_set/basic_info_dlg.h"
#include "app/data_set/data_summary_form.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/file_tree_view.h"
#include "app/shell/main_frame.h"
#include "app/shell/text_view.h"
#include "dataset/source_data.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/resources.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"

namespace ui = platform::ui;

namespace {

// A template id outside the program's own resources.
constexpr int kSampleDialog = 30001;
constexpr int kScreenshotTimer = 1;
// Serves twice: as the wait between a dialog's initialisation and its picture, and as the time the
// smoke test pumps events before it looks at the windows.
constexpr int kScreenshotDelayMs = 1500;
// A blank or single-colour screen has a handful of colours at most.
constexpr int kFewestColours = 16;

// The ids tie the template to the dialog code that fills the controls. They count up from 1001, so
// kCount is 1002; controls with id -1 are never looked up.
enum : int {
  kName = 1001, kCount, kCountSpin, kIndependent, kMethodIm, kMethodCim, kChromosomes, kTraits,
  kProgress, kFiles, kReport, kCells, kLink, kPreview,
};

ui::DialogTemplate SampleTemplate() {
  using K = ui::ControlKind;
  using namespace ui::style;
  // Order matters here, following Win32 dialog conventions: the spin control comes right after the
  // edit it takes as its buddy, and kGroup on "IM" opens a radio group that runs through "CIM"
  // until the combo box's kGroup ends it.
  return {kSampleDialog,
          "Sample Parameters",
          {0, 0, 310, 220},
          kPopup | kCaption | kSysMenu,
          {
              {K::kStatic, -1, "Name:", {7, 9, 40, 10}},
              {K::kEdit, kName, "", {50, 7, 100, 12}, kTabStop},
              {K::kStatic, -1, "Count:", {7, 25, 40, 10}},
              {K::kEdit, kCount, "", {50, 23, 40, 12}, kTabStop},
              {K::kSpin, kCountSpin, "", {90, 23, 10, 12}, kAutoBuddy | kSetBuddyInt},
              {K::kCheckBox, kIndependent, "Independent", {7, 40, 80, 10}, kTabStop},
              {K::kGroupBox, -1, "Method", {7, 53, 120, 30}},
              {K::kRadioButton, kMethodIm, "IM", {14, 65, 40, 10}, kGroup | kTabStop},
              {K::kRadioButton, kMethodCim, "CIM", {60, 65, 40, 10}},
              {K::kComboBox, kChromosomes, "", {7, 90, 120, 60}, kGroup | kTabStop},
              {K::kListBox, kTraits, "", {135, 7, 80, 50}, kVScroll},
              {K::kProgress, kProgress, "", {135, 62, 80, 8}},
              {K::kTree, kFiles, "", {222, 7, 80, 76}, kHasLines | kHasButtons},
              {K::kRichEdit, kReport, "", {135, 90, 167, 40}, kMultiline | kReadOnly},
              {K::kGrid, kCells, "", {7, 110, 120, 60}},
              {K::kLinkLabel, kLink, "UPDATE SITE", {135, 137, 60, 10}, kNotify},
              {K::kDrawingArea, kPreview, "", {200, 135, 102, 50}, kSunken},
              {K::kPushButton, platform::IDOK, "OK", {190, 198, 50, 14}, kDefault},
              {K::kPushButton, platform::IDCANCEL, "Cancel", {252, 198, 50, 14}},
          }};
}

// Draws dashed pens, a filled box, an arc and rotated text.
void PaintPreview(ui::Canvas& canvas) {
  ui::Size size = canvas.DeviceSize();
  canvas.FillRect({0, 0, size.cx, size.cy}, {ui::BrushStyle::kSolid, ui::Rgb(229, 229, 229)});
  // Each pattern alternates drawn and skipped lengths: {5, 3, 1, 3} is a dash of 5, a gap of 3, a
  // dot of 1 and a gap of 3.
  const std::vector<int> patterns[] = {{5, 3, 1, 3}, {5, 6, 10, 6}, {8, 3, 1, 1, 1, 3}};
  int y = 8;
  for (const auto& dashes : patterns) {
    canvas.SelectPen({ui::PenStyle::kUserDash, 1, ui::Rgb(0, 0, 200), dashes});
    canvas.MoveTo(4, y);
    canvas.LineTo(size.cx - 30, y);
    y += 8;
  }
  // After three lines y is 8 + 3 * 8 = 32, so the box spans 32 to 46. The arc's bounding square
  // runs from (36, 28) to (60, 52), and its end points (60, 40) and (36, 40) lie on the horizontal
  // diameter, which makes it a half circle.
  canvas.SelectPen({ui::PenStyle::kSolid, 2, ui::kBlack, {}});
  canvas.SelectBrush({ui::BrushStyle::kSolid, ui::Rgb(255, 0, 0)});
  canvas.Rectangle(6, y, 30, y + 14);
  canvas.Arc({36, y - 4, 60, y + 20}, {60, y + 8}, {36, y + 8});
  ui::Font marker;
  marker.face = "Arial";
  marker.height = 11;
  // Escapement counts tenths of a degree, as in a Win32 font: -880 is 88 degrees clockwise, so the
  // label runs almost straight down. It starts 18 from the right edge, in the strip left free by
  // the dashed lines, which stop at 30.
  marker.escapement = -880;
  canvas.SelectFont(marker);
  canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
  canvas.TextOut(size.cx - 18, 4, "D1M3");
}

// A dialog of the class saved to a PNG once it is drawn, then ended with
// the given code.
template <typename Dlg>
class ScreenshotOnceDrawn : public Dlg {
 public:
  // The first two arguments stay here; the rest go unchanged to the constructor of Dlg.
  template <typename... Args>
  ScreenshotOnceDrawn(std::string png, int end_code, Args&&... args)
      : Dlg(std::forward<Args>(args)...), png_(std::move(png)), end_code_(end_code) {}
  // Dlg fills its controls first. The picture can't be taken here, as the dialog is not drawn yet;
  // the timer fires later, from the modal loop.
  bool OnInitDialog() override {
    Dlg::OnInitDialog();
    this->SetTimer(kScreenshotTimer, kScreenshotDelayMs);
    return true;
  }
  // Timers with another id are dropped, not passed on to Dlg. Killing the timer first makes this a
  // single shot, and the picture must precede EndDialog, while the dialog is still on screen.
  void OnTimer(int timer_id) override {
    if (timer_id != kScreenshotTimer) return;
    this->KillTimer(kScreenshotTimer);
    shot = platform::wx::SaveScreenshot(png_);
    this->EndDialog(end_code_);
  }
  // Read by the caller after DoModal returns; it keeps its default value if the dialog ended
  // before the timer fired.
  platform::wx::ScreenshotInfo shot;

 private:
  std::string png_;
  int end_code_;
};

// A dialog with a control of every kind, filled with sample values.
class SampleDialog : public ui::Dialog {
 public:
  explicit SampleDialog(ui::Window* owner) : ui::Dialog(kSampleDialog, owner) {}

  bool OnInitDialog() override {
    ui::Dialog::OnInitDialog();
    Edit(kName).SetText("tomato F2");
    // The range is set before the position, so that 12 already lies within 1 to 200.
    Spin(kCountSpin).SetRange(1, 200);
    Spin(kCountSpin).SetPos(12);
    CheckItem(kIndependent);
    CheckItem(kMethodCim);
    for (const char* name : {"All chromosomes", "Chromosome 1", "Chromosome 2"})
      Combo(kChromosomes).AddString(name);
    Combo(kChromosomes).SetCurSel(1);
    for (const char* trait : {"height", "weight", "yield", "colour"}) List(kTraits).AddString(trait);
    List(kTraits).SetCurSel(2);
    Progress(kProgress).SetRange(0, 8);
    Progress(kProgress).SetPos(5);
    FillTree();
    FillReport();
    FillGrid();
    Link(kLink).SetTextColour(ui::Rgb(0, 0, 255));
    ui::Font underlined;
    underlined.underline = true;
    Link(kLink).SetFont(underlined);
    Drawing(kPreview).SetPainter(PaintPreview);
    return true;
  }

 private:
  void FillTree() {
    ui::TreeControl& tree = Tree(kFiles);
    ui::TreeItem sources = tree.InsertItem("Source Files");
    tree.InsertItem("cross.mcd", sources);
    ui::TreeItem results = tree.InsertItem("Result Files");
    tree.InsertItem("cross.qrt", results);
    // Expanded only after the children are inserted, as an empty item has nothing to unfold.
    tree.Expand(sources);
    tree.Expand(results);
    tree.Select(sources);
  }

  void FillReport() {
    ui::RichEdit& report = Rich(kReport);
    report.SetContent("#FileID 1\r\n-chromosomes 3\r\n# a comment\r\n");
    ui::CharFormat keyword;
    keyword.face = "Courier";
    keyword.colour = ui::Rgb(0, 0, 255);
    keyword.bold = true;
    // Offsets count "\r\n" as two characters. "#FileID 1" and its line end fill 0 to 10, so 11 to
    // 23 covers the 12 characters of "-chromosomes"; the comment line starts at 27, and -1 extends
    // the selection to the end of the text. Changing the sample text means recounting these.
    report.SetSel(11, 23);
    report.SetSelectionFormat(keyword);
    ui::CharFormat comment = keyword;
    comment.colour = ui::Rgb(0, 128, 0);
    comment.bold = false;
    report.SetSel(27, -1);
    report.SetSelectionFormat(comment);
    // An empty selection at the start keeps a highlight from covering the colours in the picture.
    report.SetSel(0, 0);
  }

  void FillGrid() {
    ui::FlexGrid& grid = Grid(kCells);
    grid.SetRows(4);
    grid.SetCols(3);
    const char* header[] = {"", "Trait", "LR"};
    for (int col = 0; col < 3; ++col) grid.SetTextMatrix(0, col, header[col]);
    for (int row = 1; row < 4; ++row) {
      grid.SetTextMatrix(row, 0, std::to_string(row));
      grid.SetTextMatrix(row, 1, "trait" + std::to_string(row));
      grid.SetTextMatrix(row, 2, std::to_string(10 + row) + ".5");
    }
    // The cell colours apply to the current cell, so row and column are chosen first: here the one
    // holding "trait2".
    grid.SetRow(2);
    grid.SetCol(1);
    grid.SetCellBackColour(ui::Rgb(0, 0, 156));
    grid.SetCellForeColour(ui::kWhite);
  }
};

// Reports the screenshot; 1 when it was not saved or is blank.
int CheckScreenshot(const platform::wx::ScreenshotInfo& shot, const std::string& png) {
  // From 256 on the count is printed as a lower bound, "256 or more".
  std::printf("screenshot %s: %dx%d, %d%s colours\n", png.c_str(), shot.width, shot.height,
              shot.distinct_colours, shot.distinct_colours >= 256 ? " or more" : "");
  // Tested before the colours, so that a failed save is not reported as a blank picture. With the
  // limit of 16, a picture of 15 colours fails and one of 16 passes.
  if (!shot.saved) {
    std::fprintf(stderr, "veltrixpad: the screenshot was not saved\n");
    return 1;
  }
  if (shot.distinct_colours < kFewestColours) {
    std::fprintf(stderr, "veltrixpad: the screenshot is blank\n");
    return 1;
  }
  return 0;
}

}  // namespace

int RunControlGallery(platform::wx::GuiSession& session, CMainFrame& frame, const std::string& png) {
  // The dialog finds its template by id, so the template has to be registered before the dialog
  // runs.
  ui::AppResources().Add(SampleTemplate());
  session.ProcessPendingEvents();  // the main window is shown and laid out
  ScreenshotOnceDrawn<SampleDialog> dialog(png, platform::IDOK, &frame);
  int result = dialog.DoModal();
  // Destroyed before the result is judged, so that the failing return below leaves no window
  // behind either.
  frame.Destroy();
  session.ProcessPendingEvents();
  if (result != platform::IDOK) {
    std::fprintf(stderr, "veltrixpad: the sample dialog did not end\n");
    return 1;
  }
  return CheckScreenshot(dialog.shot, png);
}

int RunSmokeTest(platform::wx::GuiSession& session, CVeltrixpadApp& app, const std::string& png) {
  // Without a file there is nothing to compare; 2 is also the exit code for wrong usage, while
  // failed checks give 1.
  const std::vector<std::string>& files = app.StartFiles();
  if (files.empty()) {
    std::fprintf(stderr, "veltrixpad: the smoke test needs a source file\n");
    return 2;
  }
  CMainFrame& frame = *app.MainFrame();
  // The window appears, the tree handles the document's posted commands.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenshotDelayMs);
  // Waits the full time instead of stopping at a condition; the short sleep keeps the loop from
  // spinning.
  while (std::chrono::steady_clock::now() < until) {
    session.ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string& path = files.back();
  int failures = 0;
  // Counts a failure and goes on, so one run reports every mismatch.
  auto check = [&failures](bool passed, const std::string& what) {
    if (passed) return;
    std::fprintf(stderr, "veltrixpad: %s\n", what.c_str());
    ++failures;
  };
  CFileTreeCtrl& tree = frame.TreeView().Files();
  const TreeSlot listed = tree.FindPath(path);
  check(listed.group == kSourceGroup && tree.IsPresent(listed),
        "the file tree does not list " + path + " under Source Files");
  // The expected title carries a literal ".mcd", whatever extension the path has.
  check(frame.Text().find(GetPathPart(path, 2) + ".mcd ---------- Source Data") != std::string::npos,
        "the title \"" + frame.Text() + "\" does not name " + path);
  // The file is read afresh from disk and must equal the view's content exactly. An empty text
  // fails, since an empty view would otherwise match it.
  std::string text = ReadTextFileChars(path);
  check(!text.empty() && frame.TextView().Text().Content() == text,
        "the text view does not hold the file's text");
  check(app.m_pDoc->m_srcpath == path, "the document's source file is not " + path);
  // The cast gives null when the pane holds another kind of view; that counts as a failure below
  // and also skips the dialog.
  auto* form = dynamic_cast<CVeltrixpadFormView*>(frame.InnerSplitter().Pane(0, 0));
  check(form != nullptr && form->ItemText(CVeltrixpadFormView::kFileName) ==
                               "File name: " + GetPathPart(path, 1),
        "the data-summary form does not show " + path);
  // Taken before the dialog opens over the main window, but judged only at the end.
  const platform::wx::ScreenshotInfo shot = platform::wx::SaveScreenshot(png);
  // Stays 0 when the dialog is skipped, so its absence alone does not fail the test.
  int basic_info = 0;
  if (form != nullptr && app.m_pDoc->m_pSrcData != nullptr) {
    const std::string basic_png = GetPathPart(png, 4) + "-basic-info.png";
    const CSourceData& data = *app.m_pDoc->m_pSrcData;
    // The basic-information dialog of the data set, cancelled once saved.
    ScreenshotOnceDrawn<CBasicInfoDlg> dialog(basic_png, platform::IDCANCEL, form);
    // The dialog gets its data before it is shown. This block runs before the frame is destroyed,
    // while its owner form and the document's data are still in use.
    dialog.FillFrom(data, text);
    dialog.DoModal();
    basic_info = CheckScreenshot(dialog.shot, basic_png);
  }
  frame.Destroy();
  session.ProcessPendingEvents();
  // Called before the results are combined, so the main picture is reported even when other checks
  // have failed.
  const int screenshot = CheckScreenshot(shot, png);
  return failures == 0 && basic_info == 0 ? screenshot : 1;
}
