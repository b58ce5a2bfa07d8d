#pragma once
// One cross of the multi-location MIM: its phenotypes at the locations, the
// mixture components of its individuals with their effect codes, and the
// fit's parameters, covariances and summary sums. Locations l = 1..L and
// effects e = 1..U are counted from 1, as are individuals i = 1..n.

#include <cstddef>
#include <vector>

#include "analyses/multi_location/mixture_components.h"
#include "analyses/multi_location/one_based_matrix.h"

namespace multi_location {

// The parameters of one cross: means mu[l], effects b[l][e] and the
// precision matrix omega (L x L, the inverse of the residual covariance).
struct CrossParameters {
  std::vector<double> mu;  // [0] unused
  OneBasedMatrix b;
  OneBasedMatrix omega;
};

// The sums the fit leaves for the EM steps and the variance partition, with
// d[i][l] = y[i][l] - mu[l] and g[i][l] the predicted genetic value
// sum over k of pi[k] sum over e of x[k][e] b[l][e]:
// T[l][l'] = sum d[l] d[l'], A[l][l'] = 2 sum d[l] g[l'],
// B[l][l'] = sum over i, k of pi sum over e1 <= e2 of w x[e1] x[e2]
// b[l][e1] b[l'][e2] (w = 1 on the diagonal, 2 off it), and the terms
// Q[e1][e2][l][l'] of that sum (taken for e1 <= e2 and copied to e2, e1).
struct SummarySums {
  OneBasedMatrix T, A, B;
  std::vector<double> q;
  int effects = 0;
  int locations = 0;

  double& Q(int e1, int e2, int l, int l2) { return q[Index(e1, e2, l, l2)]; }
  double Q(int e1, int e2, int l, int l2) const { return q[Index(e1, e2, l, l2)]; }

 private:
  size_t Index(int e1, int e2, int l, int l2) const {
    return ((static_cast<size_t>(e1 - 1) * effects + (e2 - 1)) * locations + (l - 1)) * locations +
           (l2 - 1);
  }
};

struct LocationCross {
  int n = 0;  // individuals in the fit
  int locations = 0;
  int effects = 0;
  std::vector<int> number;  // number[i]: the individual's number in the data
  OneBasedMatrix y;         // y[i][l]
  OneBasedMatrix vp;        // phenotypic covariance
  CrossParameters theta;
  OneBasedMatrix sigma;  // residual covariance, the inverse of theta.omega
  MixtureComponents components;
  // z(k)[0] = 1 and z(k)[e] = the code of effect e in component k.
  std::vector<double> codes;
  SummarySums sums;

  double* z(int component) { return codes.data() + static_cast<size_t>(component) * (effects + 1); }
  const double* z(int component) const {
    return codes.data() + static_cast<size_t>(component) * (effects + 1);
  }
};

}  // namespace multi_location
