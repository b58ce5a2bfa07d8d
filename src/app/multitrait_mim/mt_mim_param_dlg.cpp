/*
 * Runs a parameter dialog for multi-trait interval mapping: it edits one settings record, checks
 * it and hands it to a worker thread. Typed number lists stay as text in m_boxes until
 * OnUpdateSettings parses them into m_settings, while the counts, file names and task that belong
 * to m_settings are exchanged directly. GO updates the settings, refuses what the task cannot use,
 * builds data and model, and starts the worker on pointers to the dialog's own members. Until
 * OnTaskDone has joined the worker, the setting controls stay disabled. Stored indexes start at 0
 * and shown numbers at 1, so a shown 0 marks an open slot.
 */
#include "app/multitrait_mim/mt_mim_param_dlg.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "analyses/multitrait_mim/mt_mim_basic_info.h"
#include "analyses/multitrait_mim/mt_mim_control_file.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"
#include "analyses/scan/map_reading_note.h"
#include "app/shell/number_boxes.h"
#include "app/shell/window_registry.h"
#include "app/shell/window_requests.h"
#include "dataset/bubble_sorts.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/half_sib_grid_reader.h"
#include "dataset/source_data.h"
#include "foundation/date_text.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/open_in_notepad.h"
#include "foundation/path_parts.h"
#include "foundation/user_error.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace ui = platform::ui;
using ui::Notify;

// The position in this list is the task number: the combo box index goes straight into
// m_settings.task, so the order must agree with the constants below and with the cases of
// ProgressText.
const char* const CMtMimParamDlg::kTaskNames[kMtMimTaskCount] = {
    "1. Model parameter estimation",
    "2. Test all QTL effects",
    "3. Optimize QTL positions",
    "4. Search main QTL(s)",
    "5. Search epistasis interaction(s)",
    "6. Graphic and summary result",
    "7. Test Pleiotropy in current population",
    "8. Genome wide test of QTL effects",
    "9. Trait pairwise co-relation in current population",
};

