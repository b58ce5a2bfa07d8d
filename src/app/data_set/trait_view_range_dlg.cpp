#include "app/data_set/trait_view_range_dlg.h"

#include "foundation/format_text.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kLargestTraitNumber = 30000;

}  // namespace

CTraitViewRangeDlg::CTraitViewRangeDlg(platform::ui::Window* owner)
    : Dialog(resources::kTraitViewRangeDialog, owner) {
  OnNotification(kFromEdit, platform::ui::Notify::kEditChange, [this] { OnFromChanged(); });
  OnNotification(kToEdit, platform::ui::Notify::kEditChange, [this] { OnToChanged(); });
}

void CTraitViewRangeDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Int(kFromEdit, m_from, 1, kLargestTraitNumber);
  exchange.Int(kToEdit, m_to, 1, kLargestTraitNumber);
  exchange.Text(kInfoText, m_info);
}

bool CTraitViewRangeDlg::OnInitDialog() {
  m_info = FormatText("The total trait number is %d and max number of traits for view is %d",
                      m_total, kMaxViewedTraits);
  UpdateData(false);
  return true;
}

void CTraitViewRangeDlg::OnFromChanged() {
  if (!UpdateData(true)) return;
  if (m_from >= m_to) m_to = m_from + kMaxViewedTraits;
  UpdateData(false);
}

void CTraitViewRangeDlg::OnToChanged() {
  if (!UpdateData(true)) return;
  if (m_to - m_from > kMaxViewedTraits) m_to = m_from + kMaxViewedTraits;
  UpdateData(false);
}
