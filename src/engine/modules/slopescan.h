#pragma once
// Slopescan: single-marker regression of a trait on each marker in turn.
//
// For every marker it regresses the trait on the marker value and reports
// intercept, slope, the likelihood-ratio statistic, the F statistic and its p
// value; with "-r N" (1..10000) a permutation test adds comparisonwise counts
// per marker and experimentwise thresholds. When the data set has explanatory
// factors (other traits named "+..."), nested models with the factor, the
// marker and their interaction are fitted instead. The tables are appended to
// the output file ("-o").

namespace engine {

// The module entry: "Slopescan -i data -o results -m map -t trait -r N ...";
// returns 0 (1 when the run ends early).
int slopescan_main(int argc, char** argv);

}  // namespace engine
