/*
 * Fills the program's resource table by running the register function of each family in turn. A
 * new family needs both a declaration in the header and a call here, or start-up through this
 * function leaves its templates out.
 */
#include "resources/register_all.h"

namespace resources {

void RegisterAll() {
  RegisterToolbarImages();
  RegisterMainFrame();
  RegisterFileTree();
  RegisterSmallDialogs();
  RegisterAboutBox();
  RegisterCimWindows();
  RegisterBayesianWindows();
  RegisterMultiTraitWindows();
  RegisterMultiTraitMimDialog();
  RegisterSplash();
  RegisterResultGraph();
  RegisterDataSummary();
  RegisterResultGraphDialogs();
  RegisterChromosomeGraph();
  RegisterDataEditDialogs();
  RegisterImWindow();
  RegisterSingleMarkerWindow();
  RegisterRegressionTestWindow();
  RegisterImportDialogs();
  RegisterSimulationDialogs();
  RegisterImportWizard();
  RegisterNewFileWizard();
  RegisterExportDialogs();
  RegisterMimWindows();
  RegisterCategoryWindows();
  RegisterMimModelDialogs();
  RegisterMimTools();
}

}  // namespace resources
