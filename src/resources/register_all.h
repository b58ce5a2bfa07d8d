#pragma once
// Registers every resource of the program with the window model
// (platform::ui::AppResources()); the workbench calls it at start-up.

namespace resources {

void RegisterAll();

// One family of templates each.
void RegisterMainFrame();
void RegisterToolbarImages();
void RegisterFileTree();
void RegisterSmallDialogs();
void RegisterAboutBox();
void RegisterCimWindows();
void RegisterBayesianWindows();
void RegisterMultiTraitWindows();
void RegisterMultiTraitMimDialog();
void RegisterSplash();
void RegisterResultGraph();
void RegisterDataSummary();
void RegisterResultGraphDialogs();
void RegisterChromosomeGraph();
void RegisterDataEditDialogs();
void RegisterImWindow();
void RegisterSingleMarkerWindow();
void RegisterRegressionTestWindow();
void RegisterImportDialogs();
void RegisterSimulationDialogs();
void RegisterImportWizard();
void RegisterNewFileWizard();
void RegisterExportDialogs();
void RegisterMimWindows();
void RegisterCategoryWindows();
void RegisterMimModelDialogs();
void RegisterMimTools();

}  // namespace resources
