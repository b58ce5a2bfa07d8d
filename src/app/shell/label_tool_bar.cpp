#include "app/shell/label_tool_bar.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/resources.h"

namespace {

// The text after the last line break of a command's string.
std::string ButtonLabel(const std::string& text) {
  auto newline = text.find_last_of('\n');
  return newline == std::string::npos ? text : text.substr(newline + 1);
}

}  // namespace

bool CLabelToolBar::LoadToolBar(int resource_id) {
  try {
    Load(platform::ui::AppResources().Toolbar(resource_id));
  } catch (const std::out_of_range&) {
    return false;
  }
  for (int i = ButtonCount() - 1; i >= 0; --i) {
    int command = ButtonAt(i).command;
    if (command == 0) continue;
    std::string label = ButtonLabel(platform::ui::AppResources().String(command));
    if (!label.empty()) SetButtonText(i, label);
  }
  // Every button is as large as the largest: image above, label below.
  platform::ui::Size image = ImageSize();
  platform::ui::Size largest = ButtonSize();  // an unlabelled button's
  for (int i = 0; i < ButtonCount(); ++i) {
    if (ButtonAt(i).command == 0) continue;
    platform::ui::Size text =
        platform::CurrentBackend().MeasureText(GetFont(), ButtonAt(i).label);
    largest.cx = std::max(largest.cx, std::max(image.cx, text.cx) + kButtonMargin);
    largest.cy = std::max(largest.cy, image.cy + text.cy + kButtonMargin);
  }
  SetButtonSize(largest);
  return true;
}
