/*
 * Keeps the refinement settings consistent with the chosen function, the criterion and the model's
 * size. Control events first read the controls into the members, then UpdateControlStates enables,
 * disables or corrects the choices and writes the members back. The criterion's position in its
 * list carries meaning: entries from 6 on count as score or permutation criteria. Filling the
 * list, its order and the state rules therefore have to change together.
 */
#include "app/mim/refine_mim_model_dlg.h"

#include "analyses/mim_workbench/design3_thresholds.h"
#include "app/mim/model_selection_criterion_dlgs.h"
#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

constexpr const char* kRefineBicCriteria[6] = {
    "BIC-M0  ---> c(n) = ln(n)",      "AIC     ---> c(n) = 2",
    "BIC-M1  ---> c(n) = 2ln(ln(n))", "BIC-M2  ---> c(n) = 2ln(n)",
    "BIC-M3  ---> c(n) = 3ln(n)",     "BIC-X   ---> c(n) = 0.1*X*ln(n)",
};
constexpr const char* kRefineScoreX = "Score - X% significant level";
constexpr const char* kDesign3Criteria[6] = {
    " BIC-M0  ---> c(n) = ln(n)",      " AIC     ---> c(n) = 2",
    " BIC-M1  ---> c(n) = 2ln(ln(n))", " BIC-M2  ---> c(n) = 2ln(n)",
    " BIC-M3  ---> c(n) = 3ln(n)",     " EMPTY ---> c(n) = 0",
};
constexpr const char* kPermutationEntries[5] = {
    " Permutation ---> %% 1 - %.2f", " Permutation ---> %% 5 - %.2f",
    " Permutation ---> %%10 - %.2f", " Permutation ---> %%20 - %.2f",
    " Permutation ---> %%30 - %.2f",
};
// The entries of the one-population list that take an X value.
constexpr int kBicXEntry = 5;
// Six fixed criteria take positions 0 to 5 and three score tests 6 to 8, which puts the score test
// with an X value at 9.
constexpr int kScoreXEntry = 9;

}  // namespace

CRefineMimModelDlg::CRefineMimModelDlg(ui::Window* owner)
    : Dialog(resources::kRefineMimModelDialog, owner) {
  for (int id : kFunctionRadios) {
    OnNotification(id, ui::Notify::kClicked, [this] {
      UpdateData(true);
      UpdateControlStates();
    });
  }
  for (int id : {kNewMain, kNewInteractions, kTestMain, kTestInteractions, kScanRadios[0],
                 kScanRadios[1], kScanRadios[2]}) {
    OnNotification(id, ui::Notify::kClicked, [this] {
      UpdateData(true);
      UpdateControlStates();
    });
  }
  OnNotification(kCriterionList, ui::Notify::kSelChange, [this] { OnCriterionChanged(); });
  OnNotification(kWalkSpeedSpin, ui::Notify::kScroll, [this] {
    SetItemText(kWalkSpeed, FormatText("%d", Spin(kWalkSpeedSpin).GetPos()));
  });
}

void CRefineMimModelDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kFunctionRadios[0], m_function);
  exchange.Radio(kNewMain, m_newKind);
  exchange.Radio(kTestMain, m_testKind);
  exchange.ComboIndex(kCriterionList, m_criterionIndex);
  // The boxes take what their spins offer.
  ExchangeNumberBox(exchange, kWalkSpeed, {"MIM Walk Speed in cM", 1.0, 15.0}, m_walkSpeed);
  // The limits match the spin ranges set in OnInitDialog; a change to one needs the same change in
  // the other.
  ExchangeNumberBox(exchange, kX, {"X Value", 1.0, 50.0}, m_x);
  ExchangeNumberBox(exchange, kWindowSize, {"Window Size (cM)", 1.0, 30.0}, m_windowSize);
  exchange.Check(kDeleteAtLeastOne, m_deleteAtLeastOne);
  exchange.Check(kAddAtLeastOne, m_addAtLeastOne);
  exchange.Check(kProduceGraph, m_produceGraph);
  exchange.Check(kTestMainAndEpistatic, m_testMainAndEpistatic);
  exchange.Radio(kScanRadios[0], m_scanType);
  exchange.Check(kOnlyWithoutInteraction, m_onlyWithoutInteraction);
}

bool CRefineMimModelDlg::OnInitDialog() {
  Spin(kWalkSpeedSpin).SetRange(1, 15);
  Spin(kWalkSpeedSpin).SetPos(m_walkSpeed);
  Spin(kXSpin).SetRange(1, 50);
  Spin(kXSpin).SetPos(10);
  Spin(kWindowSizeGroup[3]).SetRange(1, 30);
  Spin(kWindowSizeGroup[3]).SetPos(10);
  // The list is filled before the members are written out, because filling may reset
  // m_criterionIndex and the exchange needs the entry to exist.
  FillCriterionList();
  UpdateData(false);
  UpdateControlStates();
  return true;
}

