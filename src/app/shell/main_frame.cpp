/*
 * Builds the main window and keeps its bars, panes and clock up to date. CreateMainWindow stores
 * the document first, because the panes and forms made after it take it from doc_. Two nested
 * splitters hold the views, and ShowFormView later swaps the form in the inner one. The clock
 * panes are refreshed through command updates, and opening and closing a menu widens and restores
 * the message pane. OnDestroy clears up files in the document's working folders.
 */
#include "app/shell/main_frame.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <utility>

#include "analyses/scan/engine_temp_files.h"
#include "app/data_set/data_summary_form.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/file_tree_view.h"
#include "app/shell/splash_window.h"
#include "app/shell/text_view.h"
#include "platform/current_directory.h"
#include "platform/ui/backend.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

std::tm LocalNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string Strftime(const char* format, const std::tm& time) {
  char text[64];
  // strftime returns 0 when the result does not fit in the buffer, and the text is then empty
  // rather than undefined.
  std::size_t length = std::strftime(text, sizeof text, format, &time);
  return std::string(text, length);
}

}  // namespace

std::string FormatDatePane(const std::tm& time) {
  // The day of the month without a leading zero.
  return Strftime("%a, %b ", time) + std::to_string(time.tm_mday) + Strftime(", %Y ", time);
}

std::string FormatTimePane(const std::tm& time) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1: five past midnight gives "12:05  AM ".
  int hour = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
  return std::to_string(hour) + Strftime(":%M  ", time) + (time.tm_hour < 12 ? "AM " : "PM ");
}

CMainFrame::CMainFrame() {
  using namespace resources::cmd;
  OnCommandId(kViewToolbar, [this] { ToggleBar(GetToolbar()); });
  OnUpdateCommand(kViewToolbar, [this](ui::CommandState& state) {
    // The bar may not exist yet when an update runs, and a missing bar counts as hidden.
    state.SetCheck(GetToolbar() != nullptr && GetToolbar()->IsVisible() ? 1 : 0);
  });
  OnCommandId(kViewStatusBar, [this] { ToggleBar(GetStatusBar()); });
  OnUpdateCommand(kViewStatusBar, [this](ui::CommandState& state) {
    state.SetCheck(GetStatusBar() != nullptr && GetStatusBar()->IsVisible() ? 1 : 0);
  });
  OnUpdateCommand(resources::kIndicatorDate, [this](ui::CommandState& state) {
    UpdateClockPane(kDatePane, state, FormatDatePane(LocalNow()));
  });
  OnUpdateCommand(resources::kIndicatorTime, [this](ui::CommandState& state) {
    UpdateClockPane(kTimePane, state, FormatTimePane(LocalNow()));
  });
}

bool CMainFrame::CreateMainWindow(ui::Size client, CVeltrixpadDoc& doc) {
  doc_ = &doc;
  DeleteEngineTempFiles();
  SetRect({0, 0, client.cx, client.cy});
  UpdateFrameTitle(doc.Title());
  LoadMenu(resources::kMainFrame);
  LoadAccelerators(resources::kMainFrame);
  // A failure here returns before any pane exists, so inner_, tree_view_ and text_view_ are still
  // null and their accessors must not be used.
  if (!CreateBars()) return false;
  CreateClientPanes();
  Create();
  // The form's initial update fills its controls, which exist from here on.
  static_cast<ui::View*>(inner_->Pane(0, 0))->OnInitialUpdate();
  CSplashWindow::ShowSplash(this);
  // Its ticks make the idle update refresh the date and time.
  GetStatusBar()->SetTimer(kStatusTimer, kStatusTimerMs);
  return true;
}

bool CMainFrame::CreateBars() {
  auto toolbar = std::make_unique<CLabelToolBar>();
  if (!toolbar->LoadToolBar(resources::kMainFrame)) return false;
  SetToolbar(std::move(toolbar));
  // The position in this list is the pane index: date is 4 and time is 5, as kDatePane and
  // kTimePane expect. Index 0 is the message pane that OnMenuOpen widens.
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
  // The tree is the document's first view: the document posts its private
  // command to it.
  auto tree = std::make_unique<CVeltrixpadTreeView>();
  tree->SetDocument(doc_);
  tree_view_ = &static_cast<CVeltrixpadTreeView&>(outer.CreateView(0, 0, std::move(tree), {w / 5, h}));
  inner_ = &static_cast<ui::Splitter&>(
      outer.CreateView(0, 1, std::make_unique<ui::Splitter>(2, 1), {w * 4 / 5, h}));
  // Kept for ShowFormView, which gives later forms the same size. Fractions are cut off: a height
  // of 750 gives 322 here and 427 for the text pane below.
  form_pane_size_ = {(w * 4) / 5, static_cast<int>(h * 0.43)};
  auto& form = inner_->CreateView(0, 0, MakeForm(FormSlot::kDataSummary), form_pane_size_);
  auto text = std::make_unique<CVeltrixpadView>();
  text->SetDocument(doc_);
  text_view_ = &static_cast<CVeltrixpadView&>(inner_->CreateView(
      1, 0, std::move(text), {(w * 4) / 5, static_cast<int>(h * 0.57)}));
  SetActiveView(static_cast<ui::View*>(&form));
  SetDocument(doc_);
  if (auto* app = CVeltrixpadApp::Instance()) app->m_pDoc = doc_;
  RemoveUnofferedCommands();
  // The tree and text views are updated after the document and the active view are set; the form's
  // own update waits in CreateMainWindow until Create has run.
  tree_view_->OnInitialUpdate();
  text_view_->OnInitialUpdate();
}

