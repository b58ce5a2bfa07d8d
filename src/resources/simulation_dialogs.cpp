// The simulation windows: the step-1 dialog (cross, sample, seed, map and
// traits of a study), the step-2 dialog (per trait its QTL, heritability and
// effect settings, and the output file), the parameter-adjusting dialog
// (the drawn QTL and effects of each trait), the trait correlation dialog,
// and the dialogs of the QTL summary over replicates and of the score-test
// simulation.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/simulation_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
using platform::IDCANCEL;
using platform::IDOK;
namespace style = platform::ui::style;

// Shared by the short number fields of both step dialogs and of the QTL summary, so a change here
// moves all three layouts.
constexpr int kSimulationNumberWidth = 36;
// Narrow width for the six genotype code fields, which stand three to a line.
constexpr int kCodeWidth = 22;

// Two columns are laid out first, then a button row below them. Ids have meaning only inside their
// own template: 1072 is the seed button here and the V(i) field in step 2, and 1123 is the
// replication count here but the dominance check there.
DialogTemplate Step1Dialog() {
  // Also the width of the "Ran Seed" button, so the seed field lines up with the fields that
  // follow plain labels.
  constexpr int kLeftLabel = 52;
  constexpr int kChromosomeLabel = 136;
  constexpr int kTraitLabel = 56;
  TemplateLayout dialog(kSimulationStep1Dialog, "Simulation Data Control Dialog -- Step1");
  // The id order doesn't follow the screen. The crosses B1, B2 and SF2 are 1026, 1023 and 1024,
  // and the codes "a-" and "--" are 1059 and 1058. The map function combo is sorted, so an item's
  // index need not match the order in which items were added.
  dialog.Column()
      .Group(-1, "Cross")
      .Radio(1026, "B1", style::kGroup | style::kTabStop)
      .Radio(1023, "B2")
      .Radio(1024, "SF2")
      .EndGroup()
      .Row()
      .Label("Sample Size: ", kLeftLabel)
      .Edit(1022, 50, style::kTabStop)
      .Row()
      .Button(1072, "Ran Seed", kLeftLabel, style::kTabStop)
      .Edit(1110, 50, style::kTabStop)
      .Row()
      .Label("Replications", kLeftLabel)
      .Edit(1123, 50, style::kTabStop)
      .Row()
      .Label("Map Function:", kLeftLabel)
      .Combo(1111, 50, style::kSorted | style::kTabStop)
      .Row()
      .Group(-1, "Genotype Codes")
      .Label("AA").Edit(1053, kCodeWidth, style::kTabStop)
      .Label("Aa").Edit(1054, kCodeWidth, style::kTabStop)
      .Label("aa").Edit(1055, kCodeWidth, style::kTabStop)
      .Row()
      .Label("A-").Edit(1057, kCodeWidth, style::kTabStop)
      .Label("a-").Edit(1059, kCodeWidth, style::kTabStop)
      .Label("--").Edit(1058, kCodeWidth, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // The total and current fields work as pairs: one holds how many chromosomes or traits there
  // are, the other which one is being edited. The marker caption names chromosome 1 only as its
  // starting text and has the id 1118 so that the number can be changed. Spins 1099 and 1098 are
  // swapped against the screen order, so match each by the edit it follows.
  dialog.Column()
      .Group(-1, "Chromosomes and Markers")
      .Label("The Total Chrom Numbers:", kChromosomeLabel)
      .Edit(1013, kSimulationNumberWidth, style::kTabStop)
      .Spin(1097)
      .Row()
      .Label("The Current Chromosome: ", kChromosomeLabel)
      .Edit(1119, kSimulationNumberWidth, style::kTabStop)
      .Spin(1099)
      .Row()
      .Static(1118, "Marker Numbers for Chr 1", kChromosomeLabel)
      .Edit(1018, kSimulationNumberWidth, style::kTabStop)
      .Spin(1098)
      .Row()
      .Label("Average Space between Markers (cM):", kChromosomeLabel)
      .Edit(1019, kSimulationNumberWidth, style::kTabStop)
      .Row()
      .Label("Variations of the Marker Positons (%) :", kChromosomeLabel)
      .Edit(1020, kSimulationNumberWidth, style::kTabStop)
      .Row()
      .Check(1171, "From File", style::kTabStop)
      .Button(1173, "Browse...", TemplateLayout::kAuto, style::kTabStop)
      .Static(1174, "Distance:")
      .Combo(1122, 50, style::kSorted | style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Traits")
      .Label("Total Trait: ", kTraitLabel)
      .Edit(1014, kSimulationNumberWidth, style::kTabStop)
      .Spin(1100)
      .Row()
      .Label("Current Trait: ", kTraitLabel)
      .Edit(1015, kSimulationNumberWidth, style::kTabStop)
      .Spin(1101)
      .Row()
      .Label("Trait Mean: ", kTraitLabel)
      .Edit(1109, 80, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // Going on to the next step is reported as IDOK, whatever the label says. The wide gap keeps the
  // file button apart from the two that leave the dialog.
  dialog.Row()
      .Button(1001, "From QSI File...", TemplateLayout::kAuto, style::kTabStop)
      .Gap(140)
      .Button(IDOK, "Next >>", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

// The ids of one effect column of the step-2 dialog.
struct EffectColumn {
  // The struct is filled by position with fifteen values. All but the name are plain ints, so two
  // swapped ids still compile and merely attach to the wrong controls. Keep this order in step
  // with the three calls in Step2Dialog.
  int check;
  const char* name;
  // Ids of the direction frame and what it holds. For the additive column they are 1149 for the
  // frame, 1125 and 1126 for the radios, 1154 and 1158 for the captions, and 1146 with spin 1147
  // for the ratio.
  int directionBox, same, both, ratioLabel, oneLabel, ratio, ratioSpin;
  // Ids of the distribution frame, its three radios, and the parameter's caption and field; for
  // the additive column 1151, then 1129 to 1131, then 1160 and 1073.
  int distributionBox, equal, normal, gamma, parameterLabel, parameter;
};

// Opens and closes its own column, so consecutive calls stand side by side without further layout.
// Frames and captions get real ids instead of -1, which lets each part be addressed separately,
// for example to disable a column whose effect is unchecked.
void AddEffectColumn(TemplateLayout& dialog, const EffectColumn& c) {
  // A common width keeps the radios of both frames aligned. Width comes after style, so radios
  // without a style pass 0 to reach it.
  constexpr int kRadioWidth = 40;
  dialog.Column()
      .Check(c.check, c.name, style::kTabStop)
      .Row()
      .Group(c.directionBox, "Effects Direction")
      .Radio(c.same, "Same", style::kGroup | style::kTabStop, kRadioWidth)
      .Radio(c.both, "Both", 0, kRadioWidth)
      .Row()
      .Static(c.ratioLabel, "Sign's Ratio")
      .Static(c.oneLabel, "1 :")
      .Edit(c.ratio, 24, style::kTabStop)
      .Spin(c.ratioSpin)
      .EndGroup()
      .Row()
      .Group(c.distributionBox, "Effects Distribution")
      .Radio(c.equal, "Equal", style::kGroup | style::kTabStop, kRadioWidth)
      .Radio(c.normal, "Normal", 0, kRadioWidth)
      .Row()
      .Radio(c.gamma, "Gamma", 0, kRadioWidth)
      .Row()
      .Static(c.parameterLabel, "Parameter:")
      .Edit(c.parameter, 40, style::kTabStop)
      .EndGroup()
      .EndColumn();
}

// The title names trait 1 as a starting text, while the "Next Trait" button leads through the
// others in the same dialog. A caller that moves to another trait has to renew both the title and
// the fields.
DialogTemplate Step2Dialog() {
  TemplateLayout dialog(kSimulationStep2Dialog, "Simulation Data Control Dialog -- Step2 (Trait 1)");
  dialog.Label("QTL Numbers: ")
      .Edit(1121, kSimulationNumberWidth, style::kTabStop)
      .Spin(1097)
      .Gap(8)
      .Label("Heritability: ")
      .Edit(1071, 50, style::kTabStop)
      .Gap(8)
      .Static(1164, "V(d):")
      .Edit(1076, 40, style::kTabStop)
      .Gap(8)
      .Static(1163, "V(i):")
      .Edit(1072, 40, style::kTabStop);
  // Ends the line of trait settings, so the three effect columns start below it.
  dialog.Row();
  AddEffectColumn(dialog, {1122, "Additive Effect", 1149, 1125, 1126, 1154, 1158, 1146, 1147, 1151,
                           1129, 1130, 1131, 1160, 1073});
  // The ids are not a fixed step away from the additive ones: the check goes from 1122 up to 1123,
  // but the direction frame goes from 1149 down to 1148. They have to be listed for each column,
  // not computed.
  AddEffectColumn(dialog, {1123, "Dominate Effect", 1148, 1132, 1133, 1155, 1157, 1134, 1135, 1152,
                           1136, 1137, 1138, 1161, 1074});
  AddEffectColumn(dialog, {1124, "Epistatic Effect", 1150, 1139, 1140, 1156, 1159, 1141, 1142,
                           1153, 1143, 1144, 1145, 1162, 1075});
  // The file name can be typed, but the folder field is read-only and has a button beside it.
  dialog.Row()
      .Group(-1, "Output")
      .Label("Filename:", 30)
      .Edit(1167, 110, style::kTabStop)
      .Row()
      .Button(1232, "Folder:", 30, style::kTabStop)
      .Edit(1168, 300, style::kReadOnly)
      .EndGroup();
  // "<< Prev" carries IDCANCEL, so going back and cancelling reach the caller as the same result.
  dialog.Row()
      .RightAligned()
      .Button(1002, "Next Trait", TemplateLayout::kAuto, style::kTabStop)
      .Button(IDOK, "OK", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "<< Prev", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

// A read-only line runs across the top, the grid stands below it, and the edit column opens on the
// grid's row so that it comes beside it.
DialogTemplate AdjustDialog() {
  constexpr int kLabelWidth = 48;
  constexpr int kEditWidth = 50;
  TemplateLayout dialog(kSimulationAdjustDialog,
                        "Simulation Data Parameter Adjusting Dialog (Trait 1)");
  dialog.Edit(1164, 470, style::kReadOnly);
  dialog.Row().Area(ControlKind::kGrid, 1138, 360, 170, style::kTabStop);
  // Each epistasis check is paired with the field whose id is 12 higher: AA is 1120 with 1132, DD
  // is 1123 with 1135. The main fields follow no such rule; additive is 1139, between 1081 and
  // 1082. The Update button is 48 + 50 plus one gap wide, so it spans a caption and its field.
  dialog.Column()
      .Static(1124, "Pos (cM)", kLabelWidth)
      .Edit(1080, kEditWidth, style::kTabStop)
      .Row()
      .Static(1125, "Chromosome", kLabelWidth)
      .Edit(1081, kEditWidth, style::kTabStop)
      .Row()
      .Static(1119, "Additive", kLabelWidth)
      .Edit(1139, kEditWidth, style::kTabStop)
      .Row()
      .Static(1126, "Dominant", kLabelWidth)
      .Edit(1082, kEditWidth, style::kTabStop)
      .Row()
      .Group(-1, "Epistasis")
      .Check(1120, "AA", style::kTabStop, 28)
      .Edit(1132, 44, style::kTabStop)
      .Row()
      .Check(1121, "AD", style::kTabStop, 28)
      .Edit(1133, 44, style::kTabStop)
      .Row()
      .Check(1122, "DA", style::kTabStop, 28)
      .Edit(1134, 44, style::kTabStop)
      .Row()
      .Check(1123, "DD", style::kTabStop, 28)
      .Edit(1135, 44, style::kTabStop)
      .EndGroup()
      .Row()
      .Button(1079, "Update", kLabelWidth + kEditWidth + TemplateLayout::kGap, style::kTabStop)
      .EndColumn();
  // OK is the default button; "Next Trait" is an ordinary command with the same id, 1002, as in
  // step 2.
  dialog.Row()
      .Button(1166, "Adjustment", TemplateLayout::kAuto, style::kTabStop)
      .Button(1169, "Save...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1170, "Load..", TemplateLayout::kAuto, style::kTabStop)
      .Button(1002, "Next Trait", TemplateLayout::kAuto, style::kTabStop)
      .Gap(68)
      .Button(IDOK, "OK", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

// Same cell editing as in the QTL trait dialog, with the same field and button ids, 1078 and 1079,
// but the grid is 1076 here and 1138 there.
DialogTemplate TraitCovarianceDialog() {
  TemplateLayout dialog(kTraitCovarianceDialog, "Trait Co-Variances Selection Dialog");
  dialog.Area(ControlKind::kGrid, 1076, 280, 120, style::kTabStop);
  dialog.Row()
      .Label("Edit selected cell value: ")
      .Edit(1078, 50, style::kTabStop)
      .Button(1079, "Update Cell", TemplateLayout::kAuto, style::kTabStop);
  dialog.OkCancelRow();
  return dialog.Build();
}

// The label and the button share the width 50, so both fields start at the same place. The path is
// read-only and can't be typed.
DialogTemplate QtlSummaryDialog() {
  TemplateLayout dialog(kQtlSummaryDialog, "Summarize QTL Dialog");
  dialog.Label("Replications:", 50).Edit(1116, kSimulationNumberWidth, style::kTabStop).Spin(1117);
  dialog.Row()
      .Button(1073, "FileName...", 50, style::kTabStop)
      .Edit(1080, 220, style::kReadOnly);
  dialog.OkCancelRow();
  return dialog.Build();
}

DialogTemplate ScoreSimulationDialog() {
  // Also the width of the "Status:" label, which keeps the status box in line with the path
  // fields.
  constexpr int kButtonWidth = 70;
  constexpr int kPathWidth = 230;
  constexpr int kLabelWidth = 76;
  TemplateLayout dialog(kScoreSimulationDialog, "Test Score Simulation Dialog");
  // The status box starts empty and has an id, so progress or results can be written into it.
  dialog.Group(-1, "Simulation data")
      .Check(1154, "Use internal data", style::kTabStop)
      .Row()
      .Button(1155, "Source Filename...", kButtonWidth, style::kTabStop)
      .Edit(1041, kPathWidth, style::kTabStop)
      .Row()
      .Label("Status:", kButtonWidth)
      .Static(1156, "", kPathWidth, style::kSunken)
      .EndGroup();
  // Buttons and fields pair by line, not by number: 1158 goes with 1043, 1157 with 1042, 1160 with
  // 1044 and 1161 with 1193. Unlike the summary dialog's path, these can be typed.
  dialog.Row()
      .Group(-1, "Files")
      .Button(1158, "Parameter File...", kButtonWidth, style::kTabStop)
      .Edit(1043, kPathWidth, style::kTabStop)
      .Row()
      .Button(1157, "W Result File...", kButtonWidth, style::kTabStop)
      .Edit(1042, kPathWidth, style::kTabStop)
      .Row()
      .Button(1160, "Control File...", kButtonWidth, style::kTabStop)
      .Edit(1044, kPathWidth, style::kTabStop)
      .Row()
      .Button(1161, "Result Filename...", kButtonWidth, style::kTabStop)
      .Edit(1193, kPathWidth, style::kTabStop)
      .EndGroup();
  // The three significance radios form one set, opened by kGroup on 1173. In the step-1 dialog
  // 1173 and 1174 are a button and a caption.
  dialog.Row()
      .Group(-1, "Search settings")
      .Label("Replication number: ", kLabelWidth)
      .Edit(1123, 50, style::kTabStop)
      .Gap(12)
      .Label("Bootstraps: ", 44)
      .Edit(1176, 50, style::kTabStop)
      .Row()
      .Label("Window size (cM)", kLabelWidth)
      .Edit(1172, 50, style::kTabStop)
      .Gap(12)
      .Check(1169, "Extend to marker edge", style::kTabStop)
      .Row()
      .Label("Significance level:", kLabelWidth)
      .Radio(1173, "%1", style::kGroup | style::kTabStop, 30)
      .Radio(1174, "%5", 0, 30)
      .Radio(1175, "%10", 0, 30)
      .EndGroup();
  // "Start" is not the default button, so Enter means OK unless another button has the focus.
  dialog.Row()
      .Button(1177, "Start", TemplateLayout::kAuto, style::kTabStop)
      .Button(1159, "Summary", TemplateLayout::kAuto, style::kTabStop)
      .Gap(100)
      .Button(IDOK, "OK", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

}  // namespace

// Adds one template for each builder above; a new dialog needs its own line here as well as an id
// in simulation_ids.h.
void RegisterSimulationDialogs() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(Step1Dialog());
  resources.Add(Step2Dialog());
  resources.Add(AdjustDialog());
  resources.Add(TraitCovarianceDialog());
  resources.Add(QtlSummaryDialog());
  resources.Add(ScoreSimulationDialog());
}

}  // namespace resources
