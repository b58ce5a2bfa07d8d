/*
 * Runs the calls of the MIM library: each entry point copies its words into a Call, and Run passes
 * a body to the engine's module runner, which reaches that Call through a thread-local pointer.
 * CallBody finds the job, clears old results, parses the options, takes the held data set or reads
 * the files, and builds the fitter, the rules and the input model. RunModelJob then does the job,
 * mostly ending in HandBack, which checks the model and writes the files. Each ending goes through
 * CallReport, which sets the outcome and the log line; the result words and the outcome are read
 * from the Call after the run.
 */
#include "analyses/mim_library/mulvix.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim/mim_map_function.h"
#include "analyses/mim/mim_model_text.h"
#include "analyses/mim/mim_parameters.h"
#include "analyses/mim_library/engine_data_set.h"
#include "analyses/mim_library/eqtl_run.h"
#include "analyses/mim_library/job_progress.h"
#include "analyses/mim_library/library_files.h"
#include "analyses/mim_library/library_jobs.h"
#include "analyses/mim_library/model_report.h"
#include "analyses/mim_library/mulscan_arguments.h"
#include "analyses/mim_library/profile_graph.h"
#include "dataset/source_data.h"
#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "foundation/format_text.h"
#include "foundation/process_exit.h"
#include "platform/shared_page.h"

namespace mim_library {
namespace {

// The profile goes here unless an N_Mulscan call names a graph file of its own.
constexpr const char* kGraphFile = "mimgraphrlt.txt";
// The report's name of the map and cross of a data set held in memory.
constexpr const char* kHeldDataSetName = "(held-in-memory)";
// Buffers of the argument vector that the drivers hand over.
constexpr std::size_t kWordBuffer = 512;
// QTL of one chromosome closer than this (cM) are at one place: the model
// texts hold positions to about 1e-4 cM.
constexpr double kOnePlace = 1e-3;
// The word of an effect of the model whose LR lies within 0.00001 of zero.
constexpr const char* kSmallLrWord = "0.000011";

// kEqtl is set by the entry point and has no work code; the other jobs are found from the -I word.
// kUnknown survives until the command is parsed and then fails the call.
enum class Job {
  kUnknown,
  kEstimate,
  kEffectTest,
  kForward,
  kOptimise,
  kAddQtl,
  kAddEpistasis,
  kDropQtl,
  kDropEpistasis,
  kGraph,
  kEqtl,
};

// The comparison is case-sensitive, and case is all that separates some jobs: "smprtSeC" is the
// forward search, "sMprtSeC" adds a QTL. Adding a QTL and adding epistasis each have two codes.
Job JobOfCode(const std::string& code) {
  struct Entry {
    const char* code;
    Job job;
  };
  static constexpr Entry kCodes[] = {
      {"sMPrtseC", Job::kEstimate},     {"sMpTtsec", Job::kEffectTest},
      {"smprtSeC", Job::kForward},      {"sMpAtseC", Job::kOptimise},
      {"sMprtSeC", Job::kAddQtl},       {"sMprtAeC", Job::kAddQtl},
      {"sMprtsEC", Job::kAddEpistasis}, {"sMprtsBC", Job::kAddEpistasis},
      {"sMprTseC", Job::kDropQtl},      {"sMprEseC", Job::kDropEpistasis},
      {"sMpGtsec", Job::kGraph},
  };
  for (const Entry& entry : kCodes) {
    if (code == entry.code) return entry.job;
  }
  return Job::kUnknown;
}

// Unknown codes count as handing back a model, so a call refused for its code still removes the
// previous "NewModel.txt".
bool HandsBackModel(Job job) {
  return job != Job::kEffectTest && job != Job::kGraph && job != Job::kEqtl;
}

// One call: its words, what it hands back and how it ended.
struct Call {
  // Each filled place of results belongs to the buffer argv[k] of the caller; a place left unset
  // leaves that buffer as it was.
  Job job = Job::kUnknown;
  std::vector<std::string> words;
  std::vector<std::string> extras;  // the words behind the counted ones
  bool graph_file_behind = false;   // N_Mulscan: extras[0] names the graph file
  std::array<std::optional<std::string>, 8> results;
  Mulvix::Outcome outcome;
};

// The body receives nothing but argc and argv, so this is how it finds its Call. It is set for the
// length of one Run and null otherwise.
thread_local Call* current_call = nullptr;

// The graph file of the profile job.
std::string GraphFile(const Call& call) {
  // An empty file name behind the command counts as none given.
  return call.graph_file_behind && !call.extras.empty() && !call.extras[0].empty()
             ? call.extras[0]
             : std::string(kGraphFile);
}

// Kept per thread, so a caller must ask for the outcome on the thread that made the call.
thread_local Mulvix::Outcome last_outcome;

// The value of an option among the words; empty when it is not there.
std::string OptionValue(const std::vector<std::string>& words, const std::string& option) {
  // Works on the raw words, before any checking, so the job is known even when the command turns
  // out to be malformed. An option that is the last word has no value and gives the empty text.
  for (size_t i = 1; i + 1 < words.size(); ++i) {
    if (words[i] == option) return words[i + 1];
  }
  return "";
}

// Writes the words that say "nothing" for the job's result, so that a call
// that ends early hands back valid words.
void SetEmptyResults(Call& call) {
  // These are the places that TestOneEffect, SetBestQtlWords and SetBestEpistasisWords fill later,
  // so the ranges must change together. Adding a QTL leaves place 0 alone, adding epistasis places
  // 0 to 4.
  if (call.job == Job::kEffectTest) {
    for (int k = 0; k < 4; ++k) call.results[k] = "0";
  } else if (call.job == Job::kAddQtl) {
    for (int k = 1; k < 4; ++k) call.results[k] = "0";
  } else if (call.job == Job::kAddEpistasis) {
    for (int k = 5; k < 8; ++k) call.results[k] = "0";
  }
}

// What a call knows while it runs.
class CallReport {
 public:
  // Both arguments are kept by reference. CallBody creates the report before parsing, and the log
  // file name and trait are picked up from the arguments as they stand when the call ends. The
  // three endings return the value the body must return: 1 for Done, 0 for the others.
  CallReport(Call& call, const MulscanArguments& arguments) : call_(call), arguments_(arguments) {}

