/*
 * Edits the composite interval mapping settings as texts. The caller fills the "Io" fields,
 * OnInitDialog copies them to the controls' fields and shows those, and OnOK reads the controls
 * back and copies the other way. The "Io" fields therefore keep the caller's values until every
 * check in OnOK has passed. The other-trait text and the manual flag have no such second copy, so
 * a caller must take them over only after IDOK, as EditCimControlSettings does.
 */
#include "app/scan/cim_control_dlg.h"

#include <cstdlib>

#include "analyses/scan/other_trait_marks.h"
#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

// Positions in the two lists, counted from 0 in the order in which OnInitDialog adds the strings;
// reordering those strings means changing these too.
constexpr int kStandardModel = 2;  // "Model 6: Standard Model"
constexpr int kForwardAndBackward = 2;

// The settings' boxes: the engine takes no negative count or window, and
// the stepwise regression's probabilities are probabilities.
constexpr NumberBoxRule kMarkerCountBox{"Control marker numbers", 0.0, kNoLimit, true};
constexpr NumberBoxRule kWindowSizeBox{"Window size (cM)", 0.0};
constexpr NumberBoxRule kProbabilityInBox{"Probability for into", 0.0, 1.0};
constexpr NumberBoxRule kProbabilityOutBox{"Probability for out", 0.0, 1.0};

}  // namespace

// Numbers count from 1 while the array counts from 0. Odd entries end in tabs and even ones in a
// line break, so with three traits 001 and 002 share a line and 003 starts the next.
std::string OtherTraitNameList(const CSourceData& data) {
  std::string text = "====== Other Trait Name List ======\r\n\r\n";
  for (int i = 1; i <= data.m_otherTraitCount; ++i) {
    text += FormatText(" %.3d : %s", i, data.m_otherTraits[i - 1].m_name.c_str());
    text += i % 2 == 1 ? "\t\t\t" : "\t\r\n";
  }
  return text;
}

CCimControlDlg::CCimControlDlg(platform::ui::Window* owner)
    : Dialog(resources::kCimControlDialog, owner) {
  using platform::ui::Notify;
  // The fields are read first because EnableByModel decides by m_modelIndex, which holds the
  // earlier choice until UpdateData has run.
  OnNotification(kModelList, Notify::kCloseUp, [this] {
    UpdateData(true);
    EnableByModel();
  });
  OnNotification(kMethodList, Notify::kCloseUp, [this] {
    UpdateData(true);
    EnableByMethod();
  });
  OnNotification(kOtherTraitList, Notify::kClicked, [this] { ShowOtherTraitList(); });
}

void CCimControlDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  ExchangeNumberBox(exchange, kProbabilityIn, kProbabilityInBox, m_pInEdit);
  ExchangeNumberBox(exchange, kMarkerCount, kMarkerCountBox, m_nbpEdit);
  exchange.Check(kManual, m_manual);
  exchange.ComboIndex(kModelList, m_modelIndex);
  // Exchanged as plain text; its numbers and ranges are checked in OnOK only, so changing the
  // model or the method does not check them.
  exchange.Text(kOtherTraits, m_otraits);
  ExchangeNumberBox(exchange, kProbabilityOut, kProbabilityOutBox, m_pOutEdit);
  exchange.ComboIndex(kMethodList, m_methodIndex);
  ExchangeNumberBox(exchange, kWindowSize, kWindowSizeBox, m_windowEdit);
}

