#pragma once
// The data of one cross and the set-up its fits start from.

#include <ostream>
#include <vector>

#include "analyses/multi_location/location_cross.h"
#include "analyses/multi_location/multi_location_model.h"
#include "analyses/multi_location/one_based_matrix.h"
#include "analyses/multi_location/qtl_genotype_grid.h"

namespace multi_location {

struct CrossData {
  int individuals = 0;
  int locations = 0;
  OneBasedMatrix phenotypes;  // phenotypes[l][i]
  QtlGenotypeGrid grid;       // the QTL-genotype probabilities
};

// The covariance matrix (divisor n - 1) of the residuals of the phenotypes
// after least squares on the design (one column of ones), into cross.vp.
void ResidualCovariance(LocationCross& cross);

// The mixture components of the individuals of cross `crossNumber`, with
// their effect codes and posteriors equal to the priors. An individual left
// with no component has no likelihood: it is reported and left out of the
// cross.
void MixturePriors(const CrossData& data, const MultiLocationModel& model, int crossNumber,
                   LocationCross& cross, std::ostream& report);

// The common start of the analyses, cross by cross: components and priors,
// location means, the phenotypic covariance Vp, omega = Vp^-1, sigma = Vp
// and every effect at 0. False, after a line in the report, when the model
// or a cross is beyond the bounds of the analysis (20 QTL, 42 effects, 4
// locations) or a cross keeps too few individuals for its effects (n - U -
// 1 must be positive).
bool SetUpCrosses(const std::vector<CrossData>& data, const MultiLocationModel& model,
                  std::vector<LocationCross>& crosses, std::ostream& report);

}  // namespace multi_location
