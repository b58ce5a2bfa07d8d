/*
 * Adds the shared controls to a form that the caller is still building, so the order of the calls
 * decides the order of the columns from left to right. The mapping choices and the thresholds each
 * open and close a column of their own, whereas the progress labels go into a column that the
 * caller has opened and must close. Captions come from the caller, but the control ids are fixed
 * here, so forms built from these parts share them.
 */
#include "resources/interval_scan_form_parts.h"

namespace resources {

namespace {

namespace style = platform::ui::style;

constexpr int kScanListWidth = 150;
constexpr int kProgressWidth = 190;
constexpr int kProgressLines = 10;
constexpr int kThresholdLabelWidth = 70;
constexpr int kValueWidth = 40;

}  // namespace

void AddMappingChoices(TemplateLayout& form, const IntervalScanCaptions& captions) {
  form.Column()
      .Button(1197, "Result File...")
      .Row()
      .Edit(1198, kScanListWidth, style::kTabStop)
      .Row()
      .Label(captions.walk)
      .Edit(1200, 30, style::kTabStop)
      .Spin(1201, 0)
      .Row()
      .Label("Chromosome Selection:")
      .Row()
      .Combo(1202, kScanListWidth, style::kTabStop)
      .Row()
      .Label("Trait Selection:")
      .Row()
      .Combo(1203, kScanListWidth, style::kTabStop)
      .EndColumn();
}

void AddProgressLabels(TemplateLayout& form) {
  // The last Row is left empty on purpose: the buttons that the caller adds next land there.
  form.Static(1199, "", kProgressWidth, style::kSunken, kProgressLines)
      .Row()
      .Static(1204, "", kProgressWidth)
      .Row();
}

void AddThresholdColumn(TemplateLayout& form, const IntervalScanCaptions& captions) {
  // The labels 1061 and 1062 start empty, so they need a set width; it equals that of the
  // captioned labels, which keeps the edits and the OK button in one column.
  form.Column()
      .Group(-1, captions.thresholds)
      .Radio(1206, "By Manual Input", style::kGroup | style::kTabStop)
      .Row()
      .Radio(1208, "By Permutations")
      .Row()
      .Static(1061, "", kThresholdLabelWidth)
      .Edit(1207, kValueWidth, style::kTabStop)
      .Row()
      .Button(1060, "Assign to All...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Label(captions.permutation_times, kThresholdLabelWidth)
      .Edit(1209, kValueWidth, style::kTabStop)
      .Row()
      .Label(captions.significance_level, kThresholdLabelWidth)
      .Edit(1210, kValueWidth, style::kTabStop)
      .Row()
      .Static(1062, "", kThresholdLabelWidth)
      .Button(1212, "OK", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .EndColumn();
}

}  // namespace resources
