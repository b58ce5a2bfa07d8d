/*
 * Keeps the text as bytes alongside a parallel list holding one format index per byte; the indexes
 * point into a table of distinct formats. Edits must change the text and the index list together,
 * so that both keep the same length. Setters store their state first and then report the kind of
 * change through Changed.
 */
#include "platform/ui/rich_edit.h"

#include <algorithm>

#include "platform/ui/clipboard.h"

namespace platform::ui {

// Returns the index of an equal format, appending it if there is none. Entries are not removed
// when they fall out of use, so indexes already stored stay valid until SetContent empties the
// table.
int RichEdit::FormatIndex(const CharFormat& format) {
  auto found = std::find(formats_.begin(), formats_.end(), format);
  if (found != formats_.end()) return static_cast<int>(found - formats_.begin());
  formats_.push_back(format);
  return static_cast<int>(formats_.size()) - 1;
}

void RichEdit::SetContent(const std::string& text) {
  content_ = text;
  formats_.clear();
  // Runs after the table is cleared, so the default format gets index 0 for the new text.
  format_of_.assign(text.size(), FormatIndex(default_format_));
  sel_start_ = sel_end_ = 0;
  Changed({ChangeKind::kContent});
}

void RichEdit::SetDefaultFormat(const CharFormat& format) {
  // Text already present keeps its stored indexes; only later lookups of the default see the new
  // value.
  default_format_ = format;
  Changed({ChangeKind::kContent});
}

void RichEdit::SetSel(int start, int end) {
  // The end is settled first because it bounds the start. With 10 bytes, (4, -1) selects 4 to 10,
  // and (8, 3) collapses to an empty selection at 3.
  if (end < 0 || end > Length()) end = Length();
  sel_start_ = std::clamp(start, 0, end);
  sel_end_ = end;
  Changed({ChangeKind::kSelection});
}

std::string RichEdit::SelectedText() const {
  return content_.substr(sel_start_, sel_end_ - sel_start_);
}

CharFormat RichEdit::FormatAt(int position) const {
  if (position < 0 || position >= Length()) return default_format_;
  return formats_[format_of_[position]];
}

void RichEdit::ReplaceSel(const std::string& text) {
  // Chosen before the edit, while positions still refer to the old text. At the end of the text
  // the preceding byte's format is continued; empty text falls back to the default.
  int format = FormatIndex(sel_start_ < Length() ? FormatAt(sel_start_)
                           : sel_start_ > 0      ? FormatAt(sel_start_ - 1)
                                                 : default_format_);
  content_.replace(sel_start_, sel_end_ - sel_start_, text);
  format_of_.erase(format_of_.begin() + sel_start_, format_of_.begin() + sel_end_);
  format_of_.insert(format_of_.begin() + sel_start_, text.size(), format);
  sel_start_ = sel_end_ = sel_start_ + static_cast<int>(text.size());
  Changed({ChangeKind::kContent});
}

void RichEdit::SetSelectionFormat(const CharFormat& format) {
  int index = FormatIndex(format);
  std::fill(format_of_.begin() + sel_start_, format_of_.begin() + sel_end_, index);
  Changed({ChangeKind::kContent});
}

std::vector<FormatSpan> RichEdit::Spans() const {
  std::vector<FormatSpan> spans;
  for (int position = 0; position < Length(); ++position) {
    // Comparing indexes is enough, since FormatIndex gives equal formats the same one. Indexes
    // 0,0,1 give spans 0-2 and 2-3.
    if (!spans.empty() && format_of_[position] == format_of_[position - 1]) {
      spans.back().end = position + 1;
    } else {
      spans.push_back({position, position + 1, formats_[format_of_[position]]});
    }
  }
  return spans;
}

void RichEdit::SetReadOnly(bool on) {
  read_only_ = on;
  Changed({ChangeKind::kState});
}

void RichEdit::Copy() const {
  if (sel_end_ > sel_start_) SetClipboardText(SelectedText());
}

}  // namespace platform::ui
