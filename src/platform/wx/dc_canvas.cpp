/*
 * Draws the model's recorded operations on a toolkit device context. Window painting goes through
 * DcCanvas, which passes each operation on as it is made; ReplayPicture runs through a stored
 * list, and PictureBitmap uses that to fill a bitmap. All of them end in DcRenderer::Render, which
 * converts points to device pixels, selects pen and brush, and draws. Pen, brush and font are
 * chosen afresh by the operations that use them, so none relies on what an earlier one selected.
 */
#include "platform/wx/dc_canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <wx/dcmemory.h>

#include "platform/ui/resources.h"
#include "platform/wx/conversions.h"

namespace platform::wx {

DcRenderer::DcRenderer(wxDC& dc, int dpi_x, int dpi_y) : dc_(dc), dpi_x_(dpi_x), dpi_y_(dpi_y) {}

// Pixels per model unit: at 96 dpi a twip is 96 / 1440, about 0.067 pixels. The vertical
// resolution serves for font sizes and pen widths alike.
double DcRenderer::Scale(ui::MapMode mode) const {
  return mode == ui::MapMode::kTwips ? static_cast<double>(dpi_y_) / ui::kTwipsPerInch : 1.0;
}

wxPoint DcRenderer::Device(ui::Point point, ui::MapMode mode) const {
  if (mode != ui::MapMode::kTwips) return {point.x, point.y};
  // Twips grow upwards: a page's points have negative y.
  auto device = [](int twips, int dpi) {
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / ui::kTwipsPerInch));
  };
  // At 96 dpi the point (1440, -720) becomes (96, 48): one inch right and half an inch down.
  return {device(point.x, dpi_x_), device(-point.y, dpi_y_)};
}

void DcRenderer::SelectPen(const ui::DrawOp& op) {
  const ui::Pen& pen = op.pen;
  if (pen.style == ui::PenStyle::kNull) {
    dc_.SetPen(*wxTRANSPARENT_PEN);
    return;
  }
  // A thin pen scaled from twips could round to 0, so at least one pixel is kept.
  int width = std::max(1, static_cast<int>(std::lround(pen.width * Scale(op.map_mode))));
  wxPen result(ToWx(pen.colour), width, wxPENSTYLE_SOLID);
  dashes_.clear();
  // With a pen 3 wide, a user length of 12 becomes 4, and a length of 2 is raised from 0 to 1.
  // Stock patterns are passed on undivided.
  if (pen.style == ui::PenStyle::kUserDash) {
    // A user pattern is in device units; the toolkit counts in pen widths.
    for (int length : pen.dashes) dashes_.push_back(static_cast<wxDash>(std::max(1, length / width)));
  } else {
    for (int length : ui::StockDashes(pen.style)) dashes_.push_back(static_cast<wxDash>(length));
  }
  if (!dashes_.empty()) {
    result.SetStyle(wxPENSTYLE_USER_DASH);
    // The pen keeps the pointer and does not copy the array. That is why the dashes live in a
    // member and not in a local, and why they may change only when a new pen is about to be
    // selected.
    result.SetDashes(static_cast<int>(dashes_.size()), dashes_.data());
    // Other caps would extend each dash into the gap after it.
    result.SetCap(wxCAP_BUTT);
  }
  dc_.SetPen(result);
}

void DcRenderer::SelectBrush(const ui::Brush& brush) {
  if (brush.style == ui::BrushStyle::kNull) dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  else dc_.SetBrush(wxBrush(ToWx(brush.colour)));
}

// The operation must bring enough points, as none are checked: two for lines and boxes, four for
// arcs, one for text and bitmaps.
void DcRenderer::Render(const ui::DrawOp& op) {
  dc_.SetLogicalFunction(op.raster == ui::RasterMode::kInvert ? wxINVERT : wxCOPY);
  const auto& points = op.points;
  switch (op.kind) {
    case ui::DrawKind::kLine:
      SelectPen(op);
      dc_.DrawLine(Device(points[0], op.map_mode), Device(points[1], op.map_mode));
      break;
    case ui::DrawKind::kPolyline: {
      SelectPen(op);
      std::vector<wxPoint> device;
      for (ui::Point point : points) device.push_back(Device(point, op.map_mode));
      dc_.DrawLines(static_cast<int>(device.size()), device.data());
      break;
    }
    case ui::DrawKind::kRectangle:
    case ui::DrawKind::kFillRect:
    case ui::DrawKind::kEllipse: {
      if (op.kind == ui::DrawKind::kFillRect) dc_.SetPen(*wxTRANSPARENT_PEN);
      else SelectPen(op);
      SelectBrush(op.brush);
      // The two corners may come in either order; wxRect sorts them.
      wxRect box(Device(points[0], op.map_mode), Device(points[1], op.map_mode));
      if (op.kind == ui::DrawKind::kEllipse) dc_.DrawEllipse(box);
      else dc_.DrawRectangle(box);
      break;
    }
    case ui::DrawKind::kArc:
      RenderArc(op);
      break;
    case ui::DrawKind::kText:
      RenderText(op);
      break;
    case ui::DrawKind::kBitmap:
      RenderBitmap(op);
      break;
  }
  // Inverting must not leak into whatever draws on this context next.
  dc_.SetLogicalFunction(wxCOPY);
}

