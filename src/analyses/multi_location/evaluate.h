#pragma once
// EVALUATE: the full multi-location model fitted cross by cross, then each
// effect dropped in turn and the crosses refitted, reported with the
// variance explained, LOD scores and the criterion BIC2.

#include <ostream>
#include <vector>

#include "analyses/multi_location/cross_setup.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

// Writes EVALUATE's block to the report; false when a cross has too few
// individuals to fit (said in the report).
bool EVALUATE(const MultiLocationModel& model, const std::vector<CrossData>& data,
              std::ostream& report);

// The number of parameters BIC2 counts: one mean and `effects` effects per
// location and cross.
inline int Bic2ParameterCount(int locations, int effects, int crosses) {
  return locations * (effects + 1) * crosses;
}

// -2 logL + 2 k ln N.
double Bic2(double minusTwoLogL, int parameters, int sampleSize);

// The mark of a LOD score: " " below 0.833845248, "*" below 1.439685936,
// "**" below 2.351704176, "***" below 3.287608608, else "****".
const char* SignificanceMark(double lod);

}  // namespace multi_location
