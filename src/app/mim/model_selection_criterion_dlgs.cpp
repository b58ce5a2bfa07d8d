/*
 * Fills, checks and reads back three dialogs that set how QTL are searched for and how a model is
 * chosen. Each one sets its ranges and lists in OnInitDialog, moves values between members and
 * controls in DoDataExchange, and lets its notification handlers keep spins, boxes and enabled
 * controls in step meanwhile. Spins hold whole numbers, so fractional values are scaled by a fixed
 * step in both directions. List positions carry meaning: the entry order of the text tables must
 * match the index constants in the header and the codes handed to the opener.
 */
#include "app/mim/model_selection_criterion_dlgs.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

// The position is the criterion's identity: the search dialog returns index + 1, so BIC-M0 is code
// 1 and BIC-X, at kBicXEntry, is code 6. Reordering the entries would change what a code means.
const char* const kMimSearchBicCriteria[6] = {
    "BIC-M0  ---> c(n) = ln(n)",      "AIC     ---> c(n) = 2",
    "BIC-M1  ---> c(n) = 2ln(ln(n))", "BIC-M2  ---> c(n) = 2ln(n)",
    "BIC-M3  ---> c(n) = 3ln(n)",     "BIC-X   ---> c(n) = 10*X*ln(n)",
};
// Appended behind the six BIC entries, so these take indices 6 to 9. The 0.10 level lands on
// kScoreTenPercentEntry (7) and the X level on kScoreXEntry (9).
const char* const kMimScoreCriteria[4] = {
    "Score - 0.05 significant level",
    "Score - 0.10 significant level",
    "Score - 0.20 significant level",
    "Score - X significant level",
};

bool CrossTypeBeginsWith(const std::string& crossType, const char* prefix) {
  return std::string_view(crossType).starts_with(prefix);
}

namespace {

// The third entry must stay at kFbicEntry, which decides when X can be edited. X counts in tenths:
// at the starting X of 10 the factor is 1, and fBIC equals the BIC entry above it.
constexpr const char* kPenaltyEntries[6] = {
    "AIC:  g(n) = 2",       "BIC:  g(n) = ln(n)",       "fBIC: g(n) = (X/10)*ln(n)",
    "TP1:  g(n) = (n)^0.1", "TP2:  g(n) = [ln(n)]^0.5", "TP3:  g(n) = (n)^0.5",
};

constexpr const char* kCriterionHelp[] = {
    " ====== Formula of BIC relative criteria =======\r\n\r\n",
    " BIC(p) = nln[Q(p)^2] + pg(n)\r\n\r\n",
    " p:  number of regressors in model\r\n Q(p): residual variance\r\n",
    " g(n); is a function of sample n \r\n",
    " Note: Different g(n) representing different BIC criteria",
};

constexpr const char* kSearchStandardHelp[] = {
    "1. Min cM between QTLs:\r\n",
    "    Define minimum distance (cM) between any two adjacent QTLs. \r\n",
    "    A distance less than this value will be considered as one QTL. \r\n",
    "2. Min LOD from top to valley:\r\n",
    "    Define the minimum LOD value separating the top and bottom of a QTL peak. \r\n",
    "    A LOD value must EXCEED this minimum value to be considered a QTL.  \r\n\r\n",
    "3. To be considered a QTL, a peak's highest LOD value must be larger than the threshold "
    "value.  \r\n",
};

// The array is taken by reference so that its length is deduced, and a help text can gain or lose
// pieces without a count to maintain.
template <std::size_t N>
std::string Joined(const char* const (&pieces)[N]) {
  std::string text;
  for (const char* piece : pieces) text += piece;
  return text;
}

// The spins of the search standard move in steps of 0.2 LOD.
constexpr double kLodStep = 0.2;

}  // namespace

// --- Dialog 163 ---

