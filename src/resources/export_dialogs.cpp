// The export dialog (the form of the files and their names) and the copy
// dialog of traits and other traits.

#include <stdexcept>
#include <string>

#include "platform/message_box.h"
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

// Lays out all the controls that any of the formats may need, with those for special cases hidden
// from the start, and then moves one of them in the finished template.
DialogTemplate ExportDataDialog() {
  constexpr int kLabel = 80;
  constexpr int kName = 200;
  L dialog(kExportDataDialog, "Export Source Data");
  // Only the first radio button has the group style. The others follow it without a new group
  // mark, so the six exclude one another; a control with that style put between them would split
  // the set.
  dialog.Group(-1, "File format or type")
      .Radio(1034, "QTL veltrixian INP format", style::kGroup | style::kTabStop)
      .Row().Radio(1035, "QTL veltrixian OUT format")
      .Row().Radio(1137, "Microsoft Excel (xls) format")
      .Row().Radio(1036, "MCD file (delete individuals with a certain OTrait value)")
      .Row().Radio(1136, "MCD file (reverse one or several chromosomes)")
      .Row().Radio(1138, "MCD file (only selected traits are included)")
      .EndGroup();
  dialog.Row().Static(1003, "Map file name:", kLabel).Edit(1004, kName, style::kTabStop);
  dialog.Row()
      .Static(1005, "Cross file name:", kLabel)
      .Edit(1006, kName, style::kTabStop)
      .Button(1333, "Edit...", 50, style::kHidden)
      .Combo(1287, kName, style::kSorted | style::kHidden);
  // The gap is as wide as the labels above, which puts this hidden hint under the name fields.
  dialog.Row().Gap(kLabel).Static(1140, "Enter trait numbers separated by comma or hypen (320)",
                                  L::kAuto, style::kHidden);
  dialog.OkCancelRow();
  ui::DialogTemplate built = dialog.Build();
  // The other-trait values take the place of the cross file name: only one
  // of them shows at a time.
  auto control = [&built](int id) -> ui::ControlTemplate& {
    // Returns a reference into the template's own list, so that the caller can change the control
    // in place. The reference holds only as long as the list is neither resized nor moved.
    for (ui::ControlTemplate& c : built.controls)
      if (c.id == id) return c;
    // An id that is not in the layout is a programming error, and it shows up when the dialogs are
    // registered, not when the user opens this one.
    throw std::logic_error("no control " + std::to_string(id));
  };
  // Only x needs to change: both controls were laid out in the same row and with the same width of
  // 200.
  control(1287).rect.x = control(1006).rect.x;
  return built;
}

// Places three blocks side by side: the traits, a column with the two copy buttons, and the other
// traits. The left list is 1127 and the right one 1126, the reverse of the order in which they
// appear.
DialogTemplate CopyTraitDialog() {
  constexpr int kListWidth = 110;
  constexpr int kListHeight = 120;
  L dialog(kCopyTraitDialog, "Copy between trait and otrait");
  dialog.Group(-1, "Traits")
      .Area(ControlKind::kListBox, 1127, kListWidth, kListHeight, style::kVScroll | style::kTabStop)
      .EndGroup()
      .Column()
      .Gap(0)
      .Row().Button(1123, "Copy   >>", 60)
      .Row().Button(1124, "<<   Copy", 60)
      .EndColumn()
      .Group(-1, "OTraits (Caterogy)")
      .Area(ControlKind::kListBox, 1126, kListWidth, kListHeight, style::kVScroll | style::kTabStop)
      .EndGroup();
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

void RegisterExportDialogs() {
  ui::Resources& resources = ui::AppResources();
  resources.Add(ExportDataDialog());
  resources.Add(CopyTraitDialog());
}

}  // namespace resources
