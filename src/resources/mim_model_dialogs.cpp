// The dialogs that build and refine MIM models: Create New MIM Model with
// its QTL grid, the criterion of the stepwise selection, the search standard
// of result-file peaks, the MIM search's parameters, and Refine MIM Model.

#include <algorithm>

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// Builds the templates of five dialogs and adds them to the application's resources. Each builder
// fills a TemplateLayout call by call, so the order of the calls sets rows, columns and group
// boxes, and Build then yields the template; the criterion dialog alone reorders its controls
// afterwards. No input is handled here: the control ids tie a template to the code behind it, and
// they repeat between dialogs. Id 1001, for instance, is a radio in three of them with three
// meanings, so an id is clear only together with its dialog.
constexpr std::uint32_t kTab = style::kTabStop;
constexpr int kModelNumberWidth = 30;
constexpr int kSideButtonWidth = 90;

DialogTemplate CreateNewMimModelDialog() {
  TemplateLayout dialog(kCreateNewMimModelDialog, "Create New MIM Model");
  dialog.Column().Group(-1, "Method of model creation");
  // The kGroup on the first radio opens the set of five; the others carry no kGroup, so they
  // belong to the same choice. The ids are not one run: 1099 comes first, then 1001 to 1004, so
  // the position of a method cannot be had by subtracting the first id.
  dialog.Radio(1099, "Regression forward selection on markers", style::kGroup | kTab)
      .Row()
      .Radio(1001, "Regression backward selection on markers")
      .Row()
      .Radio(1002, "Forward and backward selection on markers")
      .Row()
      .Radio(1003, "Scan through QTL mapping result file")
      .Row()
      .Radio(1004, "MIM forward search method")
      .EndGroup()
      .EndColumn();
  dialog.Column()
      .Button(1100, "Criterion...", kSideButtonWidth, kTab)
      .Row()
      .Button(1213, "Control...", kSideButtonWidth, kTab)
      .Row()
      .Button(1101, "Start", kSideButtonWidth, kTab)
      .Row()
      .Button(1214, "Open QTL Result File...", kSideButtonWidth, kTab)
      .EndColumn();
  // This line has an id of its own, unlike a plain Label, so its text can be changed while the
  // dialog is open. Its width of 280 matches the grid beneath.
  dialog.Row().Static(1168, "Click 'OK' to start model creation", 280);
  dialog.Row().Area(ControlKind::kGrid, 1102, 280, 48, style::kBorder);
  dialog.Row()
      .Label("Cell Edit: ")
      .Edit(1078, 50, kTab)
      .Button(1264, "Cell Update", TemplateLayout::kAuto, kTab)
      .Button(1254, "Add QTL", TemplateLayout::kAuto, kTab)
      .Button(1259, "Del QTL", TemplateLayout::kAuto, kTab);
  dialog.Row()
      .RightAligned()
      .Button(platform::IDOK, "OK", TemplateLayout::kAuto, style::kDefault | kTab)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, kTab);
  return dialog.Build();
}

