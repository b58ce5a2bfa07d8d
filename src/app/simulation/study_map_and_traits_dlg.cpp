/*
 * Edits the basic layout of a simulated study: cross, sample, seed, chromosomes with markers, and
 * traits with means. Single values travel between controls and members through DoDataExchange and
 * reach the study record in StoreToStudy. Values per chromosome or trait go straight into the
 * record's arrays as they are typed, at the index given by the current chromosome or trait box.
 * Changing that box reloads the boxes that depend on it. The page ends through OnOK after its
 * checks, or through OnFromQsi without them.
 */
#include "app/simulation/study_map_and_traits_dlg.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/shell/number_boxes.h"
#include "dataset/mcd_text.h"
#include "foundation/format_text.h"
#include "foundation/random_numbers.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/simulation_ids.h"
#include "simulation/marker_position_file.h"

namespace ui = platform::ui;

namespace {

// Shown before the marker-position file is chosen.
constexpr const char* kMarkerFileNote =
    "Format of the Marker Position (Label) Data File: \r\n"
    " \r\n"
    "Data element is arranged according to the following order: \r\n"
    "first chromosome first marker, first chromosome second marker, \r\n"
    "... until the last chromosome last marker. \r\n"
    "\r\n"
    "Each data element can be only marker position in cM or \r\n"
    "marker label and marker position seperated by space\r\n"
    "\r\n"
    "You should select correct chromosome number, correct marker\r\n"
    "number for each chromosome through the same interface before\r\n"
    "open the file. \r\n"
    "\r\n"
    "Click OK button to open a Marker Distance Data File, and \r\n"
    "Click CANCEL button to cancel the operation. \r\n";

using platform::ui::kAllFiles;

// The codes each cross uses: B1 AA, Aa and A-; B2 Aa, aa and a-; SF2 all.
constexpr bool kCodesOfCross[3][6] = {{true, true, false, true, false, false},
                                      {false, true, true, false, true, false},
                                      {true, true, true, true, true, true}};

// Fifteen significant digits keep a typed decimal as it was: 0.1 comes back as "0.1" and not as a
// long binary remainder.
std::string NumberText(double value) { return FormatText("%.15g", value); }

// The boxes take what the study can hold (simulation_params.h); the seed,
// the spacing and the variation any whole number.
constexpr NumberBoxRule kSampleSizeBox{"Sample Size", 1, kMaxSampleSize, true};
// The true in these rules asks for a whole number; kTraitMeanBox leaves it out because a mean may
// have decimals.
constexpr NumberBoxRule kSeedBox{"Ran Seed", -kNoLimit, kNoLimit, true};
constexpr NumberBoxRule kReplicationsBox{"Replications", 1, kSimMaxReplicates, true};
constexpr NumberBoxRule kChromosomeCountBox{"The Total Chrom Numbers", 1, kSimMaxChromosomes, true};
constexpr NumberBoxRule kSpacingBox{"Average Space between Markers (cM)", -kNoLimit, kNoLimit, true};
constexpr NumberBoxRule kVariationBox{"Variations of the Marker Positons (%)", -kNoLimit, kNoLimit,
                                      true};
constexpr NumberBoxRule kTraitCountBox{"Total Trait", 1, kSimMaxTraits, true};
constexpr NumberBoxRule kTraitMeanBox{"Trait Mean"};

}  // namespace