namespace {

// Task numbers, counted from 0 where the shown names count from 1: "3. Optimize QTL positions" is
// task 2.
constexpr int kEstimate = 0;
constexpr int kOptimize = 2;
constexpr int kSearchQtl = 3;
constexpr int kSearchEpistasis = 4;
constexpr int kGraph = 5;
constexpr int kPleiotropyTest = 6;
constexpr int kGenomeTest = 7;
constexpr int kTraitPairs = 8;
// The genome-wide test count's spin range.
constexpr int kMaxTestsBySpin = 20;

// The progress texts alternate between their two forms from tick to tick,
// program-wide (UI thread only).
bool g_firstProgressForm = true;

// Splits at white space, so extra blanks between words do not matter and an empty box gives an
// empty list.
std::vector<std::string> Tokens(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// A word of a number string (checked by NumberStringRefusal); a missing
// word reads as 0. Held far beyond every list's numbers, so that the
// numbers taken from it (minus 1) stay within int.
int TokenInt(const std::vector<std::string>& tokens, std::size_t k) {
  constexpr int kFar = 1000000;
  // Callers subtract 1 from this, so a missing word becomes -1, which marks an open slot in the
  // chromosome and QTL1 lists.
  return k < tokens.size() ? std::clamp(WholeNumber(tokens[k]).value_or(0), -kFar, kFar) : 0;
}
// A missing word, or one that is no finite number, reads as 0.0.
double TokenDouble(const std::vector<std::string>& tokens, std::size_t k) {
  return k < tokens.size() ? FiniteNumber(tokens[k]).value_or(0.0) : 0.0;
}

// Why a number string is refused: its first word that is not a whole (or,
// with `whole` false, a finite) number, named with the box and its place.
std::string NotANumber(const char* box, const std::string& text, bool whole) {
  const std::vector<std::string> words = Tokens(text);
  // The first bad word ends the search; its place is counted from 1, so k = 2 is reported as word
  // 3.
  for (std::size_t k = 0; k < words.size(); ++k) {
    const bool number = whole ? WholeNumber(words[k]).has_value()
                              : FiniteNumber(words[k]).has_value();
    if (!number) {
      return FormatText("%s: word %d (\"%s\") is not a %s.", box, static_cast<int>(k + 1),
                        words[k].c_str(), whole ? "whole number" : "number");
    }
  }
  return "";
}

// True when the box holds a whole number (a box being typed into may not
// yet).
bool HoldsInteger(const std::string& text) {
  // An empty box has no word and "3 4" has two, so both are turned down before the conversion.
  const std::vector<std::string> tokens = Tokens(text);
  if (tokens.size() != 1) return false;
  char* end = nullptr;
  std::strtol(tokens[0].c_str(), &end, 10);
  // The conversion stops at the first character that does not belong to the number: "12" ends at
  // the terminator, "12a" ends at the "a" and a lone "-" is not consumed at all.
  return *end == '\0';
}

// Appends to the result file; false when it cannot be opened.
bool AppendToResult(const std::string& path, const std::string& text) {
  // Binary mode keeps "\n" as one byte, and append mode creates the file if it does not exist yet.
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << text;
  // Closing flushes the buffer, so a write that fails only at that point still shows in the stream
  // state returned below.
  out.close();
  return static_cast<bool>(out);
}

// The local time as the C library's ctime writes it (with its line end).
std::string NowText() { return DateText(std::time(nullptr)) + "\n"; }

// Falls back to the name when its stem comes out empty, so that file names built by adding a
// suffix are not the bare suffix.
std::string Stem(const std::string& path) {
  const std::string name = GetPathPart(path, 1);
  const std::string stem = GetPathPart(name, 4);
  return stem.empty() ? name : stem;
}

// The number of distinct pairs among the QTLs: 5 give 5 * 4 / 2 = 10, while 0 and 1 give 0.
int PairsOf(int qtl) { return qtl * (qtl - 1) / 2; }

}  // namespace

// Stores the three file names and connects the handlers. The rest of the settings is filled in
// OnInitDialog, which carries these names over.
CMtMimParamDlg::CMtMimParamDlg(const CSourceData& source, std::string resultFile,
                               std::string controlFile, std::string pairFile, ui::Window* owner)
    : Dialog(resources::kMtMimParamDialog, owner), m_source(source) {
  m_settings.resultFile = std::move(resultFile);
  m_settings.controlFile = std::move(controlFile);
  m_settings.traitPairFile = std::move(pairFile);
  // Each count box shares its handler with its spin, so typing and the arrows take the same path.
  const std::pair<int, void (CMtMimParamDlg::*)()> counts[] = {
      {kPopulationCount, &CMtMimParamDlg::OnPopulationCountChange},
      {kCurrentPopulation, &CMtMimParamDlg::OnCurrentPopulationChange},
      {kTraitCount, &CMtMimParamDlg::OnTraitCountChange},
      {kQtlCount, &CMtMimParamDlg::OnQtlCountChange},
      {kPairCount, &CMtMimParamDlg::OnPairCountChange},
      {kTestCount, &CMtMimParamDlg::OnTestCountChange},
  };
  // Matched with counts by position: a new count box needs its spin at the same place here.
  const int spins[] = {kPopulationCountSpin, kCurrentPopulationSpin, kTraitCountSpin,
                       kQtlCountSpin,        kPairCountSpin,         kTestCountSpin};
  for (std::size_t k = 0; k < std::size(counts); ++k) {
    const auto [box, handler] = counts[k];
    // box and handler are captured by value, because they end with this pass of the loop while the
    // callback lives on.
    OnNotification(box, Notify::kEditChange, [this, box, handler] {
      // An empty or half-typed box is passed over, so that the handler's UpdateData does not
      // refuse a number the user is still typing.
      if (HoldsInteger(ItemText(box))) (this->*handler)();
    });
    OnNotification(spins[k], Notify::kScroll, [this, handler] { (this->*handler)(); });
  }
  // Typing only changes the name and its note; the file is read when the box loses the focus.
  OnNotification(kControlFile, Notify::kEditChange, [this] { OnControlFileChange(); });
  OnNotification(kControlFile, Notify::kKillFocus, [this] { EnterControlFile(); });
  OnNotification(kTaskList, Notify::kSelChange, [this] { OnTaskSelChange(); });
  OnNotification(kUpdate, Notify::kClicked, [this] { OnUpdateSettings(); });
  OnNotification(kGo, Notify::kClicked, [this] { OnGo(); });
  OnNotification(kResultFileButton, Notify::kClicked, [this] { OnChooseResultFile(); });
  OnNotification(kControlFileButton, Notify::kClicked, [this] { OnChooseControlFile(); });
  OnNotification(kPairFileButton, Notify::kClicked, [this] { OnChooseTraitPairFile(); });
  OnNotification(kViewResult, Notify::kClicked, [this] { OpenInNotepad(m_settings.resultFile); });
  OnNotification(kViewControl, Notify::kClicked,
                 [this] { OpenInNotepad(m_settings.controlFile); });
  OnNotification(kViewPairs, Notify::kClicked,
                 [this] { OpenInNotepad(m_settings.traitPairFile); });
  OnNotification(kClearResult, Notify::kClicked, [this] { OnClearResult(); });
  OnNotification(kSaveControl, Notify::kClicked, [this] { OnSaveControlFile(); });
  OnNotification(kSavePairs, Notify::kClicked, [this] { OnSaveTraitPairFile(); });
  // Posted by the worker as its last step, so that the end of the run is handled from the dialog's
  // message loop.
  OnMessage(kTaskDoneMessage, [this](std::intptr_t, std::intptr_t) { OnTaskDone(); });
}

CMtMimParamDlg::~CMtMimParamDlg() {
  // A task still running at the end of the program stops at its next fit.
  m_cancel = true;
  // The worker uses m_block, m_model, m_data and m_settings through pointers, so the members must
  // not go away before it has ended.
  m_worker.Join();
}

// The current population as an index from 0, held within the selected ones: with popCount 2, a
// currentPopulation of 5 gives index 1. A popCount of 0 still gives index 0.
int CMtMimParamDlg::Current() const {
  const int last = std::clamp(m_settings.popCount, 1, kMtMimMaxPopulations) - 1;
  return std::clamp(m_settings.currentPopulation - 1, 0, last);
}

MtMimTraitList& CMtMimParamDlg::CurrentTraits() { return m_settings.traits[Current()]; }

// Moves values both ways between controls and members. The number lists are exchanged as plain
// text here; their words are checked and parsed in OnUpdateSettings.
void CMtMimParamDlg::DoDataExchange(ui::DataExchange& exchange) {
  const int populations = std::min(PopulationCount(m_source), kMtMimMaxPopulations);
  // The counts take what their arrows offer; a refusal names the box as its
  // label does.
  ExchangeNumberBox(exchange, kPopulationCount, {"Selected number", 1, static_cast<double>(populations)},
                    m_settings.popCount);
  exchange.Text(kPopulationNumbers, m_boxes.populations);
  // The upper limit is the population count exchanged above, so that box has to come first: after
  // the count drops to 2, a current population of 3 is outside the range.
  ExchangeNumberBox(exchange, kCurrentPopulation,
                    {"Current population", 1, static_cast<double>(std::max(1, m_settings.popCount))},
                    m_settings.currentPopulation);
  ExchangeNumberBox(exchange, kTraitCount,
                    {"Selected traits in current population", 1, kMtMimMaxTraits},
                    m_boxes.traitCount);
  exchange.Text(kTraitNumbers, m_boxes.traits);
  // Zero QTLs can be typed, although the arrows set up in ShowCurrentPopulation start at 1.
  ExchangeNumberBox(exchange, kQtlCount, {"Selected QTLs in current population", 0, kMtMimMaxQtl},
                    m_boxes.qtlCount);
  exchange.Text(kChromosomes, m_boxes.chromosomes);
  exchange.Text(kPositions, m_boxes.positions);
  ExchangeNumberBox(exchange, kPairCount,
                    {"Selected Epistasis in current population", 0, kMtMimMaxPairs},
                    m_boxes.pairCount);
  exchange.Text(kQtl1, m_boxes.qtl1);
  exchange.Text(kQtl2, m_boxes.qtl2);
  exchange.Text(kPleiotropy, m_boxes.pleiotropy);
  ExchangeNumberBox(exchange, kTestCount, {"Effect number", 0, kMtMimMaxGenomeTests},
                    m_settings.genomeTestCount);
  exchange.Text(kEffect1, m_boxes.effect1);
  exchange.Text(kEffect2, m_boxes.effect2);
  // Exchanged before the speed box, whose name in a refusal depends on the task.
  exchange.ComboIndex(kTaskList, m_settings.task);
  ExchangeNumberBox(exchange, kSpeed,
                    {m_settings.task == kTraitPairs ? "Start (pair)" : "Speed (cM)", 0.5, 100000.0},
                    m_settings.speed);
  exchange.Text(kResultFile, m_settings.resultFile);
  exchange.Text(kControlFile, m_settings.controlFile);
  exchange.Text(kPairFile, m_settings.traitPairFile);
  exchange.Text(kProgress, m_boxes.progress);
  exchange.Text(kEndText, m_boxes.endText);
}

bool CMtMimParamDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // InitialMtMimSettings replaces the whole record, so the file names given to the constructor are
  // saved here and put back after it.
  const MtMimSettings named = m_settings;
  m_settings = InitialMtMimSettings(m_source);
  m_settings.resultFile = named.resultFile;
  m_settings.controlFile = named.controlFile;
  m_settings.traitPairFile = named.traitPairFile;
  m_settings.speed = 1.0;
  m_settings.task = kEstimate;
  m_settings.popCount = 1;
  Item(kControlFileNote).SetTextColour(ui::Rgb(176, 0, 0));
  ui::ComboBox& tasks = Combo(kTaskList);
  for (const char* name : kTaskNames) tasks.AddString(name);
  // A default control file is written only when the named one cannot be opened. If writing fails
  // too, the dialog still opens, on the initial settings.
  if (!std::ifstream(m_settings.controlFile)) {
    const std::string failure = WriteDefaultMtMimControlFile(m_source, m_settings.controlFile);
    if (!failure.empty()) platform::MessageBox(failure);
  }
  // Reading comes before the refresh, which copies the settings into the boxes and would otherwise
  // show the initial values.
  ReadControlFile(true);
  EnableTaskControls();
  RefreshPopulationView();
  return true;
}

