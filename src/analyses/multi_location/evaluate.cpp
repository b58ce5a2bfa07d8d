/*
 * Measures how much each effect of a multi-location model contributes, by fitting every cross on
 * its own and then refitting with one effect left out at a time. EVALUATE sets up the crosses, and
 * FitEachCross runs both the full fit and each reduced one, returning log-likelihoods, -2 logL,
 * sample size and variance explained. The same cross objects are passed to each round of fits, so
 * whatever is read from them belongs to the latest round. LOD scores come from the differences in
 * log-likelihood between the full and a reduced round, and BIC2 from each round's own sum.
 */
#include "analyses/multi_location/evaluate.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analyses/multi_location/multi_location_fit.h"
#include "foundation/format_text.h"

namespace multi_location {

namespace {

constexpr double kEvaluationTolerance = 1e-4;
constexpr int kMaxEvaluationIterations = 500;
// log10(e): multiplying a difference of natural log-likelihoods by it gives a LOD score.
constexpr double kLog10E = 0.4342944;

// The mean over the locations of (Vp[l][l] - sigma[l][l]) / Vp[l][l].
double VarianceExplained(const LocationCross& cross) {
  // With Vp 10 and residual 6 at one location (0.4) and 10 and 8 at another (0.2), the result is
  // 0.3. Each Vp[l][l] must be nonzero.
  double sum = 0.0;
  for (int l = 1; l <= cross.locations; ++l)
    sum += (cross.vp[l][l] - cross.sigma[l][l]) / cross.vp[l][l];
  return sum / cross.locations;
}

// Each cross fitted alone; logL[c] of each fit, with the criteria over all.
struct CrossByCrossFit {
  std::vector<double> logL;
  double minusTwoLogL = 0.0;
  double varianceExplained = 0.0;
  int sampleSize = 0;
};

// Log-likelihoods add over crosses because each one has its own parameters and its own fit.
// `headers` only controls the "je" line; the fit is handed the report in either case.
CrossByCrossFit FitEachCross(std::vector<LocationCross>& crosses, const std::vector<int>& include,
                             bool headers, std::ostream& report) {
  CrossByCrossFit fit;
  double explained = 0.0;
  for (size_t c = 0; c < crosses.size(); ++c) {
    if (headers) report << FormatText("\nje = %d\n\n", static_cast<int>(c) + 1);
    // A span of length 1 makes the fit see this cross alone instead of fitting the crosses
    // jointly.
    const FitOutcome outcome = FitMultiLocationModel(
        std::span(&crosses[c], 1), include, kEvaluationTolerance, kMaxEvaluationIterations, report);
    fit.logL.push_back(outcome.logLikelihood);
    fit.minusTwoLogL += -2.0 * outcome.logLikelihood;
    fit.sampleSize += crosses[c].n;
    // Read after the fit, since it uses the cross's residual covariance. Weighting by n lets
    // larger crosses count for more: n = 100 at 0.4 and n = 300 at 0.2 give (40 + 60) / 400 =
    // 0.25.
    explained += crosses[c].n * VarianceExplained(crosses[c]);
  }
  fit.varianceExplained = explained / fit.sampleSize;
  return fit;
}

// Prints theta.b as it stands in the crosses, so it shows the effects of whichever fit ran last.
void WriteEffectsByLocation(const std::vector<LocationCross>& crosses, std::ostream& report) {
  for (size_t c = 0; c < crosses.size(); ++c) {
    const LocationCross& cross = crosses[c];
    for (int l = 1; l <= cross.locations; ++l) {
      report << FormatText("Environment=%d, Trait= %d\n", static_cast<int>(c) + 1, l);
      report << "QTL effects: \n";
      for (int e = 1; e <= cross.effects; ++e)
        report << FormatText("%12.4f  ", cross.theta.b[l][e]);
      report << "\n";
    }
  }
}

}  // namespace

// For -2 logL = 1000, 12 parameters and N = 100 this is 1000 + 24 * 4.605 = 1110.5. The sample
// size must be positive for the logarithm.
double Bic2(double minusTwoLogL, int parameters, int sampleSize) {
  return minusTwoLogL + 2.0 * parameters * std::log(static_cast<double>(sampleSize));
}

// The comparisons are strict, so a LOD equal to a cutoff takes the higher mark; a negative LOD
// gets the blank.
const char* SignificanceMark(double lod) {
  if (lod < 0.833845248) return " ";
  if (lod < 1.439685936) return "*";
  if (lod < 2.351704176) return "**";
  if (lod < 3.287608608) return "***";
  return "****";
}

bool EVALUATE(const MultiLocationModel& model, const std::vector<CrossData>& data,
              std::ostream& report) {
  report << "***** Output from EVALUATE subroutine *****\n";
  std::vector<LocationCross> crosses;
  if (!SetUpCrosses(data, model, crosses, report)) return false;
  const int U = model.EffectCount();
  const int L = crosses.front().locations;
  const int C = static_cast<int>(crosses.size());
  report << FormatText("nqtl,neffect,nepis = %d, %d, %d\n", model.QtlCount(),
                       static_cast<int>(model.mainEffects.size()),
                       static_cast<int>(model.pairs.size()));

  // One entry per effect, at index e - 1 for effect e.
  std::vector<int> include(static_cast<size_t>(U), kPerLocation);
  const CrossByCrossFit full = FitEachCross(crosses, include, true, report);
  const double fullBic2 = Bic2(full.minusTwoLogL, Bic2ParameterCount(L, U, C), full.sampleSize);
  report << FormatText("variance explained and BIC2 under the full model = %9.3f, %9.3f\n",
                       full.varianceExplained, fullBic2);
  // Has to come before the loop below, whose refits work on the same crosses and would replace the
  // full model's effects.
  WriteEffectsByLocation(crosses, report);

  report << "Under reduced model:\nQTL   #    Ch.  Posi Effect     LOD       Var exp.     BIC2\n";
  double smallestBic2 = 99999999999.0;
  const std::vector<Effect> effects = model.EffectTable();
  for (int e = 1; e <= U; ++e) {
    // Resetting the whole vector brings back the effect dropped in the previous pass, so exactly
    // one is missing from each refit.
    std::fill(include.begin(), include.end(), kPerLocation);
    include[static_cast<size_t>(e - 1)] = kExcluded;
    const CrossByCrossFit reduced = FitEachCross(crosses, include, false, report);
    double lod = 0.0;
    for (int c = 0; c < C; ++c)
      lod += full.logL[static_cast<size_t>(c)] - reduced.logL[static_cast<size_t>(c)];
    // A total log-likelihood drop of 5 becomes a LOD of 2.17, marked "**".
    lod *= kLog10E;
    const double bic2 =
        Bic2(reduced.minusTwoLogL, Bic2ParameterCount(L, U - 1, C), reduced.sampleSize);
    // A pair is shown by its first QTL and that QTL's effect type.
    const Effect& effect = effects[static_cast<size_t>(e - 1)];
    // Effects store QTL numbers counted from 1, while the vector counts from 0.
    const QtlLocus& locus = model.qtl[static_cast<size_t>(effect.qtl1 - 1)];
    report << FormatText("%d %d %d %d %d,%7.3f,%s,%9.3f,%9.3f\n", e, effect.qtl1, locus.chromosome,
                         locus.position, effect.type1, lod, SignificanceMark(lod),
                         reduced.varianceExplained, bic2);
    // Keeps the best model with one effect fewer, to be set against the full model's BIC2 in the
    // closing line.
    smallestBic2 = std::min(smallestBic2, bic2);
  }
  report << FormatText("nqtl=%d,bic2(nqtl-1)=%10.3f,bic2(nqtl)=%10.3f\n", model.QtlCount(),
                       smallestBic2, fullBic2);
  return true;
}

}  // namespace multi_location
