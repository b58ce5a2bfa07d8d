#include "analyses/scan/multi_trait_obstacles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/multi_trait_run.h"
#include "analyses/scan/multi_trait_setting.h"
#include "dataset/source_data.h"
#include "engine/core/cross_type.h"
#include "engine/core/params.h"
#include "engine/modules/jointscan_fits.h"
#include "engine/modules/mixture_classes.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/word_list.h"

namespace {

constexpr int kJobDeterminantAndInverse = 11;

// "2 (B)": a trait's 1-based number and its name without its mark.
std::string NumberedTrait(const CSourceData& data, int t) {
  return FormatText("%d (%s)", t + 1, UnmarkedTraitName(data, t).c_str());
}

// "1 (A)", "1 (A) and 2 (B)", "1 (A), 2 (B) and 4 (C)".
std::string NumberedTraits(const CSourceData& data, std::span<const int> traits) {
  std::vector<std::string> words;
  for (const int t : traits) words.push_back(NumberedTrait(data, t));
  return WordList(words);
}

// "trait 1 (A)" or "traits 1 (A) and 2 (B)".
std::string TraitsPhrase(const CSourceData& data, std::span<const int> traits) {
  return (traits.size() == 1 ? "trait " : "traits ") + NumberedTraits(data, traits);
}

// Whether other trait o is taken into the model as a background variable:
// its name carries the selection's "+" mark.
bool ChosenOtherTrait(const CSourceData& data, int o) {
  return data.m_otherTraits[o].m_name.starts_with("+");
}

// Whether individual i has a value of every trait and a category of every
// chosen other trait: Jointscan fits the individuals that have.
bool TakesPart(const CSourceData& data, std::span<const int> traits, int i) {
  const bool values = std::all_of(traits.begin(), traits.end(), [&](int t) {
    const std::vector<double>& values = data.m_traits[t].m_rawValues;
    return static_cast<std::size_t>(i) < values.size() && !IsMissingValue(values[i]);
  });
  for (int o = 0; values && o < data.m_otherTraitCount; ++o) {
    const std::vector<std::string>& labels = data.m_otherTraits[o].m_valueStrings;
    if (!ChosenOtherTrait(data, o)) continue;
    if (static_cast<std::size_t>(i) >= labels.size() || data.IsMissingOtherTraitValue(labels[i]))
      return false;
  }
  return values;
}

// The values of the traits (one column per trait, in the set's order) of the
// individuals that Jointscan fits.
std::vector<std::vector<double>> JointValues(const CSourceData& data, std::span<const int> traits) {
  std::vector<std::vector<double>> columns(traits.size());
  for (int i = 0; i < data.m_sampleSize; ++i) {
    if (!TakesPart(data, traits, i)) continue;
    for (std::size_t k = 0; k < traits.size(); ++k)
      columns[k].push_back(data.m_traits[traits[k]].m_rawValues[i]);
  }
  return columns;
}

// "1 effect", "2 effects".
std::string Counted(int count, const char* one, const char* more) {
  return FormatText("%d %s", count, count == 1 ? one : more);
}

// What the joint fit estimates of each trait at a test position, as
// Jointscan's design counts it: the mean; a column per category but the last
// of each chosen other trait; for composite interval mapping with control
// markers (model 6) the columns of as many markers as the run allows, each
// an additive column (and a dominance column in a fit of three QTL classes)
// with its interactions with those categories; and the QTL effects of the
// largest fit that the hypothesis asks for (a and d in a fit of three
// classes, but for the additive tests 1, 10 and 14). The traits' residual
// covariance then needs one individual more per trait: with fewer, the
// residuals left at a position where every genotype is known span fewer
// dimensions than there are traits, and the covariance is singular.
class TraitParameters {
 public:
  TraitParameters(const CSourceData& data, const MultiTraitRun& run) {
    engine::params cross;
    std::string name = data.m_crossType;
    engine::parse_cross_type(&cross, name);
    const bool three_classes = engine::fit_class(&cross) == engine::kClassIntercross;
    for (int o = 0; o < data.m_otherTraitCount; ++o) {
      if (ChosenOtherTrait(data, o)) other_trait_effects_ += std::max(0, Categories(data, o) - 1);
    }
    if (run.method == MappingMethod::kComposite && std::atoi(run.settings.model.c_str()) == 6)
      control_markers_ = std::max(0, std::atoi(run.settings.background.c_str()));
    control_marker_effects_ =
        control_markers_ * (three_classes ? 2 : 1) * (1 + other_trait_effects_);
    const int code = run.hypothesis_code;
    qtl_effects_ = three_classes && code != 1 && code != 10 && code != 14 ? 2 : 1;
  }

  int Count() const { return 1 + other_trait_effects_ + control_marker_effects_ + qtl_effects_; }
  bool HasControlMarkers() const { return control_markers_ > 0; }

