/*
 * Fits the model with a separate value of every effect in each location and writes the estimates
 * as a text report. ESTIMATE sets up the crosses, runs the fit, and then reports cross by cross
 * from the parameters and summary sums held in each LocationCross. Estimates and predictions are
 * written from the raw sums; the partition of variances and covariances works on a scaled copy
 * made by PartitionVariances. In those sums T stands for the total and A - B for the genetic part,
 * by location or pair of locations.
 */
#include "analyses/multi_location/estimate.h"

#include <cmath>

#include "analyses/multi_location/mixture_likelihood.h"
#include "analyses/multi_location/multi_location_fit.h"
#include "foundation/format_text.h"

namespace multi_location {

namespace {

constexpr double kTolerance = 1e-4;
constexpr int kMaxIterations = 200;
constexpr const char* kSevenTabs = "\t\t\t\t\t\t\t";

struct MeanVariance {
  double mean = 0.0;
  double variance = 0.0;  // divisor n - 1
};

// Entry 0 of x is not read, and n must be at least 2. For 1, 2, 3 the mean is 2 and the variance
// (1 + 0 + 1) / 2 = 1.
MeanVariance MeanAndVariance(const std::vector<double>& x, int n) {
  MeanVariance result;
  for (int i = 1; i <= n; ++i) result.mean += x[static_cast<size_t>(i)] / n;
  for (int i = 1; i <= n; ++i) {
    const double d = x[static_cast<size_t>(i)] - result.mean;
    result.variance += d * d / (n - 1);
  }
  return result;
}

void WriteHeader(const MultiLocationModel& model, std::ostream& report) {
  for (size_t j = 0; j < model.mainEffects.size(); ++j) {
    const MainEffect& effect = model.mainEffects[j];
    // effect.qtl counts from 1, the vector from 0.
    const QtlLocus& locus = model.qtl[static_cast<size_t>(effect.qtl - 1)];
    report << FormatText("QTL effect #, Chro., Posi, effect= %d, %d, %d, %d\n",
                         static_cast<int>(j) + 1, locus.chromosome, locus.position, effect.type);
  }
  for (const EpistaticPair& pair : model.pairs) {
    report << FormatText("effect pair fitted:  %d, %d, %d, %d\n", pair.qtl1, pair.type1, pair.qtl2,
                         pair.type2);
  }
  report << FormatText("nqtl,neffect,nepis,nqpara=%d, %d, %d, %d\n", model.QtlCount(),
                       static_cast<int>(model.mainEffects.size()),
                       static_cast<int>(model.pairs.size()), model.EffectCount());
  report << "  Estimates of QTL parameters:\n";
}

// Every location weighs 1 / L in the mean, and the variance has divisor L - 1, so WriteCross calls
// this only for more than one location. Effects 1 and 3 in two locations give mean 2 and variance
// 2.
void WriteEffectTable(const LocationCross& cross, std::ostream& report) {
  const int L = cross.locations;
  report << " Estimates of QTL effects in different locations and\n";
  report << " their weighted mean and variance:\n";
  report << " #  Location-1 Location-2 Location-3 Location-4   wt-mean ";
  report << "   variance\n";
  for (int e = 1; e <= cross.effects; ++e) {
    report << FormatText("%d  ", e);
    double mean = 0.0;
    for (int l = 1; l <= L; ++l) {
      report << FormatText("%10.3f  ", cross.theta.b[l][e]);
      mean += cross.theta.b[l][e] / L;
    }
    double variance = 0.0;
    for (int l = 1; l <= L; ++l)
      variance += (cross.theta.b[l][e] - mean) * (cross.theta.b[l][e] - mean) / (L - 1);
    report << FormatText("%10.3f  %10.3f\n", mean, variance);
  }
}

// Rows carry the individual's number in the source data, so gaps appear where MixturePriors left
// someone out. The summary below them compares the observed and predicted values of this one
// location, with divisor n - 1 throughout.
void WritePredictions(const LocationCross& cross, int l, std::ostream& report) {
  const int n = cross.n;
  const std::vector<double> predicted = PredictedPhenotypes(cross, l);
  std::vector<double> observed(static_cast<size_t>(n) + 1);
  report << "  Predicting phenotype based on estimates\nInd.   Obs. Y      Pred. Y      Residual\n";
  for (int i = 1; i <= n; ++i) {
    observed[static_cast<size_t>(i)] = cross.y[i][l];
    report << FormatText("%d  %12.5f  %12.5f  %12.5f \n", cross.number[static_cast<size_t>(i)],
                         cross.y[i][l], predicted[static_cast<size_t>(i)],
                         cross.y[i][l] - predicted[static_cast<size_t>(i)]);
  }
  const MeanVariance obs = MeanAndVariance(observed, n);
  const MeanVariance pred = MeanAndVariance(predicted, n);
  double covariance = 0.0;
  for (int i = 1; i <= n; ++i) {
    covariance += (observed[static_cast<size_t>(i)] - obs.mean) *
                  (predicted[static_cast<size_t>(i)] - pred.mean) / (n - 1);
  }
  const double correlation = covariance / std::sqrt(obs.variance * pred.variance);
  report << FormatText(
      " Obs. (mean, var)= ,%9.3f  %9.3f\nPred.(mean, var)= ,%9.3f  %9.3f Var(Pred)/Var(Obs)= "
      ",\t\t\t\t\t%6.3f\nCorr. and Corr**2 (b/Obs,Pred)= %9.3f  %9.3f\n",
      obs.mean, obs.variance, pred.mean, pred.variance, pred.variance / obs.variance, correlation,
      correlation * correlation);
}

// Takes the sums as the cross holds them and divides by n - 1 while printing. Vp is the covariance
// from the set-up, whereas Vt comes from T, so the two are separate figures.
void WriteLocationEstimates(const LocationCross& cross, int c, int l, std::ostream& report) {
  const int n = cross.n;
  const int U = cross.effects;
  const SummarySums& sums = cross.sums;
  report << FormatText(" je= %d jt= %d\n", c, l);
  for (int e = 1; e <= U; ++e) report << FormatText("%8.3f  ", cross.theta.b[l][e]);
  report << "\n";
  // T - A + B is the residual sum, which makes A - B the part of the total that the QTL account
  // for.
  const double genetic = sums.A[l][l] - sums.B[l][l];
  report << FormatText(" mu, Vp, Vt, Vg, Ve= %9.5f %9.5f %9.5f %9.5f %9.5f  Vg/Vt= %6.3f\n",
                       cross.theta.mu[static_cast<size_t>(l)], cross.vp[l][l],
                       sums.T[l][l] / (n - 1), genetic / (n - 1),
                       (n - U - 1) * cross.sigma[l][l] / (n - 1), genetic / sums.T[l][l]);
  WritePredictions(cross, l, report);
}

// The sums of a cross scaled to variances and covariances, and the QTL
// terms of every ordered pair of locations adjusted to the genetic
// (co)variance A - B.
struct VariancePartition {
  // The sums and sigma are copies, so that scaling them leaves the cross as it was.
  SummarySums sums;
  OneBasedMatrix sigma;
  // For each pair r2Variance + r2Covariance equals (A - B) / T, the genetic share of the total:
  // the first holds the terms of an effect with itself, the second those between different
  // effects.
  OneBasedMatrix r2Variance, r2Covariance, ratio;
};

// For each ordered pair of locations the sums are divided by n - 1, the Q terms are totalled, and
// they are then stretched so that they add up to A - B exactly. If the diagonal terms total 3, the
// others 1, A - B is 5 and T is 10, the ratio is 5 / 4 = 1.25, r2Variance 0.375 and r2Covariance
// 0.125, together 0.5 = 5 / 10.
VariancePartition PartitionVariances(const LocationCross& cross, std::ostream& report) {
  const int n = cross.n;
  const int U = cross.effects;
  const int L = cross.locations;
  VariancePartition part{cross.sums, cross.sigma, OneBasedMatrix(L, L), OneBasedMatrix(L, L),
                         OneBasedMatrix(L, L)};
  SummarySums& s = part.sums;
  for (int l = 1; l <= L; ++l) {
    for (int m = 1; m <= L; ++m) {
      s.T[l][m] /= n - 1;
      s.A[l][m] /= n - 1;
      s.B[l][m] /= n - 1;
      // With n = 101 and U = 4 the factor is 96 / 100 = 0.96, the same that WriteLocationEstimates
      // applies to Ve.
      part.sigma[l][m] *= static_cast<double>(n - U - 1) / (n - 1);
      double variance = 0.0;
      double covariance = 0.0;
      for (int e1 = 1; e1 <= U; ++e1) {
        for (int e2 = 1; e2 <= U; ++e2) {
          // The term is scaled before it is added, so that the totals are on the same scale as A
          // and B in the ratio below.
          s.Q(e1, e2, l, m) /= n - 1;
          (e1 == e2 ? variance : covariance) += s.Q(e1, e2, l, m);
        }
      }
      const double ratio = (s.A[l][m] - s.B[l][m]) / (variance + covariance);
      part.ratio[l][m] = ratio;
      part.r2Variance[l][m] = variance * ratio / s.T[l][m];
      part.r2Covariance[l][m] = covariance * ratio / s.T[l][m];
      // This needs a second pass, because the ratio is known only once every term of the pair has
      // been totalled. Later writers rely on the adjusted terms.
      for (int e1 = 1; e1 <= U; ++e1) {
        for (int e2 = 1; e2 <= U; ++e2) s.Q(e1, e2, l, m) *= ratio;
      }
      report << "test\n";
    }
  }
  return part;
}

// The U x U terms Q[e1][e2] of the pair (l, m) divided by `by`, each
// followed by `separator`, a row to a line; then the diagonal and the row
// sums.
void WriteQtlTerms(const VariancePartition& part, int l, int m, double by, const char* separator,
                   const char* diagonalTitle, const char* sumTitle, std::ostream& report) {
  const int U = part.sums.effects;
  for (int e1 = 1; e1 <= U; ++e1) {
    for (int e2 = 1; e2 <= U; ++e2)
      report << FormatText("%6.3f", part.sums.Q(e1, e2, l, m) / by) << separator;
    report << "\n";
  }
  report << diagonalTitle;
  for (int e = 1; e <= U; ++e)
    report << FormatText("%6.3f", part.sums.Q(e, e, l, m) / by) << separator;
  report << "\n" << sumTitle;
  // Since the terms were adjusted to A - B, these row sums add up to (A - B) / by.
  for (int e1 = 1; e1 <= U; ++e1) {
    double sum = 0.0;
    for (int e2 = 1; e2 <= U; ++e2) sum += part.sums.Q(e1, e2, l, m) / by;
    report << FormatText("%6.3f ", sum);
  }
  report << "\n";
}

// R2 repeats Vg / Vt by construction, because the terms behind it were adjusted to Vg. The other
// R2 figures show how it divides between single effects and pairs of effects.
void WriteLocationPartition(const LocationCross& cross, const VariancePartition& part, int l,
                            std::ostream& report) {
  const SummarySums& s = part.sums;
  const double vg = s.A[l][l] - s.B[l][l];
  const double vt = s.T[l][l];
  report << "more test\n";
  report << FormatText(
      "Location=%d\nVp,Vg,Ve,Vt=,%9.3f %9.3f %9.3f %9.3f Vg/Vt= %6.3f\n\t\t\t\t\tR2= %6.3f  "
      "R2(var)= "
      "%6.3f  R2(cov)= %6.3f  Adj ratio= %6.3f\n",
      l, cross.vp[l][l], vg, part.sigma[l][l], vt, vg / vt,
      part.r2Variance[l][l] + part.r2Covariance[l][l], part.r2Variance[l][l],
      part.r2Covariance[l][l], part.ratio[l][l]);
  report << "Q var and cov in ratio of the total variance:";
  // Division by vt makes the printed diagonal add up to R2(var) and the whole matrix to R2.
  WriteQtlTerms(part, l, l, vt, "  ", "The diagonal elements of the above matrix: Q var ratio\n",
                "The sum of each row or column of the above matrix: Q var comp\n", report);
}

// Splits the genetic correlation of two locations into a term for each pair of effects. As the Q
// terms add up to the genetic covariance, the total here is the Corr(g) that WritePairPartition
// prints. Terms 0.3 and 0.1 in the first row and 0.1 and 0.2 in the second give a total of 0.7, of
// which 0.5 is on the diagonal, reported as pleiotropy, and 0.2 off it, reported as linkage.
void WriteGeneticCorrelation(const VariancePartition& part, int l, int m, std::ostream& report) {
  const SummarySums& s = part.sums;
  const int U = s.effects;
  // Both genetic variances must be positive for this divisor to be usable.
  const double d = std::sqrt((s.A[l][l] - s.B[l][l]) * (s.A[m][m] - s.B[m][m]));
  report << "Partition of genetic correlation:\n";
  // Rows are printed as they are computed, so the column sums are gathered here for the closing
  // line, which ends with the grand total.
  std::vector<double> columns(static_cast<size_t>(U) + 1, 0.0);
  double total = 0.0;
  double diagonal = 0.0;
  for (int e1 = 1; e1 <= U; ++e1) {
    double row = 0.0;
    for (int e2 = 1; e2 <= U; ++e2) {
      const double term = s.Q(e1, e2, l, m) / d;
      report << FormatText("%6.3f ", term);
      row += term;
      columns[static_cast<size_t>(e2)] += term;
      if (e1 == e2) diagonal += term;
    }
    report << FormatText("%6.3f\n", row);
    total += row;
  }
  for (int e = 1; e <= U; ++e) report << FormatText("%6.3f ", columns[static_cast<size_t>(e)]);
  report << FormatText("%6.3f \n", total);
  report
      << FormatText(
             "Total genetic correlation: %6.3f Due to pleiotropy (sum of diagonal elements): %6.3f",
             total, diagonal)
      << kSevenTabs
      << FormatText("Due to linkage (sum of off-diagonal elements):%6.3f \n", total - diagonal);
}

// The counterpart of WriteLocationPartition for two different locations. Its figures are
// covariances, which can differ in sign, so CVg / CVt and the shares built on it may be negative
// or above 1.
void WritePairPartition(const LocationCross& cross, const VariancePartition& part, int l, int m,
                        std::ostream& report) {
  const SummarySums& s = part.sums;
  const double cvp = cross.vp[l][m];
  const double cvg = s.A[l][m] - s.B[l][m];
  const double cve = part.sigma[l][m];
  const double cvt = s.T[l][m];
  // Entry 0 belongs to location l and entry 1 to location m.
  const double vg[2] = {s.A[l][l] - s.B[l][l], s.A[m][m] - s.B[m][m]};
  report << FormatText("Location pair= %d  %d\n", l, m);
  report << FormatText(" CVp,CVg,CVe,CVt=%9.3f %9.3f %9.3f %9.3f CVg/CVt=%9.3f \n", cvp, cvg, cve,
                       cvt, cvg / cvt)
         << kSevenTabs;
  report << FormatText("Corr(g),Corr(e),Corr(p)=%9.3f%9.3f%9.3f\n", cvg / std::sqrt(vg[0] * vg[1]),
                       cve / std::sqrt(part.sigma[l][l] * part.sigma[m][m]),
                       cvp / std::sqrt(cross.vp[l][l] * cross.vp[m][m]));
  report << FormatText("Cov R2= %6.3f   Cov R2(pleiotropy)=%6.3f ",
                       part.r2Variance[l][m] + part.r2Covariance[l][m], part.r2Variance[l][m])
         << kSevenTabs << FormatText("Adj ratio= %6.3f\n", part.ratio[l][m]);
  report << "Q cov in ratio of total covariance:\n";
  WriteQtlTerms(part, l, m, cvt, " ", " The diagonal elements of the above matrix: Q cov ratio\n",
                " The sum of each row or column of the above matrix: Q cov comp'\n", report);
  WriteGeneticCorrelation(part, l, m, report);
}

// The partition is computed once and shared by the location and pair sections.
void WriteCross(const LocationCross& cross, int c, std::ostream& report) {
  const int L = cross.locations;
  if (L > 1) WriteEffectTable(cross, report);
  for (int l = 1; l <= L; ++l) WriteLocationEstimates(cross, c, l, report);
  const VariancePartition part = PartitionVariances(cross, report);
  for (int l = 1; l <= L; ++l) WriteLocationPartition(cross, part, l, report);
  for (int l = 1; l <= L; ++l) {
    // Starting at l + 1 writes each pair once: three locations give (1, 2), (1, 3) and (2, 3), a
    // single location none.
    for (int m = l + 1; m <= L; ++m) WritePairPartition(cross, part, l, m, report);
  }
}

}  // namespace

// The result reflects the set-up alone: false means that a line in the report gives the reason and
// nothing was fitted.
bool ESTIMATE(const MultiLocationModel& model, const std::vector<CrossData>& data,
              std::ostream& report) {
  report << "***** Output from ESTIMATE subroutine *****\n";
  std::vector<LocationCross> crosses;
  if (!SetUpCrosses(data, model, crosses, report)) return false;
  WriteHeader(model, report);
  // One flag per effect, counted from 0. No effect is held at zero or shared between locations
  // here.
  const std::vector<int> include(static_cast<size_t>(model.EffectCount()), kPerLocation);
  FitMultiLocationModel(crosses, include, kTolerance, kMaxIterations, report);
  for (size_t c = 0; c < crosses.size(); ++c)
    WriteCross(crosses[c], static_cast<int>(c) + 1, report);
  return true;
}

}  // namespace multi_location