void CRefineMimModelDlg::FillCriterionList() {
  ui::ComboBox& list = Combo(kCriterionList);
  list.ResetContent();
  if (m_design3 == 1) {
    // The default index 7 would lie past the end when only the six fixed entries are listed, so
    // the selection starts at 0.
    m_criterionIndex = 0;
    // Thresholds of a permutation test are offered when its file reads; a
    // file that is not one of thresholds is named and left aside.
    std::string problem;
    const auto thresholds = ReadD3Thresholds(kD3ThresholdFileName, &problem);
    if (!problem.empty()) platform::MessageBox(problem);
    m_thresholdsRead = thresholds.has_value();
    if (m_thresholdsRead) m_thresholds = *thresholds;
    for (const char* entry : kDesign3Criteria) list.AddString(entry);
    if (m_thresholdsRead) {
      // The five thresholds land at positions 6 to 10, so the test against kFirstScoreEntry covers
      // them as well.
      for (int k = 0; k < 5; ++k) list.AddString(FormatText(kPermutationEntries[k], m_thresholds[k]));
    }
    ShowItem(kProduceGraph, true);
    return;
  }
  for (int id : {kXLabel, kX, kXSpin}) ShowItem(id, false);
  for (const char* entry : kRefineBicCriteria) list.AddString(entry);
  // The score tests are made for backcross models of a few QTL.
  if (CrossTypeBeginsWith(m_crossType, "B") && m_qtlCount < kScoreQtlLimit) {
    // The comparison is strict: a backcross model of 12 QTL still gets the score tests, one of 13
    // does not.
    for (int k = 0; k < 3; ++k) list.AddString(kMimScoreCriteria[k]);
    list.AddString(kRefineScoreX);
  } else {
    // Without score tests the list ends at position 5, so the default index 7 has to be replaced.
    m_criterionIndex = 0;
  }
}

void CRefineMimModelDlg::OnCriterionChanged() {
  const int entry = Combo(kCriterionList).GetCurSel();
  const bool withX = entry == kBicXEntry || entry == kScoreXEntry;
  for (int id : {kXLabel, kX, kXSpin}) ShowItem(id, withX);
  UpdateData(true);
  UpdateControlStates();
}

// Works from the members and finishes by writing them to the controls. Callers reacting to the
// user must run UpdateData(true) first, or the latest entries would be overwritten.
void CRefineMimModelDlg::UpdateControlStates() {
  const bool addDelete = m_addDelete == 1;
  const bool score = m_criterionIndex >= kFirstScoreEntry;
  ShowItem(kNewInteractions, !addDelete);
  ShowItem(kTestInteractions, !addDelete);
  ShowItem(kAddAtLeastOne, addDelete);
  ShowItem(kDeleteAtLeastOne, addDelete);
  const auto enable = [this](std::initializer_list<int> ids, bool on) {
    for (int id : ids) EnableItem(id, on);
  };
  const auto windowSize = [this](bool on) {
    for (int id : kWindowSizeGroup) EnableItem(id, on);
  };
  EnableItem(kCriterionList, true);
  switch (m_function) {
    case kOptimize:
      enable({kNewMain, kNewInteractions, kAddAtLeastOne, kTestMain, kTestInteractions,
              kDeleteAtLeastOne, kScanRadios[0], kScanRadios[1], kScanRadios[2],
              kOnlyWithoutInteraction},
             false);
      // The box is disabled without a score criterion, so its value is cleared too and no hidden
      // tick is left for the opener.
      if (!score) m_testMainAndEpistatic = 0;
      EnableItem(kTestMainAndEpistatic, score);
      windowSize(true);
      break;
    case kSearchNew:
      EnableItem(kNewMain, true);
      // An interaction needs two QTL, so this choice requires more than one in the model.
      EnableItem(kNewInteractions, !addDelete && m_qtlCount > 1);
      EnableItem(kAddAtLeastOne, addDelete);
      EnableItem(kTestMainAndEpistatic, false);
      if (m_newKind == 0) {
        enable({kScanRadios[0], kScanRadios[1], kScanRadios[2]}, false);
      } else {
        EnableItem(kScanRadios[0], true);
        // Only scan type 0 is open without a score criterion. With type 2 chosen, moving from
        // criterion 7 to criterion 3 sets the type back to 0 and disables the other two radios.
        if (!score) m_scanType = 0;
        enable({kScanRadios[1], kScanRadios[2]}, score);
      }
      windowSize(true);
      break;
    default:
      EnableItem(kTestMain, true);
      // Testing interactions also needs at least one pair already in the model, unlike searching
      // for new ones.
      EnableItem(kTestInteractions, !addDelete && m_qtlCount > 1 && m_pairCount > 0);
      EnableItem(kDeleteAtLeastOne, addDelete);
      enable({kNewMain, kNewInteractions, kAddAtLeastOne, kScanRadios[0], kScanRadios[1],
              kScanRadios[2], kTestMainAndEpistatic},
             false);
      if (m_testKind == 1) {
        EnableItem(kOnlyWithoutInteraction, false);
      } else {
        // The tick follows the criterion on each pass through this branch, so a later change of
        // function or criterion sets it again.
        m_onlyWithoutInteraction = score ? 1 : 0;
        EnableItem(kOnlyWithoutInteraction, score);
      }
      windowSize(false);
      break;
  }
  UpdateData(false);
}
