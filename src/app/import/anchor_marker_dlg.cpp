/*
 * Edits a set of anchor markers one at a time: the user picks an anchor by number, then its
 * marker, chromosome and side. Choices are stored in the current anchor as they are made, so
 * moving to another anchor needs no separate save. OnOK checks the whole set together before the
 * dialog may close.
 */
#include "app/import/anchor_marker_dlg.h"

#include <algorithm>
#include <optional>
#include <span>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// The order sets the combo's indexes, 0 for left and 1 for right, which the side handler and
// ShowCurrentAnchor rely on.
constexpr const char* kSideTexts[] = {"On Left", "On Right"};

// The number an edit shows, when it shows one from 1 to `count`.
std::optional<int> NumberInRange(const std::string& text, int count) {
  // With a count of 12, "12" is accepted, while "0", "13" and text that is no whole number give no
  // value.
  const std::optional<int> value = TypedWholeNumber(text);
  if (!value || *value < 1 || *value > count) return std::nullopt;
  return value;
}

}  // namespace

// The count is cut to the number of anchors supplied, so OnOK cannot take more from the vector
// than it holds.
CAnchorMarkerDlg::CAnchorMarkerDlg(std::vector<AnchorMarker>& anchors, int count,
                                   const std::vector<std::string>& marker_names, ui::Window* owner)
    : Dialog(resources::kAnchorMarkerDialog, owner),
      m_anchors(anchors),
      m_count(std::min(count, static_cast<int>(anchors.size()))),
      m_markerNames(marker_names) {
  OnNotification(kCurrent, ui::Notify::kEditChange, [this] { OnCurrentChanged(); });
  OnNotification(kChromosome, ui::Notify::kEditChange, [this] { OnChromosomeChanged(); });
  // The arrows copy their position into the edit and then take the same path as typing. The
  // chromosome arrows work likewise.
  OnNotification(kCurrentSpin, ui::Notify::kScroll, [this] {
    SetItemText(kCurrent, FormatText("%d", Spin(kCurrentSpin).GetPos()));
    OnCurrentChanged();
  });
  OnNotification(kChromosomeSpin, ui::Notify::kScroll, [this] {
    SetItemText(kChromosome, FormatText("%d", Spin(kChromosomeSpin).GetPos()));
    OnChromosomeChanged();
  });
  OnNotification(kMarker, ui::Notify::kSelChange,
                 [this] { Current().name = Combo(kMarker).SelectedText(); });
  OnNotification(kSide, ui::Notify::kSelChange, [this] {
    Current().side = Combo(kSide).GetCurSel() == 1 ? kAnchorOnRight : kAnchorOnLeft;
  });
}

void CAnchorMarkerDlg::DoDataExchange(ui::DataExchange& exchange) {
  // Typed numbers outside 1 to N are refused: they name no anchor.
  const double count = m_count;
  ExchangeNumberBox(exchange, kCurrent, {"Current anchor marker", 1, count, true}, m_current);
  // Chromosome numbers share the anchors' limit, so both boxes run from 1 to m_count.
  ExchangeNumberBox(exchange, kChromosome, {"Chromosome Number", 1, count, true}, m_chromosome);
}

bool CAnchorMarkerDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  if (m_count < 1) {  // no anchor to place
    EndDialog(platform::IDCANCEL);
    return true;
  }
  for (int spin : {kCurrentSpin, kChromosomeSpin}) {
    Spin(spin).SetRange(1, m_count);
    Spin(spin).SetPos(1);
  }
  Combo(kMarker).ResetContent();
  for (const std::string& name : m_markerNames) Combo(kMarker).AddString(name);
  for (const char* side : kSideTexts) Combo(kSide).AddString(side);
  // Must be set before ShowCurrentAnchor, which fills the controls from the current anchor.
  m_current = 1;
  ShowCurrentAnchor();
  return true;
}

void CAnchorMarkerDlg::ShowCurrentAnchor() {
  const AnchorMarker& anchor = Current();
  // An anchor stores its marker by name, so the list row is found by exact text.
  Combo(kMarker).SetCurSel(Combo(kMarker).FindStringExact(anchor.name));
  m_chromosome = anchor.chromosome;
  SetItemText(kChromosome, std::to_string(m_chromosome));
  Combo(kSide).SetCurSel(anchor.side == kAnchorOnRight ? 1 : 0);
}

void CAnchorMarkerDlg::OnCurrentChanged() {
  // Text that is empty or out of range while the user is still typing is ignored, and the controls
  // keep showing the previous anchor.
  if (const std::optional<int> current = NumberInRange(ItemText(kCurrent), m_count)) {
    m_current = *current;
    ShowCurrentAnchor();
  }
}

void CAnchorMarkerDlg::OnChromosomeChanged() {
  if (const std::optional<int> chromosome = NumberInRange(ItemText(kChromosome), m_count)) {
    m_chromosome = *chromosome;
    Current().chromosome = m_chromosome;
  }
}

void CAnchorMarkerDlg::OnOK() {
  if (!UpdateData(true)) return;
  Current().chromosome = m_chromosome;
  const std::string broken =
      CheckAnchors(std::span(m_anchors).first(static_cast<std::size_t>(m_count)));
  if (!broken.empty()) {
    platform::MessageBox(broken);
    return;
  }
  EndDialog(platform::IDOK);
}