void DcRenderer::RenderArc(const ui::DrawOp& op) {
  SelectPen(op);
  // An arc is an outline only; with a brush selected the toolkit would fill the slice.
  dc_.SetBrush(*wxTRANSPARENT_BRUSH);
  wxPoint corner1 = Device(op.points[0], op.map_mode);
  wxPoint corner2 = Device(op.points[1], op.map_mode);
  wxRect box(corner1, corner2);
  double cx = box.x + box.width / 2.0;
  double cy = box.y + box.height / 2.0;
  auto angle = [&](ui::Point point) {
    wxPoint p = Device(point, op.map_mode);
    // Degrees counter-clockwise from three o'clock, y pointing down on screen.
    return std::atan2(-(p.y - cy) * box.width, (p.x - cx) * box.height) * 180.0 /
           std::numbers::pi;
  };
  dc_.DrawEllipticArc(box.x, box.y, box.width, box.height, angle(op.points[2]),
                      angle(op.points[3]));
}

void DcRenderer::RenderBitmap(const ui::DrawOp& op) {
  // A bitmap nobody registered draws nothing, as a missing resource would.
  if (!ui::AppResources().HasBitmap(op.resource)) return;
  // The map mode moves the position only; the bitmap keeps its size in pixels. The last argument
  // applies the transparency mask.
  dc_.DrawBitmap(ToWxBitmap(ui::AppResources().Bitmap(op.resource)),
                 Device(op.points[0], op.map_mode), true);
}

void DcRenderer::RenderText(const ui::DrawOp& op) {
  dc_.SetFont(ToWxFont(op.font, Scale(op.map_mode)));
  dc_.SetTextForeground(ToWx(op.text_colour));
  dc_.SetTextBackground(ToWx(op.background_colour));
  dc_.SetBackgroundMode(op.background == ui::BackgroundMode::kOpaque ? wxBRUSHSTYLE_SOLID
                                                                     : wxBRUSHSTYLE_TRANSPARENT);
  wxPoint at = Device(op.points[0], op.map_mode);
  // Escapement counts tenths of a degree, so 450 turns the text by 45 degrees counter-clockwise.
  if (op.font.escapement != 0) dc_.DrawRotatedText(ToWx(op.text), at, op.font.escapement / 10.0);
  else dc_.DrawText(ToWx(op.text), at);
}

ui::Size DcRenderer::Measure(const ui::Font& font, const std::string& text, ui::MapMode mode) {
  wxCoord width = 0;
  wxCoord height = 0;
  wxFont wx_font = ToWxFont(font, Scale(mode));
  // Passing the font here measures with it while leaving the context's own font selected.
  dc_.GetTextExtent(ToWx(text), &width, &height, nullptr, nullptr, &wx_font);
  if (mode == ui::MapMode::kTwips) {
    double scale = Scale(mode);
    // Pixels are turned back into twips: at 96 dpi, 40 pixels are 600 twips.
    return {static_cast<int>(std::lround(width / scale)),
            static_cast<int>(std::lround(height / scale))};
  }
  return {width, height};
}

DcCanvas::DcCanvas(wxDC& dc, ui::Size size)
    : ui::Canvas(size, dc.GetPPI().x, dc.GetPPI().y), renderer_(dc, dc.GetPPI().x, dc.GetPPI().y) {}

ui::Size DcCanvas::Measure(const ui::Font& font, const std::string& text) {
  return renderer_.Measure(font, text, ui::MapMode::kText);
}

void ReplayPicture(wxDC& dc, const ui::Picture& picture, int dpi_x, int dpi_y) {
  DcRenderer renderer(dc, dpi_x, dpi_y);
  // Order matters, since later operations paint over earlier ones.
  for (const ui::DrawOp& op : picture.ops) renderer.Render(op);
}

wxBitmap PictureBitmap(const ui::Picture& picture) {
  // A picture with an empty side still gets one pixel, as a bitmap cannot have size 0.
  wxBitmap bitmap(std::max(1, picture.size.cx), std::max(1, picture.size.cy), 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  ReplayPicture(dc, picture, dc.GetPPI().x, dc.GetPPI().y);
  // The bitmap must be released from the memory context before it is returned for use elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace platform::wx
