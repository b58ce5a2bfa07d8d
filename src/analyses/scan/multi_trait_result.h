#pragma once
// The result file of a multi-trait mapping run. START creates it with the
// title lines; when the run has ended, the window appends Jointscan's result
// pieces in their order (each trait's profile block, then the joint test's;
// two traits at a time: first trait, second trait, joint test, pair after
// pair), deleting each, and then the information block of a multi-trait
// result ("-mtraits" 410 to 460).

#include <ostream>
#include <span>
#include <string>

class CMappingResult;
class CSourceData;
struct MultiTraitRun;

// Creates the result file with the two title lines and an empty line, each
// line ending in `line_end`; false when it cannot be created.
bool CreateMultiTraitResult(const std::string& path, const char* line_end);

// Appends the run's pieces to the result (see above) and deletes each one
// appended; a missing piece adds nothing.
void AppendMultiTraitPieces(std::ostream& result, const MultiTraitRun& run);

// Whether every fit of the run failed: the pieces hold profile rows, and
// each row's likelihood ratio (its fifth field) is the statistic of a failed
// fit, -666. Jointscan writes nothing else where the traits' covariance is
// singular at every position. Such a run makes no result.
bool EveryMultiTraitFitFailed(const MultiTraitRun& run);
// Deletes the run's pieces.
void DeleteMultiTraitPieces(const MultiTraitRun& run);

// What the user is told of a multi-trait result some of whose fits failed
// (failed_fits.h): how many of its fits (the rows of its profiles), and
// where, the profiles (trait pieces) with the same failed positions on a
// chromosome named together; empty when every fit worked:
//   "9 of the 450 fits of the multi-trait mapping failed (LR -666 in the
//   result, drawn as 0):\n"
//   "  t1, t2 and Joint-Trait on chromosome c1: 3 of its 75 positions (0.00-4.00 cM)\n"
//   "\nThe result is kept: its other positions hold the fits that worked."
// After ten such lines the rest are counted.
std::string PartlyFailedMultiTraitMessage(const CMappingResult& result);

// The information block of the run's result with the window's thresholds
// (all traits jointly: entry 0 the joint test, entry t + 1 trait t; two
// traits at a time: entries 3j, 3j + 1 and 3j + 2 for pair j's first trait,
// second trait and joint test). The traits are named without their "+"
// marks; two traits at a time each pair's traits carry the pair "(a,b)" and
// the joint test is named "A+B".
void WriteQrtMultiTraitInfo(std::ostream& file, const CSourceData& data, const MultiTraitRun& run,
                            std::span<const double> thresholds);
