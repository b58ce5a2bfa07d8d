/*
 * Collects the files, trait range and search settings of an eQTL run, checks them and runs the
 * library on a worker thread. Start copies the fields into one command and hands it to the worker,
 * which leaves its result in outcome_. The worker's end is posted back as kDoneMessage, so the
 * buttons, the status line and the closing of the dialog are handled by a window message. running_
 * and cancelled_ steer what Start, Cancel and the done handler do, while a timer copies the
 * progress page into the status line.
 */
#include "app/mim/expr_mim_dlg.h"

#include <optional>
#include <utility>

#include "analyses/mim/mim_configurations.h"
#include "analyses/mim/mim_progress_page.h"
#include "analyses/scan/map_reading_note.h"
#include "app/shell/number_boxes.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/random_numbers.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// The boxes take what the MIM library's run takes: up to 20 QTL, a walk of
// 0.5 to 15 cM as the other MIM searches, 0 to 1,000,000 permutations and
// traits from 1 to the data set's last (to 1,000,000 without a data set).
constexpr NumberBoxRule kEqtlPermutationsBox{"Permutation Times", 0, 1000000, true};
constexpr NumberBoxRule kEqtlSeedBox{"Random Seed", -kNoLimit, kNoLimit, true};
constexpr NumberBoxRule kEqtlWalkBox{"Walking Speed in cM", 0.5, 15.0};
constexpr NumberBoxRule kEqtlMaxQtlBox{"Maximum QTL to fit", 1, kMimMaxEnumeratedQtl, true};
constexpr NumberBoxRule kEqtlLrBox{"LR Value to Add a QTL"};
// Upper trait limit where no data set gives one; a double because the limit it replaces is passed
// to the number box as a double.
constexpr double kEqtlMostTraits = 1000000;

}  // namespace

CExprMimDlg::CExprMimDlg(ui::Window* owner) : Dialog(resources::kExprMimDialog, owner) {
  OnNotification(kMapData, ui::Notify::kClicked,
                 [this] { ChooseFile("Map File (*.map)", "*.map", m_mapfile); });
  OnNotification(kCrossData, ui::Notify::kClicked,
                 [this] { ChooseFile("Cross File (*.cro)", "*.cro", m_crossfile); });
  OnNotification(kCreate, ui::Notify::kClicked, [this] { OnCreateFiles(); });
  OnNotification(kRandomSeed, ui::Notify::kClicked, [this] { OnRandomSeed(); });
  OnMessage(kDoneMessage, [this](std::intptr_t, std::intptr_t) { OnExprMimDone(); });
}

CExprMimDlg::~CExprMimDlg() {
  // A dialog destroyed mid-run asks the library to end before it waits.
  if (worker_.IsRunning()) MimProgressPage().RequestCancel();
}

void CExprMimDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kMapFile, m_mapfile);
  exchange.Text(kCrossFile, m_crossfile);
  ExchangeNumberBox(exchange, kPermutations, kEqtlPermutationsBox, m_permutations);
  ExchangeNumberBox(exchange, kSeed, kEqtlSeedBox, m_seed);
  ExchangeNumberBox(exchange, kWalkSpeed, kEqtlWalkBox, m_walk);
  exchange.Text(kStatus, m_status);
  ExchangeNumberBox(exchange, kMaxQtl, kEqtlMaxQtlBox, m_maxqtl);
  ExchangeNumberBox(exchange, kLrToAdd, kEqtlLrBox, m_lr);
  // With a data set of 40 traits both trait boxes end at 40; with m_flag 0 or no traits they end
  // at 1,000,000.
  const double last = m_flag == 1 && m_traits > 0 ? m_traits : kEqtlMostTraits;
  ExchangeNumberBox(exchange, kFirstTrait, {"Traits to Analysis From", 1, last, true}, m_first);
  // The lower limit is the m_first exchanged just above, so the two calls must keep this order:
  // after a first trait of 5, the last one ranges from 5 up.
  ExchangeNumberBox(exchange, kLastTrait,
                    {"Traits to Analysis To", static_cast<double>(m_first), last, true}, m_last);
}

