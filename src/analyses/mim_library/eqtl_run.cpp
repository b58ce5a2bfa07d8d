/*
 * Maps a range of traits one after the other and writes the results as text files. RunEqtl calls
 * MapTrait for each trait, which selects the trait's record, searches for a model, tests its QTL,
 * scans the profile and last permutes the values in that record. The results stay in memory until
 * the whole range is done; only then do the text functions turn them into files, so a cancelled
 * run writes none. One random generator passes through the traits in order.
 */
#include "analyses/mim_library/eqtl_run.h"

#include <algorithm>
#include <random>

#include "analyses/mim_library/library_files.h"
#include "analyses/mim_library/library_jobs.h"
#include "analyses/mim_library/profile_graph.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/path_parts.h"
#include "results/qrt_format.h"

namespace mim_library {
namespace {

// What one trait leaves for the text functions. A trait with a problem keeps its model, LRs,
// profile and maxima in their initial state, and the text functions go by the problem text or by
// the empty vectors.
struct TraitMapping {
  int trait = 0;  // 0-based
  std::string name;
  std::string problem;  // why the trait is not mapped; empty when it is
  MimSearchModel model;
  std::vector<double> qtl_lr;  // by QTL
  Profile profile;
  std::vector<double> maxima;  // of the permutations, descending
};

// A shuffle of the values that is the same on every platform.
void Shuffle(std::vector<double>& values, std::mt19937_64& random) {
  // Works from the back and swaps place i - 1 with one of the places 0 to i - 1, so n values take
  // n - 1 draws. std::shuffle would not give the same order everywhere, because the standard
  // leaves its use of the generator to the library, while the number sequence of mt19937_64 is
  // fixed.
  for (size_t i = values.size(); i > 1; --i) {
    const size_t j = static_cast<size_t>(random() % i);
    std::swap(values[i - 1], values[j]);
  }
}

// The greatest LR of one QTL over the genome for the trait values in the
// record (a search step from the model without QTL); 0 when nothing fits.
double OneQtlMaximum(const CSourceData& source, int record, const SearchRules& rules,
                     JobProgress& progress) {
  const std::unique_ptr<ModelFitter> fitter =
      MakeModelFitter(source, record, progress.CancelFlag());
  SearchRules scan = rules;
  scan.max_qtl = 1;
  BestQtl best;
  AddQtl(*fitter, EmptyModel(), scan, progress, &best);
  return best.found ? best.lr : 0.0;
}

// The permutation maxima of the trait: its present values shuffled among
// the individuals that have one, `count` times.
std::vector<double> PermutationMaxima(EngineDataSet& data, int trait, int record,
                                      const SearchRules& rules, int count,
                                      std::mt19937_64& random, JobProgress& progress) {
  std::vector<double>& values = data.source->m_traits[record].m_rawValues;
  const std::vector<double>& original = data.trait_values[trait];
  std::vector<int> present;
  std::vector<double> shuffled;
  for (int i = 0; i < data.source->m_sampleSize; ++i) {
    // Individuals without a value stay without one in each permutation: for 5, missing, 7 the
    // places are 0 and 2, and a shuffle gives either 7, missing, 5 or the same order again.
    if (!IsNearMissingValue(original[i])) {
      present.push_back(i);
      shuffled.push_back(original[i]);
    }
  }
  std::vector<double> maxima;
  for (int p = 0; p < count && !progress.Cancelled(); ++p) {
    progress.SetPrefix(FormatText("Trait-%d permutation %d : ", trait + 1, p + 1));
    Shuffle(shuffled, random);
    for (size_t k = 0; k < present.size(); ++k) values[present[k]] = shuffled[k];
    maxima.push_back(OneQtlMaximum(*data.source, record, rules, progress));
  }
  // This is reached after a cancel too, so the record holds the trait's own values again for
  // whatever reads the window next.
  std::copy(original.begin(), original.begin() + data.source->m_sampleSize, values.begin());
  std::sort(maxima.rbegin(), maxima.rend());
  return maxima;
}

TraitMapping MapTrait(EngineDataSet& data, int trait, const MulscanArguments& arguments,
                      std::mt19937_64& random, JobProgress& progress) {
  TraitMapping mapping;
  mapping.trait = trait;
  mapping.name = data.trait_names[trait];
  const int record = SelectTrait(data, trait);
  const std::unique_ptr<ModelFitter> fitter =
      MakeModelFitter(*data.source, record, progress.CancelFlag());
  // Such a trait returns before a random number is drawn, so it does not shift the permutations of
  // the traits after it.
  if (fitter->Individuals() < 3 || fitter->NullFit().Failed()) {
    mapping.problem = "too few values, or values that do not vary";
    return mapping;
  }
  SearchRules rules;
  rules.source = data.source.get();
  rules.penalty = 0.0;
  rules.margin = arguments.margin;
  rules.max_qtl = arguments.max_qtl;
  rules.walk = arguments.walk;
  progress.SetPrefix(FormatText("Trait-%d : ", trait + 1));
  const JobOutcome outcome = SearchForward(*fitter, rules, progress);
  // The mapping is incomplete here and carries no problem text, so the caller has to test for the
  // cancel before using it.
  if (outcome.cancelled) return mapping;
  mapping.model = outcome.model;
  mapping.qtl_lr = TestQtl(*fitter, outcome.model, outcome.fit).lr;
  mapping.profile = ProfileScan(*fitter, outcome.model, *data.source, arguments.walk, progress);
  // The permutations come last because they overwrite the record's values, on which the search,
  // the tests and the profile scan are made.
  mapping.maxima =
      PermutationMaxima(data, trait, record, rules, arguments.criterion, random, progress);
  return mapping;
}

std::string ProfileText(const std::vector<TraitMapping>& mappings,
                        const MulscanArguments& arguments) {
  std::string text = FormatText(
      "# eQTL MIM profiles of traits %d to %d: the LR at each position given the trait's model\n"
      "# map %s, cross %s, walk %.1f cM, at most %d QTL, LR to add a QTL %.2f\n",
      arguments.first_trait, arguments.last_trait, arguments.map_file.c_str(),
      arguments.cross_file.c_str(), arguments.walk, arguments.max_qtl, arguments.margin);
  // The position lines are taken from one trait that has a profile and stand for all of them,
  // since each scan uses the same data set and walk. If no trait has a profile, these lines hold
  // no positions and a trait's row is just its number and name.
  const std::vector<ProfilePoint>* points = nullptr;
  for (const TraitMapping& mapping : mappings) {
    if (!mapping.profile.points.empty()) points = &mapping.profile.points;
  }
  std::string chromosomes = "Chromosome -";
  std::string positions = "Position -";
  if (points != nullptr) {
    for (const ProfilePoint& point : *points) {
      chromosomes += FormatText(" %d", point.chromosome + 1);
      positions += FormatText(" %.2f", point.position);
    }
  }
  text += chromosomes + "\n" + positions + "\n";
  for (const TraitMapping& mapping : mappings) {
    text += FormatText("%d %s", mapping.trait + 1, TraitNameToken(mapping.name, mapping.trait).c_str());
    const size_t count = points != nullptr ? points->size() : 0;
    for (size_t p = 0; p < count; ++p) {
      const double lr =
          p < mapping.profile.points.size() ? mapping.profile.points[p].row[kMainLr] : 0.0;
      text += FormatText(" %.4f", lr);
    }
    text += "\n";
  }
  return text;
}

std::string PValueText(double lr, const std::vector<double>& maxima) {
  if (maxima.empty()) return "NA";
  // A maximum equal to the LR counts as well: if 3 of 100 maxima reach the LR, the text is 0.0300.
  // Without permutations the test above gives NA, which also avoids a division by zero.
  const auto above = std::count_if(maxima.begin(), maxima.end(), [&](double m) { return m >= lr; });
  return FormatText("%.4f", static_cast<double>(above) / static_cast<double>(maxima.size()));
}

std::string ThresholdText(const std::vector<double>& maxima) {
  if (maxima.empty()) return "NA";
  // The maxima must be in descending order, as PermutationMaxima sorts them. The index leaves a
  // twentieth of them in front: 100 maxima give index 5, the sixth greatest, and fewer than 20
  // give index 0, the greatest.
  return FormatText("%.4f", maxima[maxima.size() / 20]);
}

std::string TestText(const std::vector<TraitMapping>& mappings) {
  std::string text = "# Trait Name QTL Chromosome Position LR P-value Threshold\n";
  for (const TraitMapping& mapping : mappings) {
    const std::string name = TraitNameToken(mapping.name, mapping.trait);
    if (!mapping.problem.empty()) {
      text += FormatText("# Trait %d %s is not mapped: %s\n", mapping.trait + 1, name.c_str(),
                         mapping.problem.c_str());
      continue;
    }
    const std::string threshold = ThresholdText(mapping.maxima);
    if (mapping.model.qtlCount == 0) {
      // There is no QTL to test, so the p-value is NA, but the permutations do not depend on the
      // model found and the threshold is still given.
      text += FormatText("%d %s 0 0 0.00 0.0000 NA %s\n", mapping.trait + 1, name.c_str(),
                         threshold.c_str());
    }
    for (int q = 0; q < mapping.model.qtlCount; ++q) {
      const double lr = q < static_cast<int>(mapping.qtl_lr.size()) ? mapping.qtl_lr[q] : 0.0;
      text += FormatText("%d %s %d %d %.2f %.4f %s %s\n", mapping.trait + 1, name.c_str(), q + 1,
                         mapping.model.chromosomes[q] + 1, mapping.model.positions[q], lr,
                         PValueText(lr, mapping.maxima).c_str(), threshold.c_str());
    }
  }
  return text;
}

std::string ReportText(const std::vector<TraitMapping>& mappings) {
  std::string text;
  for (const TraitMapping& mapping : mappings) {
    text += FormatText("Trait %d %s:", mapping.trait + 1, mapping.name.c_str());
    if (!mapping.problem.empty()) {
      text += " not mapped, " + mapping.problem + "\n";
      continue;
    }
    text += FormatText(" %d QTL", mapping.model.qtlCount);
    for (int q = 0; q < mapping.model.qtlCount; ++q) {
      text += FormatText(", chromosome %d at %.2f cM", mapping.model.chromosomes[q] + 1,
                         mapping.model.positions[q]);
    }
    text += "\n";
  }
  return text;
}

}  // namespace

EqtlFiles EqtlFileNames(const std::string& map_file) {
  std::string stem = GetPathPart(map_file, 4);
  if (stem.empty()) stem = map_file;
  return {stem + "-LR.txt", stem + "-LR-p.txt"};
}

std::string RunEqtl(EngineDataSet& data, const MulscanArguments& arguments,
                    JobProgress& progress, bool* cancelled, std::string* summary) {
  *cancelled = false;
  if (arguments.last_trait > data.TraitCount()) {
    return FormatText("The traits %d to %d are not all in the cross file, which has %d.",
                      arguments.first_trait, arguments.last_trait, data.TraitCount());
  }
  // A trait's permutations depend on how many numbers the traits before it drew. The same seed
  // with another first trait therefore gives a trait other permutations, and its p-values can
  // differ.
  std::mt19937_64 random(arguments.seed);
  std::vector<TraitMapping> mappings;
  // The trait numbers of the arguments count from 1 and both ends belong to the range: 3 to 5 runs
  // the indexes 2, 3 and 4.
  for (int trait = arguments.first_trait - 1; trait < arguments.last_trait; ++trait) {
    mappings.push_back(MapTrait(data, trait, arguments, random, progress));
    if (progress.Cancelled()) {
      *cancelled = true;
      // Success returns the empty text too; the caller tells the two apart by *cancelled, and
      // *summary is not set here.
      return "";
    }
  }
  const EqtlFiles files = EqtlFileNames(arguments.map_file);
  if (!WriteWholeFile(files.profiles, ProfileText(mappings, arguments))) {
    return "The file " + files.profiles + " cannot be written.";
  }
  if (!WriteWholeFile(files.tests, TestText(mappings))) {
    return "The file " + files.tests + " cannot be written.";
  }
  if (!arguments.output_file.empty() && !WriteWholeFile(arguments.output_file, ReportText(mappings))) {
    return "The file " + arguments.output_file + " cannot be written.";
  }
  int mapped = 0;
  for (const TraitMapping& mapping : mappings) mapped += mapping.problem.empty() ? 1 : 0;
  *summary = FormatText("eQTL run of traits %d to %d: %d mapped, in %s and %s",
                        arguments.first_trait, arguments.last_trait, mapped,
                        files.profiles.c_str(), files.tests.c_str());
  return "";
}

}  // namespace mim_library
