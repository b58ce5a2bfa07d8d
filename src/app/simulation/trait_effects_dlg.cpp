/*
 * Collects the QTL count, heritability, variance shares and effect settings of each simulated
 * trait, one trait at a time, and then the study's file name and folder. The controls exchange
 * with members that hold only the trait numbered m_shown. StoreShownTrait and LoadShownTrait move
 * those members to and from the study record and the settings list, so a store must come before
 * m_shown changes and a load after it. OnNextTrait steps through the traits in a circle, and OnOK
 * checks them all before the page closes.
 */
#include "app/simulation/trait_effects_dlg.h"

#include <cstddef>

#include "app/shell/number_boxes.h"
#include "app/shell/working_dir_dlg.h"
#include "foundation/format_text.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "resources/simulation_ids.h"
#include "simulation/simulation_study.h"

namespace ui = platform::ui;

namespace {

constexpr int kMaxQtlOffered = 39;
constexpr int kMaxSignRatio = 50;
constexpr double kDefaultHeritability = 0.8;
constexpr double kDefaultVariance = 0.1;
constexpr int kDefaultQtl = 6;
constexpr int kDefaultSignRatio = 2;
// This array and the names below are indexed by effect kind, so their order must match that of
// kEffects: the additive shape starts at 3.0, the dominance shape at 1.2 and the epistatic shape
// at 0.3.
constexpr double kDefaultParameters[3] = {3.0, 1.2, 0.3};
constexpr const char* kEffectNames[3] = {"Additive Effect", "Dominate Effect", "Epistatic Effect"};

// The boxes of a trait: the study holds up to 25 QTL a trait, the
// heritability is a share strictly between 0 and 1, V(d) and V(i) are
// shares of it (a negative one would scale the effects by the root of a
// negative number), the sign ratios take what their spins offer and a
// gamma distribution needs a positive shape.
constexpr NumberBoxRule kQtlNumbersBox{"QTL Numbers", 1, kSimMaxQtl, true};
constexpr NumberBoxRule kHeritabilityBox{"Heritability", 0.0, 1.0, false, true};
constexpr NumberBoxRule kVdBox{"V(d)", 0.0};
constexpr NumberBoxRule kViBox{"V(i)", 0.0};

}  // namespace

CSimulationStep2Dlg::CSimulationStep2Dlg(CSimulationParams& study,
                                         std::vector<CSimEffectSettings>& settings,
                                         ui::Window* owner)
    : Dialog(resources::kSimulationStep2Dialog, owner), m_study(study), m_settings(settings) {
  for (int kind = 0; kind < 3; ++kind) {
    const EffectIds& ids = kEffects[kind];
    // Each handler captures kind by value, so it keeps the column it was made for after the loop
    // has moved on.
    OnNotification(ids.same, ui::Notify::kClicked, [this, kind] { OnDirection(kind, false); });
    OnNotification(ids.both, ui::Notify::kClicked, [this, kind] { OnDirection(kind, true); });
    OnNotification(ids.equal, ui::Notify::kClicked, [this, kind] { OnDistribution(kind, false); });
    OnNotification(ids.normal, ui::Notify::kClicked, [this, kind] { OnDistribution(kind, false); });
    OnNotification(ids.gamma, ui::Notify::kClicked, [this, kind] { OnDistribution(kind, true); });
  }
  // The additive check box gets no handler because OnInitDialog disables it; additive effects stay
  // switched on.
  OnNotification(kEffects[kSimDominance].check, ui::Notify::kClicked, [this] { OnDominanceCheck(); });
  OnNotification(kEffects[kSimEpistatic].check, ui::Notify::kClicked, [this] { OnEpistasisCheck(); });
  OnNotification(kNextTrait, ui::Notify::kClicked, [this] { OnNextTrait(); });
  OnNotification(kFolderButton, ui::Notify::kClicked, [this] { OnFolder(); });
}

void CSimulationStep2Dlg::DoDataExchange(ui::DataExchange& exchange) {
  ExchangeNumberBox(exchange, kQtl, kQtlNumbersBox, m_qtlnum);
  ExchangeNumberBox(exchange, kHeritability, kHeritabilityBox, m_heritability);
  ExchangeNumberBox(exchange, kVd, kVdBox, m_vd);
  ExchangeNumberBox(exchange, kVi, kViBox, m_vi);
  for (std::size_t kind = 0; kind < kEffects.size(); ++kind) {
    const EffectIds& ids = kEffects[kind];
    exchange.Check(ids.check, m_effects.m_on[kind]);
    exchange.Radio(ids.same, m_effects.m_direction[kind]);
    // The column's name goes into the box name so that a refused value can be told apart among the
    // three columns. The string is a named local because the rule holds only a pointer to its
    // characters.
    const std::string ratio = FormatText("Sign's Ratio (%s)", kEffectNames[kind]);
    ExchangeNumberBox(exchange, ids.ratio, {ratio.c_str(), 1, kMaxSignRatio, true},
                      m_effects.m_signratio[kind]);
    exchange.Radio(ids.equal, m_effects.m_distribution[kind]);
    const std::string shape = FormatText("Parameter (%s)", kEffectNames[kind]);
    ExchangeNumberBox(exchange, ids.parameter, {shape.c_str(), 0.0, kNoLimit, false, true},
                      m_effects.m_parameter[kind]);
  }
  exchange.Text(kFileName, m_filename);
  exchange.Text(kFolder, m_folder);
}

