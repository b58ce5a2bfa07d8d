/*
 * Gathers the input choice and the score test settings, then runs the MIM search on a worker
 * thread. Either the current data set or a range of replicates from a file is searched, and the
 * replicate boxes are enabled to match. OnStart copies the fields into two plain structures for
 * the worker; cancel_ is the one flag both threads share during the run. The worker stores
 * outcome_ and posts kDoneMessage, after which OnRunDone restores the file buttons and reports.
 * The dialog stays open after a finished run.
 */
#include "app/mim/mim_bootstrap_dlg.h"

#include <optional>

#include "analyses/mim/mim_progress_page.h"
#include "analyses/scan/map_reading_note.h"
#include "app/shell/number_boxes.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

const ui::FileFilter kAllFiles{"All Files (*.*)", "*.*"};

// The boxes take what their arrows offer (the bootstrap counts in fives to
// 5000, the replicates of a file run from 1 to 1000), at least one score
// replication and a mask window of 0 cM or more.
constexpr NumberBoxRule kReplicationsBox{"Score replications", 1, kNoLimit, true};
constexpr NumberBoxRule kWindowBox{"Window size (cM)", 0.0};
constexpr NumberBoxRule kBootstrapBox{"Bootstrap Number", 0, 5000, true};
constexpr NumberBoxRule kFirstBox{"Replications From", 1, 1000, true};
constexpr NumberBoxRule kLastBox{"Replications To", 1, 1000, true};

}  // namespace

// The data set is held by reference, so it must outlive the dialog.
CMimBootstrapDlg::CMimBootstrapDlg(const CSourceData& data, ui::Window* owner)
    : Dialog(resources::kMimBootstrapDialog, owner), m_data(data) {
  OnNotification(kSimulationButton, ui::Notify::kClicked, [this] { OnSimulationFile(); });
  OnNotification(kInternal, ui::Notify::kClicked, [this] { OnInternal(); });
  OnNotification(kResultButton, ui::Notify::kClicked, [this] { OnResultFile(); });
  for (int spin : {kBootstrapSpin, kFirstSpin, kLastSpin}) {
    // The spin's identifier is captured by value because the loop variable is gone when the
    // notification arrives.
    OnNotification(spin, ui::Notify::kScroll,
                   [this, spin] { OnSpin(spin, Spin(spin).GetPos()); });
  }
  OnMessage(kDoneMessage, [this](std::intptr_t, std::intptr_t) { OnRunDone(); });
}

// The worker is joined when the members are destroyed; raising the flag first lets a search still
// at work end early. cancel_ is declared before worker_, so it outlives the thread that reads it.
CMimBootstrapDlg::~CMimBootstrapDlg() { cancel_ = true; }

void CMimBootstrapDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Text(kSimulationFile, m_simfile);
  exchange.Text(kResultFile, m_resultfile);
  exchange.Check(kInternal, m_internal);
  exchange.Text(kStatus, m_status);
  exchange.Check(kExtend, m_extend);
  ExchangeNumberBox(exchange, kReplications, kReplicationsBox, m_replications);
  ExchangeNumberBox(exchange, kWindow, kWindowBox, m_window);
  ExchangeNumberBox(exchange, kBootstrap, kBootstrapBox, m_bootstrap);
  ExchangeNumberBox(exchange, kFirst, kFirstBox, m_first);
  ExchangeNumberBox(exchange, kLast, kLastBox, m_last);
  exchange.Check(kAppend, m_append);
  exchange.Radio(kSignificance, m_significance);
}

bool CMimBootstrapDlg::OnInitDialog() {
  Spin(kBootstrapSpin).SetRange(0, 1000);
  // The positions 0, 1 and 20 match the initial values of m_bootstrap, m_first and m_last, so the
  // arrows step from the numbers on show.
  Spin(kBootstrapSpin).SetPos(0);
  Spin(kFirstSpin).SetRange(1, 1000);
  Spin(kFirstSpin).SetPos(1);
  Spin(kLastSpin).SetRange(1, 1000);
  Spin(kLastSpin).SetPos(20);
  // The dialog starts on internal data, where a range of replicates has no meaning.
  EnableReplicateRange(false);
  UpdateData(false);
  return true;
}

void CMimBootstrapDlg::EnableReplicateRange(bool on) {
  for (int id : {kFromLabel, kToLabel, kFirst, kLast, kFirstSpin, kLastSpin}) EnableItem(id, on);
}

void CMimBootstrapDlg::OnSimulationFile() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{"Score SimuData File (*.dat)", "*.dat"}, kAllFiles};
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  m_simfile = *path;
  // Naming a file switches the input from the internal data to that file and opens the replicate
  // range.
  m_internal = m_simfile.empty() ? 1 : 0;
  EnableReplicateRange(m_internal == 0);
  UpdateData(false);
}

