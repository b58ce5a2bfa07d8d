#pragma once
// A file canvas that also keeps what it drew, so that a test can set the
// image against its primitives.

#include <string>

#include "platform/cairo/file_canvas.h"

class KeepingCanvas : public platform::cairo::FileCanvas {
 public:
  KeepingCanvas(const std::string& path, platform::ui::Size size)
      : platform::cairo::FileCanvas(path, size, platform::cairo::FileFormat::kPng) {
    picture.size = size;
  }
  platform::ui::Picture picture;

 protected:
  void Draw(const platform::ui::DrawOp& op) override {
    picture.ops.push_back(op);
    platform::cairo::FileCanvas::Draw(op);
  }
};