bool CSimulationStep2Dlg::OnInitDialog() {
  // At least one entry is made, so the index of the first trait is valid even when the record
  // counts no traits.
  m_settings.resize(static_cast<std::size_t>(std::max(m_study.m_traitnum, 1)));
  m_heritability = kDefaultHeritability;
  m_vd = kDefaultVariance;
  m_vi = kDefaultVariance;
  m_qtlnum = kDefaultQtl;
  for (int kind = 0; kind < 3; ++kind) {
    m_effects.m_on[kind] = 1;
    m_effects.m_direction[kind] = kSimSameSign;
    m_effects.m_signratio[kind] = kDefaultSignRatio;
    m_effects.m_distribution[kind] = kSimGammaEffects;
    m_effects.m_parameter[kind] = kDefaultParameters[kind];
  }
  // The loop starts at the second trait; the first one is on show and gets its heritability from
  // the member through StoreShownTrait.
  for (int t = 1; t < m_study.m_traitnum; ++t) {
    m_study.m_heritability[static_cast<std::size_t>(t)] = kDefaultHeritability;
  }
  m_shown = 0;
  ShowTitle();
  for (int kind : {kSimAdditive, kSimEpistatic}) {
    const EffectIds& ids = kEffects[kind];
    for (int id : {ids.ratioLabel, ids.oneLabel, ids.ratio, ids.ratioSpin}) EnableItem(id, false);
  }
  Spin(kQtlSpin).SetRange(1, kMaxQtlOffered);
  Spin(kQtlSpin).SetPos(m_qtlnum);
  ResetSpins();
  EnableItem(kEffects[kSimAdditive].check, false);
  // Dominance effects are offered from SF2 upwards. For the backcrosses the effect is switched off
  // in m_effects as well as on the page, before the loop below copies m_effects to every trait.
  if (m_study.m_cross >= kSimCrossSF2) {
    ShowItem(kEffects[kSimDominance].check, true);
    EnableItem(kEffects[kSimDominance].check, true);
  } else {
    m_effects.m_on[kSimDominance] = 0;
    EnableItem(kEffects[kSimDominance].check, false);
    EnableDominanceColumn(false);
    for (int id : {kVd, kVdLabel}) EnableItem(id, false);
  }
  const bool several = m_study.m_traitnum > 1;
  // With several traits OK starts disabled, and OnNextTrait enables it on reaching the last one. A
  // single trait has nowhere to step to, so OK is open from the start.
  EnableItem(kNextTrait, several);
  EnableItem(platform::IDOK, !several);
  SetItemText(kNextTrait, "Next Trait");
  for (int t = 0; t < m_study.m_traitnum; ++t) {
    const auto trait = static_cast<std::size_t>(t);
    m_study.m_traitqtl[trait] = m_qtlnum;
    m_study.m_viratio[trait] = m_vi;
    m_study.m_vdratio[trait] = m_vd;
    m_settings[trait] = m_effects;
  }
  UpdateData(false);
  return true;
}

void CSimulationStep2Dlg::ShowTitle() {
  SetText(FormatText("Simulation Data Control Dialog -- Step2 (Trait %d)", m_shown + 1));
}

void CSimulationStep2Dlg::ResetSpins() {
  for (const EffectIds& ids : kEffects) {
    Spin(ids.ratioSpin).SetRange(1, kMaxSignRatio);
    Spin(ids.ratioSpin).SetPos(1);
  }
}

void CSimulationStep2Dlg::StoreShownTrait() {
  const auto t = static_cast<std::size_t>(m_shown);
  m_study.m_traitqtl[t] = m_qtlnum;
  m_study.m_heritability[t] = m_heritability;
  m_study.m_viratio[t] = m_vi;
  m_study.m_vdratio[t] = m_vd;
  m_settings[t] = m_effects;
}

void CSimulationStep2Dlg::LoadShownTrait() {
  const auto t = static_cast<std::size_t>(m_shown);
  m_qtlnum = m_study.m_traitqtl[t];
  m_heritability = m_study.m_heritability[t];
  m_vi = m_study.m_viratio[t];
  m_vd = m_study.m_vdratio[t];
  m_effects = m_settings[t];
}

// Checks the traits from first to last, both included, and returns the first problem found or an
// empty string. It reads the record and the settings list, so the shown trait has to be stored
// before the call.
std::string CSimulationStep2Dlg::TraitProblem(int first, int last) const {
  for (int t = first; t <= last; ++t) {
    std::string problem = TraitEntryProblem(m_study, m_settings[static_cast<std::size_t>(t)], t);
    if (!problem.empty()) return problem;
  }
  return {};
}

