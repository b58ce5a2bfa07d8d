/*
 * Lets the user choose the files of a score-test simulation and runs it on a worker thread. The
 * file buttons put paths into members, which DoDataExchange moves to and from the controls; Run
 * copies them into a plain record, locks the controls and starts the worker. The worker posts
 * replicate numbers to the window and leaves its closing text in message_, which OnRunEnded shows
 * once the controls are unlocked. Cancelling during a run only raises cancel_, and the run then
 * ends through the same OnRunEnded.
 */
#include "app/simulation/score_simulation_dlg.h"

#include <optional>

#include "app/shell/number_boxes.h"
#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_loop.h"
#include "resources/simulation_ids.h"

namespace ui = platform::ui;

namespace {

using platform::ui::kAllFiles;

}  // namespace

CScoreSimulationDlg::CScoreSimulationDlg(const CSourceData& data, ui::Window* owner)
    : Dialog(resources::kScoreSimulationDialog, owner), m_data(data) {
  OnNotification(kSourceButton, ui::Notify::kClicked, [this] { OnSourceFile(); });
  OnNotification(kModelListButton, ui::Notify::kClicked,
                 [this] { ChooseInput("W Result File (*.txt)", "*.txt", m_wfile); });
  OnNotification(kParameterButton, ui::Notify::kClicked,
                 [this] { ChooseInput("Parameter File (*.txt)", "*.txt", m_parafile); });
  OnNotification(kControlButton, ui::Notify::kClicked,
                 [this] { ChooseInput("Score Control File (*.txt)", "*.txt", m_controlfile); });
  OnNotification(kResultButton, ui::Notify::kClicked, [this] { OnResultFile(); });
  OnNotification(kStart, ui::Notify::kClicked, [this] { Run(Operation::kStart); });
  OnNotification(kSummary, ui::Notify::kClicked, [this] { Run(Operation::kSummary); });
  // The worker's progress callback posts this message, so the status text is written by the
  // window's own handler and not by the worker. Replicate 7 shows as "Repl = 7 ".
  OnMessage(kReplicateMessage, [this](std::intptr_t replicate, std::intptr_t) {
    m_status = FormatText("Repl = %d ", static_cast<int>(replicate));
    SetItemText(kStatus, m_status);
  });
}

// Members are destroyed in reverse order, so worker_ goes first, while tool_ and cancel_ still
// exist. Raising the flag beforehand lets a run still at work end early instead of holding up the
// join.
CScoreSimulationDlg::~CScoreSimulationDlg() { cancel_ = true; }

void CScoreSimulationDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.Check(kUseInternal, m_internal);
  exchange.Text(kSourceFile, m_simfile);
  exchange.Text(kStatus, m_status);
  exchange.Text(kParameterFile, m_parafile);
  exchange.Text(kModelListFile, m_wfile);
  // The counts are whole numbers and the window a number; the runs take
  // their replicates from the replicate file.
  ExchangeNumberBox(exchange, kReplications, {"Replication number", -kNoLimit, kNoLimit, true},
                    m_repnum);
  ExchangeNumberBox(exchange, kWindow, {"Window size (cM)"}, m_window);
  exchange.Check(kExtend, m_extend);
  exchange.Radio(kSignificance, m_significance);
  ExchangeNumberBox(exchange, kBootstraps, {"Bootstraps", -kNoLimit, kNoLimit, true}, m_bootstraps);
  exchange.Text(kControlFile, m_controlfile);
  exchange.Text(kResultFile, m_resultfile);
}

bool CScoreSimulationDlg::OnInitDialog() {
  tool_ = std::make_unique<ScoreSimulation>(m_data);
  UpdateData(false);
  return true;
}

void CScoreSimulationDlg::ChooseInput(const char* filter, const char* pattern,
                                      std::string& member) {
  // Typed but unsaved text is read in first; otherwise the UpdateData(false) below would put older
  // member values back into the other boxes.
  UpdateData(true);
  ui::FileDialogRequest request;
  request.filters = {{filter, pattern}, kAllFiles};
  request.keep_current_directory = false;
  const std::optional<std::string> path = ui::ChooseOpenFile(request);
  if (!path) return;
  member = *path;
  UpdateData(false);
}

void CScoreSimulationDlg::OnSourceFile() {
  ChooseInput("Score SimuData File (*.dat)", "*.dat", m_simfile);
  // A replicate file takes the place of the loaded data set. ChooseInput has already written the
  // members out, so the check box has to be cleared along with m_internal.
  if (!m_simfile.empty()) {
    m_internal = 0;
    CheckItem(kUseInternal, false);
  }
}

void CScoreSimulationDlg::OnResultFile() {
  UpdateData(true);
  ui::FileDialogRequest request;
  request.save = true;
  request.filters = {{"MIM Score Result File (*.txt)", "*.txt"}, kAllFiles};
  request.initial_name = m_resultfile;
  if (const std::optional<std::string> path = ui::ChooseSaveFile(request)) {
    m_resultfile = *path;
    UpdateData(false);
  }
}

void CScoreSimulationDlg::EnableControls(bool on) {
  // The Cancel button is left out of this list because OnCancel is the way to stop a run.
  for (int id : {kUseInternal, kSourceFile, kSourceButton, kParameterFile, kParameterButton,
                 kModelListFile, kModelListButton, kReplications, kWindow, kExtend, kBootstraps,
                 kControlFile, kControlButton, kResultFile, kResultButton, kStart, kSummary,
                 static_cast<int>(platform::IDOK)}) {
    EnableItem(id, on);
  }
}

void CScoreSimulationDlg::Run(Operation operation) {
  if (Running() || !UpdateData(true)) return;
  ScoreSimulationFiles files;
  files.internal = m_internal != 0;
  files.replicates = m_simfile;
  files.control = m_controlfile;
  files.modelList = m_wfile;
  files.result = m_resultfile;
  // The flag and the old message are reset before the worker starts, since the worker reads the
  // one and writes the other. A stop left over from the last run would otherwise end this one.
  cancel_ = false;
  running_ = true;
  message_.clear();
  EnableControls(false);
  worker_.Start(
      *this,
      [this, files, operation] {
        const ui::WindowHandle owner = worker_.OwnerHandle();
        auto progress = [owner](int replicate) {
          ui::PostToWindow(owner, kReplicateMessage, replicate, 0);
        };
        message_ = operation == Operation::kStart ? tool_->Start(files, progress, &cancel_)
                                                  : tool_->Summary(files, progress, &cancel_);
      },
      [this](const ui::WorkerOutcome& outcome) {
        // A failed outcome brings its own message, as message_ may not have been set by then.
        OnRunEnded(outcome.Failed() ? outcome.message : message_);
      });
}

void CScoreSimulationDlg::OnRunEnded(const std::string& message) {
  running_ = false;
  EnableControls(true);
  // cancel_ keeps its value until the next Run, so here it still tells whether this run was asked
  // to stop.
  if (cancel_) {
    m_status = "Stopped";
    SetItemText(kStatus, m_status);
  }
  if (!message.empty()) platform::MessageBox(message);
}

void CScoreSimulationDlg::OnCancel() {
  if (Running()) {
    cancel_ = true;
    SetItemText(kStatus, "Stopping...");
    return;
  }
  Dialog::OnCancel();
}
