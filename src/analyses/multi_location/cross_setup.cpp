/*
 * Turns the raw data of each cross into the state that a fit starts from. SetUpCrosses checks the
 * size of the model, then for each cross lets MixturePriors decide which individuals stay, copies
 * their phenotypes, and calls ResidualCovariance, whose result is inverted into omega. The order
 * matters: the phenotypes are picked by the numbers MixturePriors leaves in cross.number, and the
 * covariance reads the copied phenotypes. Individuals, locations and effects count from 1,
 * components from 0.
 */
#include "analyses/multi_location/cross_setup.h"

#include "analyses/multi_location/matrix_routines.h"
#include "foundation/format_text.h"
#include "foundation/linpack.h"

namespace multi_location {

// With a constant as the only regressor, the residuals are deviations from the location's mean, so
// vp is the ordinary sample covariance: phenotypes 1, 2, 3 leave -1, 0, 1 and a variance of 2 / 2
// = 1. cross.n must be at least 2.
void ResidualCovariance(LocationCross& cross) {
  const int n = cross.n;
  const int L = cross.locations;
  OneBasedMatrix design(1, n);  // one column of ones
  for (int i = 1; i <= n; ++i) design[1][i] = 1.0;
  std::vector<double> qraux(2);
  std::vector<int> pivots(2);
  // The design does not depend on the phenotype, so one factorisation serves every location. Job 0
  // asks LINPACK for no pivoting.
  QrDecompose(design.data(), n, n, 1, qraux.data(), pivots.data(), 0);
  OneBasedMatrix residuals(L, n);
  std::vector<double> y(static_cast<size_t>(n) + 1);
  std::vector<double> qty(static_cast<size_t>(n) + 1);
  std::vector<double> coefficient(2);
  for (int l = 1; l <= L; ++l) {
    for (int i = 1; i <= n; ++i) y[static_cast<size_t>(i)] = cross.y[i][l];
    // Job 10 requests the residuals alone in LINPACK's digit code; qty is needed on the way to
    // them.
    QrSolve(design.data(), n, n, 1, 1, qraux.data(), y.data(), nullptr, qty.data(),
            coefficient.data(), residuals[l], nullptr, 10);
  }
  cross.vp.Resize(L, L);
  for (int l = 1; l <= L; ++l) {
    for (int m = 1; m <= L; ++m) {
      double sum = 0.0;
      for (int i = 1; i <= n; ++i) sum += residuals[l][i] * residuals[m][i];
      cross.vp[l][m] = sum / (n - 1);
    }
  }
}

void MixturePriors(const CrossData& data, const MultiLocationModel& model, int crossNumber,
                   LocationCross& cross, std::ostream& report) {
  const int qtlCount = model.QtlCount();
  const int genotypes = data.grid.genotypes();
  const std::vector<Effect> effects = model.EffectTable();
  cross.components = MixtureComponents{};
  cross.components.qtlCount = qtlCount;
  // The dummy entry 0 puts the k-th kept individual at number[k].
  cross.number.assign(1, 0);
  std::vector<double> probabilities(static_cast<size_t>(qtlCount * genotypes));
  for (int i = 1; i <= data.individuals; ++i) {
    for (int q = 0; q < qtlCount; ++q) {
      const QtlLocus& locus = model.qtl[static_cast<size_t>(q)];
      const double* at = data.grid.At(i, locus.chromosome, locus.position);
      for (int g = 0; g < genotypes; ++g)
        probabilities[static_cast<size_t>(q * genotypes + g)] = at[g];
    }
    if (AppendIndividualComponents(probabilities.data(), qtlCount, genotypes, cross.components) >
        0) {
      cross.number.push_back(i);
      continue;
    }
    // Every kept individual i owns the components first[i - 1] to first[i] - 1. If this boundary
    // stayed, the next kept individual would be given an empty range.
    cross.components.first.pop_back();  // the individual's empty entry
    report << FormatText(
        "Cross %d, individual %d: no combination of QTL genotypes has a prior of at least %g; "
        "the individual is left out\n",
        crossNumber, i, kComponentThreshold);
  }
  cross.n = static_cast<int>(cross.number.size()) - 1;
  const int U = static_cast<int>(effects.size());
  const MixtureComponents& components = cross.components;
  // The codes depend only on the genotype combination, so they are worked out once per component
  // and shared by all locations.
  cross.codes.assign(static_cast<size_t>(components.Total()) * (U + 1), 0.0);
  for (int k = 0; k < components.Total(); ++k) {
    double* z = cross.z(k);
    z[0] = 1.0;
    for (int e = 1; e <= U; ++e)
      z[e] = model.EffectCode(effects[static_cast<size_t>(e - 1)], components.Genotypes(k));
  }
}

bool SetUpCrosses(const std::vector<CrossData>& data, const MultiLocationModel& model,
                  std::vector<LocationCross>& crosses, std::ostream& report) {
  const int U = model.EffectCount();
  if (U > kMaxEffects || model.QtlCount() > kMaxQtl) {
    report << FormatText("The model has %d QTL and %d effects; at most %d and %d can be fitted\n",
                         model.QtlCount(), U, kMaxQtl, kMaxEffects);
    return false;
  }
  crosses.assign(data.size(), LocationCross{});
  for (size_t c = 0; c < data.size(); ++c) {
    const CrossData& source = data[c];
    LocationCross& cross = crosses[c];
    const int L = source.locations;
    // EmUpdate works in arrays of kMaxLocations + 1 entries, so a larger L must not get past this
    // point.
    if (L < 1 || L > kMaxLocations) {
      report << FormatText("Cross %d has %d locations; 1 to %d can be fitted\n",
                           static_cast<int>(c) + 1, L, kMaxLocations);
      return false;
    }
    cross.locations = L;
    cross.effects = U;
    MixturePriors(source, model, static_cast<int>(c) + 1, cross, report);
    // This can be tested only now, since n counts the individuals that MixturePriors kept. With 3
    // effects at least 5 are needed: 5 - 3 - 1 = 1.
    if (cross.n - U - 1 <= 0) {
      report << FormatText("Cross %d: %d individuals are too few to fit %d effects\n",
                           static_cast<int>(c) + 1, cross.n, U);
      return false;
    }
    cross.y.Resize(cross.n, L);
    cross.theta.mu.assign(static_cast<size_t>(L) + 1, 0.0);
    for (int i = 1; i <= cross.n; ++i) {
      for (int l = 1; l <= L; ++l) {
        // The index changes from kept to original numbering: if individual 2 was left out,
        // cross.y[2] holds the phenotypes of individual 3.
        cross.y[i][l] = source.phenotypes[l][cross.number[static_cast<size_t>(i)]];
        cross.theta.mu[static_cast<size_t>(l)] += cross.y[i][l] / cross.n;
      }
    }
    ResidualCovariance(cross);
    cross.theta.omega.Resize(L, L);
    SymInverseDet(cross.vp, cross.theta.omega, L, 11);
    // While every effect is 0, all phenotypic variation counts as residual, so sigma starts as vp
    // and matches the omega just computed from it.
    cross.sigma = cross.vp;
    cross.theta.b.Resize(L, U);
  }
  return true;
}

}  // namespace multi_location
