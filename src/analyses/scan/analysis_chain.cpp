#include "analyses/scan/analysis_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <utility>

#include "analyses/scan/chromosome_scan_positions.h"
#include "analyses/scan/engine_temp_files.h"
#include "analyses/scan/half_sib_im_run.h"
#include "analyses/scan/im_run.h"
#include "analyses/scan/mapping_model.h"
#include "analyses/scan/scan_run_control.h"
#include "analyses/scan/trait_blocks.h"
#include "dataset/dataset_statistics.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/mcd_text.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "results/qrt_format.h"

namespace {

// Whether any genotype of the data set is one of the translation table's
// scored symbols (AA, Aa, aa, A-, a-).
bool HasScoredGenotype(const CSourceData& data) {
  const auto first = data.m_genotypeSymbols.begin();
  const auto scored = first + (kTranslationTableRows - 1);
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k) {
      const GenotypeColumn& genotypes = data.m_markers[c][k].m_genotypes;
      for (int i = 0; i < data.m_sampleSize; ++i) {
        if (std::find(first, scored, genotypes[i]) != scored) return true;
      }
    }
  }
  return false;
}

// Renames a completely written file into its place; false (the written file
// removed) when it cannot.
bool RenameInto(const std::string& written, const std::string& path) {
  std::error_code error;
  std::filesystem::rename(written, path, error);
  if (!error) return true;
  DeleteQuietly(written);
  return false;
}

// The file name of a path without folder, cut before its first ".".
std::string BaseName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.substr(0, name.find('.'));
}

// Why the values of a trait cannot be mapped; empty when they can.
std::string ValuesObstacle(std::span<const double> all) {
  std::vector<double> values;
  for (const double value : all) {
    if (!IsMissingValue(value)) values.push_back(value);
  }
  if (values.size() < 2) return "it has fewer than two values";
  if (std::all_of(values.begin(), values.end(),
                  [&](double value) { return value == values.front(); })) {
    return "its values do not vary";
  }
  // A variance beyond the largest number would reach the result as "inf".
  if (!std::isfinite(ComputeTraitMoments(values, static_cast<int>(values.size()), false).sd)) {
    return "its values are so large that their variance is infinite";
  }
  return "";
}

// The values of the individuals in a trait's list: up to the sample size.
std::span<const double> IndividualsValues(const CSourceData& data,
                                          const std::vector<double>& values) {
  return std::span(values).first(
      std::min(values.size(), static_cast<std::size_t>(std::max(data.m_sampleSize, 0))));
}

// Trait t's obstacle (0-based, of every trait) where the data set's own is
// `dataSetObstacle`. A data set of more than 320 traits gives each trait the
// values it read, which its trait file holds and its runs map.
std::string TraitObstacle(const CSourceData& data, const std::string& dataSetObstacle, int t) {
  if (!dataSetObstacle.empty()) return dataSetObstacle;
  return ValuesObstacle(IndividualsValues(
      data, data.m_largeTraitSet != 0 ? data.m_allTraitValues[t] : data.m_traits[t].m_rawValues));
}

// Appends a paged run's information block behind its data blocks, with the
// trait names and standard deviations that the run collected (the names file
// goes then); false when it cannot be written.
bool AppendPagedRunInfo(const std::string& path, const CSourceData& data,
                        std::span<const double> thresholds) {
  bool written = false;
  try {
    written = AppendTraitBlockInfo(path, data, 0, 0, thresholds, kNamesFromImTraitNames);
  } catch (const FileError&) {
  }
  DeleteQuietly(kImTraitNamesFile);
  return written;
}

// Runs the engine's scans of every trait (appending them to the result's
// temporary file) and, for a data set paged in trait blocks, appends the
// information block; the message of what failed, or "".
std::string MapWithEngine(const EngineDrivers& drivers, CSourceData& data, MappingMethod method,
                          const std::string& resultPath, const MappingSettings& settings,
                          std::span<const double> thresholds) {
  const std::string partial = PartialFileName(resultPath);
  int failed = 0;
  try {
    failed = RunMappingOfEveryTrait(drivers, data, method, partial, data.m_traitFile, settings);
  } catch (const UserError& error) {
    return error.what();
  }
  // The scans' progress files are scratch.
  DeleteQuietly(kIntscanProgressFile);
  DeleteQuietly(kStepscanProgressFile);
  if (failed > 0) {
    return FormatText(
        "%d engine run(s) of %s failed; their messages are in veltrix.log and the commands in "
        "cmd.txt.",
        failed, resultPath.c_str());
  }
  if (HasTraitBlocks(data) && !AppendPagedRunInfo(partial, data, thresholds)) {
    return CannotCreateFileMessage(resultPath);
  }
  return "";
}

