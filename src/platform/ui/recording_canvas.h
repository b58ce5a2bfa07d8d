#pragma once
// A canvas that records its primitives into a picture: what tests assert
// and what printing and clipboard copies hand to the backend.

#include <string>
#include <vector>

#include "platform/ui/canvas.h"

namespace platform::ui {

class RecordingCanvas : public Canvas {
 public:
  explicit RecordingCanvas(Size size = {640, 480}, int dots_per_inch_x = 96,
                           int dots_per_inch_y = 96);

  const Picture& GetPicture() const { return picture_; }
  Picture TakePicture();
  const std::vector<DrawOp>& Ops() const { return picture_.ops; }
  std::vector<DrawOp> Ops(DrawKind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> Texts() const;
  void Clear() { picture_.ops.clear(); }

 protected:
  void Draw(const DrawOp& op) override { picture_.ops.push_back(op); }

 private:
  Picture picture_;
};

}  // namespace platform::ui