void CMimBootstrapDlg::OnInternal() {
  UpdateData(true);
  // Without a file there is nothing else to search, so the check box is set again when the user
  // clears it.
  if (m_simfile.empty()) m_internal = 1;
  EnableReplicateRange(m_internal == 0);
  UpdateData(false);
}

void CMimBootstrapDlg::OnResultFile() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "txt";
  request.initial_name = m_resultfile;
  request.filters = {{"MIM Score Result File (*.txt)", "*.txt"}, kAllFiles};
  if (const std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    m_resultfile = *path;
    UpdateData(false);
  }
}

void CMimBootstrapDlg::OnSpin(int id, int position) {
  if (id == kBootstrapSpin) {
    // Each step of the arrows counts five: position 7 gives "35" and the top position 1000 gives
    // "5000", the upper limit of the box.
    m_bootstrap = FormatText("%d", position * 5);
    SetItemText(kBootstrap, m_bootstrap);
  } else if (id == kFirstSpin) {
    m_first = position;
  } else {
    m_last = position;
  }
}

void CMimBootstrapDlg::OnStart() {
  // A second start during a run is ignored, which also keeps study_ from being replaced while the
  // worker uses it.
  if (running_ || !UpdateData(true)) return;
  EnableItem(platform::IDOK, false);
  // OnInternal keeps the check box set while no file is named, but the file box can still be
  // emptied by hand afterwards, so the pair is checked again here.
  if (m_internal == 0 && m_simfile.empty()) {
    platform::MessageBox("Please input simulation filename! ");
    // Nothing has run: the user may name the file and start again.
    EnableItem(platform::IDOK, true);
    return;
  }
  // The search reads the data set's map (also for the replicates) with the
  // models' map function; a dialog runs one search.
  if (const std::string note = MapReadingNote(m_data, ModelMapReading::kMim); !note.empty())
    platform::MessageBox(note);
  // Both structures are captured by value, so the worker reads no dialog fields for them. The
  // exception is settings.cancel, which points at cancel_ so that a later Cancel reaches the
  // running search.
  MimBootstrapFiles files;
  files.internal = m_internal != 0;
  files.simulation = m_simfile;
  files.result = m_resultfile;
  files.append = m_append != 0;
  files.first = m_first;
  files.last = m_last;
  MimScoreStudySettings settings;
  settings.replications = m_replications;
  settings.window = m_window;
  settings.extend = m_extend;
  settings.significance = m_significance;
  settings.bootstrap = m_bootstrap;
  settings.cancel = &cancel_;
  settings.threads = m_threads;
  // Built before the thread starts and kept as a member, because the worker goes on using it after
  // OnStart has returned.
  study_ = std::make_unique<MimScoreStudy>(m_data);
  // Lowered before the worker starts: the search would see a raised flag as a request to stop, and
  // OnRunDone would report "Stopped".
  cancel_ = false;
  running_ = true;
  ticked_ = false;
  for (int id : {kSimulationButton, kResultButton, kInternal}) EnableItem(id, false);
  SetTimer(kStatusTimer, kTickMs);
  worker_.Start(
      *this, [this, files, settings] { outcome_ = RunMimBootstrap(*study_, files, settings); },
      [this](const ui::WorkerOutcome& ended) {
        // A failed worker is turned into an unwritten outcome, so OnRunDone shows its message in
        // the place of the success text.
        if (ended.Failed()) outcome_ = {false, ended.message};
        ui::PostToWindow(worker_.OwnerHandle(), kDoneMessage, 10, 20);
      });
}

void CMimBootstrapDlg::OnTimer(int timer_id) {
  if (timer_id != kStatusTimer) return;
  const std::string line = MimProgressPage().Read();
  // ticked_ starts false, so the first tick shows the stars and the next one the pluses.
  m_status = FormatText(ticked_ ? " ++ %s ++" : " ** %s **", line.c_str());
  SetItemText(kStatus, m_status);
  ticked_ = !ticked_;
}

void CMimBootstrapDlg::OnRunDone() {
  KillTimer(kStatusTimer);
  running_ = false;
  for (int id : {kSimulationButton, kResultButton, kInternal}) EnableItem(id, true);
  // The flag decides before the outcome does: after a Cancel the status reads "Stopped" and no
  // message box follows, even if the search had finished by then.
  const bool stopped = cancel_.load();
  m_status = stopped ? "Stopped" : "";
  SetItemText(kStatus, m_status);
  if (stopped) return;
  platform::MessageBox(outcome_.written ? std::string("Simulation operation has finished")
                                        : outcome_.message);
}

void CMimBootstrapDlg::OnCancel() {
  if (running_) {
    // Further Cancels during the same run do nothing. The dialog can close once OnRunDone has
    // cleared running_.
    if (!cancel_) {
      cancel_ = true;
      KillTimer(kStatusTimer);
      m_status = "Stopping...";
      SetItemText(kStatus, m_status);
    }
    return;
  }
  Dialog::OnCancel();
}
