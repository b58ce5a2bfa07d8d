/*
 * Builds the dialogs, menus, accelerators and toolbars that the UI tests look up by id, and stores
 * them in the application-wide resources. Each builder returns one template by value, and
 * RegisterSampleTemplates hands them all over. An id is unique within a kind, not across kinds:
 * kMainMenu names a menu, an accelerator table and a toolbar. Tests must register before they
 * construct a dialog, page or form from one of these ids.
 */
#include "sample_templates.h"

#include "platform/message_box.h"
#include "platform/ui/events.h"
#include "platform/ui/resources.h"

namespace platform::ui::sample {

namespace {

using K = ControlKind;
using namespace style;

// Rows read kind, id, text, {x, y, width, height}, styles. Order carries meaning, as in Win32
// dialogs: the auto-buddy spin follows the kCount edit it belongs to, and the radio group runs
// from the kGroup on kMethodIm up to the next kGroup, on kChromosomes. A control put between them
// would change either link.
DialogTemplate SampleDialog() {
  return {kSampleDialog,
          "Sample Parameters",
          {0, 0, 300, 220},
          kPopup | kCaption | kSysMenu,
          {
              {K::kStatic, -1, "Name:", {7, 7, 40, 10}},
              {K::kEdit, kName, "", {50, 7, 100, 12}, kTabStop},
              {K::kEdit, kCount, "", {50, 22, 40, 12}, kTabStop},
              {K::kSpin, kCountSpin, "", {90, 22, 10, 12}, kAutoBuddy | kSetBuddyInt},
              {K::kEdit, kWalk, "", {50, 37, 40, 12}, kTabStop},
              {K::kCheckBox, kIndependent, "Independent", {7, 52, 80, 10}, kTabStop},
              {K::kGroupBox, kMethodGroup, "Method", {7, 65, 120, 40}},
              {K::kRadioButton, kMethodIm, "IM", {12, 75, 30, 10}, kGroup | kTabStop},
              {K::kRadioButton, kMethodCim, "CIM", {45, 75, 30, 10}},
              {K::kRadioButton, kMethodMim, "MIM", {80, 75, 30, 10}},
              {K::kComboBox, kChromosomes, "", {7, 110, 120, 60}, kGroup | kTabStop | kVScroll},
              {K::kListBox, kTraits, "", {135, 7, 80, 50}, kSorted | kVScroll},
              {K::kProgress, kProgress, "", {135, 60, 80, 8}},
              {K::kTree, kFiles, "", {220, 7, 75, 80}, kHasLines | kHasButtons},
              {K::kRichEdit, kReport, "", {135, 90, 160, 40}, kMultiline | kReadOnly},
              {K::kGrid, kCells, "", {7, 135, 200, 50}},
              {K::kLinkLabel, kLink, "UPDATE SITE", {220, 135, 60, 10}, kNotify},
              {K::kDrawingArea, kPreview, "", {220, 150, 60, 30}, kSunken},
              {K::kPushButton, kAssignAll, "Assign to All...", {7, 195, 70, 14}},
              {K::kPushButton, IDOK, "OK", {180, 195, 50, 14}, kDefault},
              {K::kPushButton, IDCANCEL, "Cancel", {240, 195, 50, 14}},
          }};
}

// A child window, since the sheet hosts it; its caption becomes the wizard's title while the page
// is active. Ids 2001 and 2002 are repeated as literals in the wizard tests, so change both places
// together.
DialogTemplate WizardPage1() {
  return {kWizardPage1,
          "Step 1",
          {0, 0, 200, 100},
          kChild,
          {
              {K::kStatic, -1, "Number of chromosomes:", {7, 7, 90, 10}},
              {K::kEdit, 2001, "", {100, 7, 40, 12}},
              {K::kCheckBox, 2002, "Use the map file", {7, 25, 90, 10}},
          }};
}

DialogTemplate WizardPage2() {
  return {kWizardPage2,
          "Step 2",
          {0, 0, 200, 100},
          kChild,
          {
              {K::kStatic, -1, "File name:", {7, 7, 50, 10}},
              {K::kEdit, 2101, "", {60, 7, 120, 12}},
          }};
}

// Ids 1010 and 1011 also number a combo box and a list box in the sample dialog; here they are
// push buttons. The empty static 1199 is there for a handler to write into.
DialogTemplate FormTemplate() {
  return {kFormTemplate,
          "",
          {0, 0, 200, 60},
          kChild,
          {
              {K::kPushButton, 1011, "START", {7, 7, 50, 14}},
              {K::kPushButton, 1010, "Close", {60, 7, 50, 14}},
              {K::kStatic, 1199, "", {7, 25, 180, 20}},
          }};
}

DialogTemplate GraphDialog() {
  DialogTemplate graph{kGraphDialog, "Graph Display Window", {0, 0, 400, 300},
                       kPopup | kCaption | kSysMenu | kSizingBorder, {}};
  // Set by name after construction, so the brace list above need not spell out the fields before
  // it.
  graph.menu = kGraphMenu;
  return graph;
}

MenuTemplate MainMenu() {
  using namespace menu_flag;
  // Rows read text, command, submenu; an entry that opens a submenu has command 0. The text after
  // a tab merely displays a shortcut: Ctrl+O works through the accelerator table registered below.
  return {kMainMenu,
          {
              {"&File",
               0,
               {{"&Open...\tCtrl+O", kFileOpen},
                {"&Save\tCtrl+S", kFileSave},
                {"", 0, {}, kSeparator},
                {"E&xit", 57665}}},
              {"&Method", 0, {{"&Interval Mapping", kMethodImCommand}, {"&CIM", kMethodCimCommand}}},
              {"&View", 0, {{"&Result Graph", kViewGraph}}},
              {"&Test", kTest},
          }};
}

// The entries sit under one unnamed top-level entry, so the menu to pop up is submenu 0, not the
// template itself.
MenuTemplate PopupMenu() {
  return {kPopupMenu,
          {{"", 0, {{"&Open", 32776}, {"Copy Shor&tcut", 32771}, {"P&roperties", 32773}}}}};
}

MenuTemplate GraphMenu() {
  return {kGraphMenu,
          {{"&View", 0, {{"Show &All Traits", 32916}, {"&LOD", 32922}}},
           {"&Open", 32776}}};
}

}  // namespace

// Fixtures call this from SetUp, so one test process adds the same ids many times over.
void RegisterSampleTemplates() {
  Resources& resources = AppResources();
  resources.Add(SampleDialog());
  resources.Add(WizardPage1());
  resources.Add(WizardPage2());
  resources.Add(FormTemplate());
  resources.Add(GraphDialog());
  resources.Add(MainMenu());
  resources.Add(PopupMenu());
  resources.Add(GraphMenu());
  resources.Add(AcceleratorTemplate{
      kMainMenu, {{'O', true, false, false, kFileOpen}, {kKeyInsert, true, false, false, 57634}}});
  // The 0 is a gap between buttons, not a command, and uses up no button image.
  resources.Add(ToolbarTemplate{kMainMenu, {16, 15}, {kFileOpen, 0, kMethodImCommand, kViewGraph}});
  resources.Add(ToolbarTemplate{kGraphDialog, {16, 15}, {32922, 32916}});
  // Two texts in one string, split at the newline: the long prompt first, then the short name.
  resources.AddString(kFileOpen, "Open an existing file\nOpen");
}

}  // namespace platform::ui::sample
