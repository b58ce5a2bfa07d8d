#include "analyses/multi_location/score_and_information.h"

#include "analyses/multi_location/matrix_routines.h"
#include "analyses/multi_location/mixture_likelihood.h"
#include "analyses/multi_location/multi_location_model.h"

namespace multi_location {

namespace {

// Sums of pi r z' and pi r r' over individuals and components at the
// parameters.
void AccumulateResiduals(const LocationCross& cross, const CrossParameters& at, NewtonWork& work) {
  const int L = cross.locations;
  const int width = cross.effects + 1;
  work.residualCodes.assign(static_cast<size_t>(L) * width, 0.0);
  work.residualProducts.Resize(L, L);
  double r[kMaxLocations + 1];
  for (int i = 1; i <= cross.n; ++i) {
    for (int k = cross.components.first[i - 1]; k < cross.components.first[i]; ++k) {
      const double weight = cross.components.posterior[k];
      const double* z = cross.z(k);
      GeneticValues(cross, at.b, z, r);
      for (int l = 1; l <= L; ++l) r[l] = cross.y[i][l] - at.mu[l] - r[l];
      for (int l = 1; l <= L; ++l) {
        const double wr = weight * r[l];
        double* row = work.residualCodes.data() + static_cast<size_t>(l - 1) * width;
        for (int a = 0; a < width; ++a) row[a] += wr * z[a];
        for (int m = l; m <= L; ++m) work.residualProducts[l][m] += wr * r[m];
      }
    }
  }
  for (int l = 1; l <= L; ++l) {
    for (int m = 1; m < l; ++m) work.residualProducts[l][m] = work.residualProducts[m][l];
  }
}

// d/d omega[l][m] of the terms' (n/2) ln det(omega) and -Q/2 carries this
// factor: 1/2 on the diagonal (one element), 1 off it (two elements).
double TriangleFactor(int l, int m) { return l == m ? 0.5 : 1.0; }

// (sigma E sigma)[a][b] for the unit symmetric matrix E of omega[c][d]:
// ones at (c, d) and (d, c).
double SandwichUnit(const OneBasedMatrix& sigma, int a, int b, int c, int d) {
  if (c == d) return sigma[a][c] * sigma[c][b];
  return sigma[a][c] * sigma[d][b] + sigma[a][d] * sigma[c][b];
}

double InformationEntry(const LocationCross& cross, const CrossParameters& at,
                        const NewtonWork& work, const Parameter& p, const Parameter& q) {
  const int width = cross.effects + 1;
  if (!p.precision && !q.precision) {
    return at.omega[p.l][q.l] * work.codeProducts[static_cast<size_t>(p.a) * width + q.a];
  }
  if (p.precision && q.precision) {
    return TriangleFactor(p.l, p.a) * cross.n * SandwichUnit(work.sigma, p.l, p.a, q.l, q.a);
  }
  // A mean or effect beta(l, a) against omega[c][d]: minus (E r z')[l][a].
  const Parameter& beta = p.precision ? q : p;
  const Parameter& omega = p.precision ? p : q;
  const auto residualCode = [&](int location) {
    return work.residualCodes[static_cast<size_t>(location - 1) * width + beta.a];
  };
  double value = 0.0;
  if (beta.l == omega.l) value += residualCode(omega.a);
  if (omega.l != omega.a && beta.l == omega.a) value += residualCode(omega.l);
  return -value;
}

void FillGradient(const LocationCross& cross, const CrossParameters& at, NewtonWork& work) {
  const int width = cross.effects + 1;
  const int size = work.layout.Size();
  work.gradient.assign(static_cast<size_t>(size) + 1, 0.0);
  for (int p = 1; p <= size; ++p) {
    const Parameter& parameter = work.layout[p];
    double value = 0.0;
    if (parameter.precision) {
      const int l = parameter.l;
      const int m = parameter.a;
      value = TriangleFactor(l, m) * (cross.n * work.sigma[l][m] - work.residualProducts[l][m]);
    } else {
      for (int m = 1; m <= cross.locations; ++m) {
        value += at.omega[parameter.l][m] *
                 work.residualCodes[static_cast<size_t>(m - 1) * width + parameter.a];
      }
    }
    work.gradient[static_cast<size_t>(p)] = value;
  }
}

}  // namespace

bool ScoreAndInformation(const LocationCross& cross, const CrossParameters& at, InformationMode mode,
                         NewtonWork& work, OneBasedMatrix& information) {
  const int L = cross.locations;
  work.sigma.Resize(L, L);
  if (!(SymInverseDet(at.omega, work.sigma, L, 11) > 0.0)) return false;
  if (mode == InformationMode::kScoreAndInformation) WeightedCodeProducts(cross, work.codeProducts);
  AccumulateResiduals(cross, at, work);
  if (mode == InformationMode::kScoreAndInformation) FillGradient(cross, at, work);
  const int size = work.layout.Size();
  information.Resize(size, size);
  for (int p = 1; p <= size; ++p) {
    for (int q = p; q <= size; ++q) {
      const double value = InformationEntry(cross, at, work, work.layout[p], work.layout[q]);
      information[p][q] = value;
      information[q][p] = value;
    }
  }
  return true;
}

}  // namespace multi_location
