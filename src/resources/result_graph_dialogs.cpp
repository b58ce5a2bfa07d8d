// The result graph's dialogs: display parameters, trait and chromosome
// selection, the test hypothesis, QTL information and the QTL trait of
// each trace mark.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/result_graph_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;
// Button takes its width before its style, so a button that needs only a style still passes this
// value to keep an automatic width.
constexpr int kAuto = TemplateLayout::kAuto;
// Joined with kGroup on the first radio of a set and with kDefault on OK. Later radios of a set go
// without it, except 1291 in the QTL information dialog.
constexpr std::uint32_t kTab = style::kTabStop;

// A labelled number with its up-down buttons.
TemplateLayout& Counter(TemplateLayout& layout, const char* label, int label_width, int edit,
                        int spin) {
  // The edit goes in first and its spin right after it, the order kept by each edit and spin pair
  // here. Returning the layout lets a caller chain Row() to end the line or EndGroup() to close
  // the frame.
  return layout.Label(label, label_width).Edit(edit, 26, kTab).Spin(spin);
}

// Control ids are unique only within one template: 1133 is "Set all traits" here, "Select All" in
// the trait dialog and "Help" in the QTL information dialog. Code that reacts to an id must
// therefore know which dialog sent it.
DialogTemplate GraphParamsDialog() {
  constexpr int kLabel = 150;
  TemplateLayout dialog(kGraphParamsDialog, "Set Graph Display Parameters");
  dialog.Column().Group(-1, "Scales and windows");
  Counter(dialog, "Number of scale lines for X axis", kLabel, 1306, 1307).Row();
  Counter(dialog, "Number of scale lines for Y (LOD) axis", kLabel, 1308, 1309).Row();
  Counter(dialog, "Number of scale lines for Y (effect) axis", kLabel, 1310, 1311).Row();
  dialog.Label("Ratio between effect window size and LOD window size", 230).Row();
  // The empty label indents the ratio under its caption. The ratio is two separate numbers, 1312
  // and 1314, each with its own spin.
  dialog.Label("", 40).Edit(1312, 26, kTab).Spin(1313).Label(" : ").Edit(1314, 26, kTab).Spin(1315).Row();
  Counter(dialog, "Space between two chromosomes", kLabel, 1316, 1317).Row();
  dialog.Check(1122, "No LOD window", kTab).EndGroup();
  dialog.Row().Group(-1, "Title");
  dialog.Label("Title: ", 40).Edit(1322, 190, kTab).Row();
  // No Row() follows this counter, so X and Y share one line.
  Counter(dialog, "X - Coordinate:", 60, 1318, 1319);
  Counter(dialog, "Y - Coordinate:", 60, 1320, 1321).Row();
  Counter(dialog, "Font size: ", 60, 1323, 1324).EndGroup();
  dialog.Row().Group(-1, "LR scale");
  dialog.Check(1114, "Maximum LR value in graph ", kTab, 110).Edit(1115, 40, kTab).Row();
  dialog.Check(1116, "Minimum LR value in graph ", kTab, 110).Edit(1117, 40, kTab).EndGroup();
  dialog.EndColumn();

  dialog.Column().Group(-1, "Threshold values");
  dialog.Combo(1325, 190, kTab).Row();
  dialog.Edit(1326, 50, kTab).Button(1133, "Set all traits with this value", kAuto, kTab);
  dialog.EndGroup().Row().Group(-1, "Trait lines");
  dialog.Combo(1328, 190, kTab).Row();
  dialog.Button(1327, "Color...", kAuto, kTab).Combo(1329, 80, kTab).Row();
  // The preview's id comes from result_graph_ids.h, while this dialog's other controls use literal
  // numbers. It is as wide as the trait combo above it, 190.
  dialog.Area(ControlKind::kDrawingArea, kLinePreview, 190, 14);
  dialog.EndGroup().Row().Group(-1, "Display");
  dialog.Check(1123, "Legend on right", kTab).Check(1331, "Show QTL info", kTab).Row();
  dialog.Check(1233, "Show QTL Interactions", kTab).Check(1348, "Show trace hairs", kTab).Row();
  dialog.Check(1121, "No LOD Line", kTab).Check(1234, "No Effect Line", kTab).Row();
  dialog.Check(1124, "Show LOD profile as block graph view", kTab).Row();
  // kGroup marks where a radio set begins; the second radio omits it to stay in the same set.
  dialog.Radio(1186, "Block", style::kGroup | kTab).Radio(1017, "Continuously ").Row();
  // The spin is 1332, not 1331, because 1331 is already the "Show QTL info" check. A spin's id
  // can't be taken as its edit's id plus one.
  Counter(dialog, "Pen Width: ", 90, 1330, 1332).Row();
  Counter(dialog, "Marker label font size: ", 90, 1229, 1230).EndGroup();
  dialog.EndColumn();
  // Added after both columns are closed, so the buttons belong to neither.
  dialog.OkCancelRow();
  return dialog.Build();
}

DialogTemplate SelectTraitsDialog() {
  TemplateLayout dialog(kSelectTraitsDialog, "Select Traits");
  // Starts empty but has a real id instead of -1, so its text can be set once the dialog exists.
  dialog.Static(1305, "", 330, 0, 2);
  dialog.Row().Area(ControlKind::kGrid, 1076, 330, 60);
  dialog.Row().Edit(1304, 330, kTab);
  // Written out instead of calling OkCancelRow because three more buttons share the line; the gap
  // sets them apart from OK and Cancel.
  dialog.Row()
      .Button(1133, "Select All", kAuto, kTab)
      .Button(1134, "Select First", kAuto, kTab)
      .Button(1330, "Help", kAuto, kTab)
      .Gap(40)
      .Button(IDOK, "OK", kAuto, style::kDefault | kTab)
      .Button(IDCANCEL, "Cancel", kAuto, kTab);
  return dialog.Build();
}

