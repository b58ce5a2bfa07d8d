#pragma once
// A test of the program's least-squares machinery on a small data file:
// multivariate multiple regression of q dependent variables on p
// independent variables (MultipleRegressionTTest), with the coefficients'
// probabilities, R2, information criteria, the leave-one-out prediction
// error (PRESS) and a forward selection of the independent variables for
// each dependent variable. Every result goes to a text report.
//
// The data file holds three whole numbers, n (observations), q and p, then
// n rows of q dependent values followed by p independent values.

#include <cstdio>
#include <string>

#include "foundation/matrix.h"

// The data of a data file: Y (n x q) and X (n x p).
struct RegressionData {
  CMatrix y;
  CMatrix x;
};

// Reads the data file; an empty text when it was read, else what was wrong
// (the file does not open, its three counts are missing or not positive, it
// holds fewer values than they announce, or it has too few observations
// for the fit: n must exceed p + 1).
std::string ReadRegressionData(const std::string& path, RegressionData& data);

// The p x p Pearson correlations of the columns of X.
CMatrix CorrelationMatrix(const CMatrix& x);

// The leave-one-out prediction error of each dependent variable (1 x q):
// for each observation, the fit on the others predicts it, and the squared
// errors add up.
CMatrix PressStatistic(const CMatrix& x, const CMatrix& y);

// The forward selection of the independent variables for every dependent
// variable at once, written to the report as it goes: for each model size m
// the variables chosen before stay, and the new one tries each free column
// from left to right; a dependent variable keeps the flags of its best R2
// so far, replaced only by a strictly higher one. Returns the chosen flags
// (q x p).
CMatrix ForwardSelection(const CMatrix& x, const CMatrix& y, std::FILE* report);

// The whole test of a data file into the report file: the correlations of
// X, the fit's coefficients, probabilities and R2, AIC and BIC, PRESS and
// the forward selection. An empty text when it ran to its end, else what
// was wrong (nothing is reported as done then).
std::string WriteOlsReport(const std::string& data_path, const std::string& report_path);

// The report's name, in the current directory.
inline constexpr const char* kOlsReportFile = "fuel-rlt.txt";
