#pragma once
// The model's drawing on a toolkit device context: the canvas that window
// painting uses on screen, and the replay of recorded pictures onto printer
// pages and clipboard bitmaps. Pens keep their dash patterns (user dashes
// included), fonts their escapement (rotated text), and twips coordinates
// are turned into device pixels with y pointing down.

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "platform/ui/canvas.h"
#include "platform/ui/picture.h"

namespace platform::wx {

// Draws primitives onto one device context.
class DcRenderer {
 public:
  DcRenderer(wxDC& dc, int dpi_x, int dpi_y);
  void Render(const ui::DrawOp& op);
  ui::Size Measure(const ui::Font& font, const std::string& text, ui::MapMode mode);

 private:
  wxPoint Device(ui::Point point, ui::MapMode mode) const;
  double Scale(ui::MapMode mode) const;
  void SelectPen(const ui::DrawOp& op);
  void SelectBrush(const ui::Brush& brush);
  void RenderText(const ui::DrawOp& op);
  void RenderBitmap(const ui::DrawOp& op);
  void RenderArc(const ui::DrawOp& op);

  wxDC& dc_;
  int dpi_x_;
  int dpi_y_;
  std::vector<wxDash> dashes_;  // the selected pen refers to these
};

// A window's canvas on a device context of the window's client size.
class DcCanvas : public ui::Canvas {
 public:
  DcCanvas(wxDC& dc, ui::Size size);

 protected:
  void Draw(const ui::DrawOp& op) override { renderer_.Render(op); }
  ui::Size Measure(const ui::Font& font, const std::string& text) override;

 private:
  DcRenderer renderer_;
};

// Replays a picture drawn for a device of this resolution.
void ReplayPicture(wxDC& dc, const ui::Picture& picture, int dpi_x, int dpi_y);
// A bitmap of the picture's size with the picture drawn on white.
wxBitmap PictureBitmap(const ui::Picture& picture);

}  // namespace platform::wx
