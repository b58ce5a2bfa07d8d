/*
 * Keeps two number boxes in step while the user types. Each edit notification parses both boxes
 * through TypedRange, copies the pair into m_from and m_to, adjusts m_to if needed and writes both
 * back; while either box does not parse, the members stay as they were. The caller sets m_total
 * before the dialog runs, since OnInitDialog builds the info text from it.
 */
#include "app/data_set/trait_view_range_dlg.h"

#include <optional>
#include <tuple>
#include <utility>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kLargestTraitNumber = 30000;
constexpr NumberBoxRule kFromBox{"From trait number", 1, kLargestTraitNumber, true};
constexpr NumberBoxRule kToBox{"To trait number", 1, kLargestTraitNumber, true};

}  // namespace

CTraitViewRangeDlg::CTraitViewRangeDlg(platform::ui::Window* owner)
    : Dialog(resources::kTraitViewRangeDialog, owner) {
  OnNotification(kFromEdit, platform::ui::Notify::kEditChange, [this] { OnFromChanged(); });
  OnNotification(kToEdit, platform::ui::Notify::kEditChange, [this] { OnToChanged(); });
}

void CTraitViewRangeDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  ExchangeNumberBox(exchange, kFromEdit, kFromBox, m_from);
  ExchangeNumberBox(exchange, kToEdit, kToBox, m_to);
  exchange.Text(kInfoText, m_info);
}

bool CTraitViewRangeDlg::OnInitDialog() {
  m_info = FormatText("The total trait number is %d and max number of traits for view is %d",
                      m_total, kMaxViewedTraits);
  UpdateData(false);
  return true;
}

// While a number is typed the other box follows it; text that is no number
// of the range waits until OK refuses it, naming its box, so that no message
// interrupts the typing.
std::optional<std::pair<int, int>> CTraitViewRangeDlg::TypedRange() {
  // NumberBoxValue needs somewhere to put its reason, but it is dropped here because nothing is
  // reported during typing.
  std::string why;
  const std::optional<double> from = NumberBoxValue(ItemText(kFromEdit), kFromBox, why);
  const std::optional<double> to = NumberBoxValue(ItemText(kToEdit), kToBox, why);
  if (!from || !to) return std::nullopt;
  return std::pair{static_cast<int>(*from), static_cast<int>(*to)};
}

void CTraitViewRangeDlg::OnFromChanged() {
  const std::optional<std::pair<int, int>> range = TypedRange();
  if (!range) return;
  // Both members are taken from the boxes first, because UpdateData(false) below rewrites both
  // boxes and would otherwise put back older numbers.
  std::tie(m_from, m_to) = *range;
  // Equal numbers count too: 10 typed while the last is 10 gives 10 to 130.
  if (m_from >= m_to) m_to = m_from + kMaxViewedTraits;
  UpdateData(false);
}

void CTraitViewRangeDlg::OnToChanged() {
  const std::optional<std::pair<int, int>> range = TypedRange();
  if (!range) return;
  std::tie(m_from, m_to) = *range;
  // With 1 and 200 in the boxes the difference is 199, so the last becomes 121.
  if (m_to - m_from > kMaxViewedTraits) m_to = m_from + kMaxViewedTraits;
  UpdateData(false);
}
