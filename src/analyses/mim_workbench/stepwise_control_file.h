#pragma once
// The control file "controlfile.txt" that a category-trait marker selection
// leaves beside the data file: its direction, the critical value of its
// penalty, and the range of the number of markers. Nothing reads it back;
// the selection itself gets the same settings as arguments.

#include <string>

inline constexpr const char* kStepwiseControlFileName = "controlfile.txt";

struct StepwiseControl {
  int method = 0;          // 0 forward; any other backward
  int penalty = 1;         // g(n): 0 AIC, 1 BIC, 2 fBIC, 3 TP1, 4 TP2, 5 TP3
  int classFactor = 1;     // 2 for F2-type crosses
  double xOver10 = 0.1;    // the fBIC factor
  int individuals = 0;
  int from = 1;
  int to = 1;
};

// The file's five lines.
std::string StepwiseControlText(const StepwiseControl& control);
