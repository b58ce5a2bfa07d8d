/*
 * Shows a data set's basic facts and keeps the dependent choices in step while the user edits
 * them. FillFrom loads the members and must run before the dialog opens, since OnInitDialog fills
 * the lists and then writes those members to the controls. Each change handler reads all the
 * controls, adjusts m_choices and writes them back, so entries made elsewhere in the dialog
 * survive.
 */
#include "app/data_set/basic_info_dlg.h"

#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kLowestGeneration = 2;
constexpr int kHighestGeneration = 200;

}  // namespace

CBasicInfoDlg::CBasicInfoDlg(platform::ui::Window* owner)
    : Dialog(resources::kBasicInfoDialog, owner) {
  using platform::ui::Notify;
  OnNotification(kCrossList, Notify::kSelChange, [this] { OnCrossChange(); });
  OnNotification(kMapFunctionList, Notify::kSelChange, [this] { OnMapFunctionChange(); });
  OnNotification(kUnitsList, Notify::kSelChange, [this] { OnUnitsChange(); });
  OnNotification(kPositionTypeList, Notify::kSelChange, [this] { OnPosTypeChange(); });
}

void CBasicInfoDlg::FillFrom(const CSourceData& data, const std::string& text) {
  m_chrnum = data.m_chromosomeCount;
  m_traitnum = data.m_traitCount;
  m_indnum = data.m_sampleSize;
  m_otraitnum = data.m_otherTraitCount;
  m_choices = ReadBasicInfo(data, text);
}

void CBasicInfoDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.Int(kChromosomes, m_chrnum);
  exchange.Int(kTraits, m_traitnum);
  exchange.Int(kIndividuals, m_indnum);
  exchange.Int(kOtherTraits, m_otraitnum);
  exchange.Int(kGeneration, m_choices.generation);
  exchange.Text(kMissing, m_choices.missing);
  exchange.ComboIndex(kCrossList, m_choices.cross);
  for (int i = 0; i < 6; ++i) exchange.Text(kSymbolEdits[i], m_choices.symbols[i]);
  exchange.ComboIndex(kMapFunctionList, m_choices.map_function);
  exchange.ComboIndex(kPositionTypeList, m_choices.position_type);
  exchange.ComboIndex(kUnitsList, m_choices.units);
}

bool CBasicInfoDlg::OnInitDialog() {
  // The order matters: the index in this list is the value of m_choices.cross that EnableSymbols
  // tests. The items must also be there before UpdateData(false) can select one.
  for (const char* cross : {"B1", "B2", "Ri0", "Ri1", "Ri2", "SF(n)", "RF(n)", "T(B1)SF(n)",
                            "T(B1)RF(n)", "T(B2)SF(n)", "T(B2)RF(n)"})
    Combo(kCrossList).AddString(cross);
  for (const char* function : kMapFunctionItems) Combo(kMapFunctionList).AddString(function);
  for (const char* type : kPositionTypeItems) Combo(kPositionTypeList).AddString(type);
  for (const char* units : kUnitsItems) Combo(kUnitsList).AddString(units);
  Spin(kGenerationSpin).SetRange(kLowestGeneration, kHighestGeneration);
  Spin(kGenerationSpin).SetPos(m_choices.generation);
  EnableSymbols();
  UpdateData(false);
  return true;
}

void CBasicInfoDlg::EnableSymbols() {
  // Columns AA, Aa, aa, A-, a-, -- and the generation. A cross outside the
  // list (no selection) keeps every box open.
  static constexpr bool kBackcross1[7] = {true, true, false, true, false, false, false};
  static constexpr bool kBackcross2[7] = {false, true, true, false, true, false, false};
  static constexpr bool kInbred[7] = {true, false, true, false, false, true, false};
  static constexpr bool kAll[7] = {true, true, true, true, true, true, true};
  // Cross 3, "Ri1", takes kInbred: AA, aa and -- are open, the other symbols and the generation
  // closed. Crosses 5 to 10, from "SF(n)" on, keep kAll.
  const int cross = m_choices.cross;
  const bool* on = kAll;
  if (cross == 0) on = kBackcross1;
  else if (cross == 1) on = kBackcross2;
  else if (cross >= 2 && cross <= 4) on = kInbred;
  for (int i = 0; i < 6; ++i) EnableItem(kSymbolEdits[i], on[i]);
  // Without a selected cross the symbols stay open through kAll, but the generation closes because
  // the index is below 0.
  EnableItem(kGeneration, on[6] && cross >= 0);
  EnableItem(kGenerationSpin, on[6] && cross >= 0);
}

void CBasicInfoDlg::OnCrossChange() {
  UpdateData(true);
  EnableSymbols();
  UpdateData(false);
}

// The list just changed wins and the others follow. Going from kFixed to kHaldane turns
// recombination units into centimorgans but leaves the position type at kInterval, which is valid
// with either function.
void CBasicInfoDlg::OnMapFunctionChange() {
  UpdateData(true);
  BasicInfoChoices& c = m_choices;
  if ((c.map_function == kHaldane || c.map_function == kKosambi) && c.units == kRecombination)
    c.units = kCentiMorgan;
  if (c.map_function == kFixed) {
    c.position_type = kInterval;
    c.units = kRecombination;
  }
  UpdateData(false);
}

// The same rule from the units' side: choosing Morgan under a fixed function switches to Haldane,
// and choosing recombination forces both the fixed function and intervals.
void CBasicInfoDlg::OnUnitsChange() {
  UpdateData(true);
  BasicInfoChoices& c = m_choices;
  if ((c.units == kCentiMorgan || c.units == kMorgan) && c.map_function == kFixed)
    c.map_function = kHaldane;
  if (c.units == kRecombination) {
    c.map_function = kFixed;
    c.position_type = kInterval;
  }
  UpdateData(false);
}

void CBasicInfoDlg::OnPosTypeChange() {
  UpdateData(true);
  BasicInfoChoices& c = m_choices;
  // Positions exclude the fixed function and recombination units, so both are replaced. Choosing
  // intervals changes nothing else, since they go with every function and unit.
  if (c.position_type == kPosition) {
    if (c.map_function == kFixed) c.map_function = kHaldane;
    if (c.units == kRecombination) c.units = kCentiMorgan;
  }
  UpdateData(false);
}