// Reads the named control file into m_settings and returns true only when the reader got through
// it. A refusal goes into the note beside the box and, if messageBox is set, into a message as
// well.
bool CMtMimParamDlg::ReadControlFile(bool messageBox) {
  // Remembered whether or not the read succeeds, so that leaving the box with the same name does
  // not read it again and ShowControlFileNote knows which name the refusal belongs to.
  m_enteredControlFile = m_settings.controlFile;
  m_controlFileRefusal.clear();
  bool read = false;
  // A missing file or a folder is not a refusal: the result is false and the note stays empty.
  if (std::filesystem::is_regular_file(m_settings.controlFile)) {
    if (std::ifstream in(m_settings.controlFile); in) {
      try {
        ReadMtMimControlFile(in, m_settings.controlFile, m_source, m_settings);
        read = true;
      } catch (const UserError& refused) {
        m_controlFileRefusal = refused.what();
      }
    }
  }
  ShowControlFileNote();
  if (messageBox && !m_controlFileRefusal.empty()) platform::MessageBox(m_controlFileRefusal);
  return read;
}

void CMtMimParamDlg::ShowControlFileNote() {
  // The reason belongs to the name it was given for, which the box beside
  // shows: the note names the line and what is wrong there.
  std::string note;
  if (m_settings.controlFile == m_enteredControlFile && !m_controlFileRefusal.empty()) {
    const std::string file = m_settings.controlFile + ", ";
    note = "Not read: " + (m_controlFileRefusal.starts_with(file)
                               ? m_controlFileRefusal.substr(file.size())
                               : m_controlFileRefusal);
  }
  SetItemText(kControlFileNote, note);
}

// --- The view of the settings ---

void CMtMimParamDlg::RefreshPopulationView() {
  const int available = PopulationCount(m_source);
  SetItemText(kTotalPopulations, FormatText("Total population: %d", available));
  Spin(kPopulationCountSpin).SetRange(1, std::min(available, kMtMimMaxPopulations));
  Spin(kPopulationCountSpin).SetPos(m_settings.popCount);
  // The box text is rebuilt from the indexes: popIndex 0 and 2 show as "1 3 ".
  m_boxes.populations.clear();
  for (int p = 0; p < m_settings.popCount; ++p) {
    m_boxes.populations += FormatText("%d ", m_settings.popIndex[p] + 1);
    // The totals are renewed for the selected populations together, since a changed popIndex can
    // stand for a population with another number of traits.
    m_settings.traits[p].total = PopulationTraitCount(m_source, m_settings.popIndex[p]);
  }
  Spin(kTestCountSpin).SetRange(0, kMaxTestsBySpin);
  Spin(kTestCountSpin).SetPos(m_settings.genomeTestCount);
  // Starts again at the first population, because the former current one may no longer be
  // selected. ShowCurrentPopulation then ends with the UpdateData(false) that puts the boxes on
  // screen.
  m_settings.currentPopulation = 1;
  ShowCurrentPopulation();
}

std::string CMtMimParamDlg::TotalTraitsText() const {
  return FormatText("Total traits in current population: %d",
                    m_settings.traits[Current()].total);
}

// Loads the count boxes, spins and lists from the settings of the current population. Text in the
// boxes that no update has taken is overwritten.
void CMtMimParamDlg::ShowCurrentPopulation() {
  const int c = Current();
  MtMimTraitList& traits = m_settings.traits[c];
  traits.total = PopulationTraitCount(m_source, m_settings.popIndex[c]);
  Spin(kCurrentPopulationSpin).SetRange(1, std::max(1, m_settings.popCount));
  Spin(kCurrentPopulationSpin).SetPos(m_settings.currentPopulation);
  m_boxes.traitCount = traits.count;
  // The inner max keeps the range at 1 to 1 for a population without traits, instead of an upper
  // end below the lower one.
  Spin(kTraitCountSpin).SetRange(1, std::max(1, std::min(traits.total, kMtMimMaxTraits)));
  Spin(kTraitCountSpin).SetPos(traits.count);
  m_boxes.traits.clear();
  for (int t = 0; t < traits.count; ++t) m_boxes.traits += FormatText("%d ", traits.index[t] + 1);
  SetItemText(kTotalTraits, TotalTraitsText());
  m_boxes.qtlCount = m_settings.qtl[c].count;
  Spin(kQtlCountSpin).SetRange(1, kMtMimMaxQtl);
  Spin(kQtlCountSpin).SetPos(m_boxes.qtlCount);
  m_boxes.pairCount = m_settings.pairs[c].count;
  // The arrows stop at the number of distinct pairs the shown QTL count allows, 6 for 4 QTLs.
  Spin(kPairCountSpin).SetRange(0, PairsOf(m_boxes.qtlCount));
  Spin(kPairCountSpin).SetPos(m_boxes.pairCount);
  // Has to follow the count boxes set above, as it takes the lengths of the QTL and pair lists
  // from them.
  RefreshListStrings();
}

// Rebuilds the list texts from the settings and shows them. The QTL and pair lists run to the
// counts in the boxes and not to those in the settings, so that a raised count shows its new slots
// before the update takes them.
void CMtMimParamDlg::RefreshListStrings() {
  const int c = Current();
  const MtMimQtlList& qtl = m_settings.qtl[c];
  m_boxes.chromosomes.clear();
  m_boxes.positions.clear();
  for (int j = 0; j < std::min(m_boxes.qtlCount, kMtMimMaxQtl); ++j) {
    // A negative chromosome is shown as 0, whatever its value: -3 is raised to -1, and adding 1
    // gives 0.
    m_boxes.chromosomes += FormatText("%d  ", std::max(qtl.chrom[j], -1) + 1);
    m_boxes.positions += FormatText("%.2f  ", qtl.pos[j]);
  }
  const MtMimPairList& pairs = m_settings.pairs[c];
  m_boxes.qtl1.clear();
  m_boxes.qtl2.clear();
  for (int k = 0; k < std::min(m_boxes.pairCount, kMtMimMaxPairs); ++k) {
    m_boxes.qtl1 += FormatText("%d  ", pairs.qtl1[k] + 1);
    m_boxes.qtl2 += FormatText("%d  ", pairs.qtl2[k] + 1);
  }
  const MtMimPleiotropyList& pleiotropy = m_settings.pleiotropy[c];
  m_boxes.pleiotropy.clear();
  for (int i = 0; i < std::min(pleiotropy.count, kMtMimMaxQtl); ++i) {
    m_boxes.pleiotropy += FormatText("%d  ", pleiotropy.qtl[i] + 1);
  }
  m_boxes.effect1.clear();
  m_boxes.effect2.clear();
  for (int i = 0; i < std::min(m_settings.genomeTestCount, kMtMimMaxGenomeTests); ++i) {
    const MtMimGenomeTest& test = m_settings.genomeTests[i];
    // One test takes three words in each box, in the order population, trait, effect;
    // OnUpdateSettings reads them back in the same order.
    m_boxes.effect1 +=
        FormatText("%d %d %d   ", test.population1 + 1, test.trait1 + 1, test.effect1 + 1);
    m_boxes.effect2 +=
        FormatText("%d %d %d   ", test.population2 + 1, test.trait2 + 1, test.effect2 + 1);
  }
  // Writes out the whole set of boxes and not just the lists, so members changed before this call
  // appear as well.
  UpdateData(false);
}