  int Fail(const std::string& message) {
    // A failure is told in four places: the outcome for the caller, the engine's error stream, the
    // log and the shared progress page, where "Job-end" marks it.
    call_.outcome = {Mulvix::Ending::kFailed, message};
    std::fprintf(engine::engine_state().errors, "%s: %s\n", call_.words[0].c_str(),
                 message.c_str());
    AppendLine(arguments_.log_file, LogPrefix() + "failed: " + message);
    platform::OpenSharedPage(platform::kProgressPageName).WriteText("Job-end : " + message);
    return 0;
  }
  // A cancelled call hands back the words that say "nothing", also when
  // the cancel came after a search had found its best place.
  int Cancel() {
    SetEmptyResults(call_);
    call_.outcome = {Mulvix::Ending::kCancelled, "cancelled"};
    AppendLine(arguments_.log_file, LogPrefix() + "cancelled");
    return 0;
  }
  int Done(const std::string& message) {
    call_.outcome = {Mulvix::Ending::kDone, message};
    AppendLine(arguments_.log_file, LogPrefix() + message);
    return 1;
  }

 private:
  std::string LogPrefix() const {
    // Gives lines such as "Mulscan sMPrtseC trait 1: cancelled". It needs words[0], so a call must
    // have at least its name.
    return FormatText("%s %s trait %d: ", call_.words[0].c_str(), arguments_.work_code.c_str(),
                      arguments_.first_trait);
  }