  // "its mean, 1 effect of the chosen other traits, 10 effects of up to 5
  // control markers and 2 QTL effects".
  std::string Text() const {
    std::vector<std::string> parts = {"its mean"};
    if (other_trait_effects_ > 0)
      parts.push_back(Counted(other_trait_effects_, "effect", "effects") +
                      " of the chosen other traits");
    if (control_markers_ > 0) {
      parts.push_back(Counted(control_marker_effects_, "effect", "effects") + " of up to " +
                      Counted(control_markers_, "control marker", "control markers"));
    }
    parts.push_back(Counted(qtl_effects_, "QTL effect", "QTL effects"));
    return WordList(parts);
  }

 private:
  // The categories of other trait o among all individuals, as the engine
  // codes them: its distinct known values.
  static int Categories(const CSourceData& data, int o) {
    const std::vector<std::string>& labels = data.m_otherTraits[o].m_valueStrings;
    std::set<std::string> known;
    for (int i = 0; i < data.m_sampleSize && static_cast<std::size_t>(i) < labels.size(); ++i) {
      if (!data.IsMissingOtherTraitValue(labels[i])) known.insert(labels[i]);
    }
    return static_cast<int>(known.size());
  }

  int other_trait_effects_ = 0;
  int control_markers_ = 0;
  int control_marker_effects_ = 0;
  int qtl_effects_ = 1;
};

// A covariance matrix of traits in the 1-based layout that the engine's
// routine reads, with that routine's work space. Its row pointers point into
// its own storage: it moves, but is not copied.
class TraitCovariance {
 public:
  TraitCovariance(TraitCovariance&&) = default;
  TraitCovariance(const TraitCovariance&) = delete;
  TraitCovariance& operator=(const TraitCovariance&) = delete;

  // The covariance of the columns (divided by their length), as the
  // engine's background fit without cofactors forms it.
  static TraitCovariance Of(const std::vector<std::vector<double>>& columns) {
    TraitCovariance covariance(static_cast<int>(columns.size()));
    const double n = static_cast<double>(columns.front().size());
    std::vector<std::vector<double>> deviations;
    for (const std::vector<double>& column : columns) {
      double mean = 0.0;
      for (const double value : column) mean += value;
      mean /= n;
      std::vector<double>& deviation = deviations.emplace_back();
      for (const double value : column) deviation.push_back(value - mean);
    }
    for (int k = 1; k <= covariance.t_; ++k) {
      for (int l = k; l <= covariance.t_; ++l) {
        double sum = 0.0;
        for (std::size_t i = 0; i < deviations[k - 1].size(); ++i)
          sum += deviations[k - 1][i] * deviations[l - 1][i];
        covariance.rows_[k][l] = covariance.rows_[l][k] = sum / n;
      }
    }
    return covariance;
  }

  // The correlations (every variance positive and finite): the same
  // dependencies among the traits, whatever the scale of their values.
  TraitCovariance Correlation() const {
    TraitCovariance correlation(t_);
    for (int k = 1; k <= t_; ++k) {
      for (int l = 1; l <= t_; ++l)
        correlation.rows_[k][l] = rows_[k][l] / std::sqrt(rows_[k][k]) / std::sqrt(rows_[l][l]);
    }
    return correlation;
  }

  int Size() const { return t_; }
  double Variance(int k) const { return rows_[k][k]; }

  // Whether the engine counts the covariance of the first k traits as
  // singular: a trait left with (almost) no variance of its own after the
  // traits before it, or a determinant beyond the numbers.
  bool LeadingBlockSingular(int k) {
    const double det =
        engine::covariance_det_inverse(rows_.data(), inverse_rows_.data(), k, pivots_.data(),
                                       work_.data(), kJobDeterminantAndInverse);
    return det == 0.0 || !std::isfinite(det);
  }
  bool Singular() { return LeadingBlockSingular(t_); }

  // The first trait (1-based) at which the leading blocks of a singular
  // matrix turn singular.
  int FirstSingularTrait() {
    int low = 1;
    int high = t_;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (LeadingBlockSingular(middle)) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    return low;
  }

 private:
  explicit TraitCovariance(int t)
      : t_(t),
        entries_(Cells(), 0.0),
        inverse_entries_(Cells(), 0.0),
        rows_(Rows(entries_)),
        inverse_rows_(Rows(inverse_entries_)),
        pivots_(t + 1, 0),
        work_(t + 1, 0.0) {}
  std::size_t Cells() const { return static_cast<std::size_t>(t_ + 1) * (t_ + 1); }
  std::vector<double*> Rows(std::vector<double>& entries) const {
    std::vector<double*> rows(t_ + 1);
    for (int k = 0; k <= t_; ++k) rows[k] = entries.data() + static_cast<std::size_t>(k) * (t_ + 1);
    return rows;
  }

