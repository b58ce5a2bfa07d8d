#pragma once
// The background models of the interval-mapping scans (option "-M"), shared
// by Intscan and Jointscan; each module takes the ones its options list.

namespace engine {

enum ScanModel : int {
  kAllButFlankingModel = 1,      // every marker but the two flanking the interval
  kOtherChromosomesModel = 2,    // every marker of the other chromosomes
  kIntervalMapping = 3,          // no background
  kStrongestElsewhereModel = 4,  // the strongest single-marker statistic of each other chromosome
  kWindowAndStrongestModel = 5,  // the chromosome outside the window, two strongest elsewhere
  kCofactorModel = 6,            // the cofactors of a Stepscan ranking, outside the window
  kQtlModel = 7,                 // the QTL of a QTL model, outside the window
  kIntscanRanksModel = 8,        // model 6 from interval-mapping ranks
  kRegressionModel = 9,          // Jointscan: a multiple-regression data file
  kJointscanRanksModel = 10,     // Jointscan: model 6 from multi-trait ranks
};

}  // namespace engine
