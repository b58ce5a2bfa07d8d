#pragma once
// ESTIMATE: the full multi-location model fitted to all crosses jointly,
// reported with the estimates per location, the predicted phenotypes and a
// partition of the genetic variances and covariances into QTL terms.

#include <ostream>
#include <vector>

#include "analyses/multi_location/cross_setup.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

// Writes ESTIMATE's block to the report; false when a cross has too few
// individuals to fit (said in the report).
bool ESTIMATE(const MultiLocationModel& model, const std::vector<CrossData>& data,
              std::ostream& report);

}  // namespace multi_location