// --- Update: the boxes into the settings ---

void CMtMimParamDlg::TakeNumberStrings(MtMimTraitList& traits, int totalTraits) {
  traits.total = totalTraits;
  // With 5 in the box and 3 traits in the population the count becomes 3. A population without
  // traits still gets a limit of 1.
  traits.count = std::min({m_boxes.traitCount, std::max(totalTraits, 1), kMtMimMaxTraits});
  const std::vector<std::string> tokens = Tokens(m_boxes.traits);
  // Surplus words beyond the array are ignored, and places without a word keep the index they had.
  for (std::size_t t = 0; t < tokens.size() && t < kMtMimMaxTraits; ++t) {
    // Numbers out of range are moved to the nearest trait and not refused: with 3 traits, "9"
    // gives index 2 and "0" gives index 0.
    traits.index[t] = std::clamp(TokenInt(tokens, t) - 1, 0, std::max(totalTraits - 1, 0));
  }
}

void CMtMimParamDlg::TakeQtlStrings(MtMimQtlList& qtl) {
  qtl.count = std::clamp(m_boxes.qtlCount, 0, kMtMimMaxQtl);
  const std::vector<std::string> chromosomes = Tokens(m_boxes.chromosomes);
  const std::vector<std::string> positions = Tokens(m_boxes.positions);
  const int last = m_source.m_chromosomeCount - 1;
  for (int j = 0; j < qtl.count; ++j) {
    // Too high a chromosome becomes the last one, while 0 or less stays negative and means an open
    // slot. With 5 chromosomes, "7" gives 4 and "0" gives -1.
    const int c = std::min(TokenInt(chromosomes, j) - 1, last);
    qtl.chrom[j] = c;
    double x = TokenDouble(positions, j);
    if (c >= 0) {
      // Held on the chromosome's map.
      const double first =
          m_source.m_markerCounts[c] > 0 ? m_source.m_markers[c][0].m_position : 0.0;
      // The map starts at its first marker and not at 0: with that marker at 10 and a length of
      // 90, a typed 120 becomes 100 and a typed 5 becomes 10.
      x = std::clamp(x, first, first + m_source.m_chromosomeLengths[c]);
    } else {
      // The flag is only set here; OnUpdateSettings clears it before the lists are taken.
      m_settings.openQtlSlot = true;
    }
    qtl.pos[j] = x;
  }
}

// Looks through the lists of the selected populations, not just the current one, because the
// others can hold open slots from the control file. It sets the two flags and does not clear them.
void CMtMimParamDlg::MarkOpenSlots() {
  for (int p = 0; p < m_settings.popCount; ++p) {
    MtMimQtlList& qtl = m_settings.qtl[p];
    for (int j = 0; j < qtl.count; ++j) {
      if (qtl.chrom[j] >= 0) continue;
      // Everything after the first open slot is opened too, so that open slots stand together at
      // the end: the chromosomes "2 0 3" become indexes 1, -1, -1. Going on to the array's end
      // also clears places beyond the count, which a raised count would bring into view.
      for (int k = j; k < kMtMimMaxQtl; ++k) {
        qtl.chrom[k] = -1;
        qtl.pos[k] = 0.0;
      }
      m_settings.openQtlSlot = true;
      break;
    }
    const MtMimPairList& pairs = m_settings.pairs[p];
    for (int k = 0; k < pairs.count; ++k) {
      // The first QTL of a pair alone decides whether the pair is open.
      if (pairs.qtl1[k] < 0) m_settings.openPairSlot = true;
    }
  }
}

// Ties each number box to its control id, the name used in messages, whether its words must be
// whole, and the list it stands for. Both refusal methods search this table, so its order decides
// which faulty box is reported first.
std::vector<CMtMimParamDlg::NumberString> CMtMimParamDlg::NumberStrings() const {
  using List = MtMimNumberList;
  return {
      {kPopulationNumbers, "Population Index", m_boxes.populations, true, List::kPopulations},
      {kTraitNumbers, "Trait Index", m_boxes.traits, true, List::kTraits},
      {kChromosomes, "Chromosome String", m_boxes.chromosomes, true, List::kChromosomes},
      {kPositions, "Position (cM) String", m_boxes.positions, false, List::kPositions},
      {kQtl1, "QTL-1", m_boxes.qtl1, true, List::kQtl1},
      {kQtl2, "QTL-2", m_boxes.qtl2, true, List::kQtl2},
      {kPleiotropy, "QTL Number String", m_boxes.pleiotropy, true, List::kPleiotropy},
      {kEffect1, "Effect1", m_boxes.effect1, true, List::kEffect1},
      {kEffect2, "Effect2", m_boxes.effect2, true, List::kEffect2},
  };
}

// Returns the first box with a word that is no number, together with the message. Id 0 with an
// empty text means that the boxes can be parsed.
std::pair<int, std::string> CMtMimParamDlg::NumberStringRefusal() const {
  for (const NumberString& string : NumberStrings()) {
    if (std::string refusal = NotANumber(string.box, string.text, string.whole); !refusal.empty())
      return {string.id, refusal};
  }
  return {0, ""};
}

// Turns a number refused by the control file check into a message in terms of the boxes, with the
// id of the box to go to. Id 0 means that there is no box to put the focus in.
std::pair<int, std::string> CMtMimParamDlg::ModelRefusal(const MtMimFileRefusal& refused) const {
  const MtMimNumberPlace& place = refused.place();
  for (const NumberString& string : NumberStrings()) {
    if (string.list != place.list) continue;
    // The place counts from 0 and the message from 1: index 3 is reported as word 4.
    const int word = place.index + 1;
    const char* reason = refused.reason().c_str();
    // The lists of another population are not in the boxes: the number is
    // the one the settings hold.
    if (place.population >= 0 && place.population != Current()) {
      return {0, FormatText("%s of population %d: word %d (\"%s\") %s.", string.box,
                            place.population + 1, word, refused.token().c_str(), reason)};
    }
    const std::vector<std::string> words = Tokens(string.text);
    // Quotes the word as it was typed, which can differ from the number kept after limiting.
    if (place.index < static_cast<int>(words.size())) {
      return {string.id, FormatText("%s: word %d (\"%s\") %s.", string.box, word,
                                    words[place.index].c_str(), reason)};
    }
    // The box has fewer words than its count asks for. The settings still hold a number at that
    // place, so this number is quoted along with the missing word.
    return {string.id, FormatText("%s: word %d is missing; \"%s\" in its place %s.", string.box,
                                  word, refused.token().c_str(), reason)};
  }
  // Reached when the refused number belongs to none of the lists in the table.
  return {0, "The control file cannot hold these settings: " + refused.problem() + "."};
}

