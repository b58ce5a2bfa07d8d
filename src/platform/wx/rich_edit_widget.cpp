// The rich text control: the model's text with its runs of character
// formats, background colour, read-only state and selection. The model
// counts bytes ("\r\n" is two positions); the toolkit counts characters with
// one per line break, so positions are translated both ways.

#include <algorithm>
#include <memory>
#include <vector>

#include <wx/textctrl.h>

#include "platform/ui/rich_edit.h"
#include "platform/wx/conversions.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

constexpr double kTwipsPerPoint = 20.0;

// Text as shown (line breaks as "\n") and, for every byte position of the
// model's text and its end, the toolkit's character position.
struct ShownText {
  std::string text;
  std::vector<long> position;
};

ShownText Show(const std::string& content) {
  ShownText shown;
  shown.position.reserve(content.size() + 1);
  long characters = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    shown.position.push_back(characters);
    unsigned char byte = static_cast<unsigned char>(content[i]);
    bool carriage_return_of_pair = byte == '\r' && i + 1 < content.size() && content[i + 1] == '\n';
    if (carriage_return_of_pair) continue;
    shown.text += content[i];
    if ((byte & 0xC0) != 0x80) ++characters;  // a UTF-8 continuation adds no character
  }
  shown.position.push_back(characters);
  return shown;
}

wxTextAttr ToAttr(const ui::CharFormat& format) {
  ui::Font font;
  font.face = format.face;
  font.weight = format.bold ? ui::kWeightBold : ui::kWeightNormal;
  font.italic = format.italic;
  font.underline = format.underline;
  wxFont wx_font = ToWxFont(font);
  wx_font.SetFractionalPointSize(format.height_twips / kTwipsPerPoint);
  wxTextAttr attr(ToWx(format.colour));
  attr.SetFont(wx_font);
  return attr;
}

class RichEditBinding : public Binding {
 public:
  RichEditBinding(ui::RichEdit& model, wxTextCtrl* widget) : Binding(model, widget), rich_(model) {
    // The user's selection is the model's (Copy and Select All use it).
    auto selection_moved = [this, widget](wxEvent& event) {
      event.Skip();
      if (LiveModel<ui::RichEdit>(widget) != nullptr) ReadSelection();
    };
    widget->Bind(wxEVT_LEFT_UP, selection_moved);
    widget->Bind(wxEVT_KEY_UP, selection_moved);
    BindInput(widget);
  }

 protected:
  wxTextCtrl* Text() const { return static_cast<wxTextCtrl*>(Widget()); }
  void SyncText() override {}

  void SyncContent() override {
    shown_ = Show(rich_.Content());
    Text()->ChangeValue(ToWx(shown_.text));
    Text()->SetDefaultStyle(ToAttr(rich_.DefaultFormat()));
    for (const ui::FormatSpan& span : rich_.Spans())
      Text()->SetStyle(Position(span.start), Position(span.end), ToAttr(span.format));
    SyncSelection();
  }

  void SyncState() override {
    Binding::SyncState();
    bool editable = !rich_.IsReadOnly();
    if (Text()->IsEditable() != editable) Text()->SetEditable(editable);
  }

  void SyncSelection() override {
    auto [start, end] = rich_.GetSel();
    long from = Position(start);
    long to = Position(end < 0 ? rich_.Length() : end);
    long current_from = 0;
    long current_to = 0;
    Text()->GetSelection(&current_from, &current_to);
    if (current_from != from || current_to != to) Text()->SetSelection(from, to);
  }

 private:
  long Position(int byte) const {
    if (shown_.position.empty()) return 0;
    return shown_.position[std::clamp<std::size_t>(byte, 0, shown_.position.size() - 1)];
  }

  int Byte(long position) const {
    auto found = std::lower_bound(shown_.position.begin(), shown_.position.end(), position);
    return static_cast<int>(found - shown_.position.begin());
  }

  void ReadSelection() {
    long from = 0;
    long to = 0;
    Text()->GetSelection(&from, &to);
    int start = Byte(from);
    int end = Byte(to);
    if (rich_.GetSel() != std::pair<int, int>{start, end}) rich_.SetSel(start, end);
  }

  ui::RichEdit& rich_;
  ShownText shown_;
};

}  // namespace

std::unique_ptr<Binding> MakeRichEditBinding(ui::RichEdit& rich, wxWindow* parent) {
  long style = wxTE_MULTILINE | wxTE_RICH2 | wxTE_NOHIDESEL | wxHSCROLL;
  if (rich.IsReadOnly()) style |= wxTE_READONLY;
  auto* widget = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                style);
  return std::make_unique<RichEditBinding>(rich, widget);
}

}  // namespace platform::wx