// Holds six independent radio sets, each opened by kGroup on its first radio. Dropping one of
// those flags would run two sets together, and choosing in one could then clear the other.
DialogTemplate HypothesisDialog() {
  TemplateLayout dialog(kHypothesisDialog, "Set Hypothesis");
  dialog.Column().Group(-1, "LR setting");
  dialog.Radio(1087, "H0 : H3 - 0", style::kGroup | kTab).Row();
  dialog.Radio(1088, "H1 : H3 - 1").Row().Radio(1089, "H2 : H3 - 2").Row();
  // The ids jump from 1089 to 1092 because 1090 and 1091 are the additive effect radios. A loop
  // over 1087 to 1094 would touch both sets.
  dialog.Radio(1092, "H0 : H1 - 3").Row().Radio(1093, "H0 : H2 - 4").Row();
  dialog.Radio(1094, "H4: G x E").EndGroup();
  dialog.Row().Group(-1, "Hypothesis definitions");
  dialog.Label("H0:  a =  0 , d =  0").Row().Label("H1:  a <> 0 ,  d = 0").Row();
  dialog.Label("H2:  a = 0 ,  d <> 0").Row().Label("H3:  a <> 0 ,  d <> 0").EndGroup();
  dialog.EndColumn();
  dialog.Column().Group(-1, "Additive effect setting");
  dialog.Radio(1090, "Additive under H1 --- a0", style::kGroup | kTab).Row();
  dialog.Radio(1091, "Additive under H3 --- a1").EndGroup();
  dialog.Row().Group(-1, "Dominant effect setting");
  dialog.Radio(1095, "Dominant under H2 --- d0", style::kGroup | kTab).Row();
  dialog.Radio(1096, "Dominant under H3 --- d1").EndGroup();
  dialog.Row().Group(-1, "S");
  dialog.Radio(1144, "S (H1)", style::kGroup | kTab).Radio(1145, "S (H2)").Radio(1146, "S (H3)");
  dialog.EndGroup().Row().Group(-1, "R2");
  dialog.Radio(1147, "R2 (H0:H1)", style::kGroup | kTab).Radio(1148, "R2 (H0:H2)");
  dialog.Radio(1149, "R2 (H0:H3)").EndGroup().Row().Group(-1, "TR2");
  // These ids run against the screen order: 1151, 1150, then 1143. Map each id to its choice by
  // name, not by its distance from the first.
  dialog.Radio(1151, "TR2(H0:H1)", style::kGroup | kTab).Radio(1150, "TR2 (H0:H2)");
  dialog.Radio(1143, "TR2 (H0:H3)").EndGroup();
  dialog.EndColumn();
  dialog.OkCancelRow();
  return dialog.Build();
}

DialogTemplate QtlInfoDialog() {
  constexpr int kLabel = 110;
  TemplateLayout dialog(kQtlInfoDialog, "QTL Information ");
  dialog.Group(-1, "QTL information");
  // The two radio sets interleave their ids: 1288 and 1291 choose the source of the QTLs, 1289 and
  // 1290 the support interval.
  dialog.Radio(1288, "Open QTL information file", style::kGroup | kTab);
  dialog.Radio(1291, "Automatic locating QTLs ", kTab).Row();
  dialog.Label("QTL file:", kLabel).Edit(1292, 170, kTab).Button(1031, "Browse...", kAuto, kTab);
  // This caption and the two below have their own ids, unlike "QTL file:", so they can be changed
  // or disabled along with their edits.
  dialog.Row().Static(1294, "Save information to :", kLabel).Edit(1293, 170, kTab);
  dialog.Row().Static(1296, "Min cM between QTLs: ", kLabel).Edit(1295, 30, kTab).Spin(1297);
  dialog.Row().Static(1298, "Min LOD from top to valley: ", kLabel).Edit(1299, 30, kTab);
  dialog.Spin(1300, 0).EndGroup();
  dialog.Row().Group(-1, "Support intervals");
  dialog.Radio(1289, "Show one LOD interval", style::kGroup | kTab).Radio(1290, "Show two LOD interval");
  dialog.EndGroup();
  dialog.Row()
      .RightAligned()
      .Button(1133, "Help", kAuto, kTab)
      .Button(IDOK, "OK", kAuto, style::kDefault | kTab)
      .Button(IDCANCEL, "Cancel", kAuto, kTab);
  return dialog.Build();
}

DialogTemplate QtlTraitSelectDialog() {
  TemplateLayout dialog(kQtlTraitSelectDialog, "QTL Trait Selection Dialog");
  dialog.Area(ControlKind::kGrid, 1138, 250, 110);
  // A cell's new value is typed here and applied with the button.
  dialog.Row().Label("Edit selected cell value: ").Edit(1078, 60, kTab).Button(1079, "Update Cell", kAuto, kTab);
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

// The builders are local to this file, so a new dialog reaches the application only through a line
// added here.
void RegisterResultGraphDialogs() {
  // Held by reference so that the templates land in the application's own set; a copy would be
  // lost on return.
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(GraphParamsDialog());
  resources.Add(SelectTraitsDialog());
  resources.Add(HypothesisDialog());
  resources.Add(QtlInfoDialog());
  resources.Add(QtlTraitSelectDialog());
}

}  // namespace resources