CModelCriterionDlg::CModelCriterionDlg(ui::Window* owner)
    : Dialog(resources::kModelCriterionDialog, owner) {
  OnNotification(kBicRadio, ui::Notify::kClicked, [this] { OnKind(kBicKind); });
  OnNotification(kPartialR2Radio, ui::Notify::kClicked, [this] { OnKind(kPartialR2Kind); });
  OnNotification(kPenaltyList, ui::Notify::kSelChange, [this] { OnPenaltyChanged(); });
  OnNotification(kLevelList, ui::Notify::kSelChange, [this] {
    // The clamp keeps the index inside the ten levels even if the list reports a negative
    // selection.
    m_levelIndex = std::clamp(Combo(kLevelList).GetCurSel(), 0, 9);
    m_level = kLevels[m_levelIndex];
  });
  OnNotification(kFromSpin, ui::Notify::kScroll, [this] { OnRangeMoved(); });
  OnNotification(kToSpin, ui::Notify::kScroll, [this] { OnRangeMoved(); });
  OnNotification(kXSpin, ui::Notify::kScroll, [this] { Spin(kXSpin).SetRange(1, 50); });
  OnNotification(kHelp, ui::Notify::kClicked, [] {
    platform::MessageBox(Joined(kCriterionHelp), "Veltrixpad", platform::MB_ICONINFORMATION);
  });
}

// The caps of the two QTL number boxes come from m_qtlCap, so OnInitDialog sets it before the
// first exchange. When saving, m_level is derived again from the list index, so the two cannot
// disagree.
void CModelCriterionDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kBicRadio, m_criterionKind);
  exchange.ComboIndex(kPenaltyList, m_penaltyIndex);
  exchange.ComboIndex(kLevelList, m_levelIndex);
  const double cap = m_qtlCap;
  ExchangeNumberBox(exchange, kFrom, {"QTL number from", 1.0, cap}, m_from);
  ExchangeNumberBox(exchange, kTo, {"QTL number to", 1.0, cap}, m_to);
  ExchangeNumberBox(exchange, kX, {"X", 1.0, 50.0}, m_x);
  if (exchange.Saving()) m_level = kLevels[std::clamp(m_levelIndex, 0, 9)];
}

// Resets the choices on each opening, so of the opener's values only the data, m_maxQtlCount and
// m_categoryMode have an effect.
bool CModelCriterionDlg::OnInitDialog() {
  const int markers = m_pData != nullptr ? m_pData->GetTotalMarkerCount() : 0;
  // The smallest limit wins: 120 markers with m_maxQtlCount 10 give a cap of 10, while 8 markers
  // give 8.
  m_qtlCap = std::min({markers, kMaxQtlCap, m_maxQtlCount});
  m_penaltyIndex = 1;
  m_levelIndex = 4;
  m_from = 1;
  m_to = m_qtlCap;
  m_x = 10;
  m_level = kLevels[m_levelIndex];
  ui::ComboBox& penalties = Combo(kPenaltyList);
  penalties.ResetContent();
  for (const char* entry : kPenaltyEntries) penalties.AddString(entry);
  ui::ComboBox& levels = Combo(kLevelList);
  levels.ResetContent();
  for (double level : kLevels) levels.AddString(FormatText("Significance level: %6.4f", level));

  Spin(kFromSpin).SetRange(1, m_qtlCap);
  Spin(kToSpin).SetRange(1, m_qtlCap);
  Spin(kXSpin).SetRange(1, 50);
  EnableItem(kXSpin, false);
  EnableItem(kX, false);

  m_criterionKind = kPartialR2Kind;
  EnableItem(kPenaltyList, false);
  EnableItem(kLevelList, true);
  // In this mode only the BIC kind can be chosen, so its radio is preselected and the partial R^2
  // radio is disabled.
  if (m_categoryMode == 1) {
    EnableItem(kLevelList, false);
    EnableItem(kPenaltyList, true);
    m_criterionKind = kBicKind;
    m_penaltyIndex = 1;
    EnableItem(kPartialR2Radio, false);
  }
  // Comes after the lists are filled, because the exchange selects entries by index.
  UpdateData(false);
  Spin(kFromSpin).SetPos(m_from);
  Spin(kToSpin).SetPos(m_to);
  Spin(kXSpin).SetPos(m_x);
  return true;
}

