#pragma once
// The parts that the forms of interval mapping and composite interval
// mapping share: the column of what to map (result file, walk speed,
// chromosome and trait lists), the progress and elapsed-time labels, and the
// group of the LR thresholds. Each form adds its buttons and its captions.

#include "resources/template_layout.h"

namespace resources {

struct IntervalScanCaptions {
  const char* walk;                // "Walk speed (cM):"
  const char* thresholds;          // the threshold group
  const char* permutation_times;   // "Permutation times:"
  const char* significance_level;  // "Significance level:"
};

// A column: "Result File..." (1197), the path (1198), the walk speed (1200,
// spin 1201), the chromosome list (1202) and the trait list (1203).
void AddMappingChoices(TemplateLayout& form, const IntervalScanCaptions& captions);
// In the current column: the progress (1199) and the elapsed time (1204),
// each a row of their own, and a row for the buttons that follow.
void AddProgressLabels(TemplateLayout& form);
// A column with the threshold group: the two modes (1206, 1208), the
// threshold of the chosen entry (1061, 1207), "Assign to All..." (1060), the
// permutation times (1209) and significance level (1210), and "OK" (1212)
// beside its label (1062).
void AddThresholdColumn(TemplateLayout& form, const IntervalScanCaptions& captions);

}  // namespace resources
