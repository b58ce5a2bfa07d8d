/*
 * Runs the conversions that give the engine its map and cross files, and turns failed module runs
 * into ScanRunError. A conversion deletes its files, runs the module and checks the outcome, so an
 * error leaves the later steps undone.
 */
#include "analyses/scan/scan_run_control.h"

#include "analyses/scan/engine_temp_files.h"
#include "analyses/scan/unproduced_scores.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

std::ofstream CreateCommandsFile() {
  std::ofstream commands(kCommandsFile, std::ios::binary | std::ios::trunc);
  if (!commands) throw ScanRunError(CannotCreateFileMessage(kCommandsFile));
  return commands;
}

void LogCommand(std::ofstream& commands, const std::string& command) {
  commands << command << "\n" << std::flush;
}

std::string EngineRunFailure(const std::string& module, const EngineRun& run) {
  // A refused run is reported by its reason, before the exit code is considered.
  if (run.refused) return run.reason + ".";
  if (run.early) {
    return FormatText("%s ended with exit code %d; its messages are in veltrix.log.",
                      module.c_str(), run.code);
  }
  return {};
}

void CheckEngineRun(const std::string& module, const EngineRun& run) {
  const std::string failure = EngineRunFailure(module, run);
  if (!failure.empty()) throw ScanRunError(failure);
}

void ConvertDataSetForEngine(const EngineDrivers& drivers, const CSourceData& data,
                             TraitValues trait_values) {
  // A map failure throws here, so Popugen is not run after it.
  ConvertMapForRun(drivers, data, trait_values);
  ConvertCrossForRun(drivers, data, trait_values);
}

void ConvertPermutedDataSet(const EngineDrivers& drivers, CSourceData& data, int per_trait) {
  constexpr int kEveryTrait = 1;
  // The permutation changes the working values in `data`, so the conversion must come afterwards
  // and ask for kWorking; with the default kRaw the engine would get the unpermuted values.
  data.PermuteTraitValues(per_trait, kEveryTrait);
  ConvertDataSetForEngine(drivers, data, TraitValues::kWorking);
}

void ConvertMapForRun(const EngineDrivers& drivers, const CSourceData& data,
                      TraitValues trait_values) {
  for (const char* file : {kSourceFormatMap, kEngineMapFile}) DeleteQuietly(file);
  const EngineRun map =
      ConvertMapForEngine(drivers, data, trait_values, kSourceFormatMap, kEngineMapFile);
  CheckEngineRun("Linkgen", map);
  // Linkgen can run to its end and still make no map, which it reports with code 0. This test
  // follows CheckEngineRun so that a refused or failed run gives its own message first.
  if (map.code == 0) {
    throw ScanRunError(
        FormatText("Linkgen made no map of %s: the map has the wrong format.", kSourceFormatMap));
  }
}

void ConvertCrossForRun(const EngineDrivers& drivers, const CSourceData& data,
                        TraitValues trait_values, UnproducedScores scores) {
  for (const char* file : {kSourceFormatCross, kEngineCrossFile}) DeleteQuietly(file);
  CheckEngineRun("Popugen", ConvertCrossForEngine(drivers, data, trait_values, kSourceFormatCross,
                                                  kEngineCrossFile));
  // Follows the check of Popugen's run, so a failed conversion throws before the scores are
  // treated as missing.
  if (scores == UnproducedScores::kMissing) ReadUnproducedScoresAsMissing(data);
}
