/*
 * Runs the score-test search either once over the data set or over a range of replicates read from
 * a file. Both reports are opened before the search, so one that cannot be created ends the run
 * early.
 */
#include "analyses/mim_workbench/mim_bootstrap_run.h"

#include <fstream>

#include "foundation/whole_file.h"

std::string MimBootstrapDetailName(const std::string& result) { return result + "-more.txt"; }

MimBootstrapOutcome RunMimBootstrap(MimScoreStudy& study, const MimBootstrapFiles& files,
                                    const MimScoreStudySettings& settings) {
  const std::ios::openmode mode =
      std::ios::binary | (files.append ? std::ios::app : std::ios::trunc);
  const std::string detailName = MimBootstrapDetailName(files.result);
  std::ofstream result(files.result, mode);
  if (!result) return {false, CannotCreateFileMessage(files.result)};
  std::ofstream detail(detailName, mode);
  if (!detail) return {false, CannotCreateFileMessage(detailName)};

  MimBootstrapOutcome outcome;
  if (files.internal) {
    RunScoreReplicate(result, 1, study, settings, detail, 0);
  } else {
    std::ifstream replicates(files.simulation, std::ios::binary);
    if (!replicates) return {false, "Veltrixpad cannot open the file <" + files.simulation + ">. "};
    outcome.message = RunScoreStudy(study, replicates, files.simulation, files.first, files.last,
                                    settings, result, detail);
  }
  // Closing flushes the buffered text, so the stream states tested next also show a failed last
  // write. A message from the search itself takes precedence.
  result.close();
  detail.close();
  if (outcome.message.empty()) {
    if (!result) outcome.message = CannotCreateFileMessage(files.result);
    else if (!detail) outcome.message = CannotCreateFileMessage(detailName);
  }
  // The flag is read after the search, so a stopped run leaves `written` false even when no
  // message was set.
  const bool cancelled = settings.cancel != nullptr && settings.cancel->load();
  outcome.written = outcome.message.empty() && !cancelled;
  return outcome;
}
