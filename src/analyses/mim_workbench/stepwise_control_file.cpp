/*
 * Turns the settings of a marker selection into lines of keyword and value; the text is returned,
 * and writing it is left to the caller.
 */
#include "analyses/mim_workbench/stepwise_control_file.h"

#include <cmath>

#include "foundation/format_text.h"

namespace {

// AIC and BIC are named by a code; the other penalties by their value.
std::string CriticalValueLine(const StepwiseControl& control) {
  if (control.penalty == 0) return "CriticalValue -1";
  if (control.penalty == 1) return "CriticalValue -2";
  const double n = control.individuals;
  double value = 0.0;
  switch (control.penalty) {
    // For 100 individuals, class factor 2 and xOver10 0.1 this is 4.60517 x 2 x 0.1, written as
    // 0.921034.
    case 2: value = std::log(n) * control.classFactor * control.xOver10; break;
    case 3: value = std::pow(n, 0.1) * control.classFactor; break;
    case 4: value = std::sqrt(std::log(n)) * control.classFactor; break;
    // Penalty 5 and any code without a case of its own end here.
    default: value = std::sqrt(n) * control.classFactor; break;
  }
  return FormatText("CriticalValue %f", value);
}

}  // namespace

std::string StepwiseControlText(const StepwiseControl& control) {
  return std::string(control.method == 0 ? "SelectionMethod  f" : "SelectionMethod  b") + "\n" +
         CriticalValueLine(control) + "\n" + "UseCustomizedN  0\n" +
         FormatText("LB_NumberOfMarker  %d\n", control.from) +
         FormatText("UB_NumberOfMarker  %d\n", control.to);
}
