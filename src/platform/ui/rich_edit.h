#pragma once
// A rich text control: text with a character format per position, a
// selection, a background colour and read-only state. Positions count the
// bytes of the text as stored (a "\r\n" is two positions).

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/controls.h"

namespace platform::ui {

struct CharFormat {
  std::string face = "Times New Roman";
  int height_twips = 200;  // 1/20 of a point
  Colour colour = kBlack;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct FormatSpan {
  int start = 0;
  int end = 0;
  CharFormat format;
};

class RichEdit : public Control {
 public:
  explicit RichEdit(int id = 0) : Control(ControlKind::kRichEdit, id) {}

  // Replaces the whole text; every position takes the default format.
  void SetContent(const std::string& text);
  const std::string& Content() const { return content_; }
  int Length() const { return static_cast<int>(content_.size()); }

  void SetDefaultFormat(const CharFormat& format);
  const CharFormat& DefaultFormat() const { return default_format_; }

  void SetSel(int start, int end);  // end -1: to the end
  std::pair<int, int> GetSel() const { return {sel_start_, sel_end_}; }
  std::string SelectedText() const;
  // Replaces the selection; the new text takes the format at the
  // selection's start. The caret ends after it.
  void ReplaceSel(const std::string& text);
  // Formats the selected positions.
  void SetSelectionFormat(const CharFormat& format);
  CharFormat FormatAt(int position) const;
  // Runs of equal format covering the text, in order.
  std::vector<FormatSpan> Spans() const;

  bool IsReadOnly() const { return read_only_; }
  void SetReadOnly(bool on = true);
  // Copies the selection to the clipboard as text.
  void Copy() const;

 private:
  int FormatIndex(const CharFormat& format);
  std::string content_;
  std::vector<CharFormat> formats_;  // distinct formats in use
  std::vector<int> format_of_;       // per position, an index into formats_
  CharFormat default_format_;
  int sel_start_ = 0;
  int sel_end_ = 0;
  bool read_only_ = false;
};

}  // namespace platform::ui
