// The masked efficient-score test of the single-trait MIM models.
//
// For the tested effects T it forms, per individual, the scores of T minus
// their projection on the scores of the untested parameters U (the other
// effects, the mean and the variance): s_i = u_i[T] - H_TU H_UU^-1 u_i[U],
// with H the information matrix of the complete data at the current
// parameters. The statistic is (sum s_i)' (sum s_i s_i')^-1 (sum s_i).

#include <cmath>
#include <limits>

#include "analyses/mim/mim_normal_mixture.h"

// Fills h with the second derivatives of the complete-data log likelihood, that is, the
// information with its sign reversed. Rows 0 to p - 1 are the effects, p the mean and p + 1 the
// variance (sigma squared, not sigma). The sign cancels in the product H_TU H_UU^-1, the only use
// ScoreTestMasked makes of h.
void MimNormalMixture::FillInformationMatrix(std::vector<double>& h) {
  const int p = paramnum;
  const int size = p + 2;
  const WeightSums sums = SumDesignMoments();
  const double s = 1.0 / (sigma * sigma);
  h.assign(static_cast<size_t>(size) * size, 0.0);
  const auto at = [&](int row, int col) -> double& { return h[row * size + col]; };
  for (int k = 0; k < p; ++k) {
    for (int l = 0; l < p; ++l) at(k, l) = -s * nmat[k * p + l];
    at(k, p) = -s * MomentX()[k];
    at(k, p + 1) = -s * s * MomentRX()[k];
  }
  at(p, p) = -s * sums.weight;
  at(p, p + 1) = -s * s * sums.residual;
  at(p + 1, p + 1) = -s * s * (s * sums.squaredResidual - 0.5 * sums.weight);
  // The mean and variance entries were set above the diagonal only; this mirrors them.
  for (int k = 0; k < size; ++k) {
    for (int l = 0; l < k; ++l) at(k, l) = at(l, k);
  }
}

// Averages the scores over the individual's genotype configurations by their weights, so the
// weights must match the current parameters. scores needs room for p + 2 entries.
void MimNormalMixture::IndividualScores(int i, double* scores) const {
  const int p = paramnum;
  const double s = 1.0 / (sigma * sigma);
  for (int k = 0; k < p + 2; ++k) scores[k] = 0.0;
  const int count = configurations_.Count(i);
  const double* w = configurations_.Weights(i);
  const int32_t* id = configurations_.Ids(i);
  for (int c = 0; c < count; ++c) {
    const double r = yval[i] - mean - configurationValue_[id[c]];
    const double* x = DesignRow(id[c]);
    for (int k = 0; k < p; ++k) scores[k] += s * w[c] * x[k] * r;
    scores[p] += s * w[c] * r;
    // The derivative by the variance: with sigma = 2 a residual of 2 gives 0.5 x 0.25 x 4 - 0.5 =
    // 0, and larger residuals push the variance up.
    scores[p + 1] += s * w[c] * (0.5 * s * r * r - 0.5);
  }
}

// mask needs p + 2 entries and is modified; contrib needs one row of validnum entries per tested
// effect, filled in ascending effect order. With p = 3 and only mask[2] set, effect 2 is tested
// against effects 0 and 1, the mean and the variance, so t = 1 and u = 4.
double MimNormalMixture::ScoreTestMasked(double* const* contrib, int* mask) {
  const int p = paramnum;
  const int size = p + 2;
  mask[p] = 0;
  mask[p + 1] = 0;
  // Set first so that each failure return below yields NaN instead of an earlier statistic.
  scorestat = std::numeric_limits<double>::quiet_NaN();
  if (p < 1 || configurations_.Individuals() != validnum) {
    fitstatus = kMimFitFailed;
    return scorestat;
  }
  std::vector<int> tested;
  std::vector<int> untested;
  for (int k = 0; k < p; ++k) {
    if (mask[k] == 1) tested.push_back(k);
  }
  if (tested.empty()) {
    // With nothing marked, the effect at qtlnum - 1 is tested, or the last one when there are
    // fewer effects; the mask then shows the choice.
    const int k = qtlnum - 1 < p ? qtlnum - 1 : p - 1;
    mask[k] = 1;
    tested.push_back(k);
  }
  for (int k = 0; k < size; ++k) {
    if (k >= p || mask[k] != 1) untested.push_back(k);
  }
  const int t = static_cast<int>(tested.size());
  const int u = static_cast<int>(untested.size());

  // Refreshes the configuration weights that the information matrix and the individual scores are
  // built from.
  EStep();
  std::vector<double> h;
  FillInformationMatrix(h);
  // G = H_TU H_UU^-1 (t x u).
  std::vector<double> huu(static_cast<size_t>(u) * u);
  for (int a = 0; a < u; ++a) {
    for (int b = 0; b < u; ++b) huu[a * u + b] = h[untested[a] * size + untested[b]];
  }
  // Inverts in place: from here on huu holds H_UU^-1. A failure returns before contrib is written.
  if (!inverse_.Invert(u, huu.data())) {
    fitstatus = kMimFitFailed;
    return scorestat;
  }
  std::vector<double> g(static_cast<size_t>(t) * u, 0.0);
  for (int l = 0; l < t; ++l) {
    for (int b = 0; b < u; ++b) {
      double sum = 0.0;
      for (int a = 0; a < u; ++a) sum += h[tested[l] * size + untested[a]] * huu[a * u + b];
      g[l * u + b] = sum;
    }
  }

  std::vector<double> scores(size);
  std::vector<double> contribution(t);
  std::vector<double> total(t, 0.0);
  std::vector<double> outer(static_cast<size_t>(t) * t, 0.0);
  for (int i = 0; i < validnum; ++i) {
    IndividualScores(i, scores.data());
    for (int l = 0; l < t; ++l) {
      double projection = 0.0;
      for (int b = 0; b < u; ++b) projection += g[l * u + b] * scores[untested[b]];
      // Removes the part of the score that the untested parameters explain.
      contribution[l] = scores[tested[l]] - projection;
      contrib[l][i] = contribution[l];
      total[l] += contribution[l];
    }
    for (int l = 0; l < t; ++l) {
      for (int k = 0; k < t; ++k) outer[l * t + k] += contribution[l] * contribution[k];
    }
  }
  // Sum and outer product are stored before the inversion below overwrites outer.
  scoresum = CMatrix(t, 1, 0.0);
  scoreouter = CMatrix(t, t, 0.0);
  for (int l = 0; l < t; ++l) {
    scoresum(l, 0) = total[l];
    for (int k = 0; k < t; ++k) scoreouter(l, k) = outer[l * t + k];
  }
  // For a single effect the statistic reduces to usum squared over usumsq: 6 and 9 give 4.
  if (t == 1) {
    usum = total[0];
    usumsq = outer[0];
  }
  // On failure contrib, scoresum and scoreouter are already filled, but scoreinv is zero and the
  // statistic NaN.
  if (!inverse_.Invert(t, outer.data())) {
    scoreinv = CMatrix(t, t, 0.0);
    fitstatus = kMimFitFailed;
    return scorestat;
  }
  scoreinv = CMatrix(t, t, 0.0);
  double statistic = 0.0;
  for (int l = 0; l < t; ++l) {
    for (int k = 0; k < t; ++k) {
      scoreinv(l, k) = outer[l * t + k];
      statistic += total[l] * outer[l * t + k] * total[k];
    }
  }
  scorestat = statistic;
  return scorestat;
}
