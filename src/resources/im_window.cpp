// Interval mapping: the working form (result file, walk speed, chromosome
// and trait lists, thresholds, progress).

#include "platform/ui/resources.h"
#include "resources/interval_scan_form_parts.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

constexpr int kImButtonWidth = 60;

DialogTemplate ImForm() {
  const IntervalScanCaptions captions{"Walk speed (cM):", "Threshold Value Setting",
                                      "Permutation Times:", "Significance Level:"};
  TemplateLayout form(kImForm, "", style::kChild);
  // Left: what to map; middle: the progress and the buttons; right: the
  // thresholds (the instructions point to both sides).
  AddMappingChoices(form, captions);
  form.Column();
  AddProgressLabels(form);
  form.Button(1056, "OTraits...", kImButtonWidth, style::kTabStop)
      .Button(1153, "Score Test", kImButtonWidth, style::kDisabled)
      .Row()
      .Button(1049, "START", kImButtonWidth, style::kTabStop)
      .Button(1052, "Close", kImButtonWidth, style::kTabStop)
      .EndColumn();
  AddThresholdColumn(form, captions);
  return form.Build();
}

}  // namespace

void RegisterImWindow() { platform::ui::AppResources().Add(ImForm()); }

}  // namespace resources