// Appends the CSV copy that a run wrote beside the result's temporary file
// to the result's own CSV file, as the window's runs append theirs; false
// when it cannot be written.
bool AppendCsvCopy(const std::string& written, const std::string& csv) {
  std::ofstream file(csv, std::ios::binary | std::ios::app);
  AppendFileToStream(file, written);
  file.close();
  DeleteQuietly(written);
  return static_cast<bool>(file);
}

// Scans every trait over every chromosome with the interval mapping window's
// half-sib run at the settings' walk, appending the profiles to the result's
// temporary file and their copy to "<result>.csv" once the scan has ended
// well; the message of what failed, or "".
std::string MapHalfSibTraits(const CSourceData& data, const std::string& resultPath,
                             const MappingSettings& settings) {
  HalfSibImRun run;
  run.result_path = PartialFileName(resultPath);
  run.first_trait = 0;
  run.last_trait = data.m_traitCount - 1;
  run.walk = std::atof(settings.walk.c_str());
  const std::string written = run.result_path + ".csv";
  DeleteQuietly(written);
  HalfSibImProgress progress;
  try {
    RunHalfSibImTraits(data, run, progress, ScanRunControl{});
  } catch (const UserError& error) {
    DeleteQuietly(written);
    return error.what();
  }
  const std::string csv = resultPath + ".csv";
  return AppendCsvCopy(written, csv) ? "" : CannotCreateFileMessage(csv);
}

}  // namespace

SourceFile ReadSourceFile(const std::string& path, std::ostream& traitFile) {
  SourceFile source;
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    source.error = FormatText("Cannot open the file <%s>.", path.c_str());
    return source;
  }
  int sampleSize = 0;
  int chromosomes = 0;
  int maxMarkers = 0;
  source.error = CheckSourceHeader(text, sampleSize, chromosomes, maxMarkers);
  if (!source.error.empty()) return source;
  source.data = std::make_unique<CSourceData>(sampleSize, chromosomes, maxMarkers,
                                              RecordArrays::kRecordsRead);
  source.data->m_fileName = path;
  source.data->m_folder = GetPathPart(path, 0);
  source.result = source.data->ReadMcd(traitFile, std::move(text), LoadProgress::kHidden);
  source.error = source.data->m_errorText;
  source.warnings = source.data->m_warnings;
  return source;
}

std::string DataSetMappingObstacle(const CSourceData& data) {
  if (data.m_sampleSize < 2) return "the data set has fewer than two individuals";
  if (data.m_totalMarkers < 1) return "the data set has no markers";
  if (!HasScoredGenotype(data)) return "no genotype of the data set is scored";
  return "";
}

std::string TraitValuesObstacle(const CSourceData& data, int t) {
  return ValuesObstacle(IndividualsValues(data, data.m_traits[t].m_rawValues));
}

std::vector<std::string> TraitMappingObstacles(const CSourceData& data) {
  const std::string dataSetObstacle = DataSetMappingObstacle(data);
  std::vector<std::string> obstacles;
  for (int t = 0; t < data.m_traitCount; ++t) {
    obstacles.push_back(TraitObstacle(data, dataSetObstacle, t));
  }
  return obstacles;
}

std::string UnmappableTraitLines(const CSourceData& data, int first, int last) {
  const std::string dataSetObstacle = DataSetMappingObstacle(data);
  std::string lines;
  for (int t = std::max(first, 0); t <= std::min(last, data.m_traitCount - 1); ++t) {
    const std::string obstacle = TraitObstacle(data, dataSetObstacle, t);
    if (obstacle.empty()) continue;
    lines += FormatText("Trait %d (%s) cannot be mapped: %s.\n", t + 1, data.TraitName(t).c_str(),
                        obstacle.c_str());
  }
  return lines;
}