void CSimulationStep2Dlg::OnDirection(int kind, bool both) {
  // The page is read into the members first, so that they hold the newly chosen radio button. The
  // sign ratio matters only when effects take both signs, and its controls follow that choice.
  UpdateData(true);
  const EffectIds& ids = kEffects[static_cast<std::size_t>(kind)];
  for (int id : {ids.ratioLabel, ids.oneLabel, ids.ratio, ids.ratioSpin}) EnableItem(id, both);
}

void CSimulationStep2Dlg::OnDistribution(int kind, bool gamma) {
  UpdateData(true);
  const EffectIds& ids = kEffects[static_cast<std::size_t>(kind)];
  // Equal and normal effects both arrive here with gamma false, since only the gamma distribution
  // uses the shape parameter.
  for (int id : {ids.parameterLabel, ids.parameter}) EnableItem(id, gamma);
  if (gamma) Item(ids.parameter).SetFocus();
}

void CSimulationStep2Dlg::EnableEffectColumn(int kind, bool on) {
  const EffectIds& ids = kEffects[static_cast<std::size_t>(kind)];
  for (int id : {ids.directionBox, ids.same, ids.both, ids.ratioLabel, ids.oneLabel, ids.ratio,
                 ids.ratioSpin, ids.distributionBox, ids.equal, ids.normal, ids.gamma,
                 ids.parameterLabel, ids.parameter}) {
    EnableItem(id, on);
  }
}

void CSimulationStep2Dlg::EnableDominanceColumn(bool on) { EnableEffectColumn(kSimDominance, on); }

void CSimulationStep2Dlg::OnDominanceCheck() {
  UpdateData(true);
  const bool on = IsChecked(kEffects[kSimDominance].check);
  EnableDominanceColumn(on);
  // V(i) is opened only when epistasis is ticked as well; ticking dominance alone leaves it as it
  // was.
  if (on && IsChecked(kEffects[kSimEpistatic].check)) {
    for (int id : {kVi, kViLabel}) EnableItem(id, true);
  }
  EnableItem(platform::IDOK, true);
  UpdateData(false);
}

void CSimulationStep2Dlg::OnEpistasisCheck() {
  UpdateData(true);
  const bool on = IsChecked(kEffects[kSimEpistatic].check);
  EnableEffectColumn(kSimEpistatic, on);
  for (int id : {kVi, kViLabel}) EnableItem(id, on);
  EnableItem(platform::IDOK, true);
  UpdateData(false);
}

void CSimulationStep2Dlg::OnNextTrait() {
  if (!UpdateData(true)) return;
  StoreShownTrait();
  // A trait with a problem stays on show, because m_shown has not moved yet.
  if (const std::string problem = TraitProblem(m_shown, m_shown); !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  // The remainder leads from the last trait back to the first: with three traits, m_shown runs 0,
  // 1, 2, 0. The button is enabled only for more than one trait, so the divisor is not zero.
  m_shown = (m_shown + 1) % m_study.m_traitnum;
  const bool last = m_shown == m_study.m_traitnum - 1;
  SetItemText(kNextTrait, last ? "First Trait" : "Next Trait");
  if (last) EnableItem(platform::IDOK, true);
  ShowTitle();
  LoadShownTrait();
  // The spin keeps its own position, so it is set to the loaded trait's QTL count; otherwise the
  // next scroll would start from the previous trait's number.
  Spin(kQtlSpin).SetRange(1, kMaxQtlOffered);
  Spin(kQtlSpin).SetPos(m_qtlnum);
  ResetSpins();
  UpdateData(false);
}

void CSimulationStep2Dlg::OnFolder() {
  UpdateData(true);
  // The chosen folder receives the study's files; the process's current
  // directory stays until the study's data set is opened.
  const std::string current = platform::CurrentDirectory();
  CWorkingDirDlg folder(this);
  folder.m_dir = m_folder;
  const int answer = folder.DoModal();
  // The directory is put back before the answer is looked at, so it is restored after Cancel as
  // well as after OK.
  platform::ChangeCurrentDirectory(current);
  if (answer != platform::IDOK) return;
  m_folder = folder.m_dir;
  UpdateData(false);
}

void CSimulationStep2Dlg::OnOK() {
  if (!UpdateData(true)) return;
  // The name is shortened before the test for an empty one, so a name of which nothing is left is
  // refused too.
  m_filename = NameBeforeFirstDot(m_filename);
  StoreShownTrait();
  // All traits are checked and not just the one on show, because the settings of the others come
  // from earlier steps or from the defaults. A trait problem is reported ahead of a missing file
  // name.
  std::string problem = TraitProblem(0, m_study.m_traitnum - 1);
  if (problem.empty() && m_filename.empty()) problem = "Please enter a file name. ";
  if (!problem.empty()) {
    platform::MessageBox(problem);
    // Writes the members back so that the file name box shows the shortened name while the page
    // stays open.
    UpdateData(false);
    return;
  }
  EndDialog(platform::IDOK);
}