DialogTemplate ModelCriterionDialog() {
  TemplateLayout dialog(kModelCriterionDialog, "Set criterion of model selection");
  dialog.Group(-1, "Criterion");
  // The X row starts after a gap of 114, four more than the radio's width of 110, which puts it
  // under the list and not under the radio. The second radio takes the same 110 so that both lists
  // begin at one edge.
  dialog.Radio(1112, "BIC related criteria", style::kGroup | kTab, 110)
      .Combo(1113, 120, kTab)
      .Row()
      .Gap(114)
      .Label("X: ")
      .Edit(1109, kModelNumberWidth, kTab)
      .Spin(1098)
      .Row()
      .Radio(1001, "Probability of partial R^2", 0, 110)
      .Combo(1114, 120, kTab)
      .EndGroup();
  dialog.Row().Group(-1, "Range of the QTL number");
  dialog.Label("From: ")
      .Edit(1107, kModelNumberWidth, kTab)
      .Spin(1097)
      .Gap(12)
      .Label("To: ")
      .Edit(1108, kModelNumberWidth, kTab)
      .Spin(1099)
      .EndGroup();
  dialog.Row()
      .RightAligned()
      .Button(1118, "Help", TemplateLayout::kAuto, kTab)
      .Button(platform::IDOK, "OK", TemplateLayout::kAuto, style::kDefault | kTab)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, kTab);
  DialogTemplate built = dialog.Build();
  // The two radios stand each beside its list but form one group: the
  // second follows the first among the controls.
  auto& controls = built.controls;
  // Finds the first control with the id and gives end() when there is none. The iterators hold
  // only while the vector keeps its size, so nothing may be added between a lookup and its use.
  const auto byId = [&controls](int id) {
    return std::find_if(controls.begin(), controls.end(),
                        [id](const auto& control) { return control.id == id; });
  };
  // Takes 1001 out of its place and sets it right behind 1112, moving what lay between one place
  // back: 1112, 1113, label, 1109, 1098, 1001, 1114 becomes 1112, 1001, 1113, label, 1109, 1098,
  // 1114. Rectangles travel with their controls, so the picture stays the same, and box 1109 still
  // stands directly before its spin 1098. Both ids must exist, with 1112 first, or the range is
  // invalid.
  std::rotate(byId(1112) + 1, byId(1001), byId(1001) + 1);
  return built;
}

DialogTemplate QtlSearchStandardDialog() {
  TemplateLayout dialog(kQtlSearchStandardDialog, "Set QTL Search Standard");
  constexpr int kLabel = 110;
  // Spins without a buddy that shows their position: the handlers write the
  // boxes.
  dialog.Label("Min cM between QTLs: ", kLabel).Edit(1104, kModelNumberWidth, kTab).Spin(1105, 0);
  dialog.Row().Label("Min LOD from top to valley: ", kLabel).Edit(1106, kModelNumberWidth, kTab).Spin(1107, 0);
  dialog.Row().Label("Threshold value (LOD):", kLabel).Edit(1005, kModelNumberWidth, kTab).Spin(1108, 0);
  dialog.Row().Group(1205, "Hypothesis test selection");
  // The ids 1016 to 1020 follow the order on screen, so the id less 1016 gives the position of the
  // test: H0 : H1 is 1019, position 3. Adding or moving a radio has to keep that run.
  dialog.Column()
      .Radio(1016, "H0 : H3", style::kGroup | kTab)
      .Row()
      .Radio(1017, "H1 : H3")
      .Row()
      .Radio(1018, "H2 : H3")
      .Row()
      .Radio(1019, "H0 : H1")
      .Row()
      .Radio(1020, "H0 : H2")
      .EndColumn();
  // The second column lies in the same group box, which is why EndGroup comes after this column
  // and not after the radios. The ids count with the hypotheses: 1021 plus 3 is 1024, the line for
  // H3.
  dialog.Column()
      .Static(1021, "H0:  a = 0 , d = 0")
      .Row()
      .Static(1022, "H1:  a <> 0 ,  d = 0")
      .Row()
      .Static(1023, "H2:  a = 0 ,  d <> 0")
      .Row()
      .Static(1024, "H3:  a <> 0 ,  d <> 0")
      .EndColumn()
      .EndGroup();
  // The button captioned Default has the plain id 3 and is not the default button of the dialog;
  // kDefault belongs to OK.
  dialog.Row()
      .RightAligned()
      .Button(3, "Default", TemplateLayout::kAuto, kTab)
      .Button(1133, "Help", TemplateLayout::kAuto, kTab)
      .Button(platform::IDOK, "OK", TemplateLayout::kAuto, style::kDefault | kTab)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, kTab);
  return dialog.Build();
}