  Call& call_;
  const MulscanArguments& arguments_;
};

// The data set held for the calls on this thread (MulscanDataSet).
thread_local const CSourceData* held_data_set = nullptr;
// The data set whose map positions the calls on this thread give
// (MulscanMapPositions).
thread_local const CSourceData* held_map = nullptr;

// Everything a model job works with.
struct JobContext {
  // Declared before the fitter, and so destroyed after it: when the job reads files, source points
  // into this member and the fitter is built on that data.
  EngineDataSet data;                  // read from the -m and -i files
  const CSourceData* source = nullptr;  // data.source or the held data set
  // The 0-based record within source, which is what the fitter and the model writer take; the
  // trait number of the command is 1-based.
  int record = 0;
  std::unique_ptr<ModelFitter> fitter;
  // The limits and the penalty of the searches, filled in CallBody from the arguments once the
  // number of individuals is known.
  SearchRules rules;
  std::string trait_name;
  MimSearchModel input;
};

// Takes the held data set for the call's job; the empty text, or why the
// job cannot run on it.
std::string UseHeldDataSet(const Call& call, const MulscanArguments& arguments,
                           JobContext& context) {
  const CSourceData& source = *held_data_set;
  if (call.job == Job::kEqtl) return "The eQTL run reads its data from the -m and -i files.";
  // A model job works on one trait, so a range such as "-t 1-3" is refused here as well.
  if (arguments.first_trait != arguments.last_trait || arguments.first_trait < 1 ||
      arguments.first_trait > source.m_traitCount) {
    return FormatText("The trait -t %d is not one of the %d traits of the data set.",
                      arguments.first_trait, source.m_traitCount);
  }
  context.source = &source;
  // Traits of a held data set are taken directly by number, without the SelectTrait step that the
  // file path needs.
  context.record = arguments.first_trait - 1;
  context.trait_name = source.TraitName(context.record);
  return "";
}

// The criterion's formula sees a count of at least 2. CallBody refuses traits with fewer than 3
// values before this, so the floor takes effect for other callers alone.
double Penalty(const MulscanArguments& arguments, int individuals) {
  return CriterionPenalty(arguments.criterion, std::max(individuals, 2), arguments.criterion_x);
}

// Reads the input model; the empty text or why it cannot be used.
std::string ReadInputModel(const MulscanArguments& arguments, JobContext& context) {
  // Opened separately to tell an unreadable file from one without a model, then used again below
  // to look at the file's words.
  std::ifstream probe(arguments.model_file);
  if (!probe.is_open()) return "The model file " + arguments.model_file + " cannot be read.";
  // The reader fills plain arrays, so the rows are allocated at their maximum and cut down to the
  // counts it returns.
  std::vector<CMimQtlRow> qtl(kMimMaxQtlRows);
  std::vector<CMimEpistasisRow> pairs(kMimMaxPairRows);
  int qtlCount = 0;
  int pairCount = 0;
  std::string problem;
  if (ReadMimModelFile(*context.source, qtlCount, qtl.data(), pairCount, pairs.data(),
                       arguments.model_file, &problem) == 0) {
    // A zero with a problem text is an error in the file; a zero without one still has to be told
    // apart from a valid model without QTL.
    if (!problem.empty()) return "The model file cannot be used: " + problem + ".";
    // A model without QTL reads as none; anything else that reads as none is
    // not a model.
    std::string word;
    // The word after the first "-k" decides: "-k 0" is an empty model and goes on, while another
    // word there, or no "-k" at all, makes the file no model.
    bool empty_model = false;
    for (std::string previous; probe >> word; previous = word) {
      if (previous == "-k") {
        empty_model = word == "0";
        break;
      }
    }
    if (!empty_model) return "The model file " + arguments.model_file + " holds no model.";
  }
  qtl.resize(qtlCount);
  pairs.resize(pairCount);
  // The rows are translated for the cross at hand, so the fitter must exist before this function
  // is called.
  return ModelFromRows(qtl, pairs, context.fitter->ThreeGenotype(), &context.input);
}

bool WriteModelText(const JobContext& context, const MimSearchModel& model,
                    const std::vector<double>& values, double loglik, double bic,
                    const std::string& path) {
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  // The rows are made from the model and its values in effect-list order. RunModelJob passes no
  // values for the starting model, which has not been fitted yet.
  ModelToRows(model, values, context.fitter->ThreeGenotype(), &qtl, &pairs);
  return WriteMimModelFile(context.record, static_cast<int>(qtl.size()), qtl.data(),
                           static_cast<int>(pairs.size()), pairs.data(), *context.source,
                           loglik, bic, path);
}

std::string LrWord(double lr) {
  // The substitute word keeps a tested effect different from "0", the word for an effect without a
  // test: an LR of 0.000004 gives "0.000011", one of 9 gives "9.000000".
  return std::fabs(lr) <= 0.00001 ? kSmallLrWord : FormatText("%.6f", lr);
}

// sMpTtsec: the result words of the effect test k i j.
int TestOneEffect(Call& call, CallReport& job, JobContext& context) {
  const auto number = [&](size_t k) {
    // Missing words read as 0, which becomes index -1 below and fails the range checks.
    return k < call.extras.size() ? std::atoi(call.extras[k].c_str()) : 0;
  };
  const int kind = number(0);
  const int i = number(1) - 1;
  const int j = number(2) - 1;
  const MimSearchModel& model = context.input;
  const int n = model.qtlCount;
  const bool three = context.fitter->ThreeGenotype();
  const std::vector<ModelEffect> effects = ListModelEffects(model, three);
  // The places in the effect list of the tested effects: one for k 1 and 2,
  // one per type for k 3 (-1: not in the model).
  std::vector<int> places;
  const auto find = [&](auto match) {
    for (int e = 0; e < static_cast<int>(effects.size()); ++e) {
      if (match(effects[e])) return e;
    }
    return -1;
  };
  // Kind 1 is the additive and kind 2 the dominance effect of QTL i. Kind 2 in a two-genotype
  // model falls through to the failure message, as such models have no dominance effects.
  if ((kind == 1 || (kind == 2 && three)) && i >= 0 && i < n) {
    const auto wanted = kind == 1 ? ModelEffect::Kind::kAdditive : ModelEffect::Kind::kDominance;
    places.push_back(find([&](const ModelEffect& e) { return e.kind == wanted && e.qtl == i; }));
  } else if (kind == 3 && i >= 0 && j >= 0 && i < n && j < n && i != j) {
    // The pair number is asked for with the smaller index first, so "3 2 5" and "3 5 2" test the
    // same pair.
    const int pair = MimPairNumber(std::min(i, j), std::max(i, j), n);
    for (int type = 0; type < kMimEpistasisKinds; ++type) {
      // One place is stored per type, found or not, so the position in places remains the type
      // number and with it the number of the result word.
      places.push_back(find([&](const ModelEffect& e) {
        return !e.IsMain() && e.pair == pair && e.type == type;
      }));
    }
  } else if (call.extras.empty()) {
    return job.Fail("The effect test needs the words \"k i j\" behind the command.");
  } else {
    return job.Fail(FormatText("The effect test \"%d %d %d\" names no effect of the model.", kind,
                               i + 1, j + 1));
  }
  // One full fit serves as the reference for all the tested effects.
  const ModelFit fit = context.fitter->Fit(model);
  if (fit.Failed()) return job.Fail("The fit of the model failed.");
  std::string message = "LR";
  for (size_t k = 0; k < places.size(); ++k) {
    // Effects that the model lacks keep the "0" set at the start of the call.
    if (places[k] < 0) continue;
    const ModelFit held = context.fitter->FitHolding(model, {places[k]});
    // An ln L of -120.5 against -125.0 with the effect held at zero gives an LR of 9. A failed
    // held fit counts as 0, which LrWord still writes as a tested effect.
    const double lr = held.Failed() ? 0.0 : 2.0 * (fit.loglik - held.loglik);
    call.results[k] = LrWord(lr);
    message += " " + effects[places[k]].Label() + " " + *call.results[k];
  }
  return job.Done(message);
}

// Why the model a job hands back is no estimate (empty when it is one):
// two QTL at one place (whose effects no data can tell apart), a fit whose
// effects are not finite numbers, or one whose effects cannot be told apart
// (ModelFitter::Estimable).
std::string EstimateProblem(ModelFitter& fitter, const JobOutcome& outcome,
                            const MapShift& shift) {
  const MimSearchModel& model = outcome.model;
  // All pairs are compared, not just neighbours, so the check does not depend on the order of the
  // QTL. Positions 10.0000 and 10.0005 on one chromosome are one place; 10.000 and 10.002 are not.
  for (int a = 0; a < model.qtlCount; ++a) {
    for (int b = a + 1; b < model.qtlCount; ++b) {
      if (model.chromosomes[a] == model.chromosomes[b] &&
          std::fabs(model.positions[a] - model.positions[b]) < kOnePlace) {
        return FormatText("The model cannot be estimated: QTL %d and QTL %d are at one place "
                          "(chromosome %d, %.1f cM), so that their effects cannot be told apart.",
                          a + 1, b + 1, model.chromosomes[a] + 1,
                          shift.MapPosition(model.chromosomes[a], model.positions[a]));
      }
    }
  }
  // Checked apart from the log-likelihood, because a fit can have a finite ln L and still hold an
  // effect that is not a number.
  for (double value : outcome.fit.values) {
    if (!std::isfinite(value)) {
      return "The model cannot be estimated: its fit gives effects that are not finite numbers.";
    }
  }
  // A model without QTL has no effects to tell apart. Estimable comes last, since by default it
  // forms the whole covariance matrix.
  if (model.qtlCount == 0 || fitter.Estimable(model)) return "";
  return "The model cannot be estimated: its fit is singular, so that its effects cannot be told "
         "apart (a QTL whose genotypes nothing tells, or QTL that nothing tells apart).";
}

// The report, "NewModel.txt" and the output model of a job's model.
int HandBack(Call& call, CallReport& job, JobContext& context, const MulscanArguments& arguments,
             const JobOutcome& outcome, JobProgress& progress) {
  // All the checks, and the effect tests below, come before the first write. A job that is
  // cancelled or fails in them therefore leaves "NewModel.txt" with the model it started from.
  if (outcome.cancelled) return job.Cancel();
  if (outcome.fit.Failed()) return job.Fail("The fit of the model failed.");
  ModelFitter& fitter = *context.fitter;
  const std::string unestimable = EstimateProblem(fitter, outcome, context.rules.shift);
  if (!unestimable.empty()) return job.Fail(unestimable);
  const bool three = fitter.ThreeGenotype();
  const int parameters = static_cast<int>(ListModelEffects(outcome.model, three).size());
  const double bic = Criterion(outcome.fit, parameters, context.rules.penalty);
  std::string report;
  // The tests and the covariance matrix serve the report alone, so they are skipped when no -o
  // file is asked for.
  if (!arguments.output_file.empty()) {
    progress.Status("Eff-%02d : effect tests", parameters);
    const EffectTests tests = TestEffects(fitter, outcome.model, outcome.fit);
    if (tests.cancelled) return job.Cancel();
    ReportHeading heading;
    heading.trait = arguments.first_trait;
    heading.trait_name = context.trait_name;
    // With a held data set, data.source was never loaded and differs from source; the headings
    // then name no files, because the -m and -i names of the command were not read.
    const bool files = context.source == context.data.source.get();
    heading.map_file = files ? arguments.map_file : kHeldDataSetName;
    heading.cross_file = files ? arguments.cross_file : kHeldDataSetName;
    // The forward search starts from the empty model and does not read the -E file, so its name
    // would be wrong here.
    heading.model_file = call.job == Job::kForward ? "none" : arguments.model_file;
    heading.work_code = arguments.work_code;
    heading.cross = context.source->m_crossType;
    heading.map_function =
        MimMapFunction(context.source->m_mapFunction) == MapFunction::kHaldane ? "Haldane"
                                                                                : "Kosambi";
    heading.criterion = arguments.criterion;
    heading.penalty = context.rules.penalty;
    report = ModelReportText(heading, outcome.model, three, fitter.Individuals(),
                             fitter.NullFit(), outcome.fit, tests,
                             fitter.Covariance(outcome.model), context.rules.shift);
  }
  if (!WriteModelText(context, outcome.model, outcome.fit.values, outcome.fit.loglik, bic,
                      kNewModelFileName)) {
    return job.Fail(std::string("The file ") + kNewModelFileName + " cannot be written.");
  }
  // A second copy of the same model text, under the name the caller chose.
  if (!arguments.output_model_file.empty() &&
      !WriteModelText(context, outcome.model, outcome.fit.values, outcome.fit.loglik, bic,
                      arguments.output_model_file)) {
    return job.Fail("The file " + arguments.output_model_file + " cannot be written.");
  }
  // Written last, so when this fails both model files already hold the new model.
  if (!report.empty() && !WriteWholeFile(arguments.output_file, report)) {
    return job.Fail("The file " + arguments.output_file + " cannot be written.");
  }
  return job.Done(FormatText("a model of %d QTL and %d epistatic effects, ln L %.6f, BIC %.4f",
                             outcome.model.qtlCount,
                             EpistaticEffectCount(outcome.model, three), outcome.fit.loglik,
                             bic));
}

void SetBestQtlWords(Call& call, const BestQtl& best, const CSourceData& source) {
  // When nothing was found, the words keep the "0" of SetEmptyResults.
  if (!best.found) return;
  int left = 0;
  double r_left = 0.0;
  double r_right = 0.0;
  // Gives left as a 1-based marker number on the chromosome, hence left - 1 as the index below.
  // With marker 4 at 30.0 cM, a position of 37.5 gives the words "4" and "7.500000".
  PositionToInterval(best.position, best.chromosome, left, r_left, r_right, source,
                     OnMarker::kKeep);
  const double distance = best.position - source.m_markers[best.chromosome][left - 1].m_position;
  call.results[1] = FormatText("%d", best.chromosome + 1);
  call.results[2] = FormatText("%d", left);
  call.results[3] = FormatText("%f", distance);
}

void SetBestEpistasisWords(Call& call, const BestEpistasis& best) {
  if (!best.found) return;
  call.results[5] = FormatText("%d", best.first + 1);
  call.results[6] = FormatText("%d", best.second + 1);
  // The type is 0-based in the search result and handed back shifted by 3, so type 0 becomes "3".
  call.results[7] = FormatText("%d", best.type + 3);
}

int RunModelJob(Call& call, CallReport& job, JobContext& context, const MulscanArguments& arguments,
                JobProgress& progress) {
  ModelFitter& fitter = *context.fitter;
  const bool three = fitter.ThreeGenotype();
  // CallBody removed the old "NewModel.txt" before this point, so the file now comes only from
  // this call.
  if (HandsBackModel(call.job)) {
    // Until the job ends, "NewModel.txt" holds the model it started from.
    const MimSearchModel start = call.job == Job::kForward ? EmptyModel() : context.input;
    if (!WriteModelText(context, start, {}, 0.0, 0.0, kNewModelFileName)) {
      return job.Fail(std::string("The file ") + kNewModelFileName + " cannot be written.");
    }
  }
  switch (call.job) {
    case Job::kEffectTest:
      return TestOneEffect(call, job, context);
    case Job::kEstimate:
      return HandBack(call, job, context, arguments,
                      {context.input, fitter.Fit(context.input)}, progress);
    case Job::kForward:
      // Searches from no QTL; the other model jobs start from the input model.
      return HandBack(call, job, context, arguments,
                      SearchForward(fitter, context.rules, progress), progress);
    case Job::kOptimise:
      return HandBack(call, job, context, arguments,
                      OptimizeModel(fitter, context.input, progress), progress);
    case Job::kAddQtl: {
      BestQtl best;
      const JobOutcome outcome = AddQtl(fitter, context.input, context.rules, progress, &best);
      // Must come before HandBack, whose Cancel sets these words back to "0"; in the other order a
      // cancelled call would return a found place.
      SetBestQtlWords(call, best, *context.source);
      return HandBack(call, job, context, arguments, outcome, progress);
    }
    case Job::kAddEpistasis: {
      BestEpistasis best;
      const JobOutcome outcome =
          AddEpistasis(fitter, context.input, context.rules, progress, &best);
      // Placed before HandBack for the same reason as the words of the best QTL.
      SetBestEpistasisWords(call, best);
      return HandBack(call, job, context, arguments, outcome, progress);
    }
    case Job::kDropQtl:
      return HandBack(call, job, context, arguments,
                      DropQtl(fitter, context.input, context.rules, progress), progress);
    case Job::kDropEpistasis:
      return HandBack(call, job, context, arguments,
                      DropEpistasis(fitter, context.input, context.rules, progress), progress);
    // Writes a profile instead of a model, so HandBack and its estimate checks are not used. A
    // cancelled scan leaves no graph file, since CallBody removed the old one.
    case Job::kGraph: {
      const Profile profile =
          ProfileScan(fitter, context.input, *context.source, arguments.walk, progress,
                      context.rules.shift);
      if (profile.cancelled) return job.Cancel();
      const std::string file = GraphFile(call);
      if (!WriteWholeFile(file, ProfileGraphText(profile, *context.source, three,
                                                 context.rules.shift))) {
        return job.Fail("The graph file " + file + " cannot be written.");
      }
      return job.Done(FormatText("the profile of %zu positions in %s", profile.points.size(),
                                 file.c_str()));
    }
    default:
      return job.Fail("The work code " + arguments.work_code + " is not one of Mulscan's.");
  }
}

int RunEqtlCall(CallReport& job, EngineDataSet& data, const MulscanArguments& arguments) {
  JobProgress progress(FormatText("Trait-%d : eQTL run to trait %d", arguments.first_trait,
                                  arguments.last_trait));
  bool cancelled = false;
  std::string summary;
  // The cancel flag is looked at before the problem text, so a cancelled run is reported as
  // cancelled even if it also returned a message.
  const std::string problem = RunEqtl(data, arguments, progress, &cancelled, &summary);
  if (cancelled) return job.Cancel();
  if (!problem.empty()) return job.Fail(problem);
  return job.Done(summary);
}

// Ignores its parameters, as the words were already copied into the current Call. The job is found
// and its results reset before the command is parsed, so a malformed command also hands back valid
// words.
int CallBody(int, char**) {
  Call& call = *current_call;
  engine::engine_state().module_type = 0;  // not an engine module: no module's reading rules
  MulscanArguments arguments;
  CallReport job(call, arguments);
  // An eQTL call was marked by its entry point and keeps that job whatever its -I says.
  if (call.job != Job::kEqtl) call.job = JobOfCode(OptionValue(call.words, "-I"));
  SetEmptyResults(call);
  // Done ahead of parsing, so a refused command cannot leave an earlier call's model to be taken
  // for its own.
  if (HandsBackModel(call.job)) RemoveQuietly(kNewModelFileName);
  const std::string problem = ParseMulscanArguments(call.words, &arguments);
  if (!problem.empty()) return job.Fail(problem);
  if (call.job == Job::kUnknown) {
    return job.Fail("The work code " + arguments.work_code + " is not one of Mulscan's.");
  }
  // These names come from the arguments, so the old files can be removed only after a successful
  // parse.
  if (call.job == Job::kEqtl) {
    const EqtlFiles files = EqtlFileNames(arguments.map_file);
    RemoveQuietly(files.profiles);
    RemoveQuietly(files.tests);
    RemoveQuietly(arguments.output_file);
  } else if (call.job == Job::kGraph) {
    RemoveQuietly(GraphFile(call));
  } else if (HandsBackModel(call.job)) {
    RemoveQuietly(arguments.output_file);
    RemoveQuietly(arguments.output_model_file);
  }
  try {
    JobContext context;
    // A held data set takes precedence over the -m and -i files, which are then not read.
    if (held_data_set != nullptr) {
      const std::string unusable = UseHeldDataSet(call, arguments, context);
      if (!unusable.empty()) return job.Fail(unusable);
    } else {
      const std::string unread = LoadEngineDataSet(arguments.map_file, arguments.cross_file,
                                                   arguments.log_file, &context.data);
      if (!unread.empty()) return job.Fail(unread);
      // Leaves before the trait check below, because the eQTL run accepts a range of traits.
      if (call.job == Job::kEqtl) return RunEqtlCall(job, context.data, arguments);
      // The lower bound needs no check here: parsing already refused trait numbers below 1.
      if (arguments.first_trait != arguments.last_trait ||
          arguments.first_trait > context.data.TraitCount()) {
        return job.Fail(FormatText("The trait -t %d is not one of the %d traits of %s.",
                                   arguments.first_trait, context.data.TraitCount(),
                                   arguments.cross_file.c_str()));
      }
      context.source = context.data.source.get();
      // SelectTrait returns the record to fit; the trait's name is looked up by the trait number
      // instead.
      context.record = SelectTrait(context.data, arguments.first_trait - 1);
      context.trait_name = context.data.trait_names[arguments.first_trait - 1];
    }
    JobProgress progress(
        FormatText("Trait-%02d : %s", arguments.first_trait, arguments.work_code.c_str()));
    // The fitter watches the cancel flag of this progress object, so a cancel stops its scans
    // between candidates.
    context.fitter = MakeModelFitter(*context.source, context.record, progress.CancelFlag());
    // Fewer than 3 values, or a failed model without QTL, leave nothing to compare a model with.
    // The check precedes the penalty, which depends on the count.
    if (context.fitter->Individuals() < 3 || context.fitter->NullFit().Failed()) {
      return job.Fail(FormatText("Trait %d has too few values, or values that do not vary.",
                                 arguments.first_trait));
    }
    context.rules.source = context.source;
    // Without a held map the shift keeps its default.
    if (held_map != nullptr) context.rules.shift = MapShift::Between(*context.source, *held_map);
    context.rules.penalty = Penalty(arguments, context.fitter->Individuals());
    context.rules.margin = arguments.margin;
    context.rules.max_qtl = arguments.max_qtl;
    context.rules.max_epistasis = arguments.max_epistasis;
    context.rules.walk = arguments.walk;
    // Needs the fitter built above, because the input model is read for its genotype classes. The
    // forward search skips this, so it runs without a model file.
    if (call.job != Job::kForward) {
      const std::string unusable = ReadInputModel(arguments, context);
      if (!unusable.empty()) return job.Fail(unusable);
    }
    return RunModelJob(call, job, context, arguments, progress);
  } catch (const ProcessExit& exit) {
    // Reading code that ends the process by this exception is turned into an ordinary failed call,
    // so the calling program goes on.
    return job.Fail("The data cannot be read" +
                    (exit.message().empty() ? std::string(".") : ": " + exit.message()));
  } catch (const std::bad_alloc&) {
    return job.Fail("There is not enough memory for the job.");
  }
}

Call CallOf(Job job, int argc, char** argv, int extras) {
  Call call;
  call.job = job;
  // The words are copied, so later changes to the caller's buffers do not affect the call. A null
  // word becomes an empty one.
  for (int k = 0; k < argc; ++k) call.words.emplace_back(argv[k] != nullptr ? argv[k] : "");
  // Reads behind the counted words and stops at the first null, so a caller must end argv with a
  // null or supply all the extra words.
  for (int k = 0; k < extras && argv[argc + k] != nullptr; ++k) call.extras.emplace_back(argv[argc + k]);
  return call;
}

int Run(Call& call, int argc, char** argv, engine::ModuleEntry body) {
  current_call = &call;
  // The body finds the Call through the pointer set above, which is cleared afterwards because the
  // Call belongs to the entry point's stack.
  const int result = engine::run_module(argc, argv, body);
  current_call = nullptr;
  last_outcome = call.outcome;
  // Both must agree: the runner returned 1 and the body recorded Done. A run that ended before
  // reaching Done gives 0.
  return result == 1 && call.outcome.ending == Mulvix::Ending::kDone ? 1 : 0;
}

// Writes the result words into the caller's buffers.
void WriteResults(const Call& call, char** argv) {
  for (size_t k = 0; k < call.results.size(); ++k) {
    // Overwrites the caller's words in place, so each buffer that gets a result must have 512
    // bytes; longer text is cut to fit. Adding a QTL, for example, changes argv[1] to argv[3].
    if (call.results[k]) std::snprintf(argv[k], kWordBuffer, "%s", call.results[k]->c_str());
  }
}

// A shell's call: prints the result words and the outcome; a call that did
// not do its job ends as an engine error.
int CommandBody(int argc, char** argv) {
  const int result = CallBody(argc, argv);
  const Call& call = *current_call;
  FILE* out = engine::engine_state().output;
  if (call.job == Job::kEffectTest || call.job == Job::kAddQtl ||
      call.job == Job::kAddEpistasis) {
    std::string words;
    // Places that the job does not use are printed as "-", which keeps the position of the others
    // readable.
    for (const auto& word : call.results) words += " " + word.value_or("-");
    std::fprintf(out, "%s: result words%s\n", call.words[0].c_str(), words.c_str());
  }
  // The result words are printed before this, so they appear for a failed call too.
  if (result != 1) EndProcess(1, call.outcome.message);
  std::fprintf(out, "%s: %s\n", call.words[0].c_str(), call.outcome.message.c_str());
  return 1;
}

int Command(Job job, int argc, char** argv) {
  // Takes no words behind the counted ones and writes nothing back into argv; the results go to
  // the output stream.
  Call call = CallOf(job, argc, argv, 0);
  return Run(call, argc, argv, CommandBody);
}

}  // namespace
}  // namespace mim_library