// Only the list belonging to the chosen kind can be used.
void CModelCriterionDlg::OnKind(int kind) {
  EnableItem(kPenaltyList, kind == kBicKind);
  EnableItem(kLevelList, kind == kPartialR2Kind);
}

void CModelCriterionDlg::OnPenaltyChanged() {
  const bool fbic = Combo(kPenaltyList).GetCurSel() == kFbicEntry;
  EnableItem(kXSpin, fbic);
  EnableItem(kX, fbic);
}

// Each end becomes the other's limit. With 3 and 8, the lower spin may run from 1 to 8 and the
// upper one from 3 to the cap.
void CModelCriterionDlg::OnRangeMoved() {
  // Neither end of the range passes the other.
  const int from = Spin(kFromSpin).GetPos();
  const int to = Spin(kToSpin).GetPos();
  Spin(kFromSpin).SetRange(1, to);
  Spin(kToSpin).SetRange(from, m_qtlCap);
}

// --- Dialog 165 ---

CQtlSearchStandardDlg::CQtlSearchStandardDlg(ui::Window* owner)
    : Dialog(resources::kQtlSearchStandardDialog, owner) {
  OnNotification(kDefault, ui::Notify::kClicked, [this] { OnDefault(); });
  OnNotification(kHelp, ui::Notify::kClicked, [] {
    platform::MessageBox(Joined(kSearchStandardHelp));
  });
  OnNotification(kMinDistanceSpin, ui::Notify::kScroll, [this] {
    SetItemText(kMinDistance, FormatText("%d", Spin(kMinDistanceSpin).GetPos()));
  });
  OnNotification(kMinDropSpin, ui::Notify::kScroll, [this] {
    SetItemText(kMinDrop, FormatText("%3.1f", Spin(kMinDropSpin).GetPos() * kLodStep));
  });
  OnNotification(kThresholdSpin, ui::Notify::kScroll, [this] {
    SetItemText(kThreshold, FormatText("%3.1f", Spin(kThresholdSpin).GetPos() * kLodStep));
  });
}

void CQtlSearchStandardDlg::DoDataExchange(ui::DataExchange& exchange) {
  // The boxes take what their spins offer.
  ExchangeNumberBox(exchange, kMinDistance, {"Min cM between QTLs", 1.0, 30.0}, m_minDistance);
  ExchangeNumberBox(exchange, kMinDrop, {"Min LOD from top to valley", 0.2, 3.0}, m_minDrop);
  ExchangeNumberBox(exchange, kThreshold, {"Threshold value (LOD)", 0.2, 5.0}, m_threshold);
  exchange.Radio(kHypothesisRadios[0], m_hypothesis);
}

// The exchange runs first, and the two LOD boxes are then rewritten with one decimal, as the spin
// handlers write them.
void CQtlSearchStandardDlg::ShowValues() {
  UpdateData(false);
  SetItemText(kMinDrop, FormatText("%3.1f", m_minDrop));
  SetItemText(kThreshold, FormatText("%3.1f", m_threshold));
}

bool CQtlSearchStandardDlg::OnInitDialog() {
  Spin(kMinDistanceSpin).SetRange(1, 30);
  Spin(kMinDistanceSpin).SetPos(m_minDistance);
  Spin(kMinDropSpin).SetRange(1, 15);
  // Five steps make one LOD, so 1.0 becomes position 5. The cast drops a part step: 1.3 gives 6.5
  // and so position 6.
  Spin(kMinDropSpin).SetPos(static_cast<int>(5.0 * m_minDrop));
  Spin(kThresholdSpin).SetRange(1, 25);
  Spin(kThresholdSpin).SetPos(static_cast<int>(5.0 * m_threshold));
  if (m_f2Type == 0) {
    // Only an F2-type cross has the dominance that the other tests ask for.
    m_hypothesis = 0;
    EnableItem(kHypothesisGroup, false);
    for (int id : kHypothesisTexts) EnableItem(id, false);
    for (int id : kHypothesisRadios) EnableItem(id, false);
  }
  ShowValues();
  return true;
}