bool CCimControlDlg::OnInitDialog() {
  // The lists are filled before UpdateData(false) below, which sets their selections by index.
  for (const char* model :
       {"Model 1: All Marker Control", "Model 2: Unlinked Marker Control", "Model 6: Standard Model"})
    Combo(kModelList).AddString(model);
  for (const char* method : {"1. Forward Regression Method", "2. Backward Regression Method",
                             "3. Forward & Backward Method"})
    Combo(kMethodList).AddString(method);
  // The dialog always opens on the standard model, whatever was chosen.
  m_modelIndex = kStandardModel;
  m_nbpEdit = m_nbpIo;
  m_windowEdit = m_windowIo;
  m_pInEdit = m_pInIo;
  m_pOutEdit = m_pOutIo;
  // "2" gives index 2, forward and backward; an empty text gives 0, forward. It has to be set
  // before EnableByModel, which may go on to EnableByMethod.
  m_methodIndex = std::atoi(m_methodIo.c_str());
  EnableByModel();
  if (m_pData == nullptr || m_pData->m_otherTraitCount == 0) {
    EnableItem(kOtherTraits, false);
    EnableItem(kOtherTraitList, false);
    // With no other traits to choose from, an earlier text is dropped, so OK returns an empty list
    // and the caller marks nothing.
    m_otraits.clear();
  }
  UpdateData(false);
  return true;
}

void CCimControlDlg::EnableByModel() {
  // Only index 2, model 6, passes this test. EnableByMethod then settles the remaining three
  // boxes, which the other models switch off below.
  const bool standard = m_modelIndex > 1;
  EnableItem(kWindowSize, standard);
  EnableItem(kMethodList, standard);
  if (standard) {
    EnableByMethod();
    return;
  }
  EnableItem(kMarkerCount, false);
  EnableItem(kProbabilityIn, false);
  EnableItem(kProbabilityOut, false);
}

// Only the enabling changes: a box that is switched off keeps its text, and OnOK still hands that
// text back.
void CCimControlDlg::EnableByMethod() {
  const bool both_ways = m_methodIndex == kForwardAndBackward;
  EnableItem(kProbabilityIn, both_ways);
  EnableItem(kProbabilityOut, both_ways);
  EnableItem(kMarkerCount, !both_ways);
}

void CCimControlDlg::ShowOtherTraitList() {
  if (m_pData != nullptr) {
    platform::MessageBox(OtherTraitNameList(*m_pData), "Veltrixpad",
                         platform::MB_OK | platform::MB_ICONINFORMATION);
  }
}

void CCimControlDlg::OnOK() {
  // Either failure returns before anything is copied, and the dialog stays open.
  if (!UpdateData(true) || !ReadNumberRangeTextBox(*this, kOtherTraits, "Other traits")) return;
  // Turns the list index into the model's number: 0 gives "1", 1 gives "2", and 2 gives "6" (2 +
  // 4), since the list goes from model 2 straight to model 6.
  m_modelOut = FormatText("%d", m_modelIndex > 1 ? m_modelIndex + 4 : m_modelIndex + 1);
  m_nbpIo = m_nbpEdit;
  m_windowIo = m_windowEdit;
  m_methodIo = FormatText("%d", m_methodIndex);
  m_pInIo = m_pInEdit;
  m_pOutIo = m_pOutEdit;
  EndDialog(platform::IDOK);
}

bool EditCimControlSettings(platform::ui::Window* owner, CSourceData* data,
                            MappingSettings& settings, std::string& other_traits, int& manual) {
  CCimControlDlg dialog(owner);
  dialog.m_otraits = other_traits;
  dialog.m_manual = manual;
  dialog.m_nbpIo = settings.background;
  dialog.m_windowIo = settings.window;
  dialog.m_methodIo = settings.regression_method;
  dialog.m_pInIo = settings.probability_in;
  dialog.m_pOutIo = settings.probability_out;
  dialog.m_modelOut = settings.model;
  dialog.m_pData = data;
  // A cancelled dialog leaves settings, other_traits and manual untouched, because they are
  // assigned only below this line.
  if (dialog.DoModal() != platform::IDOK) return false;
  manual = dialog.m_manual;
  settings.model = dialog.m_modelOut;
  settings.background = dialog.m_nbpIo;
  settings.window = dialog.m_windowIo;
  settings.regression_method = dialog.m_methodIo;
  settings.probability_in = dialog.m_pInIo;
  settings.probability_out = dialog.m_pOutIo;
  other_traits = dialog.m_otraits;
  if (!other_traits.empty() && data != nullptr) MarkChosenOtherTraits(*data, other_traits);
  return true;
}
