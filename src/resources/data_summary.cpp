// The data-summary form (the home form of the upper right pane: the facts of
// the data set, its views and edits, and the analysis to start) and the
// basic-information dialog.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// Widths in the layout's own units. The facts get 150 because each label starts with only its
// caption and needs room for a value after it.
constexpr int kSummaryWidth = 150;
constexpr int kSummaryListWidth = 100;
constexpr int kSummaryButtonWidth = 60;

// Builds the form as three columns from left to right: facts, source data, analysis. It has the
// child style and no OK or Cancel, since it lives inside a pane. Each Group and Column opened in a
// chain is closed in that same chain, innermost first.
DialogTemplate DataSummaryForm() {
  L form(kDataSummaryForm, "", style::kChild);
  form.Column()
      .Group(1214, "Summary information")
      .Combo(1183, 90, style::kDisabled)
      .Row().Static(1215, "File name: ", kSummaryWidth)
      .Row().Static(1216, "File ID number: ", kSummaryWidth)
      .Row().Static(1221, "Cross type: ", kSummaryWidth)
      .Row().Static(1002, "Sample size: ", kSummaryWidth)
      .Row().Static(1217, "Chromosome numbers: ", kSummaryWidth)
      .Row().Static(1004, "Trait numbers:  ", kSummaryWidth)
      .Row().Static(1005, "Other trait numbers: ", kSummaryWidth)
      .EndGroup()
      .EndColumn();
  // An outer group holds three inner ones, so the last two EndGroup calls close the manipulations
  // group and then the outer one. The Row between inner groups stacks them; without it they would
  // continue on the same row. The inner groups have ids of their own, while the outer one has -1
  // and cannot be told from other controls with -1.
  form.Column()
      .Group(-1, "Source data view and modify")
      .Group(1218, "Marker values")
      .Combo(1108, kSummaryListWidth, style::kTabStop)
      .Button(1008, "Markers...", kSummaryButtonWidth, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(1219, "Trait values")
      .Button(1010, "Trait View...", kSummaryButtonWidth, style::kTabStop)
      .Button(1011, "OTrait View...", kSummaryButtonWidth, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(1220, "Source data manipulations")
      .Button(1068, "Basic Info...", kSummaryButtonWidth, style::kTabStop)
      .Button(1064, "Individual...", kSummaryButtonWidth, style::kTabStop)
      .Button(1065, "Chromosome...", kSummaryButtonWidth, style::kTabStop)
      .Row()
      .Button(1066, "Trait...", kSummaryButtonWidth, style::kTabStop)
      .Button(1067, "OTrait...", kSummaryButtonWidth, style::kTabStop)
      .EndGroup()
      .EndGroup()
      .EndColumn();
  form.Column()
      .Group(-1, "Analysis")
      .Combo(1014, kSummaryListWidth, style::kTabStop)
      .Row()
      .RightAligned()
      .Button(1015, "GO", L::kAuto, style::kTabStop)
      .EndGroup()
      .EndColumn();
  return form.Build();
}

// Builds two columns and, below them, a row with the buttons. Control ids are unique only within a
// template: 1060 is the missing-value symbol here but the "Assign to All..." button on the
// interval mapping form.
DialogTemplate BasicInfoDialog() {
  L dialog(kBasicInfoDialog, "Minipulation of Basic Information");
  constexpr int kLabelWidth = 160;
  constexpr int kCountWidth = 40;
  // The four counts are read-only and are not tab stops, so the Tab key goes straight to the
  // symbol for missing values.
  dialog.Column()
      .Group(-1, "Basic information")
      .Label("Chromosome (linkage group) number: ", kLabelWidth)
      .Edit(1016, kCountWidth, style::kReadOnly)
      .Row().Label("Trait (such as yield or weight) number: ", kLabelWidth)
      .Edit(1018, kCountWidth, style::kReadOnly)
      .Row().Label("Other trait (binary value such as sex) number: ", kLabelWidth)
      .Edit(1020, kCountWidth, style::kReadOnly)
      .Row().Label("Individual (sample size) number: ", kLabelWidth)
      .Edit(1022, kCountWidth, style::kReadOnly)
      .Row().Label("Symbol for missing trait value: ", kLabelWidth)
      .Edit(1060, kCountWidth, style::kTabStop)
      .Row().Label("Cross type: ")
      .Combo(1148, 70, style::kTabStop)
      .Edit(1026, 30, style::kReadOnly)
      .Spin(1027)
      .EndGroup()
      .EndColumn();
  // Both genotype rows repeat a 14 wide label and a 30 wide edit three times, which lines the
  // edits up in columns. The ids do not follow the reading order: the second row runs 1057, 1059,
  // 1058, so find an edit by its id and not by counting from 1053.
  dialog.Column()
      .Group(-1, "Marker Genotype Table")
      .Label("AA ", 14).Edit(1053, 30, style::kTabStop)
      .Label("Aa", 14).Edit(1054, 30, style::kTabStop)
      .Label("aa", 14).Edit(1055, 30, style::kTabStop)
      .Row().Label("A-", 14).Edit(1057, 30, style::kTabStop)
      .Label("a-", 14).Edit(1059, 30, style::kTabStop)
      .Label("--", 14).Edit(1058, 30, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Marker Position Information")
      .Label("Map function: ", 60).Combo(1154, 80, style::kTabStop)
      .Row().Label("Position types: ", 60).Combo(1024, 80, style::kTabStop)
      .Row().Label("Position units: ", 60).Combo(1025, 80, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // Comes after both columns are closed, so that the buttons span the whole dialog. The default
  // style makes Enter act as OK.
  dialog.Row().RightAligned()
      .Button(IDOK, "OK", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel");
  return dialog.Build();
}

}  // namespace

void RegisterDataSummary() {
  platform::ui::AppResources().Add(DataSummaryForm());
  platform::ui::AppResources().Add(BasicInfoDialog());
}

}  // namespace resources
