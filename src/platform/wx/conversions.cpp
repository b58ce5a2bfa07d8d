/*
 * Translates colours, bitmaps, text, fonts and input events between the model's types and the
 * toolkit's. The functions keep no state and can be called in any order. Fonts take the most work:
 * ToWxFont starts from the system's default font and overrides face, size, weight and style in
 * turn. FromMouse and FromKey fill the same kind of input event and share the copying of modifier
 * keys.
 */
#include "platform/wx/conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

#include <wx/image.h>
#include <wx/settings.h>

namespace platform::wx {

wxColour ToWx(ui::Colour colour) { return wxColour(colour.red, colour.green, colour.blue); }

ui::Colour FromWx(const wxColour& colour) {
  return ui::Rgb(colour.Red(), colour.Green(), colour.Blue());
}

wxBitmap ToWxBitmap(const ui::BitmapResource& bitmap) {
  return ToWxBitmap(bitmap, {0, 0, bitmap.size.cx, bitmap.size.cy});
}

wxBitmap ToWxBitmap(const ui::BitmapResource& bitmap, ui::Rect part) {
  // The part is cut to the bitmap, so At is never asked for a pixel outside it. For a bitmap 64
  // wide, a part from 48 to 80 becomes 48 to 64. Clamping right and bottom from left and top turns
  // a reversed part into an empty one.
  part.left = std::clamp(part.left, 0, bitmap.size.cx);
  part.top = std::clamp(part.top, 0, bitmap.size.cy);
  part.right = std::clamp(part.right, part.left, bitmap.size.cx);
  part.bottom = std::clamp(part.bottom, part.top, bitmap.size.cy);
  // An image needs at least one pixel each way, so an empty part yields a single black pixel.
  wxImage image(std::max(part.Width(), 1), std::max(part.Height(), 1));
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) {
      const ui::Colour& pixel = bitmap.At(x, y);
      image.SetRGB(x - part.left, y - part.top, pixel.red, pixel.green, pixel.blue);
    }
  // The mask matches by exact colour, which works because the pixels were copied unchanged.
  if (bitmap.transparent)
    image.SetMaskColour(bitmap.transparent->red, bitmap.transparent->green,
                        bitmap.transparent->blue);
  return wxBitmap(image);
}

// The explicit size keeps embedded zero bytes. Bytes that are not valid UTF-8 give an empty
// string.
wxString ToWx(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

std::string FromWx(const wxString& text) {
  wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

namespace {

bool IsPlatformDefaultFace(const std::string& face) {
  return face.empty() || face == "System" || face == "MS Shell Dlg" || face == "MS Sans Serif";
}

// The generic family of a face that this system may know only by another
// name: a typewriter face must stay monospaced, or columns of text and
// histograms drawn with characters no longer line up.
wxFontFamily GenericFamilyOf(const std::string& face) {
  static const char* const kMonospaced[] = {"Courier",  "Courier New", "Lucida Console",
                                            "Consolas", "Fixedsys",    "Terminal",
                                            "Lucida Sans Typewriter"};
  static const char* const kSerif[] = {"Times New Roman", "Times", "Georgia", "Book Antiqua"};
  // Case is ignored, so "courier new" is found as well.
  for (const char* name : kMonospaced)
    if (strcasecmp(face.c_str(), name) == 0) return wxFONTFAMILY_TELETYPE;
  for (const char* name : kSerif)
    if (strcasecmp(face.c_str(), name) == 0) return wxFONTFAMILY_ROMAN;
  return wxFONTFAMILY_DEFAULT;
}

}  // namespace

wxFont ToWxFont(const ui::Font& font, double scale) {
  wxFont result = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!IsPlatformDefaultFace(font.face)) {
    // A face the system lacks becomes its generic family's face, or keeps
    // the default one.
    wxFont named = result;
    // SetFaceName invalidates the font when the face is missing, so it is tried on a copy and the
    // default stays usable.
    if (named.SetFaceName(ToWx(font.face)) && named.IsOk()) {
      result = named;
    } else if (wxFontFamily family = GenericFamilyOf(font.face); family != wxFONTFAMILY_DEFAULT) {
      // The default's point size is carried over, in case the model's height is 0 and sets none
      // below.
      result = wxFont(wxFontInfo(result.GetPointSize()).Family(family));
    }
  }
  if (font.height != 0) {
    // The sign of the height is dropped: -12 at a scale of 1.5 gives 18 pixels. The lower limit of
    // 1 keeps tiny scaled fonts from reaching 0, which would not be a usable size.
    int pixels = std::max(1, static_cast<int>(std::lround(std::abs(font.height) * scale)));
    result.SetPixelSize(wxSize(0, pixels));
  }
  // A weight of 0 means unspecified and becomes normal; 1 to 1000 is the range the toolkit
  // accepts.
  result.SetNumericWeight(std::clamp(font.weight == 0 ? ui::kWeightNormal : font.weight, 1, 1000));
  result.SetStyle(font.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  result.SetUnderlined(font.underline);
  return result;
}

ui::Font FromWxFont(const wxFont& font) {
  ui::Font result;
  result.face = FromWx(font.GetFaceName());
  // Stored as a negative height; ToWxFont takes the absolute value, so at scale 1 the pixel size
  // survives the round trip.
  result.height = -font.GetPixelSize().GetHeight();
  result.weight = font.GetNumericWeight();
  result.italic = font.GetStyle() == wxFONTSTYLE_ITALIC;
  result.underline = font.GetUnderlined();
  return result;
}

namespace {

// The modifier keys held during a mouse or key event.
void CopyModifiers(const wxKeyboardState& state, ui::InputEvent& input) {
  input.shift = state.ShiftDown();
  input.control = state.ControlDown();
  input.alt = state.AltDown();
}

}  // namespace

ui::InputEvent FromMouse(const wxMouseEvent& event, ui::InputKind kind) {
  ui::InputEvent input;
  input.kind = kind;
  input.point = {event.GetX(), event.GetY()};
  CopyModifiers(event, input);
  return input;
}

int VirtualKey(int key_code) {
  switch (key_code) {
    case WXK_BACK:
      return ui::kKeyBack;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      return ui::kKeyReturn;
    case WXK_ESCAPE:
      return ui::kKeyEscape;
    case WXK_INSERT:
    case WXK_NUMPAD_INSERT:
      return ui::kKeyInsert;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      return ui::kKeyDelete;
    default:
      break;
  }
  // Both cases of a letter give one key: 'a' is 97 - 97 + 65 = 65, which is 'A'.
  if (key_code >= 'a' && key_code <= 'z') return key_code - 'a' + 'A';
  if ((key_code >= 'A' && key_code <= 'Z') || (key_code >= '0' && key_code <= '9') ||
      key_code == ' ' || key_code == WXK_TAB)
    return key_code;
  return 0;
}

ui::InputEvent FromKey(const wxKeyEvent& event, ui::InputKind kind) {
  ui::InputEvent input;
  input.kind = kind;
  // A character event carries the typed character, with its case; other kinds carry a virtual key,
  // which is 0 if VirtualKey has no match.
  input.key = kind == ui::InputKind::kChar ? static_cast<int>(event.GetUnicodeKey())
                                           : VirtualKey(event.GetKeyCode());
  input.point = {event.GetX(), event.GetY()};
  CopyModifiers(event, input);
  return input;
}

}  // namespace platform::wx
