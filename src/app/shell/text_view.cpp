/*
 * Connects the document to a rich text control that fills the pane. Each update from the document
 * either shows the current text or prints it, depending on the document's print flag. Showing
 * replaces the whole content, applies the general format and then lays the file type's steps over
 * it in order.
 */
#include "app/shell/text_view.h"

#include "app/shell/document.h"
#include "app/shell/text_formatting.h"
#include "app/shell/text_printing.h"
#include "dataset/source_data.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

constexpr ui::Colour kBackground = ui::Rgb(232, 232, 232);
// Where the caret rests after the text is shown.
constexpr int kCaretPosition = 2;

// The control's own starting format, set once in the constructor; ShowCurrentText later puts
// GeneralTextFormat over the whole text.
ui::CharFormat ControlDefaultFormat() {
  ui::CharFormat format;
  format.face = "Times New Roman";
  format.height_twips = 210;
  return format;
}

}  // namespace

CVeltrixpadView::CVeltrixpadView() : rich_(kRichEditId) {
  rich_.SetStyle(ui::style::kMultiline | ui::style::kVScroll | ui::style::kHScroll |
                 ui::style::kWantReturn);
  rich_.SetDefaultFormat(ControlDefaultFormat());
  AttachChild(rich_);
  OnCommandId(resources::cmd::kSelectAll,
              [this] { rich_.SetSel(0, static_cast<int>(Doc().m_filetext.size())); });
  OnCommandId(resources::cmd::kEditCopy, [this] { rich_.Copy(); });
}

// The cast is unchecked, so the view must be attached to a CVeltrixpadDoc before anything here
// asks for it.
CVeltrixpadDoc& CVeltrixpadView::Doc() const {
  return static_cast<CVeltrixpadDoc&>(*GetDocument());
}

void CVeltrixpadView::OnCreate() { rich_.SetRect(ClientRect()); }

void CVeltrixpadView::OnSize(int cx, int cy) { rich_.SetRect({0, 0, cx, cy}); }

bool CVeltrixpadView::PreTranslateInput(const ui::InputEvent& event) {
  // A press activates the view, yet the result stays false, so the view does not claim the event
  // for itself.
  if (event.kind == ui::InputKind::kLButtonDown || event.kind == ui::InputKind::kRButtonDown)
    Activate();
  return false;
}

void CVeltrixpadView::OnUpdate(ui::View* /*sender*/, std::intptr_t /*hint*/) {
  CVeltrixpadDoc& doc = Doc();
  if (doc.m_printreq == 0) {
    ShowCurrentText();
    return;
  }
  // Cleared before printing, so an update that arrives while the print dialog is open shows the
  // text and does not print again.
  doc.m_printreq = 0;
  PrintText(CurrentText(), doc.m_filetype);
}

const std::string& CVeltrixpadView::CurrentText() const {
  const CVeltrixpadDoc& doc = Doc();
  // File type 0 stands for a selected tree group, whose message is picked by m_msgindex.
  return doc.m_filetype != 0 ? doc.m_filetext : TreeGroupMessage(doc.m_msgindex);
}

bool CVeltrixpadView::IsLargeDataSet() const {
  const CVeltrixpadDoc& doc = Doc();
  // The limit itself is still formatted: 320 traits give false, 321 give true. Without loaded
  // source data the answer is false.
  return doc.m_srcloaded != 0 && doc.m_pSrcData != nullptr &&
         doc.m_pSrcData->m_traitCount > kFormattedTraitLimit;
}

void CVeltrixpadView::ShowCurrentText() {
  const std::string& text = CurrentText();
  rich_.SetContent(text);
  rich_.SetRect(ClientRect());
  // From 0 to -1 selects the whole text, so the general format reaches all of it before the
  // narrower steps.
  rich_.SetSel(0, -1);
  rich_.SetSelectionFormat(GeneralTextFormat());
  if (IsLargeDataSet()) return;
  for (const ui::FormatSpan& step : FileTypeFormatting(text, Doc().m_filetype)) {
    rich_.SetSel(step.start, step.end);
    rich_.SetSelectionFormat(step.format);
  }
  rich_.SetBackgroundColour(kBackground);
  rich_.SetReadOnly(true);
  rich_.SetSel(kCaretPosition, kCaretPosition);
}
