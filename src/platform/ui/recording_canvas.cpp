/*
 * Keeps each primitive drawn on it in a picture, which callers can filter by kind or take away
 * whole.
 */
#include "platform/ui/recording_canvas.h"

#include <utility>

namespace platform::ui {

RecordingCanvas::RecordingCanvas(Size size, int dots_per_inch_x, int dots_per_inch_y)
    : Canvas(size, dots_per_inch_x, dots_per_inch_y) {
  picture_.size = size;
}

Picture RecordingCanvas::TakePicture() {
  Picture taken = std::move(picture_);
  // A moved-from picture has unspecified contents, so a fresh one is put in its place, keeping the
  // surface size for further drawing.
  picture_ = Picture{};
  picture_.size = DeviceSize();
  return taken;
}

std::vector<DrawOp> RecordingCanvas::Ops(DrawKind kind) const {
  std::vector<DrawOp> found;
  for (const DrawOp& op : picture_.ops)
    if (op.kind == kind) found.push_back(op);
  return found;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> texts;
  for (const DrawOp& op : picture_.ops)
    if (op.kind == DrawKind::kText) texts.push_back(op.text);
  return texts;
}

}  // namespace platform::ui
