#pragma once
// The start-up splash: a borderless window, centred over the main window,
// that shows the splash picture with the program's facts for 3 seconds, or
// until the first key press or mouse click, which it takes for itself. It is
// shown at most once per run.

#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/events.h"

class CSplashWindow : public platform::ui::Dialog {
 public:
  static constexpr int kCloseTimer = 1;
  static constexpr int kShownMs = 3000;

  // Whether ShowSplash shows anything (the command line decides).
  static void SetSplashEnabled(bool enabled);
  // Shows the splash over `parent` unless it is disabled, shown already or
  // its picture is missing.
  static void ShowSplash(platform::ui::Window* parent);
  // True when the splash took the input (it then closes).
  static bool FilterSplashMessage(const platform::ui::InputEvent& event);
  // The splash shown now, or nullptr.
  static CSplashWindow* Current();
  // Closes and deletes the splash at once (the program ends).
  static void DestroySplash();

  explicit CSplashWindow(platform::ui::Window* parent);

  // Closes the splash and repaints the main window; the object goes once
  // the queue runs again.
  void HideSplash();

  bool OnInitDialog() override;
  void OnTimer(int timer_id) override;
  void OnPaint(platform::ui::Canvas& canvas) override;

 protected:
  void BuildWindow() override;
};