bool CExprMimDlg::OnInitDialog() {
  m_permutations = 10;
  m_seed = 372829104;
  m_walk = 2.0;
  m_maxqtl = 6;
  m_lr = 9.2;
  m_first = 1;
  // The range starts out covering every trait, so the opener has to set m_traits, like m_flag and
  // m_pData, before the dialog is initialised.
  m_last = m_traits;
  m_mapfile.clear();
  m_crossfile.clear();
  EnableItem(kCreate, m_flag == 1 && m_pData != nullptr);
  UpdateData(false);
  return true;
}

// Copies the fields as they stand and does not read the boxes, so a caller that wants the user's
// latest input calls UpdateData(true) first.
EqtlMimSettings CExprMimDlg::Settings() const {
  EqtlMimSettings settings;
  settings.map_file = m_mapfile;
  settings.cross_file = m_crossfile;
  settings.source_path = m_srcpath;
  settings.seed = m_seed;
  settings.first_trait = m_first;
  settings.last_trait = m_last;
  settings.max_qtl = m_maxqtl;
  settings.walk_speed = m_walk;
  settings.permutations = m_permutations;
  settings.lr_to_add = m_lr;
  return settings;
}

std::string CExprMimDlg::BuildCommandLine() const { return BuildEqtlMimCommandLine(Settings()); }

void CExprMimDlg::ChooseFile(const char* filter, const char* pattern, std::string& member) {
  // Reads the boxes first, because the UpdateData(false) after a choice rewrites them from the
  // fields and would drop what the user has typed.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{filter, pattern}, {"All Files (*.*)", "*.*"}};
  // The chosen file's folder becomes the current one, where the library
  // writes its relative output files.
  request.keep_current_directory = false;
  if (const std::optional<std::string> path = ui::ChooseOpenFile(request)) {
    member = *path;
    UpdateData(false);
  }
}

void CExprMimDlg::OnCreateFiles() {
  UpdateData(true);
  if (m_pData == nullptr) return;
  // The export writes the engine's map and cross files named after the
  // source file, beside it.
  ExportDataRequest request;
  request.name = GetPathPart(m_srcpath, 2);
  request.folder = GetPathPart(m_srcpath, 0);
  request.data = m_pData;
  request.source_path = m_srcpath;
  request.format = 1;
  // The export dialog answers through the request itself: ok and the two paths are read from it
  // after it closes. If it did not open or did not succeed, the file boxes keep their contents.
  if (!ShellWindows().Open(request) || !request.ok) return;
  m_mapfile = request.map_path;
  m_crossfile = request.cross_path;
  UpdateData(false);
  platform::MessageBox("The map and cross files have created ");
}

void CExprMimDlg::OnRandomSeed() {
  if (!UpdateData(true)) return;
  std::int32_t seed = m_seed;
  // The generator works on a local 32-bit copy through its address. Its return value is dropped,
  // and what it leaves in the copy becomes the new seed.
  RandomUniform(&seed);
  m_seed = seed;
  UpdateData(false);
}