DialogTemplate MimSearchParamsDialog() {
  TemplateLayout dialog(kMimSearchParamsDialog, "Select Parameters");
  dialog.Group(-1, "Model selection criterion").Combo(1135, 170, kTab);
  dialog.Row()
      .Static(1119, "X-Val: ")
      .Edit(1221, kModelNumberWidth, kTab)
      .Spin(1220, 0)
      .EndGroup();
  dialog.Row().Label("MIM search walk speed in cM: ").Edit(1027, kModelNumberWidth, kTab).Spin(1015, 0);
  dialog.OkCancelRow();
  return dialog.Build();
}

DialogTemplate RefineMimModelDialog() {
  constexpr int kRefineLabel = 90;
  TemplateLayout dialog(kRefineMimModelDialog, "Refine MIM Model");
  dialog.Column().Group(-1, "Function");
  dialog.Radio(1112, "Optimizing QTL positions", style::kGroup | kTab)
      .Row()
      .Radio(1001, "Searching for new QTLs")
      .Row()
      .Radio(1002, "Testing for existing QTLs")
      .EndGroup();
  dialog.Row().Group(-1, "Model selection criterion");
  dialog.Combo(1113, 150, kTab)
      .Row()
      .Static(1119, "X Value:", kRefineLabel)
      .Edit(1109, kModelNumberWidth, kTab)
      .Spin(1118)
      .Row()
      .Label("MIM Walk Speed in cM:", kRefineLabel)
      .Edit(1200, kModelNumberWidth, kTab)
      .Spin(1201, 0)
      .Row()
      .Static(1123, "Window Size: ", kRefineLabel)
      .Edit(1172, kModelNumberWidth, kTab)
      .Spin(1122)
      .Static(1231, "cM")
      .EndGroup();
  // Hidden at first, yet laid out on a row of its own, so it already has a rectangle if it is
  // shown later.
  dialog.Row().Check(1111, "Produce grahp result", style::kHidden | kTab).EndColumn();

  dialog.Column().Group(-1, "Searching for new QTLs");
  // One group box holds two independent choices. The second kGroup, on 1226, separates the scan
  // radios from the main or interaction pair; without it, picking a scan could clear that pair.
  // The ids do not follow the screen order: 1018 stands before 1017, and 1226 before 1224.
  dialog.Radio(1018, "Main QTLs", style::kGroup | kTab)
      .Radio(1017, "QTL interactions")
      .Check(1120, "Add at least one QTL", kTab)
      .Row()
      .Radio(1226, "Interaction between Identified QTLs", style::kGroup | kTab)
      .Row()
      .Radio(1224, "1D Scan of 1 new QTL and Interactions")
      .Row()
      .Radio(1225, "2D Scan of 2 new QTLs and Interaction")
      .EndGroup();
  dialog.Row().Group(-1, "Testing for existing QTLs");
  // The captions repeat those of the search group, but the new kGroup makes this a separate
  // choice, so both groups can have a radio set at once.
  dialog.Radio(1019, "Main QTLs", style::kGroup | kTab)
      .Radio(1020, "QTL interactions")
      .Check(1121, "Delete at least one QTL", kTab)
      .Row()
      .Check(1223, "Test both main and epistatic effects", kTab)
      .Row()
      .Check(1227, "Only QTLs without interaction", kTab)
      .EndGroup()
      .EndColumn();
  // Start is sent as IDOK, so whatever answers OK in this dialog begins the chosen function.
  dialog.Row()
      .RightAligned()
      .Button(platform::IDOK, "Start", TemplateLayout::kAuto, style::kDefault | kTab)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, kTab);
  return dialog.Build();
}

}  // namespace

void RegisterMimModelDialogs() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(CreateNewMimModelDialog());
  resources.Add(ModelCriterionDialog());
  resources.Add(QtlSearchStandardDialog());
  resources.Add(MimSearchParamsDialog());
  resources.Add(RefineMimModelDialog());
}

}  // namespace resources