CSimulationStep1Dlg::CSimulationStep1Dlg(CSimulationParams& study, ui::Window* owner)
    : Dialog(resources::kSimulationStep1Dialog, owner), m_study(study) {
  const std::pair<int, int> spins[] = {{kChromosomesSpin, kChromosomes},
                                       {kChromosomeSpin, kChromosome},
                                       {kMarkersSpin, kMarkers},
                                       {kTraitsSpin, kTraits},
                                       {kTraitSpin, kTrait}};
  // A spin shows its position in its edit; the edit's handler follows.
  for (const auto& [spin, edit] : spins) {
    // The init captures copy the pair into the handler. Structured bindings cannot be captured by
    // plain name before C++20, and a reference to them would dangle once the constructor returns.
    OnNotification(spin, ui::Notify::kScroll, [this, spin = spin, edit = edit] {
      SetItemInt(edit, Spin(spin).GetPos());
      // The edit-change notice is raised by hand so that a spin runs the same handler as typing.
      // Scrolling from chromosome 2 to 3 therefore loads the values of chromosome 3 through
      // OnChromosomeChanged.
      OnNotify({ui::Notify::kEditChange, edit});
    });
  }
  OnNotification(kChromosomes, ui::Notify::kEditChange, [this] { OnChromosomeCountChanged(); });
  OnNotification(kChromosome, ui::Notify::kEditChange, [this] { OnChromosomeChanged(); });
  for (int id : {kMarkers, kSpacing, kVariation}) {
    OnNotification(id, ui::Notify::kEditChange, [this, id] { OnMarkerValueChanged(id); });
  }
  OnNotification(kTraits, ui::Notify::kEditChange, [this] { OnTraitCountChanged(); });
  OnNotification(kTrait, ui::Notify::kEditChange, [this] { OnTraitChanged(); });
  OnNotification(kTraitMean, ui::Notify::kEditChange, [this] { OnTraitMeanChanged(); });
  OnNotification(kRanSeed, ui::Notify::kClicked, [this] { OnRanSeed(); });
  for (int id : {kB1, kB2, kSF2}) {
    OnNotification(id, ui::Notify::kClicked, [this, id] { OnCross(id); });
  }
  OnNotification(kFromFile, ui::Notify::kClicked, [this] { OnFromFile(); });
  OnNotification(kBrowse, ui::Notify::kClicked, [this] { OnBrowse(); });
  OnNotification(kFromQsi, ui::Notify::kClicked, [this] { OnFromQsi(); });
}

// OnInitDialog does not call this, yet it sets the spins from m_chromnum and m_traitnum, so the
// members must be loaded before the dialog is shown.
void CSimulationStep1Dlg::LoadFromStudy() {
  m_cross = m_study.m_cross;
  m_samplesize = FormatText("%d", m_study.m_samplesize);
  m_seed = m_study.m_seed;
  m_drawnseed = m_study.m_drawnseed;
  m_repnum = m_study.m_repnum;
  m_mapfunc = m_study.m_mapfunc;
  m_codes = m_study.m_genocode;
  m_chromnum = m_study.m_chromnum;
  m_traitnum = m_study.m_traitnum;
}

void CSimulationStep1Dlg::StoreToStudy() {
  m_study.m_cross = m_cross;
  // The sample size is kept as text on the page and becomes a number only here; empty text gives
  // 0.
  m_study.m_samplesize = std::atoi(m_samplesize.c_str());
  m_study.m_seed = m_seed;
  m_study.m_drawnseed = m_drawnseed;
  m_study.m_repnum = m_repnum;
  m_study.m_mapfunc = m_mapfunc;
  m_study.m_genocode = m_codes;
  m_study.m_chromnum = m_chromnum;
  m_study.m_traitnum = m_traitnum;
}

void CSimulationStep1Dlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Radio(kB1, m_cross);
  ExchangeNumberBox(exchange, kSampleSize, kSampleSizeBox, m_samplesize);
  ExchangeNumberBox(exchange, kSeed, kSeedBox, m_seed);
  ExchangeNumberBox(exchange, kReplications, kReplicationsBox, m_repnum);
  exchange.ComboIndex(kMapFunction, m_mapfunc);
  for (std::size_t g = 0; g < kCodes.size(); ++g) exchange.Text(kCodes[g], m_codes[g]);
  // The order matters from here on: the chromosome count is exchanged first because it is the
  // upper limit of the current chromosome, whose number in turn names the marker box. With a count
  // of 5, chromosome 6 is refused. The trait count and current trait below depend on each other in
  // the same way.
  ExchangeNumberBox(exchange, kChromosomes, kChromosomeCountBox, m_chromnum);
  ExchangeNumberBox(exchange, kChromosome,
                    {"The Current Chromosome", 1, static_cast<double>(m_chromnum), true}, m_curchrom);
  const std::string markers = FormatText("Marker Numbers for Chr %d", m_curchrom);
  ExchangeNumberBox(exchange, kMarkers, {markers.c_str(), 1, kSimMaxMarkers, true}, m_markernum);
  ExchangeNumberBox(exchange, kSpacing, kSpacingBox, m_space);
  ExchangeNumberBox(exchange, kVariation, kVariationBox, m_var);
  exchange.Check(kFromFile, m_fromfile);
  exchange.ComboIndex(kDistance, m_distance);
  ExchangeNumberBox(exchange, kTraits, kTraitCountBox, m_traitnum);
  ExchangeNumberBox(exchange, kTrait, {"Current Trait", 1, static_cast<double>(m_traitnum), true},
                    m_curtrait);
  ExchangeNumberBox(exchange, kTraitMean, kTraitMeanBox, m_traitmean);
}

