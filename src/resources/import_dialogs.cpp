// The dialogs of the import's map estimation: the parameters of the
// estimation and the places of its anchor markers.

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// One label width for both dialogs makes the fields of successive rows start at the same x,
// whatever the length of the caption.
constexpr int kLabelWidth = 96;
constexpr int kNumberWidth = 44;
constexpr int kChoiceWidth = 90;

// Stacks two groups, the settings of the estimation and the number of anchor markers, over the OK
// and Cancel row. Each number edit is followed directly by its spin control, and the pair should
// be moved together.
DialogTemplate OrdererParamsDialog() {
  TemplateLayout dialog(kOrdererParamsDialog, "Orderer Parameters Setting");
  dialog.Group(-1, "Map estimation")
      .Label("Random seed", kLabelWidth)
      .Edit(1298, kChoiceWidth, style::kTabStop)
      .Button(1072, "Random seed", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Label("Linkage map method ", kLabelWidth)
      .Combo(1356, kNumberWidth, style::kTabStop)
      .Row()
      .Label("Segregation test size", kLabelWidth)
      .Edit(1357, kNumberWidth, style::kTabStop)
      .Spin(1358, 0)
      .Row()
      .Label("Linkage test size", kLabelWidth)
      .Edit(1359, kNumberWidth, style::kTabStop)
      .Spin(1360, 0)
      .Row()
      .Label("Permutations ", kLabelWidth)
      .Combo(1361, kChoiceWidth, style::kTabStop)
      .Row()
      .Label("Map function ", kLabelWidth)
      .Combo(1154, kChoiceWidth, style::kTabStop)
      .Row()
      .Label("Objective function ", kLabelWidth)
      .Combo(1155, kChoiceWidth, style::kTabStop)
      .EndGroup();
  // The Row places this group under the first one instead of beside it. Here 1362 is the total
  // number of anchor markers.
  dialog.Row()
      .Group(-1, "Anchor markers")
      .Label("Total anchor markers", kLabelWidth)
      .Edit(1362, kNumberWidth, style::kTabStop)
      .Spin(1363, 0)
      .Button(1133, "Parameter...", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup();
  dialog.OkCancelRow();
  return dialog.Build();
}

// Describes one anchor marker at a time: the first field picks the marker, and the rows below give
// its label, chromosome and position. The ids 1362 and 1363 return from the parameters dialog with
// another meaning, the current marker instead of the total, and 1360 is a combo box here but a
// spin control there. Code for either dialog must therefore look up controls within its own
// window.
DialogTemplate AnchorMarkerDialog() {
  TemplateLayout dialog(kAnchorMarkerDialog, "Anchor marker parameters set");
  dialog.Label("Current anchor marker: ", kLabelWidth)
      .Edit(1362, kNumberWidth, style::kTabStop)
      .Spin(1363, 0);
  // Marker labels get a wider box than the other choices, 90 + 30 = 120 units.
  dialog.Row().Label("Marker label", kLabelWidth).Combo(1360, kChoiceWidth + 30, style::kTabStop);
  dialog.Row()
      .Label("Chromosome Number  ", kLabelWidth)
      .Edit(1367, kNumberWidth, style::kTabStop)
      .Spin(1186, 0);
  dialog.Row()
      .Label("Position on chromosome ", kLabelWidth)
      .Combo(1366, kChoiceWidth, style::kTabStop);
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

void RegisterImportDialogs() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(OrdererParamsDialog());
  resources.Add(AnchorMarkerDialog());
}

}  // namespace resources