void CMtMimParamDlg::RefuseUpdate(const MtMimSettings& before, int box,
                                  const std::string& refusal) {
  // Only the settings go back. The boxes keep what was typed, so that the user can correct it.
  m_settings = before;
  platform::MessageBox(refusal);
  if (box == 0) return;
  Edit(box).SetFocus();
  // Selects the whole text, so that typing replaces it.
  Edit(box).SetSel(0, -1);
}

// Takes the boxes into the settings as a whole or not at all: true means that the settings passed
// the control file's own check, false that they are as before the update. GO, saving the control
// file and OK rely on this.
bool CMtMimParamDlg::OnUpdateSettings() {
  // A newly typed control file name is dealt with first. If the file can be read, it refills the
  // boxes, and the update below then takes those values.
  EnterControlFile();
  // A value that fails its check leaves the settings as they were.
  const MtMimSettings before = m_settings;
  if (!UpdateData(true)) {
    // The exchange writes into m_settings box by box, so values taken before the refused box have
    // to be undone.
    m_settings = before;
    return false;
  }
  // Checked before parsing, because TokenInt and TokenDouble would quietly turn a bad word into 0.
  if (const auto [box, refusal] = NumberStringRefusal(); !refusal.empty()) {
    RefuseUpdate(before, box, refusal);
    return false;
  }
  // TakeQtlStrings and MarkOpenSlots only set these flags, so without clearing them an open slot
  // since filled in would still count.
  m_settings.openQtlSlot = false;
  m_settings.openPairSlot = false;
  const int available = PopulationCount(m_source);
  const std::vector<std::string> populations = Tokens(m_boxes.populations);
  // Fewer words than populations leave the remaining indexes as they were.
  for (int p = 0; p < m_settings.popCount && p < static_cast<int>(populations.size()); ++p) {
    m_settings.popIndex[p] = std::clamp(TokenInt(populations, p) - 1, 0, available - 1);
  }
  // Taken after the exchange, since both the population count and the current population may just
  // have changed.
  const int c = Current();
  // The current population's traits are those of its population in the
  // data set.
  TakeNumberStrings(m_settings.traits[c],
                    PopulationTraitCount(m_source, m_settings.popIndex[c]));
  // The boxes hold the lists of the current population, so the lists of the others stay untouched
  // here.
  TakeQtlStrings(m_settings.qtl[c]);

  MtMimPairList& pairs = m_settings.pairs[c];
  pairs.count = std::clamp(m_boxes.pairCount, 0, kMtMimMaxPairs);
  const std::vector<std::string> first = Tokens(m_boxes.qtl1);
  const std::vector<std::string> second = Tokens(m_boxes.qtl2);
  for (int k = 0; k < pairs.count; ++k) {
    // A pair without a word gets -1 and so becomes an open slot for the epistasis search.
    pairs.qtl1[k] = TokenInt(first, k) - 1;
    pairs.qtl2[k] = TokenInt(second, k) - 1;
  }

  // Needs both the QTL and the pair lists, so it follows their parsing.
  MarkOpenSlots();
  // Pleiotropy: the current population's test is its first two QTL
  // numbers; the tests are those of the populations that have one.
  MtMimPleiotropyList& pleiotropy = m_settings.pleiotropy[c];
  const std::vector<std::string> tested = Tokens(m_boxes.pleiotropy);
  // Extra words are ignored, and an empty box gives a count of 0, which takes this population out
  // of the tests.
  pleiotropy.count = std::min<int>(2, static_cast<int>(tested.size()));
  for (int i = 0; i < pleiotropy.count; ++i) pleiotropy.qtl[i] = TokenInt(tested, i) - 1;
  // Rebuilt from nothing on each update: if the first and third populations have QTL numbers, the
  // list becomes 0, 2 and the count 2.
  m_settings.pleiotropyTestCount = 0;
  for (int p = 0; p < m_settings.popCount; ++p) {
    if (m_settings.pleiotropy[p].count > 0)
      m_settings.pleiotropyPopulation[m_settings.pleiotropyTestCount++] = p;
  }

  const std::vector<std::string> effects1 = Tokens(m_boxes.effect1);
  const std::vector<std::string> effects2 = Tokens(m_boxes.effect2);
  for (int i = 0; i < m_settings.genomeTestCount; ++i) {
    MtMimGenomeTest& test = m_settings.genomeTests[i];
    // Three words per test: test 0 starts at word 0, test 1 at word 3. Missing words give -1.
    const std::size_t k = 3 * static_cast<std::size_t>(i);
    test.population1 = TokenInt(effects1, k) - 1;
    test.trait1 = TokenInt(effects1, k + 1) - 1;
    test.effect1 = TokenInt(effects1, k + 2) - 1;
    test.population2 = TokenInt(effects2, k) - 1;
    test.trait2 = TokenInt(effects2, k + 1) - 1;
    test.effect2 = TokenInt(effects2, k + 2) - 1;
  }

  // Numbers beyond the model (a pair of a QTL the population does not have,
  // an effect it does not have) are refused as the control file's reader
  // refuses them, so that the control file saved from the settings reads
  // back. Before the sort, the lists hold the numbers in the boxes' order.
  if (const std::optional<MtMimFileRefusal> refused =
          MtMimControlFileRefusal(m_settings, m_source)) {
    const auto [box, refusal] = ModelRefusal(*refused);
    RefuseUpdate(before, box, refusal);
    return false;
  }
  // With open slots the order is left alone, so that they keep the places at the end that
  // MarkOpenSlots gave them.
  if (!m_settings.openQtlSlot && !m_settings.openPairSlot) {
    for (int p = 0; p < m_settings.popCount; ++p) {
      MtMimQtlList& qtl = m_settings.qtl[p];
      MtMimPairList& listed = m_settings.pairs[p];
      // The pair lists go in as well, because their members are places in the QTL list, which a
      // new order changes. The pairs themselves are sorted afterwards, once these numbers are
      // final.
      SortQtlsWithEpistasis(qtl.count, qtl.chrom.data(), qtl.pos.data(), listed.count,
                            listed.qtl1.data(), listed.qtl2.data());
      SortQtlPairs(listed.count, listed.qtl1.data(), listed.qtl2.data());
    }
  }
  // Shows the numbers as they were kept, after limiting, opening and sorting.
  RefreshListStrings();
  return true;
}

// --- Count boxes and the task list ---

void CMtMimParamDlg::OnPopulationCountChange() {
  if (!UpdateData(true)) return;
  // A new count starts the selection over with the first populations: 3 gives "1 2 3", whatever
  // was typed in the index box.
  for (int p = 0; p < m_settings.popCount; ++p) m_settings.popIndex[p] = p;
  RefreshPopulationView();
}