void CQtlSearchStandardDlg::OnDefault() {
  m_minDistance = 5;
  m_minDrop = 1.0;
  m_threshold = 2.0;
  m_hypothesis = 0;
  // Positions are set by hand to match the values above: 5 steps of 0.2 are 1.0, and 10 steps are
  // 2.0.
  Spin(kMinDistanceSpin).SetPos(5);
  Spin(kMinDropSpin).SetPos(5);
  Spin(kThresholdSpin).SetPos(10);
  ShowValues();
}

// --- Dialog 166 ---

CMimSearchParamsDlg::CMimSearchParamsDlg(ui::Window* owner)
    : Dialog(resources::kMimSearchParamsDialog, owner) {
  OnNotification(kCriterionList, ui::Notify::kSelChange, [this] { ShowX(); });
  OnNotification(kWalkSpeedSpin, ui::Notify::kScroll, [this] {
    // Half a cM per step, so the range of 1 to 30 covers 0.5 to 15.0, the limits of the box.
    SetItemText(kWalkSpeed, FormatText("%3.1f", Spin(kWalkSpeedSpin).GetPos() * 0.5));
  });
  OnNotification(kXSpin, ui::Notify::kScroll, [this] {
    SetItemText(kX, FormatText("%4.2f", Spin(kXSpin).GetPos() * 0.01));
  });
}

// The walk speed goes through m_walkSpeedEdit, so m_walkSpeed keeps the opener's value until OK is
// accepted.
void CMimSearchParamsDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.ComboIndex(kCriterionList, m_criterionIndex);
  // The boxes take what their spins offer.
  ExchangeNumberBox(exchange, kWalkSpeed, {"MIM search walk speed in cM", 0.5, 15.0},
                    m_walkSpeedEdit);
  ExchangeNumberBox(exchange, kX, {"X-Val", 0.01, 0.5}, m_xValue);
}

bool CMimSearchParamsDlg::OnInitDialog() {
  m_walkSpeedEdit = m_walkSpeed;
  m_criterionIndex = m_criterionCode - 1;
  Spin(kWalkSpeedSpin).SetRange(1, 30);
  Spin(kWalkSpeedSpin).SetPos(static_cast<int>(2.0 * m_walkSpeed));
  Spin(kXSpin).SetRange(1, 50);
  Spin(kXSpin).SetPos(static_cast<int>(100.0 * m_xValue));
  // X starts hidden because neither entry that can be preselected below, 0 or 7, takes it.
  for (int id : {kXLabel, kX, kXSpin}) ShowItem(id, false);
  ui::ComboBox& list = Combo(kCriterionList);
  list.ResetContent();
  for (const char* entry : kMimSearchBicCriteria) list.AddString(entry);
  const std::string cross = m_pData != nullptr ? m_pData->m_crossType : "";
  // The score tests are made for two-genotype crosses.
  if (CrossTypeBeginsWith(cross, "SF") || CrossTypeBeginsWith(cross, "B")) {
    for (const char* entry : kMimScoreCriteria) list.AddString(entry);
    m_criterionIndex = kScoreTenPercentEntry;
  } else {
    m_criterionIndex = 0;
  }
  UpdateData(false);
  SetItemText(kWalkSpeed, FormatText("%3.1f", m_walkSpeedEdit));
  SetItemText(kX, FormatText("%4.2f", m_xValue));
  return true;
}

// Must agree with the list order, as it compares bare indices. The score entry can match only when
// the score tests were added to the list.
void CMimSearchParamsDlg::ShowX() {
  const int entry = Combo(kCriterionList).GetCurSel();
  const bool shown = entry == kBicXEntry || entry == kScoreXEntry;
  for (int id : {kXLabel, kX, kXSpin}) ShowItem(id, shown);
}

// A failed exchange leaves the dialog open with the opener's code and walk speed untouched. Codes
// count from one, so the preselected 0.10 score entry, index 7, is returned as 8.
void CMimSearchParamsDlg::OnOK() {
  if (!UpdateData(true)) return;
  m_criterionCode = m_criterionIndex + 1;
  m_walkSpeed = m_walkSpeedEdit;
  EndDialog(platform::IDOK);
}