bool CSimulationStep1Dlg::OnInitDialog() {
  // Both lists are used by index, so the order of the strings must agree with the member values: 0
  // Haldane and 1 Kosambi, kIntervals 0 and kPositions 1.
  Combo(kMapFunction).AddString("Haldane");
  Combo(kMapFunction).AddString("Kosambi");
  Combo(kDistance).AddString("Interval");
  Combo(kDistance).AddString("Position");
  m_curtrait = 1;
  m_curchrom = 1;
  m_fromqsi = 0;
  // The map comes from a file only when the box is ticked on this showing.
  m_fromfile = 0;
  // The page opens on chromosome 1 and trait 1, so their array entries fill the members that
  // UpdateData(false) shows at the end.
  m_markernum = m_study.m_markernum[0];
  m_space = m_study.m_markerspace[0];
  m_var = m_study.m_markervar[0];
  SetItemText(kMarkersLabel, "Marker Numbers for Chr 1");
  Spin(kChromosomesSpin).SetRange(1, kSimMaxChromosomes);
  Spin(kChromosomesSpin).SetPos(m_chromnum);
  // The lower bound of 1 keeps the range valid when the record holds no chromosomes yet; the trait
  // spin below needs the same.
  Spin(kChromosomeSpin).SetRange(1, std::max(1, m_chromnum));
  Spin(kChromosomeSpin).SetPos(1);
  Spin(kMarkersSpin).SetRange(1, kSimMaxMarkers);
  Spin(kMarkersSpin).SetPos(m_markernum);
  Spin(kTraitsSpin).SetRange(1, kSimMaxTraits);
  Spin(kTraitsSpin).SetPos(m_traitnum);
  Spin(kTraitSpin).SetRange(1, std::max(1, m_traitnum));
  Spin(kTraitSpin).SetPos(1);
  m_traitmean = m_study.m_traitmean[0];
  m_distance = kPositions;
  // These controls belong to the marker-position file and stay off until OnFromFile sees its box
  // ticked.
  for (int id : {kBrowse, kDistanceLabel, kDistance}) EnableItem(id, false);
  for (std::size_t g : {2u, 4u, 5u}) EnableItem(kCodes[g], false);
  UpdateData(false);
  return true;
}

// Turns the number in the box, counted from 1, into an array index: 1 gives 0. The limit is the
// capacity of the arrays and not the current count, so a number half typed cannot index past their
// end. CurrentTrait does the same for traits.
int CSimulationStep1Dlg::CurrentChromosome() const {
  return m_curchrom >= 1 && m_curchrom <= kSimMaxChromosomes ? m_curchrom - 1 : -1;
}

int CSimulationStep1Dlg::CurrentTrait() const {
  return m_curtrait >= 1 && m_curtrait <= kSimMaxTraits ? m_curtrait - 1 : -1;
}