// Runs its checks before it changes the run state, so a refused start leaves the buttons enabled
// and no timer running.
void CExprMimDlg::OnStart() {
  if (running_) {
    platform::MessageBox("The eQTL MIM analysis is running; please wait until it has finished. ");
    return;
  }
  if (!UpdateData(true)) return;
  if (m_mapfile.empty() || m_crossfile.empty()) {
    platform::MessageBox("No map or cross file, operation can't continue! ");
    return;
  }
  // Without a data set the source path comes from the map file's name. This must precede
  // Settings(), which copies m_srcpath.
  if (m_flag != 1) m_srcpath = EqtlSourcePathFromMap(m_mapfile);
  const EqtlMimSettings settings = Settings();
  if (const std::string problem = EqtlMimPathProblem(settings); !problem.empty()) {
    platform::MessageBox(problem);
    return;
  }
  if (!TellMapReading()) return;
  command_ = BuildEqtlMimCommandLine(settings);
  running_ = true;
  cancelled_ = false;
  sign_ = -1;
  // These buttons can change the file names or the seed, so they stay off until OnExprMimDone
  // turns them on again.
  for (int id : {kMapData, kCrossData, kCreate, kRandomSeed}) EnableItem(id, false);
  SetTimer(kStatusTimer, kTickMs);
  // The worker gets its own copies of the command and the map path, so it never reads fields that
  // the dialog's exchange may rewrite meanwhile. outcome_ is the shared result, which the dialog
  // reads after the done message.
  const std::string map = m_mapfile;
  worker_.Start(
      *this, [this, command = command_, map] { outcome_ = RunEqtlMim(command, map); },
      [this](const ui::WorkerOutcome& ended) {
        // A worker that failed has no result from the library, so its message is put into an
        // unwritten outcome and takes the same path as a run that wrote no files.
        if (ended.Failed()) outcome_ = {false, ended.message, {}};
        // Posting leaves the rest to the window's message handling. The handler ignores both
        // numbers.
        ui::PostToWindow(worker_.OwnerHandle(), kDoneMessage, 10, 20);
      });
}

bool CExprMimDlg::TellMapReading() {
  if (m_flag != 1 || m_pData == nullptr) return true;
  if (const std::string refusal = EngineMapRefusal(*m_pData); !refusal.empty()) {
    platform::MessageBox(refusal);
    return false;
  }
  // The flag is set on the first pass even if the note turns out empty, so later starts skip the
  // note. The refusal above is checked on each start.
  if (std::exchange(mapReadingSaid_, true)) return true;
  const std::string note = MapReadingNote(*m_pData, ModelMapReading::kMim);
  if (!note.empty()) platform::MessageBox(note);
  return true;
}

void CExprMimDlg::OnTimer(int timer_id) {
  if (timer_id != kStatusTimer) return;
  const std::string line = MimProgressPage().Read();
  // The marks swap sides at each tick, so the line changes even while the library's text stays the
  // same: sign_ -1 puts the plus first, 1 puts the star first.
  m_status = sign_ < 0 ? "    +  " + line + " *" : "    *  " + line + " +";
  SetItemText(kStatus, m_status);
  sign_ = -sign_;
}

void CExprMimDlg::OnExprMimDone() {
  KillTimer(kStatusTimer);
  // Cleared before any message box or EndDialog, since OnCancel would otherwise still take the run
  // as working and refuse to close.
  running_ = false;
  EnableItem(kMapData, true);
  EnableItem(kCrossData, true);
  EnableItem(kCreate, m_flag == 1 && m_pData != nullptr);
  EnableItem(kRandomSeed, true);
  // A cancelled run is reported as stopped whatever its outcome holds, so files it may have
  // written are not announced.
  if (cancelled_) {
    m_status = "Stopped";
    SetItemText(kStatus, m_status);
    return;
  }
  if (!outcome_.written) {
    m_status.clear();
    SetItemText(kStatus, m_status);
    platform::MessageBox(outcome_.message);
    return;
  }
  platform::MessageBox(FormatText("eMIM operation has finished, result is in files: \n  '%s' and '%s'   ",
                                  outcome_.files.profiles.c_str(), outcome_.files.tests.c_str()));
  EndDialog(platform::IDOK);
}

void CExprMimDlg::OnCancel() {
  if (running_) {
    // Only the first Cancel of a run sends the request; further ones are swallowed until the done
    // message arrives. The timer is stopped so that a tick cannot overwrite "Stopping...".
    if (!cancelled_) {
      cancelled_ = true;
      MimProgressPage().RequestCancel();
      KillTimer(kStatusTimer);
      m_status = "Stopping...";
      SetItemText(kStatus, m_status);
    }
    return;
  }
  Dialog::OnCancel();
}