// Asks the registry first, then falls back to the shell's own summary form, then to a plain view,
// so the result is not null and a slot without a registered form shows an empty pane.
std::unique_ptr<ui::View> CMainFrame::MakeForm(FormSlot slot) {
  std::unique_ptr<ui::View> form = ShellWindows().MakeForm(slot, *doc_);
  // The data-summary form is the shell's own (tests may register another).
  if (form == nullptr && slot == FormSlot::kDataSummary)
    form = std::make_unique<CVeltrixpadFormView>();
  if (form == nullptr) form = std::make_unique<ui::View>();
  form->SetDocument(doc_);
  return form;
}

void CMainFrame::ShowFormView(FormSlot slot) {
  std::unique_ptr<ui::View> form = MakeForm(slot);
  auto& created = static_cast<ui::View&>(inner_->ReplaceView(0, 0, std::move(form), form_pane_size_));
  // The old form has been replaced, so the frame's active view has to move to the new one.
  SetActiveView(&created);
}

void CMainFrame::UpdateFrameTitle(const std::string& document_title) {
  SetText(ui::AppResources().String(resources::kAppTitle) + " - " + document_title);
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
  // The status bar is created after the constructor binds the handlers, so an update may find no
  // bar or too few panes.
  if (status_bar == nullptr || pane_index >= status_bar->PaneCount()) return;
  const ui::StatusPane& pane = status_bar->Pane(pane_index);
  int width = platform::CurrentBackend().MeasureText(status_bar->GetFont(), text).cx;
  // The pane is fitted to the measured text, and is left alone while the width stays the same, as
  // on most ticks.
  if (pane.width != width) status_bar->SetPaneInfo(pane_index, pane.id, pane.style, width);
  state.SetText(text);
  state.Enable(true);
}

void CMainFrame::ToggleBar(ui::Window* bar) {
  if (bar != nullptr) bar->Show(!bar->IsVisible());
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths) {
  CVeltrixpadApp* app = CVeltrixpadApp::Instance();
  if (app == nullptr) return;
  for (const std::string& path : paths) app->OpenDocumentFile(path);
}

void CMainFrame::OnMenuOpen() {
  ui::StatusBar* status_bar = GetStatusBar();
  // A width of -1 means that nothing is saved. Without this test a second opening would save the
  // widened 16384 as the width to restore.
  if (status_bar == nullptr || saved_pane_width_ != -1) return;
  const ui::StatusPane& pane = status_bar->Pane(0);
  saved_pane_id_ = pane.id;
  saved_pane_style_ = pane.style;
  saved_pane_width_ = pane.width;
  status_bar->SetPaneInfo(0, pane.id, ui::pane_style::kStretch | ui::pane_style::kNoBorders,
                          kMenuPromptWidth);
}

void CMainFrame::OnMenuClose() {
  ui::StatusBar* status_bar = GetStatusBar();
  if (status_bar == nullptr || saved_pane_width_ == -1) return;
  status_bar->SetPaneInfo(0, saved_pane_id_, saved_pane_style_, saved_pane_width_);
  // Marks the saved settings as used, so the next opening saves afresh and a second close does
  // nothing.
  saved_pane_width_ = -1;
}

void CMainFrame::OnDestroy() {
  DeleteEngineTempFiles();
  if (doc_ == nullptr) return;
  // The working windows write their engine files in the folder they work
  // in, which need not be the current one at exit.
  const std::string current = platform::CurrentDirectory();
  for (const std::string& folder : doc_->m_workdirs) {
    // Deletes only after the change succeeded; otherwise the deletion would run in whichever
    // folder was current before.
    if (platform::ChangeCurrentDirectory(folder)) DeleteEngineTempFiles();
  }
  // Goes back before the trait files are removed, so that a relative path among them is resolved
  // against the original folder.
  platform::ChangeCurrentDirectory(current);
  for (const std::string& trait_file : doc_->TraitFilesToDelete()) {
    std::error_code ignored;
    // The overload with an error code does not throw for a missing or locked file, so the
    // remaining files still get their turn.
    std::filesystem::remove(trait_file, ignored);
  }
}