void CSimulationStep1Dlg::OnChromosomeCountChanged() {
  m_chromnum = ItemInt(kChromosomes);
  // The typed count can be out of range at this moment, so it is clamped for the spin only: 0
  // gives the range 1 to 1, while m_chromnum keeps the 0 for the check on leaving the page.
  Spin(kChromosomeSpin).SetRange(1, std::clamp(m_chromnum, 1, kSimMaxChromosomes));
  // Lowering the count can leave the current chromosome beyond it. With chromosome 5 shown and the
  // count cut from 8 to 3, the page goes back to chromosome 1 and reloads its values.
  if (ItemInt(kChromosome) > m_chromnum) {
    Spin(kChromosomeSpin).SetPos(1);
    SetItemInt(kChromosome, 1);
    OnChromosomeChanged();
  }
}

void CSimulationStep1Dlg::OnChromosomeChanged() {
  m_curchrom = ItemInt(kChromosome);
  ShowChromosome();
}

// Fills the marker boxes from the record for the current chromosome. An index of -1 leaves them as
// they are, which happens while the chromosome box holds no usable number.
void CSimulationStep1Dlg::ShowChromosome() {
  const int c = CurrentChromosome();
  if (c < 0) return;
  const auto chromosome = static_cast<std::size_t>(c);
  SetItemInt(kMarkers, m_study.m_markernum[chromosome]);
  SetItemInt(kSpacing, m_study.m_markerspace[chromosome]);
  SetItemInt(kVariation, m_study.m_markervar[chromosome]);
  Spin(kMarkersSpin).SetRange(1, kSimMaxMarkers);
  Spin(kMarkersSpin).SetPos(m_study.m_markernum[chromosome]);
  SetItemText(kMarkersLabel, FormatText("Marker Numbers for Chr %d", c + 1));
}

// Serves the marker count, spacing and variation boxes, with the control id choosing the array. It
// runs at every edit, so typing 12 stores 1 and then 12.
void CSimulationStep1Dlg::OnMarkerValueChanged(int id) {
  const int c = CurrentChromosome();
  if (c < 0) return;
  const auto chromosome = static_cast<std::size_t>(c);
  // A chromosome keeps the last number typed for it; text that is no
  // number is refused, naming the box, when the page is left.
  const std::optional<int> typed = TypedWholeNumber(ItemText(id));
  if (!typed) return;
  const int value = *typed;
  if (id == kMarkers) m_study.m_markernum[chromosome] = value;
  if (id == kSpacing) m_study.m_markerspace[chromosome] = value;
  if (id == kVariation) m_study.m_markervar[chromosome] = value;
}

void CSimulationStep1Dlg::OnTraitCountChanged() {
  m_traitnum = ItemInt(kTraits);
  Spin(kTraitSpin).SetRange(1, std::clamp(m_traitnum, 1, kSimMaxTraits));
  // Works as for chromosomes: a current trait beyond the new count falls back to trait 1, and its
  // mean is loaded.
  if (ItemInt(kTrait) > m_traitnum) {
    Spin(kTraitSpin).SetPos(1);
    SetItemInt(kTrait, 1);
    OnTraitChanged();
  }
}

void CSimulationStep1Dlg::OnTraitChanged() {
  m_curtrait = ItemInt(kTrait);
  const int t = CurrentTrait();
  if (t < 0) return;
  // The member is set along with the box, because OnOK writes m_traitmean back to the current
  // trait.
  m_traitmean = m_study.m_traitmean[static_cast<std::size_t>(t)];
  SetItemText(kTraitMean, NumberText(m_traitmean));
}

void CSimulationStep1Dlg::OnTraitMeanChanged() {
  const int t = CurrentTrait();
  if (t < 0) return;
  const std::optional<double> typed = TypedNumber(ItemText(kTraitMean));
  // Text that is not yet a number, such as a lone minus sign, leaves the stored mean alone until
  // the typing is complete.
  if (!typed) return;
  m_traitmean = *typed;
  m_study.m_traitmean[static_cast<std::size_t>(t)] = m_traitmean;
}

