#pragma once
// Templates of the layer's tests: a dialog with every control kind, the two
// pages of a wizard, a frame's menu, accelerators and toolbar, a popup menu
// and a graph window with a menu and toolbar of its own.

namespace platform::ui::sample {

inline constexpr int kSampleDialog = 500;
inline constexpr int kWizardPage1 = 601;
inline constexpr int kWizardPage2 = 602;
inline constexpr int kFormTemplate = 650;
inline constexpr int kMainMenu = 700;
inline constexpr int kPopupMenu = 710;
inline constexpr int kGraphDialog = 800;
inline constexpr int kGraphMenu = 810;

// Control ids of the sample dialog.
enum : int {
  kName = 1001,
  kCount = 1002,
  kCountSpin = 1003,
  kWalk = 1004,
  kIndependent = 1005,
  kMethodGroup = 1006,
  kMethodIm = 1007,
  kMethodCim = 1008,
  kMethodMim = 1009,
  kChromosomes = 1010,
  kTraits = 1011,
  kProgress = 1012,
  kFiles = 1013,
  kReport = 1014,
  kCells = 1015,
  kLink = 1016,
  kPreview = 1017,
  kAssignAll = 1018,
};

// Command ids of the frame's menu.
enum : int {
  kFileOpen = 57601,
  kFileSave = 57603,
  kMethodImCommand = 32774,
  kMethodCimCommand = 32775,
  kViewGraph = 32781,
  kTest = 32795,
  kPaneDate = 103,
};

void RegisterSampleTemplates();

}  // namespace platform::ui::sample
