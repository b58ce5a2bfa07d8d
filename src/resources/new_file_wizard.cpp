// The new-file wizard's six pages: the basic information, the chromosomes,
// the markers, the layout of the raw data files, the raw data files, and the
// review of the new data set.

#include <algorithm>

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

namespace ui = platform::ui;
using ui::ControlKind;
using ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// Sharing one label width makes the edit boxes of the basic information page start at the same
// place in their rows.
constexpr int kCountLabel = 160;
constexpr int kCountEdit = 40;
// The grids of steps 2, 3, 5 and 6 use this width. The bulk edit and its buttons take 250 + 66 =
// 316 of it, so widening either one soon makes that group wider than the grid above it.
constexpr int kNewFileGridWidth = 330;
constexpr int kEditWidth = 250;
constexpr int kEditLines = 8;
constexpr int kNewFileButtonWidth = 66;
// kWantReturn lets Enter start a new line in the text; without it the key would go to the dialog's
// default button.
constexpr std::uint32_t kBulkEdit = style::kVScroll | style::kHScroll | style::kWantReturn;

// Control ids are unique within a page, not across the wizard: 1018 is the trait count here, a
// combo box on step 2 and a radio button on step 4. Look a control up through its own page.
DialogTemplate BasicInformationPage() {
  L page(kNewFilePage1, "Create New Source File - Basic Information - Step 1 of 6", style::kChild);
  // The counts are read-only, so the user changes them through the spin control beside each box
  // and cannot type text that is not a number. The missing-value symbol, 1060, is free text.
  page.Group(-1, "Data set")
      .Label("Chromosome (linkage group) number: ", kCountLabel)
      .Edit(1016, kCountEdit, style::kReadOnly).Spin(1017)
      .Row().Label("Trait (such as yield or weight) number: ", kCountLabel)
      .Edit(1018, kCountEdit, style::kReadOnly).Spin(1019)
      .Row().Label("Other trait (binary value such as sex) number: ", kCountLabel)
      .Edit(1020, kCountEdit, style::kReadOnly).Spin(1021)
      .Row().Label("Individual (sample size) number: ", kCountLabel)
      .Edit(1022, kCountEdit, style::kReadOnly).Spin(1023)
      .Row().Label("Symbol for missing trait value: ", kCountLabel).Edit(1060, kCountEdit)
      .Row().Label("Cross type: ", kCountLabel).Combo(1148, 70)
      .Edit(1026, 30, style::kReadOnly).Spin(1027)
      .EndGroup();
  // The ids do not follow the screen order: the second row runs 1057, 1059, 1058. Code that fills
  // or reads the six symbols has to name each id instead of counting up.
  page.Row()
      .Group(-1, "Marker Genotype Table")
      .Label("AA ", 14).Edit(1053, 36).Gap(8).Label("Aa", 14).Edit(1054, 36).Gap(8)
      .Label("aa", 14).Edit(1055, 36)
      .Row().Label("A-", 14).Edit(1057, 36).Gap(8).Label("a-", 14).Edit(1059, 36).Gap(8)
      .Label("--", 14).Edit(1058, 36)
      .EndGroup();
  // The check box starts greyed and takes no clicks until code enables it.
  page.Row()
      .Group(-1, "New source data file")
      .Button(1044, "Filename...", kNewFileButtonWidth).Edit(1146, 200)
      .Row().Check(1139, "EQTL (without trait data)", style::kDisabled)
      .EndGroup();
  return page.Build();
}

// The bulk-data edit window with its buttons; `choice` adds the controls
// that say what the text holds.
void BulkDataGroup(L& page, const std::string& caption, void (*choice)(L&)) {
  // The column opened here holds everything up to EndColumn, so the rows below stack beside the
  // edit box. It must be closed before the group.
  page.Row()
      .Group(-1, caption)
      .Edit(1021, kEditWidth, kBulkEdit, kEditLines)
      .Column();
  // The callback runs inside the open column, so its controls stand above the four buttons. It
  // must leave the column open, and as a plain function pointer it accepts only lambdas without
  // captures.
  choice(page);
  // These ids and 1021 appear on both pages that call this function, so a callback or page must
  // not use them for controls of its own.
  page.Row().Button(1333, "Browse...", kNewFileButtonWidth)
      .Row().Button(1134, "Clipboard", kNewFileButtonWidth)
      .Row().Button(1001, "NotePad...", kNewFileButtonWidth)
      .Row().Button(1342, "Send Data", kNewFileButtonWidth)
      .EndColumn()
      .EndGroup();
}

DialogTemplate ChromosomesPage() {
  L page(kNewFilePage2, "Create New Source File - Map Infomation 1 - Step 2 of 6", style::kChild);
  page.Label("Map function: ").Combo(1154, 62)
      .Gap(4).Label("Position types: ").Combo(1018, 58)
      .Gap(4).Label("Position units: ").Combo(1019, 72);
  page.Row().Area(ControlKind::kGrid, 1020, kNewFileGridWidth, 84);
  BulkDataGroup(page, "Input chromosome lable and marker number for each chromosome",
                [](L& column) { column.Check(1040, "Include label"); });
  return page.Build();
}

