// The regression test window: "Testing" and "Cancel", and the controls of
// its form that nothing uses (shown disabled).

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// The six controls inside the group are created disabled, so only the two buttons below it take
// input. Their ids count within this form alone: 1134 is Cancel here but Clipboard in the new-file
// wizard.
DialogTemplate RegressionTestForm() {
  TemplateLayout form(kRegressionTestForm, "", style::kChild);
  form.Group(1300, "Least Square MIM Message")
      .Button(1197, "Result File...", TemplateLayout::kAuto, style::kDisabled)
      .Edit(1198, 170, style::kDisabled)
      .Row()
      .Combo(1202, 120, style::kDisabled)
      .Combo(1203, 120, style::kDisabled)
      .Row()
      .Button(1213, "Parameters...", TemplateLayout::kAuto, style::kDisabled)
      .Button(1012, "START", TemplateLayout::kAuto, style::kDisabled)
      .EndGroup();
  // The buttons come after EndGroup so that they stand outside the box, and kTabStop lets the
  // keyboard reach them.
  form.Row()
      .RightAligned()
      .Button(1135, "Testing", TemplateLayout::kAuto, style::kTabStop)
      .Button(1134, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return form.Build();
}

}  // namespace

void RegisterRegressionTestWindow() { platform::ui::AppResources().Add(RegressionTestForm()); }

}  // namespace resources
