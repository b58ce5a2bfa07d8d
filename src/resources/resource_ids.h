#pragma once
// Numeric ids of the program's resources and commands: menus, toolbars,
// accelerator tables, status-bar indicators and menu commands.

namespace resources {

// The main window's menu, accelerator table and toolbar.
inline constexpr int kMainFrame = 128;

// The splash window's picture.
inline constexpr int kSplashBitmap = 102;

// The application's name (string table).
inline constexpr int kAppTitle = 57344;

// The About box, its link labels' popup menu and their properties page.
inline constexpr int kAboutDialog = 100;
inline constexpr int kLinkPopup = 105;
inline constexpr int kLinkPropertiesPage = 107;
// Strings of the About box and the link labels.
inline constexpr int kMemoryFormat = 106;
inline constexpr int kDiskFormat = 108;
inline constexpr int kDiskUnavailable = 109;
inline constexpr int kPropertiesCaption = 111;
inline constexpr int kVersion = 115;

// The small common dialogs.
inline constexpr int kTitleTextDialog = 137;
inline constexpr int kTraitViewRangeDialog = 142;
inline constexpr int kStringEditDialog = 143;
inline constexpr int kWorkingDirDialog = 167;
inline constexpr int kOtherTraitSelectDialog = 3042;

// Composite interval mapping: the working form, the control dialog and the
// control-marker dialog.
inline constexpr int kCimForm = 3017;
inline constexpr int kCimControlDialog = 151;
inline constexpr int kCimMarkersDialog = 225;

// Bayesian interval mapping: the working form, its greeting (string table)
// and the parameter dialog.
inline constexpr int kBayesianForm = 3029;
inline constexpr int kBimGreeting = 61452;
inline constexpr int kBimParamsDialog = 224;
// Multi-trait mapping: the setting dialog and the working forms of interval
// mapping and composite interval mapping.
inline constexpr int kMultiTraitSettingDialog = 159;
inline constexpr int kMultiTraitImForm = 3038;
inline constexpr int kMultiTraitCimForm = 3039;
// Multi-trait MIM: the parameter dialog.
inline constexpr int kMtMimParamDialog = 146;

// The import's map estimation: its parameters and its anchor markers.
inline constexpr int kOrdererParamsDialog = 233;
inline constexpr int kAnchorMarkerDialog = 236;

// The import wizard's two pages and their pictures; the new-file wizard's six
// pages (in the order of its steps); the export dialog and the copy dialog of
// traits and other traits.
inline constexpr int kImportFilePage1 = 3000;
inline constexpr int kImportFilePage2 = 3001;
inline constexpr int kImportPage1Bitmap = 136;
inline constexpr int kImportPage2Bitmap = 138;
inline constexpr int kNewFilePage1 = 188;
inline constexpr int kNewFilePage2 = 3031;
inline constexpr int kNewFilePage3 = 3032;
inline constexpr int kNewFilePage4 = 3033;
inline constexpr int kNewFilePage5 = 3035;
inline constexpr int kNewFilePage6 = 3034;
inline constexpr int kExportDataDialog = 144;
inline constexpr int kCopyTraitDialog = 139;

// The data-summary form (the home form of the upper right pane) and the
// basic-information dialog.
inline constexpr int kDataSummaryForm = 3030;
inline constexpr int kBasicInfoDialog = 3043;

// The interval mapping, single marker analysis and regression test forms.
inline constexpr int kImForm = 3037;
inline constexpr int kSingleMarkerForm = 3020;
inline constexpr int kRegressionTestForm = 3048;

// Multiple interval mapping: the working form and the trait dialog.
inline constexpr int kMimForm = 3021;
inline constexpr int kMimTraitSelectDialog = 164;
// The dialogs that build and refine MIM models.
inline constexpr int kCreateNewMimModelDialog = 162;
inline constexpr int kModelCriterionDialog = 163;
inline constexpr int kQtlSearchStandardDialog = 165;
inline constexpr int kMimSearchParamsDialog = 166;
inline constexpr int kRefineMimModelDialog = 211;
// The eQTL MIM dialogs, the MIM score-test search dialog and the two MIM
// forms that nothing opens.
inline constexpr int kExprMimDialog = 149;
inline constexpr int kExprDataDialog = 140;
inline constexpr int kMimBootstrapDialog = 154;
inline constexpr int kMimMultiPopulationForm = 3041;
inline constexpr int kMimReducedForm = 3047;

// The category-trait windows: the method dialog, the category MIM form,
// and the multi-location test dialog.
inline constexpr int kCategoryMethodDialog = 152;
inline constexpr int kCategoryMimForm = 3040;
inline constexpr int kMultiLocationTestDialog = 133;

// The file tree's images (two per group) and popup menu.
inline constexpr int kFileTreeImages = 129;
inline constexpr int kFileTreePopup = 131;

// Status-bar indicators.
inline constexpr int kIndicatorCaps = 59137;
inline constexpr int kIndicatorNum = 59138;
inline constexpr int kIndicatorScroll = 59139;
inline constexpr int kIndicatorDate = 103;
inline constexpr int kIndicatorTime = 104;

// Commands of the main menu.
namespace cmd {
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileClose = 57602;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePageSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kFileMruFirst = 57616;
inline constexpr int kFileMruLast = 57631;
inline constexpr int kEditCopy = 57634;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kFileImport = 32773;
inline constexpr int kMethodIm = 32774;
inline constexpr int kMethodCim = 32775;
inline constexpr int kMethodMim = 32776;
inline constexpr int kFileExport = 32777;
inline constexpr int kSelectAll = 32779;
inline constexpr int kFileSimulation = 32780;
inline constexpr int kViewResultGraph = 32781;
inline constexpr int kViewDataSummary = 32782;
inline constexpr int kToolsRegression = 32784;
inline constexpr int kToolsCopyTraits = 32785;
inline constexpr int kToolsDeleteSamePosition = 32786;
inline constexpr int kToolsMimScore = 32787;
inline constexpr int kToolsChangeFilenames = 32788;
inline constexpr int kToolsEqtlWorking = 32789;
inline constexpr int kToolsScoreSimulation = 32793;
inline constexpr int kMethodEqtlMim = 32794;
inline constexpr int kTest = 32795;
inline constexpr int kMethodMultiTraitMim = 32796;
inline constexpr int kMethodMimScoreSearch = 32798;
inline constexpr int kHelpManual = 32799;
inline constexpr int kToolsNotepad = 32804;
inline constexpr int kToolsCalculator = 32812;
inline constexpr int kMethodSingleMarker = 32823;
inline constexpr int kMethodMultiTraits = 32824;
inline constexpr int kToolsMultiLocationTest = 32831;
inline constexpr int kToolsWorkingDirectory = 32833;
inline constexpr int kToolsChromosomeGraph = 32867;
inline constexpr int kMethodBayesian = 32941;
inline constexpr int kMethodCategoryTrait = 32963;

// The file tree's popup menu.
inline constexpr int kTreeCloseFile = 32810;
inline constexpr int kTreeOpenFile = 32834;
inline constexpr int kTreeOpenWithNotepad = 32838;
inline constexpr int kTreeRefreshView = 32840;
inline constexpr int kTreeOpenWithGraph = 32841;
}  // namespace cmd

}  // namespace resources
