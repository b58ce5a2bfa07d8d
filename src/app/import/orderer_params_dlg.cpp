/*
 * Gathers the settings of an ordering run and, on OK, writes the chosen anchors into the cross
 * text. Opening parses m_crossText into marker names and a list of default anchors, whose length
 * bounds the anchor count. UpdateData(true) then reads and checks the boxes through
 * DoDataExchange, and UpdateData(false) shows the members again. The anchor places are edited in a
 * second dialog, and OK is refused while anchors are asked for that were not confirmed there. The
 * caller sets m_crossText before running the dialog and takes Settings() and the changed text
 * after OK.
 */
#include "app/import/orderer_params_dlg.h"

#include <optional>
#include <span>

#include "app/import/anchor_marker_dlg.h"
#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// The boxes: the seed is any whole number; the test sizes take what their
// spins offer (hundredths); the anchor count is checked against the markers.
constexpr NumberBoxRule kOrdererSeedBox{"Random seed", -kNoLimit, kNoLimit, true};
constexpr NumberBoxRule kSegregationBox{"Segregation test size", 0.01, 0.20};
constexpr NumberBoxRule kLinkageBox{"Linkage test size", 0.15, 0.49};

}  // namespace

COrdererParamsDlg::COrdererParamsDlg(ui::Window* owner)
    : Dialog(resources::kOrdererParamsDialog, owner) {
  const OrdererSettings defaults;
  m_method = defaults.method;
  m_mapFunction = defaults.map_function;
  m_objective = defaults.objective;
  m_permutations = "0 - Not active";
  OnNotification(kRandomSeed, ui::Notify::kClicked, [this] { OnRandomSeed(); });
  // The spins count whole hundredths, so position 7 shows as "0.07". Only the box changes here;
  // the member follows at the next UpdateData(true).
  OnNotification(kSegregationSpin, ui::Notify::kScroll, [this] {
    SetItemText(kSegregation, FormatText("%4.2f", Spin(kSegregationSpin).GetPos() * 0.01));
  });
  OnNotification(kLinkageSpin, ui::Notify::kScroll, [this] {
    SetItemText(kLinkage, FormatText("%4.2f", Spin(kLinkageSpin).GetPos() * 0.01));
  });
  OnNotification(kAnchorCountSpin, ui::Notify::kScroll, [this] {
    SetItemText(kAnchorCount, FormatText("%d", Spin(kAnchorCountSpin).GetPos()));
    OnAnchorCountChanged();
  });
  OnNotification(kAnchorCount, ui::Notify::kEditChange, [this] { OnAnchorCountChanged(); });
  OnNotification(kAnchorParameters, ui::Notify::kClicked, [this] { OnAnchorParameters(); });
}

void COrdererParamsDlg::DoDataExchange(ui::DataExchange& exchange) {
  int seed = m_seed;
  ExchangeNumberBox(exchange, kSeed, kOrdererSeedBox, seed);
  m_seed = seed;
  exchange.ComboText(kMethod, m_method);
  ExchangeNumberBox(exchange, kSegregation, kSegregationBox, m_segregation);
  ExchangeNumberBox(exchange, kLinkage, kLinkageBox, m_linkage);
  exchange.ComboText(kPermutations, m_permutations);
  exchange.ComboText(kMapFunction, m_mapFunction);
  exchange.ComboText(kObjective, m_objective);
  // The rule is built at every exchange because its upper limit depends on the markers read from
  // the cross text.
  ExchangeNumberBox(exchange, kAnchorCount,
                    {"Total anchor markers", 0, static_cast<double>(MaxAnchors()), true},
                    m_anchorCount);
}

bool COrdererParamsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  const std::optional<MarkerBlock> block = ReadMarkerBlock(m_crossText);
  if (!block) {
    platform::MessageBox("Wrong INP format for Orderer operation.  ");
    EndDialog(platform::IDCANCEL);
    return true;
  }
  m_markerNames.clear();
  for (const MarkerRow& row : block->rows) m_markerNames.push_back(row.name);
  // MaxAnchors() is the size of this list, so it must be filled before the spin and the count box
  // take their limit from it.
  m_anchors = DefaultAnchors(block->rows);
  m_seed = OrdererSettings{}.seed;
  m_anchorsConfirmed = false;
  for (const char* method : {"10", "11", "12", "13"}) Combo(kMethod).AddString(method);
  Combo(kPermutations).AddString("0 - Not active");
  for (const char* function : {"Haldane", "Kosambi"}) Combo(kMapFunction).AddString(function);
  for (const char* objective : {"SAL", "SAR", ""}) Combo(kObjective).AddString(objective);
  Spin(kSegregationSpin).SetRange(1, 20);
  Spin(kSegregationSpin).SetPos(1);
  Spin(kLinkageSpin).SetRange(15, 49);
  Spin(kLinkageSpin).SetPos(25);
  Spin(kAnchorCountSpin).SetRange(0, MaxAnchors());
  Spin(kAnchorCountSpin).SetPos(0);
  EnableItem(kAnchorParameters, false);
  UpdateData(false);
  return true;
}

OrdererSettings COrdererParamsDlg::Settings() const {
  return {m_seed, m_method, m_segregation, m_linkage, m_mapFunction, m_objective};
}

void COrdererParamsDlg::OnRandomSeed() {
  // The boxes are read first, so that the draw starts from the typed seed and the refresh below
  // does not overwrite other typed values. A refused box stops the draw.
  if (!UpdateData(true)) return;
  RandomUniform(&m_seed);
  UpdateData(false);
}

void COrdererParamsDlg::OnAnchorCountChanged() {
  // Only a count the markers allow opens the anchors' places.
  const std::optional<int> count = TypedWholeNumber(ItemText(kAnchorCount));
  // With 12 anchors on offer, typing 5 stores 5 and enables the button, 0 stores 0 and disables
  // it, and 13 disables it while the last allowed count stays.
  if (count && *count >= 0 && *count <= MaxAnchors()) m_anchorCount = *count;
  EnableItem(kAnchorParameters, count && *count > 0 && *count <= MaxAnchors());
}

void COrdererParamsDlg::OnAnchorParameters() {
  CAnchorMarkerDlg dialog(m_anchors, m_anchorCount, m_markerNames, this);
  if (dialog.DoModal() == platform::IDOK) m_anchorsConfirmed = true;
}

void COrdererParamsDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (m_anchorCount > 0 && !m_anchorsConfirmed) {
    platform::MessageBox("You should set parameter of anchor marker(s) first.   ");
    return;
  }
  if (m_anchorCount > 0) {
    // m_anchors holds more entries than are used: a count of 3 tags entries 0 to 2. The text is
    // changed after the checks above, so a refused OK leaves it as it was.
    InsertAnchorTags(m_crossText, std::span(m_anchors).first(static_cast<std::size_t>(m_anchorCount)));
  }
  EndDialog(platform::IDOK);
}
