// The control file of a category-trait marker selection: its direction, the
// critical value of each penalty (computed here from its definition) and
// the range of the number of markers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "analyses/mim_workbench/stepwise_control_file.h"

namespace {

std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

TEST(StepwiseControlFile, EachPenaltyNamesItsCriticalValue) {
  const double n = 150.0;
  struct Case {
    int method;
    int penalty;
    int classFactor;
    std::string direction;
    std::string critical;
  };
  const Case cases[] = {
      {0, 0, 1, "f", "-1"},
      {1, 1, 2, "b", "-2"},
      {0, 2, 2, "f", Fixed(std::log(n) * 2 * 0.3)},
      {2, 3, 1, "b", Fixed(std::exp(0.1 * std::log(n)))},
      {0, 4, 2, "f", Fixed(2 * std::sqrt(std::log(n)))},
      {0, 5, 1, "f", Fixed(std::sqrt(n))},
      {0, 9, 2, "f", Fixed(2 * std::sqrt(n))},
  };
  for (const Case& c : cases) {
    StepwiseControl control;
    control.method = c.method;
    control.penalty = c.penalty;
    control.classFactor = c.classFactor;
    control.xOver10 = 0.3;
    control.individuals = 150;
    control.from = 2;
    control.to = 12;
    EXPECT_EQ(StepwiseControlText(control),
              "SelectionMethod  " + c.direction + "\nCriticalValue " + c.critical +
                  "\nUseCustomizedN  0\nLB_NumberOfMarker  2\nUB_NumberOfMarker  12\n")
        << "penalty " << c.penalty;
  }
}

}  // namespace
