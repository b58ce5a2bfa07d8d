/*
 * Maps one trait by sampling a reversible-jump chain over data read from files, then writes a
 * summary and the chain itself. The entry points pass through engine::run_module to BayscanRun,
 * which parses the command and clears old results, and on to MapTrait, which loads, samples,
 * summarises and writes. One CallReport serves the whole call; PageMonitor lends it to the running
 * chain, so that progress goes out and a cancel comes in over the same shared page. A result of 1
 * means both files were written and checked; a failure or a cancel gives 0.
 */
#include "analyses/bayesian/bayscan.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <new>

#include "analyses/bayesian/bayscan_arguments.h"
#include "analyses/bayesian/bim_parameters.h"
#include "analyses/bayesian/chain_run.h"
#include "analyses/bayesian/chain_summary.h"
#include "analyses/bayesian/mapping_data.h"
#include "analyses/bayesian/model_priors.h"
#include "analyses/bayesian/rj_sampler.h"
#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/module_run.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/process_exit.h"
#include "foundation/whole_file.h"
#include "platform/shared_page.h"

namespace bayesian {
namespace {

constexpr const char* kParameterFile = "nval.dat";

// Where a call reports: the status line on the progress page, the log file,
// the console (unless quiet) and, for errors, the engine's error stream.
class CallReport {
 public:
  // Keeps a reference to the arguments, so it can be built before they are parsed: a parse error
  // is still logged if -e was read before it.
  explicit CallReport(const BayscanArguments& arguments)
      : page_(platform::OpenSharedPage(platform::kProgressPageName)), arguments_(arguments) {}

  // A status line never takes the place of a cancel text the chain has not
  // seen yet: a cancel that came while the call was starting or writing its
  // status would be lost, and the chain would run on.
  void Status(const std::string& text) {
    page_.WriteTextUnless(Prefix() + text, platform::kProgressPageCancelText);
  }
  bool CancelRequested() const { return page_.ReadText() == platform::kProgressPageCancelText; }
  // Answers the cancel text that stopped the chain.
  void Cancelled() {
    // Status would be refused here, because the page still holds the cancel text; a plain write
    // replaces it.
    page_.WriteText(Prefix() + "cancelled");
    Log("cancelled");
  }

  void Log(const std::string& line) {
    const std::string text = Prefix() + line + "\n";
    if (!arguments_.log_file.empty()) engine::append_text_file(arguments_.log_file, text);
    if (!arguments_.quiet) engine::console_printf("%s", text.c_str());
  }

  // Says why the call stops; its result is 0.
  int Fail(const std::string& reason) {
    // Unlike Status this overwrites a waiting cancel text, since the call is ending anyway. The
    // error goes out even when the call is quiet.
    page_.WriteText(Prefix() + reason);
    const std::string text = Prefix() + reason + "\n";
    if (!arguments_.log_file.empty()) engine::append_text_file(arguments_.log_file, text);
    engine::console_error_printf("%s", text.c_str());
    return 0;
  }

  void set_trait_known(bool known) { trait_known_ = known; }

 private:
  // Until parsing has succeeded the trait number may be just the default, so the prefix leaves it
  // out.
  std::string Prefix() const {
    return trait_known_ ? FormatText("Bayscan trait %d: ", arguments_.trait) : "Bayscan: ";
  }

  platform::SharedPage& page_;
  const BayscanArguments& arguments_;
  bool trait_known_ = false;
};

// Writes the status line and watches for the cancel text.
class PageMonitor final : public ChainMonitor {
 public:
  explicit PageMonitor(CallReport& report) : report_(report) {}

  // Returns false to stop the chain. The percentage counts within the current phase: with burnin
  // 10000 and niter 100000, done 5000 is 50% of the burn-in and done 50000 is 40% of the
  // iterations. With a burnin of 0 any positive done belongs to the second phase, so the division
  // is by niter.
  bool Continue(std::int64_t done, const ChainSettings& settings, int qtl_count) override {
    if (report_.CancelRequested()) return false;
    const bool burning = done <= settings.burnin;
    const std::int64_t part = burning ? settings.burnin : settings.niter;
    const std::int64_t into = burning ? done : done - settings.burnin;
    const int percent = static_cast<int>(100 * into / part);
    // Writes only on a change, not at every call. The phase is compared too, because both phases
    // can show the same percentage: with burnin and niter both 100, done 100 and done 200 each
    // give 100%.
    if (percent != last_percent_ || burning != last_burning_) {
      report_.Status(burning ? FormatText("burn-in %d%%", percent)
                             : FormatText("%d%% of %" PRId64 " iterations, %d QTL", percent,
                                          settings.niter, qtl_count));
      last_percent_ = percent;
      last_burning_ = burning;
    }
    return true;
  }