void CMtMimParamDlg::OnCurrentPopulationChange() {
  if (!UpdateData(true)) return;
  // The boxes now show another population. Lists typed for the former one survive only if an
  // update took them.
  ShowCurrentPopulation();
}

void CMtMimParamDlg::OnTraitCountChange() {
  if (!UpdateData(true)) return;
  const MtMimTraitList& traits = CurrentTraits();
  m_boxes.traits.clear();
  // Only the text follows the new count here; traits.count itself changes in the update.
  for (int t = 0; t < m_boxes.traitCount; ++t) {
    m_boxes.traits += FormatText("%d ", traits.index[t] + 1);
  }
  UpdateData(false);
}

void CMtMimParamDlg::OnQtlCountChange() {
  if (!UpdateData(true)) return;
  // The possible pairs depend on the QTL count: going from 4 to 3 QTLs lowers the limit from 6 to
  // 3.
  Spin(kPairCountSpin).SetRange(0, PairsOf(m_boxes.qtlCount));
  RefreshListStrings();
}

void CMtMimParamDlg::OnPairCountChange() {
  if (!UpdateData(true)) return;
  MtMimPairList& pairs = m_settings.pairs[Current()];
  // Unlike the trait and QTL counts, this one goes into the settings at once and not with the next
  // update.
  pairs.count = m_boxes.pairCount;
  m_boxes.qtl1.clear();
  m_boxes.qtl2.clear();
  for (int k = 0; k < pairs.count; ++k) {
    m_boxes.qtl1 += FormatText("%d  ", pairs.qtl1[k] + 1);
    m_boxes.qtl2 += FormatText("%d  ", pairs.qtl2[k] + 1);
  }
  UpdateData(false);
}

void CMtMimParamDlg::OnTestCountChange() {
  if (!UpdateData(true)) return;
  Spin(kTestCountSpin).SetRange(0, kMaxTestsBySpin);
  // The exchange has already put the count into the settings. A typed count may be above the
  // spin's limit of 20, as the box itself accepts up to kMtMimMaxGenomeTests.
  Spin(kTestCountSpin).SetPos(m_settings.genomeTestCount);
  RefreshListStrings();
}

void CMtMimParamDlg::OnTaskSelChange() {
  UpdateData(true);
  // The exchange before this brings the new selection into m_settings.task, which decides what is
  // enabled.
  EnableTaskControls();
  UpdateData(false);
}

// Opens the boxes that the chosen task uses. The speed box serves two purposes: a step in cM, or
// for the trait pairs the pair to start with, so its label and unit change with the task.
void CMtMimParamDlg::EnableTaskControls() {
  const int task = m_settings.task;
  const bool speed = task == kOptimize || task == kSearchQtl || task == kGraph ||
                     task == kPleiotropyTest || task == kTraitPairs;
  const bool effects = task == kGenomeTest;
  EnableItem(kSpeed, speed);
  EnableItem(kPleiotropy, task == kPleiotropyTest);
  for (int id : {kTestCount, kTestCountSpin, kEffect1, kEffect2}) EnableItem(id, effects);
  SetItemText(kSpeedLabel, task == kTraitPairs ? "Start" : "Speed");
  SetItemText(kSpeedUnit, task == kTraitPairs ? "pair" : "cM");
}

// --- GO ---

std::string CMtMimParamDlg::PrepareRun() {
  // Half-sib data are fitted on their probability grid.
  if (std::string missing = MissingHalfSibGridMessage(m_source); !missing.empty()) return missing;
  // Copies the selected populations and their traits into the form the data builder takes.
  CMtMimSelection selection;
  selection.popnum = m_settings.popCount;
  std::array<int, kMtMimMaxPopulations> counts{};
  for (int p = 0; p < m_settings.popCount; ++p) {
    const MtMimTraitList& traits = m_settings.traits[p];
    selection.popindex.push_back(m_settings.popIndex[p]);
    selection.traitnum.push_back(traits.count);
    // The index array has a fixed size, so only its first traits.count places are passed on.
    selection.traitindex.emplace_back(traits.index.begin(), traits.index.begin() + traits.count);
    counts[p] = m_settings.qtl[p].count;
  }
  // Any result but 0 means that the data could not be built.
  if (BuildMtMimData(m_source, m_data, selection) != 0) {
    return "The data set does not hold the selected traits of every selected population. ";
  }
  // The model gets the address of m_data, so the data have to be built first and must stay in
  // place while the model is in use.
  m_model = std::make_unique<CMtMimSparseModel>(counts.data(), &m_data, m_settings.resultFile);
  // From here on the result file is written, which is why OnGo settles the task's refusal before
  // calling this method.
  if (std::string failure = WriteBasicInfo(m_settings, m_data, *m_model); !failure.empty()) {
    return failure;
  }
  if (!AppendToResult(m_settings.resultFile,
                      "\nThe Multi-Trait MIM Result is created by Veltrixpad at " + NowText())) {
    return CannotCreateFileMessage(m_settings.resultFile);
  }
  return "";
}

// Matches the open slots with the task: a search needs an open slot of its own kind to fill, and
// the other tasks accept none. With the chromosomes "1 0" the main QTL search can run, while
// estimation is refused. An empty text means no refusal.
std::string CMtMimParamDlg::RefusalOfTask() const {
  const int task = m_settings.task;
  const bool search = task == kSearchQtl || task == kSearchEpistasis;
  if (!search && m_settings.openQtlSlot) {
    return "Number is less than 1 in chromosome string, please change or select <Main QTL "
           "Search> function!";
  }
  if (!search && m_settings.openPairSlot) {
    return "Number 0 or less is found in QTL1 string, please select <Epistasis Search> function!";
  }
  if (task == kSearchQtl && !m_settings.openQtlSlot) {
    return "Number 0 or less is not found in chromosome string, search operation aborted!";
  }
  if (task == kSearchEpistasis && !m_settings.openPairSlot) {
    return "Number 0 or less is not found int QTL1 string, search operation aborted!";
  }
  if (task == kPleiotropyTest && m_settings.pleiotropyTestCount == 0) {
    return "Test pleiotropy vs. close linkage string is not found, test operation aborted!";
  }
  // The trait pair task does not stop at the slots alone; it has a check of its own on the data
  // set's traits.
  if (task == kTraitPairs) return TraitPairTraitsRefusal(m_source);
  return "";
}

void CMtMimParamDlg::OnGo() {
  // The running test comes first, since an update would change settings that the worker is using.
  if (m_running || !OnUpdateSettings()) return;
  // A refused GO writes nothing.
  if (std::string refusal = RefusalOfTask(); !refusal.empty()) {
    platform::MessageBox(refusal);
    return;
  }
  if (std::string failure = PrepareRun(); !failure.empty()) {
    platform::MessageBox(failure);
    return;
  }
  // Half-sib data are fitted on their grid: one that leaves markers
  // uncovered is named again before the run.
  if (const std::string note = HalfSibGridCoverageNote(m_source); !note.empty())
    platform::MessageBox(note);
  if (m_settings.task == kTraitPairs) {
    // A fresh stream drops the state and position left by an earlier run.
    m_traitPairs = std::ifstream();
    // A default pair file is written only if the named one cannot be opened, so an existing file
    // is kept.
    if (!std::ifstream(m_settings.traitPairFile)) {
      const std::string failure = WriteDefaultTraitPairFile(m_source, m_settings.traitPairFile);
      if (!failure.empty()) {
        platform::MessageBox(failure);
        return;
      }
    }
    m_traitPairs.open(m_settings.traitPairFile);
  }
  // Placed after the checks, so that a refused GO does not use up the one showing.
  SayMapReadingOnce();
  StartRun();
}