DialogTemplate MarkersPage() {
  L page(kNewFilePage3, "Create New Source File - Map Infomation 2 - Step 3 of 6", style::kChild);
  page.Area(ControlKind::kGrid, 1020, kNewFileGridWidth, 100);
  BulkDataGroup(page, "Input marker labels and positions for each chromosome", [](L& column) {
    // kGroup on the first radio button ties the two into one exclusive choice. The type and unit
    // lines are Statics with ids, not plain Labels, so that code can find them and replace their
    // text.
    column.Radio(1042, "Labels", style::kGroup)
        .Row().Radio(1043, "Positions")
        .Row().Static(1053, "Type: position", kNewFileButtonWidth)
        .Row().Static(1054, "Unit: cM", kNewFileButtonWidth);
  });
  return page.Build();
}

// One sub-group of the three-file layout: the two arrangements and the two
// label boxes.
void ArrangementGroup(L& page, int group, const std::string& caption, int first_radio,
                      const std::string& second_order, int first_check,
                      const std::string& item_labels) {
  // Each base id also claims the next one. Marker genotypes, with bases 1020 and 1029, take radio
  // buttons 1020 and 1021 and check boxes 1029 and 1030, which is why the callers step their bases
  // by two.
  page.Group(group, caption)
      .Radio(first_radio, "Arranged in individual order", style::kGroup)
      .Row().Radio(first_radio + 1, second_order)
      .Row().Check(first_check, "Include individual labels")
      .Row().Check(first_check + 1, item_labels)
      .EndGroup();
}

// The two format groups have ids of their own, unlike the first group's -1, so code can address
// either one. The radio ids interleave: 1016 and 1019 are one choice, 1018 and 1017 another, so an
// operation on the range 1016 to 1019 would mix them.
DialogTemplate RawFileLayoutPage() {
  L page(kNewFilePage4, "Create New Source File - Cross Infomation 1 - Step 4 of 6", style::kChild);
  page.Group(-1, "Specify raw data file's number")
      .Radio(1016, "All data in one file -- Arranged in individula order", style::kGroup)
      .Row().Radio(1019, "Data in three files -- Marker_genotypes, Trait_values, Other_Trait_values")
      .EndGroup();
  // kGroup begins a second radio set; without it, picking a format would clear the choice between
  // one file and three.
  page.Row()
      .Group(1196, "Select data format of one raw file situation")
      .Radio(1018, "Data format 1 --- Individual_labels, Marker_genotypes, Trait_values, OTrait_values",
             style::kGroup)
      .Row().Radio(1017, "Data format 2 ---  Marker_genotypes, Trait_values, OTrait_values")
      .EndGroup();
  // This outer group stays open while the three sub-groups are placed in it, with no Row between
  // them; the last EndGroup closes it.
  page.Row().Group(1192, "Select data format of three raw files situation");
  ArrangementGroup(page, 1026, "Marker genotypes", 1020, "Arranged in marker order", 1029,
                   "Include marker labels");
  ArrangementGroup(page, 1027, "Trait values", 1022, "Arranged in trait order", 1031,
                   "Include trait labels");
  ArrangementGroup(page, 1028, "Other trait values", 1024, "Arranged in other trait order", 1033,
                   "Include otrait labels");
  page.EndGroup();
  return page.Build();
}

// The file rows keep a fixed step: row n, from 0, has its name in 1031 + n, Browse in 1034 + n and
// Send Data in 1037 + n. The trait file, n = 1, uses 1032, 1035 and 1038. The caption ids follow
// no such step.
DialogTemplate RawFilesPage() {
  L page(kNewFilePage5, "Create New Source File - Cross Infomation 2 - Step 5 of 6", style::kChild);
  constexpr int kLabel = 110;
  page.Group(-1, "Raw data filename(s) and action(s)")
      .Static(1196, "Marker genotype filename: ", kLabel).Edit(1031, 110, style::kReadOnly)
      .Button(1034, "Browse...", 50).Button(1037, "Send Data", 50)
      .Row().Static(1192, "Trait value filename: ", kLabel).Edit(1032, 110, style::kReadOnly)
      .Button(1035, "Browse...", 50).Button(1038, "Send Data", 50)
      .Row().Static(1193, "Other trait value filename: ", kLabel).Edit(1033, 110, style::kReadOnly)
      .Button(1036, "Browse...", 50).Button(1039, "Send Data", 50)
      .EndGroup();
  // What each file of the layout holds, filled when the step is shown.
  page.Row().Static(1040, "", kNewFileGridWidth, 0, 6);
  page.Row().Area(ControlKind::kGrid, 1020, kNewFileGridWidth, 80);
  return page.Build();
}

DialogTemplate ReviewPage() {
  L page(kNewFilePage6, "Create New Source File - View and Finish - Step 6 of 6", style::kChild);
  page.Label("Map of the new source data file:")
      .Row().Area(ControlKind::kGrid, 1020, kNewFileGridWidth, 84)
      .Row().Label("Individuals of the new source data file:")
      .Row().Area(ControlKind::kGrid, 1153, kNewFileGridWidth, 100);
  return page.Build();
}

}  // namespace

// The page ids do not rise with the steps: step 5 is 3035 and step 6 is 3034. Reach the pages
// through their constants, not by adding to the first id.
void RegisterNewFileWizard() {
  ui::Resources& resources = ui::AppResources();
  resources.Add(BasicInformationPage());
  resources.Add(ChromosomesPage());
  resources.Add(MarkersPage());
  resources.Add(RawFileLayoutPage());
  resources.Add(RawFilesPage());
  resources.Add(ReviewPage());
}

}  // namespace resources
