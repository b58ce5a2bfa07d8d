// Composite interval mapping: the working form (result file, walk speed,
// chromosome and trait lists, thresholds, progress), the control dialog and
// the control-marker dialog.

#include "platform/ui/resources.h"
#include "resources/interval_scan_form_parts.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// The order of the calls is the order of the parts from left to right. The outer parts come from
// helpers shared through interval_scan_form_parts.h, so a change there reaches beyond this form.
DialogTemplate CimForm() {
  // Matched to the fields by position, so the order must follow the struct. Both helpers get the
  // same object, each for its own part of the form.
  const IntervalScanCaptions captions{"Walk Speed (cM):", "LR Threshold Value(s)",
                                      "Permutation times:", "Significance level:"};
  TemplateLayout form(kCimForm, "", style::kChild);
  // Left: what to map; middle: the progress and the run buttons; right:
  // the thresholds (the instructions point to both sides).
  AddMappingChoices(form, captions);
  // This column stays open across the helper call and is closed by EndColumn at the end of the
  // button chain, so the progress labels and the buttons share it.
  form.Column();
  AddProgressLabels(form);
  form.Button(1213, "Control...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1011, "START", TemplateLayout::kAuto, style::kTabStop)
      .Button(1010, "Close", TemplateLayout::kAuto, style::kTabStop)
      .EndColumn();
  AddThresholdColumn(form, captions);
  return form.Build();
}

// The fixed label width lines up the boxes of the model and marker rows. List 1103 is sorted, so
// an entry's position need not be the order in which it was added; list 1105 is not sorted.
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
  // The box takes single numbers and ranges together: 1, 2, 5, 6-8 names the traits 1, 2, 5, 6, 7
  // and 8. The hint has id -1 because nothing needs to find it later.
  dialog.Row()
      .Group(-1, "Other traits as background variables")
      .Static(-1, "Enter other-trait numbers or ranges, e.g. 1, 2, 5, 6-8:", 246)
      .Row()
      .Edit(1107, 180, style::kTabStop)
      .Button(1116, "OTrait List", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup();
  dialog.Row().Check(1122, "Set control markers manually", style::kTabStop);
  dialog.OkCancelRow();
  return dialog.Build();
}

// The same selection appears twice, as columns clicked in grid 1076 and as text in box 1304. The
// box is not read-only, so a change can come from either side and the two have to be kept in step.
DialogTemplate CimMarkersDialog() {
  TemplateLayout dialog(kCimMarkersDialog, "Select CIM Control Markers");
  dialog.Label("Click a control marker's column to select it or leave it out.");
  dialog.Row().Area(ControlKind::kGrid, 1076, 320, 64);
  dialog.Row().Label("Selected control markers:").Edit(1304, 190, style::kTabStop);
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

// Registers the form and both dialogs in the shared resources, each under the id its template was
// built with.
void RegisterCimWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(CimForm());
  resources.Add(CimControlDialog());
  resources.Add(CimMarkersDialog());
}

}  // namespace resources
