/*
 * Builds the text report of a fitted model as one string, without any file access. ModelReportText
 * lists the model's effects once and hands that list to three block writers: the effect table, the
 * covariance matrix and the R2 values. The fit's values, the held-at-zero tests and the rows and
 * columns of the matrix are all read by place in that list, so they must come from the same model
 * and the same genotype setting. CriterionName turns the criterion code into the word shown in the
 * heading.
 */
#include "analyses/mim_library/model_report.h"

#include <cmath>

#include "foundation/format_text.h"

namespace mim_library {
namespace {

// LR is twice a natural-log difference and LOD a base-10 one, hence the divisor: an LR of 20 is a
// LOD of 20 / 4.605 = 4.343.
constexpr double kLrPerLod = 4.605170185988092;  // 2 ln 10

const std::string kRule(79, '-');
const std::string kStars(79, '*');

double Lod(double lr) { return lr / kLrPerLod; }

// Share of the trait's variance lost when effect e is held at zero.
double PartialR2(const ModelFit& fit, const EffectTests& tests, int e) {
  // Effects without a test entry, or whose held fit failed, give 0, so a 0 in the report can mean
  // "not tested" as well as "no loss".
  return e < static_cast<int>(tests.held.size()) && !tests.held[e].Failed()
             ? fit.rsquared - tests.held[e].rsquared
             : 0.0;
}

// Reads 0 for effects beyond the tests, so a shorter test list still gives complete rows.
double Lr(const EffectTests& tests, int e) {
  return e < static_cast<int>(tests.lr.size()) ? tests.lr[e] : 0.0;
}

void AppendEffectTable(std::string& text, const MimSearchModel& model,
                       const std::vector<ModelEffect>& effects, const ModelFit& fit,
                       const EffectTests& tests, const MapShift& shift) {
  text += "QTL(pair)     Type     Chrom   Position      Effect       LOD         LR        R2\n";
  text += kRule + "\n";
  for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
    const ModelEffect& effect = effects[e];
    // Two passes over the same list put the main effects above the epistatic ones, while e stays
    // the place that indexes the fit and the tests.
    if (!effect.IsMain()) continue;
    // Numbers are 0-based in the model and 1-based in the text. fit.values has no bounds check
    // here, so the fit must hold a value for each listed effect.
    text += FormatText("%5d     %-8s  %5d  %9.2f  %10.5f  %8.4f  %9.4f  %8.4f\n", effect.qtl + 1,
                       effect.TypeName().c_str(), model.chromosomes[effect.qtl] + 1,
                       shift.MapPosition(model.chromosomes[effect.qtl], model.positions[effect.qtl]),
                       fit.values[e], Lod(Lr(tests, e)),
                       Lr(tests, e), PartialR2(fit, tests, e));
  }
  for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
    const ModelEffect& effect = effects[e];
    if (effect.IsMain()) continue;
    // Here the LOD stands before the effect, unlike in the main rows, and the star is joined to
    // the second QTL so that "*3" reads as one word. Readers pick these columns by word count, so
    // the order must stay.
    text += FormatText("%5d     *%-3d     %-4s %9.4f  %10.5f  %9.4f  %8.4f\n", effect.first + 1,
                       effect.second + 1, effect.TypeName().c_str(), Lod(Lr(tests, e)),
                       fit.values[e], Lr(tests, e), PartialR2(fit, tests, e));
  }
  text += kRule + "\n";
}

void AppendCovariance(std::string& text, const std::vector<ModelEffect>& effects,
                      const std::vector<double>& covariance) {
  text += "\nThis is the Variance-Covariance Matrix.\n";
  const int t = static_cast<int>(effects.size());
  // An empty matrix fails the size test and gets the message instead: 3 effects need exactly 9
  // values.
  if (t == 0 || covariance.size() != static_cast<size_t>(t) * t) {
    text += t == 0 ? "  The model has no effects.\n" : "  It cannot be formed for this model.\n";
  } else {
    text += "        ";
    for (const ModelEffect& effect : effects) text += FormatText(" %13s", effect.Label().c_str());
    text += "\n";
    for (int l = 0; l < t; ++l) {
      text += FormatText("%-8s", effects[l].Label().c_str());
      // The blank flag reserves a place for the sign, which keeps positive and negative values
      // aligned under the 13-wide labels.
      for (int k = 0; k < t; ++k) text += FormatText(" % 13.5e", covariance[l * t + k]);
      text += "\n";
    }
  }
  text += kStars + "\n";
}

void AppendR2(std::string& text, const std::vector<ModelEffect>& effects, const ModelFit& fit,
              const EffectTests& tests) {
  text += "\nHere are the R2 values\n";
  text += "Effect          R2   (the share of the trait's variance lost when it is held at 0)\n";
  for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
    text += FormatText("%-8s  %8.4f\n", effects[e].Label().c_str(), PartialR2(fit, tests, e));
  }
  text += FormatText("%-8s  %8.4f\n", "Model", fit.rsquared);
  text += kStars + "\n";
}

}  // namespace

const char* CriterionName(int code) {
  static constexpr const char* kNames[] = {"BIC-M0", "AIC", "BIC-M1", "BIC-M2", "BIC-M3", "BIC-X"};
  // Codes 1 to 6 map to places 0 to 5; a code such as 0 or 7 falls back to the first name.
  return code >= 1 && code <= 6 ? kNames[code - 1] : kNames[0];
}

std::string ModelReportText(const ReportHeading& heading, const MimSearchModel& model,
                            bool threeGenotype, int individuals, const ModelFit& null_fit,
                            const ModelFit& fit, const EffectTests& tests,
                            const std::vector<double>& covariance, const MapShift& shift) {
  // This list fixes the order of all the blocks below, and its length is the parameter count used
  // in the BIC.
  const std::vector<ModelEffect> effects = ListModelEffects(model, threeGenotype);
  const int parameters = static_cast<int>(effects.size());
  std::string text;
  text += FormatText("#  Mulscan: multiple interval mapping of trait %d, %s\n", heading.trait,
                     heading.trait_name.c_str());
  text += FormatText("#  Map %s, cross %s, model %s, work code %s\n", heading.map_file.c_str(),
                     heading.cross_file.c_str(), heading.model_file.c_str(),
                     heading.work_code.c_str());
  text += FormatText("#  Cross %s, %d individuals with a value of the trait, map function %s\n",
                     heading.cross.c_str(), individuals, heading.map_function.c_str());
  text += FormatText("#  Criterion %d (%s): c(n) = %.4f per parameter\n", heading.criterion,
                     CriterionName(heading.criterion), heading.penalty);
  text += FormatText("#  Model of %d QTL, %d epistatic effects and %d parameters\n",
                     model.qtlCount, EpistaticEffectCount(model, threeGenotype), parameters);
  // With ln L of -100 against -110 without QTL, the LR shown is 20. The bare "#" closes the
  // heading.
  text += FormatText("#  ln L = %.6f   LR = %.4f   BIC = %.4f   R2 = %.4f\n#\n", fit.loglik,
                     2.0 * (fit.loglik - null_fit.loglik),
                     Criterion(fit, parameters, heading.penalty), fit.rsquared);
  AppendEffectTable(text, model, effects, fit, tests, shift);
  AppendCovariance(text, effects, covariance);
  AppendR2(text, effects, fit, tests);
  return text;
}

}  // namespace mim_library
