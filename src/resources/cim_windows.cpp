// Composite interval mapping: the working form (result file, walk speed,
// chromosome and trait lists, thresholds, progress), the control dialog and
// the control-marker dialog.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

constexpr int kListWidth = 150;
constexpr int kProgressWidth = 190;
constexpr int kProgressLines = 10;

DialogTemplate CimForm() {
  TemplateLayout form(kCimForm, "", style::kChild);
  // Left: what to map; middle: the progress and the run buttons; right:
  // the thresholds (the instructions point to both sides).
  form.Column()
      .Button(1197, "Result File...")
      .Row()
      .Edit(1198, kListWidth, style::kTabStop)
      .Row()
      .Label("Walk Speed (cM):")
      .Edit(1200, 30, style::kTabStop)
      .Spin(1201, 0)
      .Row()
      .Label("Chromosome Selection:")
      .Row()
      .Combo(1202, kListWidth, style::kTabStop)
      .Row()
      .Label("Trait Selection:")
      .Row()
      .Combo(1203, kListWidth, style::kTabStop)
      .EndColumn();
  form.Column()
      .Static(1199, "", kProgressWidth, style::kSunken, kProgressLines)
      .Row()
      .Static(1204, "", kProgressWidth)
      .Row()
      .Button(1213, "Control...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1011, "START", TemplateLayout::kAuto, style::kTabStop)
      .Button(1010, "Close", TemplateLayout::kAuto, style::kTabStop)
      .EndColumn();
  form.Column()
      .Group(-1, "LR Threshold Value(s)")
      .Radio(1206, "By Manual Input", style::kGroup | style::kTabStop)
      .Row()
      .Radio(1208, "By Permutations")
      .Row()
      .Static(1061, "", 70)
      .Edit(1207, 40, style::kTabStop)
      .Row()
      .Button(1060, "Assign to All...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Label("Permutation times:", 70)
      .Edit(1209, 40, style::kTabStop)
      .Row()
      .Label("Significance level:", 70)
      .Edit(1210, 40, style::kTabStop)
      .Row()
      .Static(1062, "", 70)
      .Button(1212, "OK", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .EndColumn();
  return form.Build();
}

DialogTemplate CimControlDialog() {
  constexpr int kLabel = 100;
  TemplateLayout dialog(kCimControlDialog, "Set CIM Control Parameters");
  dialog.Label("CIM Model:", kLabel).Combo(1103, 140, style::kSorted | style::kTabStop);
  dialog.Row()
      .Group(-1, "Background control markers")
      .Label("Control marker numbers:", kLabel)
      .Edit(1104, 40, style::kTabStop)
      .Row()
      .Label("Window size (cM):", kLabel)
      .Edit(1071, 40, style::kTabStop)
      .Row()
      .Label("Regression method:", kLabel)
      .Combo(1105, 140, style::kTabStop)
      .Row()
      .Label("Probability for into:", kLabel)
      .Edit(1106, 40, style::kTabStop)
      .Row()
      .Label("Probability for out:", kLabel)
      .Edit(1072, 40, style::kTabStop)
      .EndGroup();
  dialog.Row()
      .Group(-1, "Other traits as background variables")
      .Static(-1, "Enter other-trait numbers or ranges, e.g. 1, 2, 5, 6-8:", 246)
      .Row()
      .Edit(1107, 180, style::kTabStop)
      .Button(1116, "OTrait List", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup();
  dialog.Row().Check(1122, "Set control markers manually", style::kTabStop);
  dialog.Row()
      .RightAligned()
      .Button(IDOK, "OK", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

DialogTemplate CimMarkersDialog() {
  TemplateLayout dialog(kCimMarkersDialog, "Select CIM Control Markers");
  dialog.Label("Click a control marker's column to select it or leave it out.");
  dialog.Row().Area(ControlKind::kGrid, 1076, 320, 64);
  dialog.Row().Label("Selected control markers:").Edit(1304, 190, style::kTabStop);
  dialog.Row()
      .RightAligned()
      .Button(IDOK, "OK", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

}  // namespace

void RegisterCimWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(CimForm());
  resources.Add(CimControlDialog());
  resources.Add(CimMarkersDialog());
}

}  // namespace resources