void CSimulationStep1Dlg::OnRanSeed() {
  // The box is read and checked by itself, so a wrong value elsewhere on the page does not stop
  // the draw.
  const std::optional<double> typed = ReadNumberBox(*this, kSeed, kSeedBox);
  if (!typed) return;
  auto seed = static_cast<std::int32_t>(*typed);
  // The generator receives the seed by address; the number it returns is dropped and the value
  // left in seed becomes the new seed.
  RandomUniform(&seed);
  m_seed = seed;
  // Both members agree right after a draw. A seed typed later changes m_seed alone, which lets the
  // two be told apart.
  m_drawnseed = seed;
  SetItemInt(kSeed, seed);
}

void CSimulationStep1Dlg::OnCross(int id) {
  // The cross constants serve as row numbers of kCodesOfCross and must stay within its three rows.
  // The columns follow kCodes, so B2 enables the boxes for Aa, aa and a-.
  const int cross = id == kB1 ? kSimCrossB1 : id == kB2 ? kSimCrossB2 : kSimCrossSF2;
  for (std::size_t g = 0; g < kCodes.size(); ++g) EnableItem(kCodes[g], kCodesOfCross[cross][g]);
}

void CSimulationStep1Dlg::OnFromFile() {
  const bool fromFile = IsChecked(kFromFile);
  // With a file as the source, OK stays disabled until OnBrowse has read one. Spacing and
  // variation are disabled too, while the marker count stays open because the file's positions are
  // divided by it.
  for (int id : {static_cast<int>(platform::IDOK), kSpacing, kVariation}) EnableItem(id, !fromFile);
  for (int id : {kBrowse, kDistanceLabel, kDistance}) EnableItem(id, fromFile);
}

void CSimulationStep1Dlg::OnBrowse() {
  // The chromosome count goes into the record before the file is read, because ReadMarkerPositions
  // works on m_study and not on the page's members.
  const std::optional<double> chromosomes = ReadNumberBox(*this, kChromosomes, kChromosomeCountBox);
  if (!chromosomes) return;
  m_study.m_chromnum = static_cast<int>(*chromosomes);
  if (platform::MessageBox(kMarkerFileNote, "Veltrixpad", platform::MB_OKCANCEL) != platform::IDOK) {
    return;
  }
  ui::FileDialogRequest request;
  request.default_extension = "txt";
  request.filters = {{"Marker Information File (*.txt)", "*.txt"}, kAllFiles};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  // OK is enabled ahead of the reading and disabled again on either failure below, so a file that
  // cannot be used also withdraws the OK gained from an earlier one.
  EnableItem(platform::IDOK, true);
  std::ifstream file(*path);
  if (!file) {
    platform::MessageBox(FormatText("Veltrixpad cannot open the file <%s>. ", path->c_str()));
    EnableItem(platform::IDOK, false);
    return;
  }
  std::ostringstream text;
  text << file.rdbuf();
  // An empty text means that the positions were read; otherwise it is the message to show.
  if (const std::string problem = ReadMarkerPositions(text.str(), *path, m_study);
      !problem.empty()) {
    platform::MessageBox(problem);
    EnableItem(platform::IDOK, false);
  }
}

void CSimulationStep1Dlg::OnFromQsi() {
  ui::FileDialogRequest request;
  request.default_extension = "qsi";
  request.filters = {{"QTL Simulation Information (*.qsi)", "*.qsi"}, kAllFiles};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  UpdateData(true);
  // The caller learns from m_fromqsi and m_qsipath that the study is to be read from this file.
  // The count check of OnOK is therefore not made on this way out.
  m_qsipath = *path;
  m_fromqsi = 1;
  StoreToStudy();
  EndDialog(platform::IDOK);
}

void CSimulationStep1Dlg::OnOK() {
  if (!UpdateData(true)) return;
  // UpdateData has just read the mean of the trait on show; the other traits' means are already in
  // the array.
  if (const int t = CurrentTrait(); t >= 0) m_study.m_traitmean[static_cast<std::size_t>(t)] = m_traitmean;
  StoreToStudy();
  // The check works on the record, so the members have to be stored first. A problem keeps the
  // page open for correction.
  if (const std::string problem = CheckStudyCounts(m_study); !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  EndDialog(platform::IDOK);
}
