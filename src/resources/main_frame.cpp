// The main window's resources: its menu, accelerator table and toolbar, and
// the strings whose last line labels the toolbar buttons.

#include <string>
#include <utility>

#include "platform/ui/events.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

using platform::ui::MenuItemTemplate;
using platform::ui::MenuTemplate;
namespace flag = platform::ui::menu_flag;

// An entry with no text, command or children; the flag alone makes it a separator.
MenuItemTemplate Separator() { return {"", 0, {}, flag::kSeparator}; }

// Builds the menu bar as nested entries of text, command id, children and flags. An entry with
// children has the id 0, as it only opens its submenu; "Test" has none and carries a command
// itself. The text after a tab only displays a shortcut: the key works through MainAccelerators,
// so change both together.
MenuTemplate MainMenu() {
  using namespace cmd;
  // The menu, the accelerators and the toolbar share this id, and are told apart by their types.
  return {kMainFrame,
          {
              {"&File",
               0,
               {{"&New...\tCtrl+N", kFileNew},
                {"&Open...\tCtrl+O", kFileOpen},
                {"&Close", kFileClose},
                {"&Save\tCtrl+S", kFileSave},
                {"Save &As...", kFileSaveAs},
                Separator(),
                {"&Import...\tCtrl+I", kFileImport},
                {"&Simulation...", kFileSimulation},
                {"&Export...", kFileExport},
                Separator(),
                {"&Print...\tCtrl+P", kFilePrint},
                {"Print Pre&view", kFilePrintPreview},
                {"P&rint Setup...", kFilePageSetup},
                Separator(),
                {"Recent File", kFileMruFirst, {}, flag::kGrayed},
                Separator(),
                {"E&xit", kAppExit}}},
              {"&Edit", 0, {{"&Copy\tCtrl+C", kEditCopy}, {"Select All\tCtrl+A", kSelectAll}}},
              {"&View",
               0,
               {{"&Toolbar", kViewToolbar, {}, flag::kChecked},
                {"&Status Bar", kViewStatusBar, {}, flag::kChecked},
                Separator(),
                {"Data Summary", kViewDataSummary},
                {"Result Graph...\tCtrl+G", kViewResultGraph}}},
              {"&Method",
               0,
               {{"&Single Marker Analysis...", kMethodSingleMarker},
                {"&Interval Mapping...", kMethodIm},
                {"&Composite Interval Mapping...", kMethodCim},
                {"&Multiple Interval Mapping...", kMethodMim},
                {"Multiple Trait MIM Analysis...", kMethodMultiTraitMim},
                {"M&utiple Traits IM-CIM Analysis...", kMethodMultiTraits},
                {"Category Trait Analysis...", kMethodCategoryTrait},
                {"Bayesian Interval Mapping...", kMethodBayesian},
                {"eQTL MIM Analysis...", kMethodEqtlMim},
                {"MIM QTL Search By Score Test...", kMethodMimScoreSearch}}},
              {"&Tools",
               0,
               {{"Set Working &Directory...", kToolsWorkingDirectory},
                {"Draw Chromosome Graph...", kToolsChromosomeGraph},
                {"Copy Between Trait and OTrait...", kToolsCopyTraits},
                {"Delete Markers of Same Position", kToolsDeleteSamePosition},
                Separator(),
                {"&Notepad...\tCtrl+Shift+N", kToolsNotepad},
                {"&Calculator...\tCtrl+Shift+C", kToolsCalculator},
                Separator(),
                {"Multi-Location Test...", kToolsMultiLocationTest},
                {"Regression", kToolsRegression},
                {"Change Filenames...", kToolsChangeFilenames},
                {"EQTL Working", kToolsEqtlWorking},
                {"MIM Statistics Score", kToolsMimScore},
                {"TestScoreSimulation...", kToolsScoreSimulation}}},
              {"Test", kTest},
              {"&Help", 0, {{"User's Manual...", kHelpManual}, {"&About Veltrixpad...", kAppAbout}}},
          }};
}

// Maps keys to the same command ids as the menu, so a shortcut and its menu entry reach the same
// handler. The modifiers are part of the match: Ctrl+N creates a new file, while Ctrl+Shift+N
// opens the notepad. Ctrl+Insert is a second key for copying that the menu does not show.
platform::ui::AcceleratorTemplate MainAccelerators() {
  using namespace cmd;
  // Names for true, so that the rows below show which modifier is set.
  constexpr bool kCtrl = true;
  constexpr bool kShift = true;
  return {kMainFrame,
          {{'N', kCtrl, false, false, kFileNew},
           {'O', kCtrl, false, false, kFileOpen},
           {'S', kCtrl, false, false, kFileSave},
           {'I', kCtrl, false, false, kFileImport},
           {'P', kCtrl, false, false, kFilePrint},
           {'G', kCtrl, false, false, kViewResultGraph},
           {'N', kCtrl, kShift, false, kToolsNotepad},
           {'C', kCtrl, kShift, false, kToolsCalculator},
           {'A', kCtrl, false, false, kSelectAll},
           {'C', kCtrl, false, false, kEditCopy},
           {platform::ui::kKeyInsert, kCtrl, false, false, kEditCopy}}};
}

// Lists the buttons from left to right by command id. A 0 is a gap between groups and not a
// command. Each of the 15 commands has its label in AddCommandStrings, so a button added here
// needs an entry there too.
platform::ui::ToolbarTemplate MainToolbar() {
  using namespace cmd;
  return {kMainFrame,
          {16, 15},
          {kFileNew, kFileOpen, kFileImport, kFileSimulation, 0, kFileSaveAs, kFilePrint, 0,
           kViewDataSummary, kMethodIm, kMethodCim, kMethodMim, 0, kToolsChromosomeGraph,
           kViewResultGraph, 0, kToolsWorkingDirectory, kToolsNotepad, 0, kAppAbout}};
}

// A command's string holds, after its last line break, the short text that
// labels its toolbar button (no status-bar prompt is kept before it).
void AddCommandStrings(platform::ui::Resources& resources) {
  using namespace cmd;
  // Looked up by id, so the order of the pairs does not matter. The labels are shorter than the
  // menu texts because they sit on the buttons.
  const std::pair<int, const char*> labels[] = {
      {kFileNew, "New"},           {kFileOpen, "Open"},          {kFileImport, "Import"},
      {kFileSimulation, "SData"},  {kFileSaveAs, "Save As"},     {kFilePrint, "Print"},
      {kViewDataSummary, "DSum"},  {kMethodIm, "IM"},            {kMethodCim, "CIM"},
      {kMethodMim, "MIM"},         {kToolsChromosomeGraph, "DrawChr"},
      {kViewResultGraph, "Graph"}, {kToolsWorkingDirectory, "DIR"},
      {kToolsNotepad, "Note"},     {kAppAbout, "About"},
  };
  // Stores "\nNew" for kFileNew: an empty part before the break and the label after it. Without
  // the break there would be no last line set apart as the label. The std::string is needed
  // because two character pointers cannot be added.
  for (const auto& [id, label] : labels) resources.AddString(id, std::string("\n") + label);
  // The title is a plain string without a line break, as it labels no button.
  resources.AddString(kAppTitle, "Veltrixpad");
}

}  // namespace

// Adds the three templates and then the strings to the application's shared resources. This has to
// happen before the main window is created from them.
void RegisterMainFrame() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(MainMenu());
  resources.Add(MainAccelerators());
  resources.Add(MainToolbar());
  AddCommandStrings(resources);
}

}  // namespace resources
