/*
 * Builds a source-data file from a cross text alone by letting Orderer estimate the map.
 * ImportInpEstimatingMap checks the text, has RunMapEstimation write the input file and run the
 * engine, then reads the estimated map and cross data back and joins them into the target. The
 * steps hand data on through fixed file names in the current directory, so estimations sharing
 * that directory must run one at a time.
 */
#include "import_export/map_estimation.h"

#include "analyses/scan/engine_drivers.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "import_export/colocated_markers.h"
#include "import_export/import_files.h"
#include "import_export/suite_file_conversion.h"

std::vector<std::string> OrdererArguments(const std::string& name, const OrdererSettings& settings) {
  // The two test sizes go out with two decimals, so 0.35 becomes "0.35" but 0.004 becomes "0.00".
  return {"Orderer",
          "-i", kOrdererInputFile,
          "-o", kOrdererDataOutput,
          "-m", "",
          "-l", name + ".map",
          "-s", FormatText("%d", static_cast<int>(settings.seed)),
          "-M", settings.method,
          "-S", FormatText("%4.2f", settings.segregation_test_size),
          "-L", FormatText("%4.2f", settings.linkage_test_size),
          "-r", "0",
          "-f", settings.map_function == "Haldane" ? "1" : "2",
          "-p", "0.0",
          "-O", settings.objective == "SAL" ? "0" : "1"};
}

namespace {

// Why Orderer made no map: what the engine said about its input, which names
// the user's cross file where it named Orderer's copy of it; the generic
// message when it said nothing.
std::string EstimationFailure(const EngineRun& run, const std::string& cross_path) {
  std::string said = TrimWhitespace(run.message);
  if (said.empty()) return "Veltrixpad cannot recognize the INP file's format. ";
  const std::string copy = kOrdererInputFile;
  // The search resumes behind the inserted path, because that path may itself contain "tmp.inp":
  // with "/a/tmp.inp" put in at 6, the next search starts at 16. Resuming at the insertion would
  // match it again without end.
  for (std::size_t at = said.find(copy); at != std::string::npos;
       at = said.find(copy, at + cross_path.size())) {
    said.replace(at, copy.size(), cross_path);
  }
  return said;
}

}  // namespace

ImportOutcome RunMapEstimation(const EngineDrivers& drivers, const std::string& cross_text,
                               const std::string& cross_path, const std::string& name,
                               const OrdererSettings& settings) {
  if (!WriteImportFile(kOrdererInputFile, cross_text + "\n")) {
    return ImportOutcome::Failed(CannotCreateFileMessage(kOrdererInputFile));
  }
  const EngineRun run = drivers.RunOrderer(OrdererArguments(name, settings));
  // A code of 0 means failure here, the reverse of a process exit status, and a run that did not
  // reach its end fails whatever its code.
  if (!run.RanToEnd() || run.code == 0) {
    return ImportOutcome::Failed(EstimationFailure(run, cross_path));
  }
  return ImportOutcome::Done();
}

ImportOutcome ImportInpEstimatingMap(const EngineDrivers& drivers, const std::string& cross_text,
                                     const std::string& cross_path, const std::string& name,
                                     const OrdererSettings& settings,
                                     const std::string& target_path) {
  if (cross_text.find("-SampleSize") == std::string::npos) {
    return ImportOutcome::Failed("Not a valid cross information file.  ");
  }
  if (ImportOutcome estimated = RunMapEstimation(drivers, cross_text, cross_path, name, settings);
      !estimated.ok()) {
    return estimated;
  }
  std::string map_text;
  std::string estimated_cross;
  // One try covers both reads; the path carried by the exception tells which file could not be
  // read.
  try {
    map_text = ReadWholeFile(kEstimatedMapFile);
    estimated_cross = ReadWholeFile(kEstimatedCrossFile);
  } catch (const FileError& error) {
    return ImportOutcome::Failed("Veltrixpad cannot open the file <" + error.path() + ">. ");
  }
  // This must come before the join, which is handed both texts by move.
  RemoveColocatedMarkers(map_text, estimated_cross);
  const std::string joined = JoinMapAndCrossSections(std::move(map_text), std::move(estimated_cross));
  if (!WriteImportFile(target_path, joined + "\n")) {
    return ImportOutcome::Failed(CannotCreateFileMessage(target_path));
  }
  return ImportOutcome::Done();
}
