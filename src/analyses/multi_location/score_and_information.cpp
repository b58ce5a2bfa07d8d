/*
 * Computes what a Newton step of one cross needs: the products of codes and residuals, the
 * precision gradient and the precision block of the information. NewtonLayout has to run first, as
 * its index vectors fix the size and order of the code and precision matrices. ScoreAndInformation
 * then inverts omega, sums over the mixture components in the first mode only, and fills the
 * precision block from the inverse. The second mode writes just the candidate matrices, so the
 * first mode's results stay intact.
 */
#include "analyses/multi_location/score_and_information.h"

#include "analyses/multi_location/matrix_routines.h"
#include "analyses/multi_location/mixture_likelihood.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

namespace {

// d/d omega[l][m] of the terms (n/2) ln det(omega) and -Q/2 carries this
// factor: 1/2 on the diagonal (one element), 1 off it (two elements).
double TriangleFactor(int l, int m) { return l == m ? 0.5 : 1.0; }

// (sigma E sigma)[a][b] for the unit symmetric matrix E of omega[c][d]:
// ones at (c, d) and (d, c).
double SandwichUnit(const OneBasedMatrix& sigma, int a, int b, int c, int d) {
  // On the diagonal E has a single one; the two-term sum below would count it twice.
  if (c == d) return sigma[a][c] * sigma[c][b];
  return sigma[a][c] * sigma[d][b] + sigma[a][d] * sigma[c][b];
}

void FillPrecisionInformation(const NewtonWork& work, int n, const OneBasedMatrix& sigma,
                              OneBasedMatrix& information) {
  const int size = static_cast<int>(work.precisionRow.size()) - 1;
  information.Resize(size, size);
  for (int p = 1; p <= size; ++p) {
    const int a = work.precisionRow[static_cast<size_t>(p)];
    const int b = work.precisionColumn[static_cast<size_t>(p)];
    for (int q = 1; q <= size; ++q) {
      const int c = work.precisionRow[static_cast<size_t>(q)];
      const int d = work.precisionColumn[static_cast<size_t>(q)];
      // With sigma the identity and n = 128, element (1,1) against itself gives 0.5 * 128 * 1 =
      // 64, and (1,2) against itself 1 * 128 * 1 = 128.
      information[p][q] = TriangleFactor(a, b) * n * SandwichUnit(sigma, a, b, c, d);
    }
  }
}

// Z, M and the sums of pi r r' at the parameters, and from them the
// precision gradient.
void AccumulateScores(const LocationCross& cross, const CrossParameters& at, NewtonWork& work) {
  const int L = cross.locations;
  const int columns = static_cast<int>(work.column.size()) - 1;
  work.codeProducts.Resize(columns, columns);
  work.residualCodes.Resize(L, columns);
  OneBasedMatrix squares(L, L);
  double r[kMaxLocations + 1];
  double z[kMaxEffects + 2];
  for (int i = 1; i <= cross.n; ++i) {
    // Individual i owns the components from first[i - 1] up to, but not including, first[i].
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      const double weight = cross.components.posterior[k];
      const double* codes = cross.z(k);
      for (int j = 1; j <= columns; ++j) z[j] = codes[work.column[static_cast<size_t>(j)]];
      for (int j = 1; j <= columns; ++j) {
        const double wz = weight * z[j];
        double* row = work.codeProducts[j];
        // Only the upper triangle is summed in this inner loop; the lower half is mirrored once
        // after all individuals.
        for (int j2 = j; j2 <= columns; ++j2) row[j2] += wz * z[j2];
      }
      // r first receives the genetic values of this component and is then overwritten in place by
      // the residuals, so the order of these two steps matters.
      GeneticValues(cross, at.b, codes, r);
      for (int l = 1; l <= L; ++l) r[l] = cross.y[i][l] - at.mu[l] - r[l];
      for (int l = 1; l <= L; ++l) {
        const double wr = weight * r[l];
        double* row = work.residualCodes[l];
        for (int j = 1; j <= columns; ++j) row[j] += wr * z[j];
        for (int m = l; m <= L; ++m) squares[l][m] += wr * r[m];
      }
    }
  }
  for (int j = 1; j <= columns; ++j) {
    for (int j2 = 1; j2 < j; ++j2) work.codeProducts[j][j2] = work.codeProducts[j2][j];
  }
  const int size = static_cast<int>(work.precisionRow.size()) - 1;
  work.precisionGradient.assign(static_cast<size_t>(size) + 1, 0.0);
  for (int p = 1; p <= size; ++p) {
    const int l = work.precisionRow[static_cast<size_t>(p)];
    const int m = work.precisionColumn[static_cast<size_t>(p)];
    // Reads only squares[l][m] with l <= m, the half that was summed.
    work.precisionGradient[static_cast<size_t>(p)] =
        TriangleFactor(l, m) * (cross.n * work.sigma[l][m] - squares[l][m]);
  }
}

}  // namespace

NewtonWork NewtonLayout(int locations, int effects, const std::vector<int>& include) {
  NewtonWork work;
  work.column = {0, 0};  // entry 0 unused; column 1 the mean
  for (int e = 1; e <= effects; ++e) {
    if (include[static_cast<size_t>(e - 1)] != kExcluded) work.column.push_back(e);
  }
  work.precisionRow = {0};
  work.precisionColumn = {0};
  for (int l = 1; l <= locations; ++l) {
    for (int m = l; m <= locations; ++m) {
      work.precisionRow.push_back(l);
      work.precisionColumn.push_back(m);
    }
  }
  return work;
}

bool ScoreAndInformation(const LocationCross& cross, const CrossParameters& at,
                         InformationMode mode, NewtonWork& work) {
  const int L = cross.locations;
  const bool current = mode == InformationMode::kScoreAndInformation;
  OneBasedMatrix& sigma = current ? work.sigma : work.candidateSigma;
  sigma.Resize(L, L);
  // On false the chosen sigma holds the zeros of the Resize above, while the gradient and
  // information keep their earlier contents.
  if (!IsPositiveDefinite(at.omega, L)) return false;
  SymInverseDet(at.omega, sigma, L, 1);
  // Has to follow the inversion, since the precision gradient reads work.sigma.
  if (current) AccumulateScores(cross, at, work);
  FillPrecisionInformation(
      work, cross.n, sigma,
      current ? work.precisionInformation : work.candidatePrecisionInformation);
  return true;
}

}  // namespace multi_location