  int t_;
  std::vector<double> entries_;
  std::vector<double> inverse_entries_;
  std::vector<double*> rows_;
  std::vector<double*> inverse_rows_;
  std::vector<int> pivots_;
  std::vector<double> work_;
};

// Why the engine counts the covariance of the traits over their joint
// individuals as singular, in words that name the trait at fault where
// there is one.
std::string SingularityReason(const CSourceData& data, std::span<const int> traits,
                              const std::vector<std::vector<double>>& columns,
                              TraitCovariance& covariance) {
  for (int k = 1; k <= covariance.Size(); ++k) {
    const std::string trait = NumberedTrait(data, traits[k - 1]);
    const std::vector<double>& values = columns[k - 1];
    if (std::all_of(values.begin(), values.end(), [&](double v) { return v == values.front(); }))
      return "trait " + trait + " does not vary among them";
    if (covariance.Variance(k) == 0.0)
      return "the variance of trait " + trait + " among them is too small to be told from 0";
    if (!std::isfinite(covariance.Variance(k)))
      return "the variance of trait " + trait + " among them is infinite";
  }
  TraitCovariance correlation = covariance.Correlation();
  if (!correlation.Singular())
    return "their values are so large or so small that the determinant of their covariance is "
           "beyond the numbers";
  const int k = correlation.FirstSingularTrait();
  return "trait " + NumberedTrait(data, traits[k - 1]) + " is a linear function of " +
         TraitsPhrase(data, traits.first(k - 1)) + " there (equal or proportional to " +
         (k == 2 ? "it" : "one of them") + ", for example)";
}

// Why the individuals are too few for the joint fit of the traits; empty
// when they are enough.
std::string TooFewIndividuals(const TraitParameters& parameters, int traits, int individuals,
                              const char* all) {
  const int needed = parameters.Count() + traits;
  if (individuals >= needed) return "";
  return FormatText(
             "%s %s values of %s, and the joint fit needs at least %d = %d + %d: %d for the "
             "parameters of each trait's fit (%s), which count once as every trait is fitted "
             "on the same individuals, and 1 for each of the %d traits for their residual "
             "covariance",
             Counted(individuals, "individual", "individuals").c_str(),
             individuals == 1 ? "has" : "have", all, needed, parameters.Count(), traits,
             parameters.Count(), parameters.Text().c_str(), traits) +
         (parameters.HasControlMarkers() ? "; fewer control markers (Control...) need fewer" : "");
}

// The obstacle of one set of traits mapped jointly, whose traits have none
// of their own; empty when it has none.
std::string JointObstacle(const CSourceData& data, const TraitParameters& parameters,
                          std::span<const int> traits) {
  const std::vector<std::vector<double>> columns = JointValues(data, traits);
  const std::string head =
      FormatText("Traits %s cannot be mapped jointly: ", NumberedTraits(data, traits).c_str());
  const char* all = traits.size() == 2 ? "both" : "them all";
  const int n = static_cast<int>(columns.front().size());
  const std::string too_few =
      TooFewIndividuals(parameters, static_cast<int>(traits.size()), n, all);
  if (!too_few.empty()) return head + too_few + ".\n";
  TraitCovariance covariance = TraitCovariance::Of(columns);
  if (!covariance.Singular()) return "";
  return head +
         FormatText("their covariance over the %d individuals with values of %s is singular, as ",
                    n, all) +
         SingularityReason(data, traits, columns, covariance) + ".\n";
}

}  // namespace

MultiTraitObstacles MultiTraitMappingObstacles(const CSourceData& data, const MultiTraitRun& run) {
  const std::string dataSetObstacle = DataSetMappingObstacle(data);
  const TraitParameters parameters(data, run);
  MultiTraitObstacles obstacles;
  std::string& lines = obstacles.text;
  std::vector<int> unmappable;
  for (const int t : run.traits) {
    const std::string obstacle =
        dataSetObstacle.empty() ? TraitValuesObstacle(data, t) : dataSetObstacle;
    if (obstacle.empty()) continue;
    lines += FormatText("Trait %s cannot be mapped: %s.\n", NumberedTrait(data, t).c_str(),
                        obstacle.c_str());
    unmappable.push_back(t);
  }
  const auto mappable = [&](std::span<const int> traits) {
    return std::none_of(traits.begin(), traits.end(), [&](int t) {
      return std::find(unmappable.begin(), unmappable.end(), t) != unmappable.end();
    });
  };
  if (!run.Pairwise()) {
    if (run.traits.size() >= 2 && mappable(run.traits))
      lines += JointObstacle(data, parameters, run.traits);
    return obstacles;
  }
  for (const std::pair<int, int>& pair : run.pairs) {
    const int traits[] = {pair.first, pair.second};
    const std::string joint = mappable(traits) ? JointObstacle(data, parameters, traits) : "";
    lines += joint;
    if (mappable(traits) && joint.empty()) obstacles.mappable_pairs.push_back(pair);
  }
  return obstacles;
}
