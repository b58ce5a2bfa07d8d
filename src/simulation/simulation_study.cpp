/*
 * Takes a study record from its entered or loaded values to the files on disk. DrawStudy draws or
 * sets the marker map and then draws a model for each trait, while PrepareQsiStudy keeps the
 * loaded QTL and effects and derives the heritabilities from them. Both restart the random draws
 * and return a working data set, which WriteStudyFiles then needs together with the same record.
 */
#include "simulation/simulation_study.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "simulation/qtl_placement.h"
#include "simulation/replicate_files.h"
#include "simulation/replicate_text.h"
#include "simulation/simulated_map.h"
#include "simulation/trait_model.h"
#include "simulation/variance_components.h"

namespace {

// True when an effect of the kind can be drawn as something else than 0.
bool CanBeNonZero(const CSimEffectSettings& settings, SimEffectKind kind) {
  // The negated comparison makes a NaN gamma shape count as no effect, like a shape of 0 or less.
  return settings.m_on[kind] != 0 && !(settings.m_distribution[kind] == kSimGammaEffects &&
                                       !(settings.m_parameter[kind] > 0.0));
}

// The heritability of a unit residual variance, to two decimals.
double RoundedHeritability(double vg) {
  // Adding 0.5 before the cast rounds to the nearest hundredth: a vg of 0.5 gives 0.33. The ends
  // can round onto the limits, 0.004 to 0 and 300 to 1, and CheckSimulationStudy refuses both.
  return static_cast<int>(vg / (vg + 1.0) * 100.0 + 0.5) * 0.01;
}

}  // namespace

std::string DefaultStudyName(int run) { return FormatText("NSimu-%.2d", run); }

// Without a dot, find gives npos and the whole name is kept; "a.b.qsi" gives "a".
std::string NameBeforeFirstDot(const std::string& name) { return name.substr(0, name.find('.')); }

std::string TraitEntryProblem(const CSimulationParams& params, const CSimEffectSettings& settings,
                              int trait) {
  const auto t = static_cast<std::size_t>(trait);
  const double h2 = params.m_heritability[t];
  if (!(h2 > 0.0 && h2 < 1.0)) return HeritabilityProblem(trait);
  const int qtl = params.m_traitqtl[t];
  if (qtl > kSimMaxQtl) return QtlCountProblem(trait);
  // Epistatic effects alone do not count, in line with ApplyVarianceSettings, which zeroes their
  // ratio when no main effects are on.
  const bool mainEffects = CanBeNonZero(settings, kSimAdditive) ||
                           (params.IsF2() && CanBeNonZero(settings, kSimDominance));
  if (qtl < 1 || !mainEffects) return NoGeneticVarianceProblem(trait);
  return {};
}

std::unique_ptr<CSourceData> MakeWorkingDataSet(const CSimulationParams& params) {
  int largest = 0;
  for (int c = 0; c < params.m_chromnum; ++c) {
    largest = std::max(largest, params.m_markernum[static_cast<std::size_t>(c)]);
  }
  auto data = std::make_unique<CSourceData>(params.m_samplesize, params.m_chromnum, largest);
  FillSimulatedDataSet(params, *data);
  return data;
}

// The order of the steps is part of the result: the draws share one seed state, so moving the map
// after the traits, or reordering the traits, would change the data a seed gives.
std::unique_ptr<CSourceData> DrawStudy(CSimulationParams& params,
                                       const std::vector<CSimEffectSettings>& settings,
                                       const StudyMarkerSource& markers) {
  params.SizeTraitArrays();
  std::unique_ptr<CSourceData> data = MakeWorkingDataSet(params);
  StartSimulationDraws(params);
  if (markers.fromFile) {
    // A chromosome given more markers after the file was read gets 0 for
    // the numbers the file did not hold.
    std::vector<std::vector<double>> given = params.m_markerpos;
    for (int c = 0; c < params.m_chromnum; ++c) {
      std::vector<double>& values = given[static_cast<std::size_t>(c)];
      // Lists only grow here: 10 values for 12 markers become 12, but 15 values stay 15.
      values.resize(std::max(values.size(),
                             static_cast<std::size_t>(params.m_markernum[static_cast<std::size_t>(c)])));
    }
    SetMarkerPositions(*data, params, given, markers.absolute);
  } else {
    GenerateMarkerPositions(*data, params);
  }
  for (int t = 0; t < params.m_traitnum; ++t) {
    DrawTraitModel(*data, params, settings[static_cast<std::size_t>(t)], t);
  }
  return data;
}

// On failure the problem text is set and null returned, with the heritabilities of the traits
// before the failing one already replaced. The trait loop runs before the counts are checked, so
// they must be within capacity on entry.
std::unique_ptr<CSourceData> PrepareQsiStudy(CSimulationParams& params, std::string& problem) {
  for (int t = 0; t < params.m_traitnum; ++t) {
    BuildQtlGenotypeMatrix(params, t);
    const double vg = TraitVarianceComponents(params, t).vg;
    if (!(vg > 0.0)) {
      problem = NoGeneticVarianceProblem(t);
      return nullptr;
    }
    params.m_heritability[static_cast<std::size_t>(t)] = RoundedHeritability(vg);
  }
  // Has to follow the loop, since a heritability still at its default of 0 would be refused.
  problem = CheckSimulationStudy(params);
  if (!problem.empty()) return nullptr;
  std::unique_ptr<CSourceData> data = MakeWorkingDataSet(params);
  StartSimulationDraws(params);
  // A copy, because SetMarkerPositions also receives params by reference, and with it m_markerpos.
  const std::vector<std::vector<double>> given = params.m_markerpos;
  SetMarkerPositions(*data, params, given, true);
  return data;
}

// A path ending in "NSimu-01.qsi" gives the names "NSimu-01" and "NSimu-01-".
StudyFileNames QsiStudyNames(const std::string& qsiPath) {
  const std::string name =
      NameBeforeFirstDot(std::filesystem::path(qsiPath).filename().string());
  return {name, name + "-"};
}

std::string WriteStudyFiles(CSimulationParams& params, CSourceData& data,
                            const std::string& folder, const StudyFileNames& names,
                            std::string& qtlFileProblem) {
  // A FileError from the .qtl file does not stop the study: its message goes to qtlFileProblem and
  // the replicates are still written. Other exceptions pass through.
  try {
    WriteSimulatedQtlFile(params, StudyFilePath(folder, names.qtl + ".qtl"));
  } catch (const FileError& error) {
    qtlFileProblem = error.what();
  }
  if (!WriteSimulationReplicates(params, data, folder, names.dataSet)) return {};
  return StudyFilePath(folder, names.dataSet + ".mcd");
}
