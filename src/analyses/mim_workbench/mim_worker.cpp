#include "analyses/mim_workbench/mim_worker.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "analyses/mim/mim_model_text.h"
#include "analyses/mim_library/mulvix.h"
#include "analyses/mim_workbench/mim_effect_reports.h"
#include "analyses/mim_workbench/mim_library_drivers.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

// The words the window's jobs place behind the library command.
constexpr char kJobExtra[] = "2 1 3";


// How the library's last call on this thread ended.
MimJobOutcome LibraryOutcome() {
  const Mulvix::Outcome outcome = Mulvix::LastOutcome();
  switch (outcome.ending) {
    case Mulvix::Ending::kDone:
      return {};
    case Mulvix::Ending::kCancelled:
      return {MimJobOutcome::Ending::kCancelled, outcome.message};
    case Mulvix::Ending::kFailed:
      break;
  }
  return MimJobOutcome::Failed(outcome.message);
}

MimJobOutcome RunInLibrary(const std::string& command, int mode) {
  RunMulscan(command, mode, kJobExtra);
  return LibraryOutcome();
}

MimJobOutcome RunHook(const MimInProcessJobs::Job& hook, MimJobRecord& job, const char* what) {
  if (!hook)
    return MimJobOutcome::Failed(FormatText("The %s of the MIM window is not available.", what));
  return hook(job);
}

MimJobOutcome RunEffectReport(MimJobRecord& job, const std::string& command) {
  return UsesDetailedEffectReport(*job.mimSourceData) ? WriteEffectTestReport(job, command, 2)
                                                      : WriteEffectLrReport(job, command, 2);
}

// Job 2: the report is the job's result, so a report that cannot be
// created fails the job (the summary goes on without it).
MimJobOutcome EffectTests(MimJobRecord& job) {
  const MimJobOutcome report = RunEffectReport(job, job.mimCommandLine);
  if (report.Done() && !report.message.empty()) return MimJobOutcome::Failed(report.message);
  return report;
}

// Job 1: the library's estimate, then its effects from the in-process fit.
MimJobOutcome Estimate(MimJobRecord& job) {
  const MimJobOutcome library = RunInLibrary(job.mimCommandLine, kMimEstimate);
  if (!library.Done()) return library;
  MimModelEffects effects;
  const std::string unfitted = CollectModelEffects(job, &effects);
  if (!unfitted.empty()) return MimJobOutcome::Failed(unfitted);
  if (!UpdateNewModelFile(effects.values, job.mimEffectsDominance == 1 ? 1 : 0)) {
    return MimJobOutcome::Failed(
        FormatText("The effects could not be written into %s.", kNewModelFileName));
  }
  return {};
}

MimJobOutcome Summary(MimJobRecord& job) {
  job.mimSummaryStep = 0;
  const MimJobOutcome tests = RunEffectReport(job, job.mimSummaryCommands[0]);
  if (!tests.Done()) return tests;
  job.mimSummaryStep = 1;
  const MimJobOutcome estimate = RunInLibrary(job.mimSummaryCommands[1], kMimSummary);
  if (!estimate.Done()) return estimate;
  job.mimSummaryStep = 2;
  std::array<double, 100> unused{};
  RunMulscanN(job.mimSummaryCommands[2], kMimGraphFileName, unused.data());
  const MimJobOutcome graph = LibraryOutcome();
  return graph.Done() ? tests : graph;
}

// A refine job in the library; jobs 51 and 52 keep its result words.
MimJobOutcome RefineInLibrary(MimJobRecord& job) {
  if (job.mimJobCode == kMimAddQtl || job.mimJobCode == kMimAddEpistasis) {
    job.mimResultWords = RunMulscan(job.mimCommandLine, job.mimJobCode, kJobExtra);
    return LibraryOutcome();
  }
  return RunInLibrary(job.mimCommandLine, job.mimJobCode);
}

// Refine jobs 41 to 62: in process or in the library.
MimJobOutcome Refine(MimJobRecord& job, const MimInProcessJobs& inProcess) {
  const bool here = job.mimJobCode == kMimOptimize ? job.mimOptimizeInProcess == 1
                                                   : job.mimCriterion >= 7.0;
  if (here) return RunHook(inProcess.refine, job, "in-process search");
  job.mimDoneInProcess = 0;
  return RefineInLibrary(job);
}

// Half-sib data: the library's jobs on the data set itself, the others on
// the window's half-sib models.
MimJobOutcome RunHalfSibJob(MimJobRecord& job, const MimInProcessJobs& inProcess) {
  const bool library = job.mimJobCode == kMimAddEpistasis || job.mimJobCode == kMimTestQtl ||
                       job.mimJobCode == kMimTestEpistasis || job.mimJobCode == kMimSummary;
  if (!library) return RunHook(inProcess.halfSib, job, "half-sib job");
  const MulscanDataSet held(*job.mimSourceData);
  return job.mimJobCode == kMimSummary ? Summary(job) : RefineInLibrary(job);
}

}  // namespace

MimJobOutcome RunMimJob(MimJobRecord& job, const MimInProcessJobs& inProcess) {
  // Every job on half-sib data fits their probability grid.
  if (job.mimSourceData != nullptr) {
    const std::string missing = MissingHalfSibGridMessage(*job.mimSourceData);
    if (!missing.empty()) return MimJobOutcome::Failed(missing);
  }
  if (job.mimJobCode == kMimScoreSearch) {
    return RunHook(inProcess.scoreSearch, job, "score-test forward search");
  }
  if (job.mimSourceData == nullptr) return MimJobOutcome::Failed("The MIM job has no data set.");
  if (job.mimSourceData->m_halfSib == 1) return RunHalfSibJob(job, inProcess);

  std::FILE* command = std::fopen(kMimCommandFileName, "w");
  if (command == nullptr) {
    return MimJobOutcome::Failed(CannotCreateFileMessage(kMimCommandFileName));
  }
  std::fprintf(command, "%s\n", job.mimCommandLine.c_str());
  std::fclose(command);
  std::error_code ignored;
  std::filesystem::remove(kMimLibraryOutputFileName, ignored);

  // The library reads the engine's files, whose chromosomes begin at 0 cM;
  // what it gives the user to read (reports, messages, the profile graph)
  // stands on the data set's map.
  const MulscanMapPositions map(*job.mimSourceData);
  switch (job.mimJobCode) {
    case kMimEstimate:
      return Estimate(job);
    case kMimEffects:
      return EffectTests(job);
    case kMimNewModel:
      return RunInLibrary(job.mimCommandLine, kMimNewModel);
    case kMimOptimize:
    case kMimAddQtl:
    case kMimAddEpistasis:
    case kMimTestQtl:
    case kMimTestEpistasis:
      return Refine(job, inProcess);
    case kMimSummary:
      return Summary(job);
    default:
      return {};
  }
}
