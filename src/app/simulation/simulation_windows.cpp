/*
 * Ties each simulation request type to a handler that opens the matching dialog or starts the file
 * simulation.
 */
#include "app/simulation/simulation_windows.h"

#include <memory>

#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "app/simulation/file_simulation.h"
#include "app/simulation/replicate_lod_summary_dlg.h"
#include "app/simulation/score_simulation_dlg.h"

void RegisterSimulationWindows(WindowRegistry& registry) {
  // The handler's copy of the pointer keeps this object alive after the function returns, so
  // successive simulation requests share one SimulationRuns.
  auto runs = std::make_shared<SimulationRuns>();
  registry.RegisterWindow<SimulationRequest>(
      [runs](SimulationRequest& request) { RunFileSimulation(*request.doc, *runs); });
  registry.RegisterWindow<QtlSummaryRequest>([](QtlSummaryRequest&) {
    CQtlSummaryDlg dialog;
    dialog.DoModal();
  });
  registry.RegisterWindow<ScoreSimulationRequest>([](ScoreSimulationRequest& request) {
    if (request.data == nullptr) return;
    CScoreSimulationDlg dialog(*request.data);
    dialog.DoModal();
  });
}