 private:
  CallReport& report_;
  // No real percentage is -1, so the first call writes a status.
  int last_percent_ = -1;
  bool last_burning_ = true;
};

// The error_code overload reports a failure instead of throwing it, and a file that does not exist
// is no error.
void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Writes one output file through `write`; false when it cannot be created.
template <class Write>
bool WriteFile(const std::string& path, Write write) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  write(out);
  // Buffered text may reach the disk only at the close, so a full disk can show up here.
  return std::fclose(out) == 0;
}

int MapTrait(const BayscanArguments& arguments, CallReport& report) {
  report.Status("reading the data");
  MappingData data;
  const std::string problem =
      LoadMappingData(arguments.map_file, arguments.cross_file, arguments.trait,
                      arguments.chromosome, arguments.quiet, arguments.log_file, &data);
  if (!problem.empty()) return report.Fail(problem);

  // Collects the remarks of the next three calls, which are logged together below the line
  // describing the run.
  std::vector<std::string> notes;
  const BimParameters parameters = LoadBimParameters(kParameterFile, &notes);
  const ModelPriors priors = ResolvePriors(parameters, data, &notes);
  const StartingState start = ResolveStart(parameters, priors, data, &notes);
  RunDescription run;
  run.seed = arguments.seed;
  run.settings = SettingsOf(parameters);
  // Counts the QTL the chain really starts with, which need not be the nqtl of the parameter file.
  run.start_qtl = static_cast<int>(start.points.size());
  report.Log(FormatText("%s, %d individuals, %d grid positions, seed %" PRIu64,
                        data.trait_name.c_str(), data.individuals(), data.points(),
                        arguments.seed));
  for (const std::string& note : notes) report.Log(note);

  RjSampler sampler(data, priors, start, arguments.seed);
  PageMonitor monitor(report);
  const ChainRecord record = RunChain(sampler, run.settings, monitor);
  // Must come before any writing: a cancelled chain leaves no files, as BayscanRun has already
  // removed the earlier ones.
  if (record.cancelled) {
    report.Cancelled();
    return 0;
  }
  const ChainSummary summary = SummariseChain(data, priors, record);
  const std::string chain_file = arguments.output_file + ".mov";
  if (!WriteFile(arguments.output_file,
                 [&](std::FILE* out) { WriteReport(out, data, priors, run, record, summary); })) {
    return report.Fail("The output file " + arguments.output_file + " cannot be written.");
  }
  if (!WriteFile(chain_file, [&](std::FILE* out) { WriteChain(out, data, priors, record); })) {
    // The summary is complete by now, but must not stay behind without its chain.
    RemoveQuietly(arguments.output_file);
    return report.Fail("The chain file " + chain_file + " cannot be written.");
  }
  // A chain that ran into values that are not numbers (priors too wide for
  // the doubles) has no result.
  for (const std::string& written : {arguments.output_file, chain_file}) {
    // Reads each file back as text, so whatever was printed is checked; 0 means that every line is
    // finite.
    const int line = FirstNonFiniteLine(ReadTextFileChars(written));
    if (line == 0) continue;
    const std::string message = FormatText(
        "The chain gave values that are not numbers (%s, line %d); the priors may be too wide.",
        written.c_str(), line);
    // One bad file condemns both, as they come from the same chain.
    RemoveQuietly(arguments.output_file);
    RemoveQuietly(chain_file);
    return report.Fail(message);
  }
  report.Status("done");
  report.Log(FormatText("done: %zu recorded states, %zu peaks", record.samples.size(),
                        summary.peaks.size()));
  return 1;
}

int BayscanRun(int argc, char** argv) {
  engine::engine_state().module_type = 0;  // not an engine module: no module's reading rules
  BayscanArguments arguments;
  CallReport report(arguments);
  const std::string problem = ParseBayscanArguments(argc, argv, &arguments);
  if (!problem.empty()) return report.Fail(problem);
  report.set_trait_known(true);
  RemoveQuietly(arguments.output_file);
  RemoveQuietly(arguments.output_file + ".mov");
  // A ProcessExit thrown while mapping becomes an ordinary failure with result 0, so the caller
  // goes on running.
  try {
    return MapTrait(arguments, report);
  } catch (const ProcessExit& exit) {
    return report.Fail("The data cannot be read" +
                       (exit.message().empty() ? std::string(".") : ": " + exit.message()));
  } catch (const std::bad_alloc&) {
    return report.Fail("There is not enough memory for the chain.");
  }
}

int BayscanCommandRun(int argc, char** argv) {
  // Runs outside the handlers of BayscanRun, which would turn a ProcessExit back into a result of
  // 0.
  if (BayscanRun(argc, argv) != 1) EndProcess(1, "the trait was not mapped");
  return 1;
}

}  // namespace

int Bayscan(int argc, char** argv) { return engine::run_module(argc, argv, BayscanRun); }

int BayscanCommand(int argc, char** argv) {
  return engine::run_module(argc, argv, BayscanCommandRun);
}

}  // namespace bayesian
