/*
 * Builds the main window and keeps the date and time in its status bar current. CreateMainWindow
 * loads the menu and makes the bars before it splits the client area, because the panes are sized
 * from the client size and the menu must exist before commands are taken out of it. The clock
 * panes are not written by the timer directly: the handlers registered in the constructor format
 * the local time whenever command states are refreshed, and fit the pane to the text.
 */
#include "app/main_frame.h"

#include <chrono>
#include <utility>

#include "platform/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// A pane holding one control that fills it (until the pane's own view
// class arrives).
class ControlPane : public ui::View {
 public:
  // AddChild takes over the control, and control_ refers to that same object, so the reference
  // holds as long as the pane keeps its child.
  explicit ControlPane(std::unique_ptr<ui::Control> control)
      : control_(static_cast<ui::Control&>(AddChild(std::move(control)))) {}
  // Gives the control its first size; later changes come through OnSize.
  void OnCreate() override { control_.SetRect(ClientRect()); }
  void OnSize(int cx, int cy) override { control_.SetRect({0, 0, cx, cy}); }

 private:
  ui::Control& control_;
};

std::unique_ptr<ui::View> MakeTreePane() {
  auto tree = std::make_unique<ui::TreeControl>(1);
  tree->SetStyle(ui::style::kHasLines | ui::style::kHasButtons | ui::style::kBorder);
  return std::make_unique<ControlPane>(std::move(tree));
}

std::unique_ptr<ui::View> MakeTextPane() {
  auto text = std::make_unique<ui::RichEdit>(1);
  text->SetStyle(ui::style::kMultiline | ui::style::kVScroll | ui::style::kHScroll |
                 ui::style::kWantReturn);
  ui::CharFormat format;
  format.face = "Times New Roman";
  // A twip is a twentieth of a point, so 210 is 10.5 points.
  format.height_twips = 210;
  text->SetDefaultFormat(format);
  return std::make_unique<ControlPane>(std::move(text));
}

std::tm LocalNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string Strftime(const char* format, const std::tm& time) {
  char text[64];
  // strftime returns 0 when the text does not fit the buffer, which makes the result an empty
  // string.
  std::size_t length = std::strftime(text, sizeof text, format, &time);
  return std::string(text, length);
}

}  // namespace

std::string FormatDatePane(const std::tm& time) {
  // The day of the month without a leading zero.
  return Strftime("%a, %b ", time) + std::to_string(time.tm_mday) + Strftime(", %Y ", time);
}

std::string FormatTimePane(const std::tm& time) {
  // Hours 0 and 12 both show as 12: 00:05 becomes "12:05  AM " and 13:05 becomes "1:05  PM ".
  int hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
  return std::to_string(hour) + Strftime(":%M  ", time) + (time.tm_hour < 12 ? "AM " : "PM ");
}

CMainFrame::CMainFrame() {
  SetText("Veltrixpad - Start");
  OnUpdateCommand(resources::kIndicatorDate, [this](ui::CommandState& state) {
    UpdateClockPane(kDatePane, state, FormatDatePane(LocalNow()));
  });
  OnUpdateCommand(resources::kIndicatorTime, [this](ui::CommandState& state) {
    UpdateClockPane(kTimePane, state, FormatTimePane(LocalNow()));
  });
}

bool CMainFrame::CreateMainWindow(ui::Size client) {
  SetRect({0, 0, client.cx, client.cy});
  LoadMenu(resources::kMainFrame);
  LoadAccelerators(resources::kMainFrame);
  // A failure here leaves before the panes exist, so inner_ is still null and InnerSplitter() must
  // not be called.
  if (!CreateBars()) return false;
  CreateClientPanes();
  Create();
  // Its ticks make the idle update refresh the date and time.
  GetStatusBar()->SetTimer(kStatusTimer, kStatusTimerMs);
  return true;
}

bool CMainFrame::CreateBars() {
  auto toolbar = std::make_unique<CLabelToolBar>();
  if (!toolbar->LoadToolBar(resources::kMainFrame)) return false;
  SetToolbar(std::move(toolbar));
  // The order fixes the pane indices: the date is entry 4 and the time entry 5, as kDatePane and
  // kTimePane expect.
  CreateStatusBar({0, resources::kIndicatorCaps, resources::kIndicatorNum,
                   resources::kIndicatorScroll, resources::kIndicatorDate,
                   resources::kIndicatorTime});
  return true;
}

void CMainFrame::CreateClientPanes() {
  ui::Size client = ClientSize();
  int w = client.cx;
  int h = client.cy;
  auto& outer = static_cast<ui::Splitter&>(SetClient(std::make_unique<ui::Splitter>(1, 2)));
  outer.CreateView(0, 0, MakeTreePane(), {w / 5, h});
  inner_ = &static_cast<ui::Splitter&>(
      outer.CreateView(0, 1, std::make_unique<ui::Splitter>(2, 1), {w * 4 / 5, h}));
  // Both heights are cut to whole pixels separately: a client of 1000 by 610 gives a tree 200
  // wide, a form pane of 800 by 262 and a text pane 347 high, one pixel short of the total.
  form_pane_size_ = {(w * 4) / 5, static_cast<int>(h * 0.43)};
  auto& form = inner_->CreateView(0, 0, std::make_unique<ui::View>(), form_pane_size_);
  inner_->CreateView(1, 0, MakeTextPane(), {(w * 4) / 5, static_cast<int>(h * 0.57)});
  SetActiveView(static_cast<ui::View*>(&form));
  RemoveUnofferedCommands();
}

void CMainFrame::RemoveUnofferedCommands() {
  using namespace resources::cmd;
  for (int command : {kToolsMultiLocationTest, kFileSave, kFilePrintPreview, kToolsRegression,
                      kToolsChangeFilenames, kToolsRegression, kToolsEqtlWorking, kToolsMimScore,
                      kToolsScoreSimulation, kMethodMimScoreSearch, kTest})
    MenuBar().Remove(command);
}

void CMainFrame::UpdateClockPane(int pane_index, ui::CommandState& state,
                                 const std::string& text) {
  ui::StatusBar* status_bar = GetStatusBar();
  // A refresh may find no status bar, or one with fewer panes; there is nothing to update then.
  if (status_bar == nullptr || pane_index >= status_bar->PaneCount()) return;
  const ui::StatusPane& pane = status_bar->Pane(pane_index);
  // Measured in the bar's own font, so the pane follows texts of changing length, such as "9:59"
  // turning into "10:00". An unchanged width leaves the pane's settings alone.
  int width = platform::CurrentBackend().MeasureText(status_bar->GetFont(), text).cx;
  if (pane.width != width) status_bar->SetPaneInfo(pane_index, pane.id, pane.style, width);
  state.SetText(text);
  state.Enable(true);
}