ChainResult RunBasicStatisticsChain(const EngineDrivers& drivers, const CSourceData& data,
                                    const std::string& reportPath) {
  for (const char* file :
       {kSourceFormatMap, kSourceFormatCross, kEngineMapFile, kEngineCrossFile}) {
    DeleteQuietly(file);
  }
  ChainResult chain;
  // Runs one step; false (with the chain's message) when it failed.
  auto step = [&](const char* module, const char* written,
                  const std::function<EngineRun()>& run) {
    const EngineRun result = run();
    if (written != nullptr && !std::filesystem::exists(written)) {
      chain.message = CannotCreateFileMessage(written);
      return false;
    }
    chain.steps.push_back({module, result});
    chain.message = EngineRunFailure(module, result);
    return chain.message.empty();
  };
  if (!step("Linkgen", kSourceFormatMap, [&] {
        return ConvertMapForEngine(drivers, data, TraitValues::kRaw, kSourceFormatMap, kEngineMapFile);
      })) {
    return chain;
  }
  if (chain.steps.back().run.code == 0) {
    chain.message = "Linkgen made no map of temp.00m: the map has the wrong format.";
    return chain;
  }
  if (!step("Popugen", kSourceFormatCross, [&] {
        return ConvertCrossForEngine(drivers, data, TraitValues::kRaw, kSourceFormatCross, kEngineCrossFile);
      })) {
    return chain;
  }
  // The report appears under its name only when Tallyer has written it whole.
  const std::string partialReport = PartialFileName(reportPath);
  if (!step("Tallyer", nullptr, [&] { return drivers.RunTallyer(partialReport); })) {
    DeleteQuietly(partialReport);
    return chain;
  }
  if (!RenameInto(partialReport, reportPath)) {
    chain.message = CannotCreateFileMessage(reportPath);
    return chain;
  }
  chain.ok = true;
  return chain;
}

MappingChainResult RunMappingChain(const EngineDrivers& drivers, CSourceData& data,
                                   MappingMethod method, const std::string& resultPath,
                                   const MappingSettings& settings) {
  MappingChainResult chain;
  // A map on which the method's scan places no position on any chromosome
  // (but on an X chromosome that it leaves out) would give a result of no
  // scan.
  chain.message = NoMappingScanPositionMessage(data, 0, method);
  if (!chain.message.empty()) return chain;
  const bool halfSib = MapsWithHalfSibModel(data, method);
  // The half-sib model fits the probability grid, which a data set of more
  // than 320 traits, among others, is read without; the chain reads the data
  // set on each run, so the message says to run it again.
  if (halfSib) chain.message = MissingHalfSibGridMessage(data, GridRetry::kRunChain);
  if (!chain.message.empty()) return chain;
  const std::string cannotCreate = CannotCreateFileMessage(resultPath);
  // The runs write the result under its temporary name; it takes its own
  // name only when every run has ended well.
  const std::string partial = PartialFileName(resultPath);
  const std::vector<double> thresholds(data.m_traitCount + 1, kDefaultThreshold);
  bool head_written = false;
  try {
    head_written = WriteMappingResultHead(
        partial, data, thresholds, halfSib ? QrtProfiles::kMapScan : QrtProfiles::kEngineScan);
  } catch (const FileError&) {
  }
  if (!head_written) {
    chain.message = cannotCreate;
    return chain;
  }
  chain.message = halfSib ? MapHalfSibTraits(data, resultPath, settings)
                          : MapWithEngine(drivers, data, method, resultPath, settings, thresholds);
  if (!chain.message.empty()) {
    DeleteQuietly(partial);
    return chain;
  }
  if (!RenameInto(partial, resultPath)) {
    chain.message = cannotCreate;
    return chain;
  }
  chain.result = std::make_unique<CMappingResult>(resultPath);
  chain.message = chain.result->m_errmsg;
  chain.ok = chain.message.empty();
  return chain;
}

std::string MappingResultName(const std::string& sourcePath, MappingMethod method) {
  std::string name = BaseName(sourcePath);
  std::erase(name, ' ');
  return name + (method == MappingMethod::kInterval ? "-I.qrt" : "-C.qrt");
}

std::string BasicStatisticsReportName(const std::string& sourcePath) {
  return BaseName(sourcePath) + "-tallyer.txt";
}