void CMtMimParamDlg::SayMapReadingOnce() {
  // The flag is set on the first call even if the note turns out empty, so the note is worked out
  // once for a dialog object.
  if (std::exchange(m_mapReadingSaid, true)) return;
  const std::string note = MapReadingNote(m_source, ModelMapReading::kMim);
  if (!note.empty()) platform::MessageBox(note);
}

// Hands the run to the worker. The block points at members of the dialog, which therefore must not
// change until OnTaskDone has joined the worker.
void CMtMimParamDlg::StartRun() {
  m_block.task = m_settings.task;
  m_block.model = m_model.get();
  m_block.settings = &m_settings;
  m_block.source = &m_source;
  m_block.data = &m_data;
  // Cleared so that the value and graph flag of an earlier run are not reported for this one.
  m_block.logLikelihood = 0.0;
  m_block.graphFlag = 0;
  m_block.traitPairs = m_settings.task == kTraitPairs ? &m_traitPairs : nullptr;
  m_block.cancel = &m_cancel;
  m_block.askCreateGraph = [] {
    return platform::MessageBox("Do you want to create graph result file? ", "Veltrixpad",
                                platform::MB_YESNO) == platform::IDYES;
  };
  m_running = true;
  // One more than the task number, which keeps the timer id from being 0; OnTimer takes the 1 off
  // again.
  m_timer = m_settings.task + 1;
  SetTimer(m_timer, kTickMs);
  // Done before the worker starts, so that no control can change the settings under it.
  EnableSettingControls(false);
  UpdateData(false);
  m_worker.Start(
      *this,
      [this] {
        // The status is stored before the message is posted, so it is there when OnTaskDone reads
        // it. The handler ignores the two numbers sent along.
        m_status = RunMtMimTask(m_block);
        ui::PostToWindow(m_worker.OwnerHandle(), kTaskDoneMessage, 10, 20);
      },
      [this](const ui::WorkerOutcome& outcome) {
        // A normal end is already announced by the posted message, so only a task that threw is
        // handled here.
        if (!outcome.Failed()) return;
        // The task threw before its completion message: end the run here.
        m_status = MtMimTaskStatus::kFailed;
        m_block.failure = outcome.message;
        OnTaskDone();
      });
}

// The controls that change the settings, start a run or end the dialog.
void CMtMimParamDlg::EnableSettingControls(bool on) {
  // The view buttons are left out and stay usable during a run. The boxes that depend on the task
  // are handled below.
  static constexpr int kIds[] = {
      kPopulationCount, kPopulationCountSpin, kPopulationNumbers, kCurrentPopulation,
      kCurrentPopulationSpin, kTraitCount, kTraitCountSpin, kTraitNumbers, kQtlCount,
      kQtlCountSpin, kChromosomes, kPositions, kPairCount, kPairCountSpin, kQtl1, kQtl2,
      kTaskList, kResultFile, kControlFile, kPairFile, kUpdate, kGo, kResultFileButton,
      kControlFileButton, kPairFileButton, kClearResult, kSaveControl, kSavePairs, platform::IDOK};
  for (int id : kIds) EnableItem(id, on);
  if (on) {
    // Switching on goes through the task rules, so that a box the task does not use stays closed.
    EnableTaskControls();
  } else {
    for (int id : {kSpeed, kPleiotropy, kTestCount, kTestCountSpin, kEffect1, kEffect2})
      EnableItem(id, false);
  }
}

// Reads the progress that the worker keeps updating. Populations, traits and chromosomes count
// from 0 there and are shown from 1, while the QTL numbers are shown as they come.
std::string CMtMimParamDlg::ProgressText(int task, bool first) const {
  const MtMimProgress& progress = m_block.progress;
  const char* const open = first ? "** " : "++ ";
  const char* const close = first ? " **" : " ++";
  std::string body;
  switch (task) {
    case 0:
      body = "Estimation";
      break;
    case 1:
    case kGenomeTest:
      body = FormatText("Pop %d, Trait %d, Eff %d", progress.population + 1, progress.trait + 1,
                        progress.effect + 1);
      break;
    case kOptimize:
    case kSearchQtl:
    case kGraph:
      // The position and QTL number need load(), because an atomic cannot be passed on as a format
      // argument; adding 1 already yields a plain number.
      body = FormatText(first ? "pnum =%d -> Qtls = %d:  ch = %d, pos = %.2f"
                              : "pnum =%d -> Qtl = %d:  ch = %d, pos = %.2f",
                        progress.population + 1, progress.qtl.load(), progress.chromosome + 1,
                        progress.position.load());
      break;
    case kSearchEpistasis:
      body = FormatText("QTL-%d  *  QTL-%d", progress.qtl1.load(), progress.qtl2.load());
      break;
    case kPleiotropyTest:
      body = FormatText("pnum =%d, ch = %d, pos = %.2f", progress.population + 1,
                        progress.chromosome + 1, progress.position.load());
      break;
    case kTraitPairs:
      body = FormatText("%d - Trait-%d X Trait-%d", progress.line.load(), progress.trait1 + 1,
                        progress.trait2 + 1);
      break;
    default:
      break;
  }
  return open + body + close;
}

void CMtMimParamDlg::OnTimer(int timer_id) {
  // Drops a tick that was still waiting when the run ended, and ticks of other timers.
  if (!m_running || timer_id != m_timer) return;
  m_boxes.progress = ProgressText(m_timer - 1, g_firstProgressForm);
  g_firstProgressForm = !g_firstProgressForm;
  // Only the progress text: the settings belong to the worker until its end.
  SetItemText(kProgress, m_boxes.progress);
}

