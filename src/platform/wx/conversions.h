#pragma once
// Conversions between the model's values (colours, fonts, pens, input) and
// the toolkit's.

#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/string.h>

#include "platform/ui/drawing.h"
#include "platform/ui/events.h"
#include "platform/ui/resources.h"

namespace platform::wx {

wxColour ToWx(ui::Colour colour);
ui::Colour FromWx(const wxColour& colour);

// Model text is UTF-8 bytes.
wxString ToWx(const std::string& text);
std::string FromWx(const wxString& text);

// A model font at a scale (device pixels per logical unit); a height of 0
// keeps the toolkit's default size. Faces of the original platform's dialog
// and system fonts mean the toolkit's own default face.
wxFont ToWxFont(const ui::Font& font, double scale = 1.0);
ui::Font FromWxFont(const wxFont& font);

// A bitmap resource, or the part of it at `part` (an image of a strip),
// with its transparent colour as the mask.
wxBitmap ToWxBitmap(const ui::BitmapResource& bitmap);
wxBitmap ToWxBitmap(const ui::BitmapResource& bitmap, ui::Rect part);

// A mouse or key event as model input, in the coordinates of `widget`.
ui::InputEvent FromMouse(const wxMouseEvent& event, ui::InputKind kind);
ui::InputEvent FromKey(const wxKeyEvent& event, ui::InputKind kind);

// The model's virtual key of a toolkit key code (letters upper case); 0 for
// keys the model does not name.
int VirtualKey(int key_code);

}  // namespace platform::wx