using mim_library::Job;

int Mulvix::Mulscan(int argc, char** argv) {
  // Up to three extra words are taken for the "k i j" of the effect test.
  mim_library::Call call = mim_library::CallOf(Job::kUnknown, argc, argv, 3);
  const int result = mim_library::Run(call, argc, argv, mim_library::CallBody);
  // Runs after failed and cancelled calls as well, so the buffers then hold the "0" words instead
  // of the command's own.
  mim_library::WriteResults(call, argv);
  return result;
}

int Mulvix::N_Mulscan(int argc, char** argv, double*) {
  mim_library::Call call = mim_library::CallOf(Job::kUnknown, argc, argv, 1);
  // The single extra word is the graph file; the flag keeps GraphFile from reading the "k" of a
  // plain Mulscan call as a file name.
  call.graph_file_behind = true;
  return mim_library::Run(call, argc, argv, mim_library::CallBody);
}

int Mulvix::e_Mulscan(int argc, char** argv) {
  // The job is fixed here, so the work code among the words is not looked up.
  mim_library::Call call = mim_library::CallOf(Job::kEqtl, argc, argv, 0);
  return mim_library::Run(call, argc, argv, mim_library::CallBody);
}

int Mulvix::MulscanCommand(int argc, char** argv) {
  return mim_library::Command(Job::kUnknown, argc, argv);
}

int Mulvix::N_MulscanCommand(int argc, char** argv) {
  return mim_library::Command(Job::kUnknown, argc, argv);
}

int Mulvix::e_MulscanCommand(int argc, char** argv) {
  return mim_library::Command(Job::kEqtl, argc, argv);
}

Mulvix::Outcome Mulvix::LastOutcome() { return mim_library::last_outcome; }

MulscanDataSet::MulscanDataSet(const CSourceData& source)
    : previous_(mim_library::held_data_set) {
  // Keeps the address, not a copy, so the data set must outlive this object. The earlier pointer
  // is saved, which lets these objects nest if they are destroyed in reverse order on the same
  // thread.
  mim_library::held_data_set = &source;
}

MulscanDataSet::~MulscanDataSet() { mim_library::held_data_set = previous_; }

MulscanMapPositions::MulscanMapPositions(const CSourceData& source)
    : previous_(mim_library::held_map) {
  // Works like MulscanDataSet, but the data set given here supplies map positions alone: CallBody
  // derives the shift from it, and the fits still use the job's own data.
  mim_library::held_map = &source;
}

MulscanMapPositions::~MulscanMapPositions() { mim_library::held_map = previous_; }
