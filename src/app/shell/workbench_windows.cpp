/*
 * Builds the analysis engine once and hands its drivers to the window families as they register
 * with the shell's registry. Registration must come before the shell opens any of these windows,
 * since the registry reports an unregistered one as not available. The engine stays alive for the
 * rest of the program because openers keep references into it.
 */
#include "app/shell/workbench_windows.h"

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/category/category_windows.h"
#include "app/data_set/data_edit_windows.h"
#include "app/graphs/chrom_graph_dlg.h"
#include "app/graphs/result_graph_windows.h"
#include "app/import/import_windows.h"
#include "app/mim/mim_tool_windows.h"
#include "app/mim/mim_window.h"
#include "app/multitrait_mim/multitrait_mim_windows.h"
#include "app/scan/bayesian_interval_mapping_window.h"
#include "app/scan/composite_interval_mapping_window.h"
#include "app/scan/interval_mapping_window.h"
#include "app/scan/multi_trait_windows.h"
#include "app/scan/regression_test_window.h"
#include "app/scan/single_marker_window.h"
#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "app/simulation/simulation_windows.h"
#include "engine/core/module_registry.h"
#include "engine/modules/module_list.h"

namespace {

// The engine the workbench's analyses run: its modules in process, through
// the drivers, for as long as the program runs.
struct WorkbenchEngine {
  // Members are initialised before this body runs, so the drivers are constructed while the module
  // registry is still empty, and the modules are added afterwards.
  WorkbenchEngine() { engine::register_engine_modules(modules); }
  engine::ModuleRegistry modules;
  BayesianIntervalMapping bayesian;
  // Must stay declared after modules and bayesian: members are initialised in declaration order,
  // and this one is built from both.
  EngineDrivers drivers{modules, bayesian};
};

}  // namespace

void RegisterBasicStatistics(WindowRegistry& registry, const EngineDrivers& drivers) {
  // The drivers are captured by reference, so they must outlive this registration. The request
  // carries data in and the outcome back: the caller sets data, which is dereferenced and must not
  // be null, and reads ok and message after Open returns.
  registry.RegisterWindow<BasicStatisticsRequest>([&drivers](BasicStatisticsRequest& request) {
    const ChainResult chain = RunBasicStatisticsChain(drivers, *request.data, request.report_path);
    request.ok = chain.ok;
    request.message = chain.message;
  });
}

// Each window family adds its registrations here, e.g.
//   ShellWindows().RegisterWindow<ResultGraphRequest>([](ResultGraphRequest& request) { ... });
void RegisterWorkbenchWindows() {
  // Static, so that the references held by registered openers stay valid after this function
  // returns.
  static const WorkbenchEngine engine;
  RegisterSingleMarkerWindow(ShellWindows(), engine.drivers);
  RegisterImWindow(ShellWindows(), engine.drivers);
  RegisterCimWindow(ShellWindows(), engine.drivers);
  RegisterBayesianWindow(ShellWindows(), engine.drivers);
  RegisterBasicStatistics(ShellWindows(), engine.drivers);
  RegisterMultiTraitWindows(ShellWindows(), engine.drivers);
  RegisterMultiTraitMimWindow(ShellWindows());
  RegisterMimWindow(ShellWindows(), engine.drivers);
  RegisterMimToolWindows(ShellWindows());
  RegisterResultGraphWindows();
  RegisterChromosomeGraphWindow();
  RegisterDataEditWindows(ShellWindows());
  RegisterRegressionTestWindow(ShellWindows());
  RegisterSimulationWindows(ShellWindows());
  RegisterImportWindows(ShellWindows(), engine.drivers);
  RegisterCategoryWindows(ShellWindows());
}
