/*
 * Shows one start-up window at a time, held in a file-wide pointer that the static methods share.
 * ShowSplash creates it, OnInitDialog starts the timer, and either that timer or an input passed
 * to FilterSplashMessage leads to HideSplash. Closing has two stages: the dialog ends at once,
 * while the object is deleted by a call posted to the message loop. DestroySplash skips the
 * posting and deletes directly.
 */
#include "app/shell/splash_window.h"

#include "foundation/format_text.h"
#include "platform/system_facts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// Read only by ShowSplash, so clearing it does not close a splash that is already open.
bool splash_enabled = true;
std::unique_ptr<CSplashWindow> splash;

// Presses count, both in the client area and on the window frame; releases and mouse moves fall to
// the default and leave the splash open.
bool ClosesSplash(ui::InputKind kind) {
  switch (kind) {
    case ui::InputKind::kKeyDown:
    case ui::InputKind::kSysKeyDown:
    case ui::InputKind::kLButtonDown:
    case ui::InputKind::kRButtonDown:
    case ui::InputKind::kMButtonDown:
    case ui::InputKind::kNcLButtonDown:
    case ui::InputKind::kNcRButtonDown:
    case ui::InputKind::kNcMButtonDown:
      return true;
    default:
      return false;
  }
}

ui::Font FactsFont(int height, int weight) {
  ui::Font font;
  font.face = "Arial";
  font.height = height;
  font.weight = weight;
  return font;
}

}  // namespace

void CSplashWindow::SetSplashEnabled(bool enabled) { splash_enabled = enabled; }

CSplashWindow* CSplashWindow::Current() { return splash.get(); }

void CSplashWindow::DestroySplash() { splash.reset(); }

void CSplashWindow::ShowSplash(ui::Window* parent) {
  if (!splash_enabled || splash != nullptr ||
      !ui::AppResources().HasBitmap(resources::kSplashBitmap))
    return;
  // The pointer is set before the window is created, so Current already finds the object during
  // creation.
  splash = std::make_unique<CSplashWindow>(parent);
  splash->CreateModeless();
}

bool CSplashWindow::FilterSplashMessage(const ui::InputEvent& event) {
  // After HideSplash the object lives on until the posted call runs; the IsOpen test keeps input
  // in that interval from being swallowed.
  if (splash == nullptr || !splash->IsOpen() || !ClosesSplash(event.kind)) return false;
  splash->HideSplash();
  return true;
}

// The bitmap's id goes where the other dialogs pass a template id; BuildWindow sizes the window
// from the picture instead.
CSplashWindow::CSplashWindow(ui::Window* parent) : Dialog(resources::kSplashBitmap, parent) {}

void CSplashWindow::BuildWindow() {
  const ui::BitmapResource& picture = ui::AppResources().Bitmap(resources::kSplashBitmap);
  SetStyle(ui::style::kPopup | ui::style::kVisible);
  SetRect({0, 0, picture.size.cx, picture.size.cy});
  SetCursor(ui::Cursor::kArrow);
  Create();
}

bool CSplashWindow::OnInitDialog() {
  SetTimer(kCloseTimer, kShownMs);
  return true;
}

void CSplashWindow::OnTimer(int timer_id) {
  if (timer_id == kCloseTimer) HideSplash();
}

void CSplashWindow::HideSplash() {
  KillTimer(kCloseTimer);
  Window* main_window = Owner();
  EndDialog(platform::IDOK);
  if (main_window != nullptr) main_window->Invalidate();
  // HideSplash runs on the object itself, also from OnTimer, so a reset here would delete it while
  // its methods are still running. If DestroySplash comes first, the posted reset finds an empty
  // pointer and does nothing.
  ui::Loop().PostCall([] { splash.reset(); });
}

void CSplashWindow::OnPaint(ui::Canvas& canvas) {
  canvas.DrawBitmap(resources::kSplashBitmap, {0, 0});
  canvas.SetBackgroundMode(ui::BackgroundMode::kTransparent);
  canvas.SetTextColour(ui::kWhite);
  canvas.SelectFont(FactsFont(34, ui::kWeightBold));
  canvas.TextOut(24, 18, "Veltrixpad");
  canvas.SelectFont(FactsFont(15, ui::kWeightNormal));
  const std::string lines[] = {
      "Mapping quantitative trait loci in experimental crosses",
      FormatText("Version %s, built %s", ui::AppResources().String(resources::kVersion).c_str(),
                 __DATE__),
      "Running on " + platform::OperatingSystemName(),
  };
  // The three lines are drawn at y 64, 84 and 104, below the heading.
  int y = 64;
  for (const std::string& line : lines) {
    canvas.TextOut(26, y, line);
    y += 20;
  }
}
