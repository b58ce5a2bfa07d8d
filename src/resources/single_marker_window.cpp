// Single marker analysis: the working form (the trait list, the report and
// summary buttons, the trait's regression table, the result file, the run's
// status).

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

constexpr int kTableWidth = 400;
constexpr int kTableHeight = 100;
constexpr int kReportButtonWidth = 60;

DialogTemplate SingleMarkerForm() {
  TemplateLayout form(kSingleMarkerForm, "", style::kChild);
  // The choices and buttons above the trait's table.
  form.Group(1235, "Trait Selection")
      .Combo(1224, 140, style::kTabStop)
      .EndGroup()
      .Group(1052, "Single Marker Analysis")
      .Button(1225, "View Info...", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .Group(1214, "Statistical Summary")
      .Button(1227, "View Info...", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup();
  // The table, and beside it the result file, Close and the run's status.
  form.Row().Area(
      ControlKind::kEdit, 1232, kTableWidth, kTableHeight,
      style::kMultiline | style::kReadOnly | style::kVScroll | style::kHScroll | style::kBorder);
  form.Column()
      .Button(1229, "Graphic", kReportButtonWidth, style::kTabStop)
      .Row()
      .Button(1230, "Close", kReportButtonWidth, style::kTabStop)
      .Row()
      .Static(1305, "", kReportButtonWidth, style::kHidden)
      .EndColumn();
  return form.Build();
}

}  // namespace

void RegisterSingleMarkerWindow() { platform::ui::AppResources().Add(SingleMarkerForm()); }

}  // namespace resources