// Ends a run on both paths, after the completion message and after a throw: joins the worker,
// gives the controls back and reports. The order matters, as nothing the worker shares may be read
// or closed before the join.
void CMtMimParamDlg::OnTaskDone() {
  // Makes a second call for the same run do nothing.
  if (!m_running) return;
  // The message can arrive while the worker function is still returning. After the join its
  // status, block and settings belong to the dialog again.
  m_worker.Join();
  KillTimer(m_timer);
  m_running = false;
  m_traitPairs.close();
  // Written after a failed task too, so the result file gets its closing time either way.
  AppendToResult(m_settings.resultFile, "\nThe calculation is end at " + NowText());
  EnableSettingControls(true);
  // The worker had a pointer to the settings, so the lists are rebuilt to show them as the run
  // left them.
  RefreshListStrings();

  // The block keeps the number of the task that ran; it is used up to the end of this method,
  // while m_settings.task is reset below.
  const int task = m_block.task;
  std::string message;
  std::optional<ResultGraphRequest> graphRequest;
  if (m_status == MtMimTaskStatus::kFailed) {
    // A failed task ends with its reason, never with the success text.
    message = m_block.failure;
  } else {
    message = MtMimTaskEndMessage(task, m_block.graphFlag);
    const double value = m_block.logLikelihood;
    if (task == kEstimate || task == kOptimize || task == kSearchQtl || task == kSearchEpistasis) {
      m_boxes.endText = FormatText("Log Likelihood Value = %.4f", value);
    } else if (task == kPleiotropyTest) {
      m_boxes.endText = FormatText("Log Likelihood Radio = %.4f", value);
    }
    if (task == kSearchQtl) Spin(kPairCountSpin).SetRange(0, PairsOf(m_boxes.qtlCount));
    // Needs a finished graph task whose flag is 1; otherwise no window is requested.
    if (task == kGraph && m_block.graphFlag == 1) {
      // The graph name is built from the stem of the result file, and absolute() completes it
      // against the program's current directory.
      const std::string graph =
          std::filesystem::absolute(Stem(m_settings.resultFile) + ".qrt").string();
      auto result = std::make_shared<CMappingResult>(graph);
      // A graph file that cannot be read replaces the success message, and no graph window is
      // requested.
      if (!result->m_errmsg.empty()) {
        message = "Veltrixpad cannot recognize the selected result file's format. ";
      } else {
        // The result already read is handed over with the request, so that its paths and contents
        // travel together.
        graphRequest = ResultGraphRequest{graph, GetPathPart(graph, 0), GetPathPart(graph, 2),
                                          std::move(result)};
      }
    }
  }
  // What the task read past follows its end message or its reason.
  if (!m_block.notes.empty()) message += "\n\n" + m_block.notes;
  UpdateData(false);
  platform::MessageBox(message);
  // The graph opens after the message, so that it comes up above the
  // dialog (which the message hands the focus back to).
  if (graphRequest) ShellWindows().Open(*graphRequest);
  // Each run leaves the list at estimation, so a second GO does not repeat a search or test by
  // accident. The controls have to follow the changed task.
  m_settings.task = kEstimate;
  EnableTaskControls();
  UpdateData(false);
}

// --- Files ---

void CMtMimParamDlg::OnChooseResultFile() {
  // Brings typed values into the members first, as the UpdateData(false) after the choice would
  // otherwise overwrite them with older ones.
  if (!UpdateData(true)) return;
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"Mt-MIM Mapping Result File (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*.*"}};
  request.initial_name = m_settings.resultFile;
  if (std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    m_settings.resultFile = *path;
    UpdateData(false);
  }
}

void CMtMimParamDlg::OnChooseControlFile() {
  if (!UpdateData(true)) return;
  ui::FileDialogRequest request;
  request.filters = {{"Mt-MIM Mapping Control File (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*.*"}};
  request.initial_name = m_settings.controlFile;
  if (std::optional<std::string> path = ui::ChooseOpenFile(request)) {
    m_settings.controlFile = *path;
    ReadControlFile(true);
    // Runs even if the file was refused: the box then shows the chosen name beside the note with
    // the reason.
    RefreshPopulationView();
  }
}

void CMtMimParamDlg::OnChooseTraitPairFile() {
  if (!UpdateData(true)) return;
  ui::FileDialogRequest request;
  request.filters = {{"Mt-MIM Trait Pairwise Control File (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*.*"}};
  request.initial_name = m_settings.traitPairFile;
  if (std::optional<std::string> path = ui::ChooseOpenFile(request)) {
    // Only the name is taken here; the pair file is opened at GO.
    m_settings.traitPairFile = *path;
    UpdateData(false);
  }
}

void CMtMimParamDlg::OnControlFileChange() {
  // The name as it is typed; the file is read when the name is entered.
  m_settings.controlFile = ItemText(kControlFile);
  ShowControlFileNote();
}

void CMtMimParamDlg::EnterControlFile() {
  // While a task runs the settings are the worker's.
  const std::string name = ItemText(kControlFile);
  // An unchanged name is not read again, since that would replace edits made in the other boxes
  // each time the focus leaves this one.
  if (m_running || name == m_enteredControlFile) return;
  m_settings.controlFile = name;
  // Reads without a message box, so that merely leaving the field does not interrupt; the note
  // shows a refusal. The other boxes are refilled only after a successful read.
  if (ReadControlFile(false)) RefreshPopulationView();
}

void CMtMimParamDlg::OnClearResult() {
  if (platform::MessageBox("Do you want to clear the contents of result file? ", "Veltrixpad",
                           platform::MB_YESNO) != platform::IDYES) {
    return;
  }
  // Opening for truncation is what empties the file; the stream closes at once. A file that does
  // not exist is created empty.
  if (!std::ofstream(m_settings.resultFile, std::ios::trunc)) {
    platform::MessageBox(CannotCreateFileMessage(m_settings.resultFile));
  }
}

void CMtMimParamDlg::OnSaveControlFile() {
  // Saves only after a successful update, so the file holds what the boxes show and can be read
  // back.
  if (OnUpdateSettings()) SaveControlFileAs();
}

void CMtMimParamDlg::SaveControlFileAs() {
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"MIM Model Parameters File (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
  // Suggests a new name, "a-new.txt" for a stem "a", so that accepting it does not overwrite the
  // file in use.
  request.initial_name = Stem(m_settings.controlFile) + "-new.txt";
  std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return;
  // Writes a copy under the chosen name; m_settings.controlFile still names the file read before.
  if (std::string failure = WriteMtMimControlFile(m_settings, *path); !failure.empty()) {
    platform::MessageBox(failure);
  }
}

void CMtMimParamDlg::OnSaveTraitPairFile() {
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"MIM Trait Pair Control File (*.txt)", "*.txt"},
                     {"All Files (*.*)", "*.*"}};
  request.initial_name = Stem(m_settings.traitPairFile) + "-new.txt";
  std::optional<std::string> path = ui::ChooseSaveFile(request);
  if (!path) return;
  // Copies the pair file from disk. Its contents are not held in the dialog, so no update of the
  // settings is needed first.
  if (std::string failure = CopyTraitPairFile(m_settings.traitPairFile, *path);
      !failure.empty()) {
    platform::MessageBox(failure);
  }
}

// --- Ending the dialog ---

void CMtMimParamDlg::OnOK() {
  // OK is refused during a run and when the boxes do not pass the update; the dialog then stays
  // open.
  if (m_running || !OnUpdateSettings()) return;
  // Dropping the file choice, or a failed write, does not keep the dialog open: it still ends with
  // OK.
  SaveControlFileAs();
  EndDialog(platform::IDOK);
}

void CMtMimParamDlg::OnCancel() {
  // Closing is ignored during a run, because the worker still uses the dialog's members.
  if (m_running) return;
  Dialog::OnCancel();
}
