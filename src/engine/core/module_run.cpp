#include "engine/core/module_run.h"

#include <locale.h>

#include <utility>

#include "engine/core/engine_state.h"
#include "engine/core/run_memory.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

// Switches the calling thread to the "C" locale for its lifetime, so that the
// engine writes and reads numbers with a decimal point whatever the user's
// locale.
class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(c_locale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
  }
  locale_t previous_;
};

// Marks the blocks allocated from now on as the run's and releases them when
// the run ends; the run's input notes start empty and the outer run's come
// back afterwards.
class RunScope {
 public:
  RunScope()
      : outer_(engine_state().run), outer_notes_(std::exchange(engine_state().input_notes, {})) {
    engine_state().run = ++engine_state().runs_started;
  }
  ~RunScope() {
    release_run_blocks(engine_state().run);
    engine_state().run = outer_;
    engine_state().input_notes = std::move(outer_notes_);
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  std::uint64_t outer_;
  std::string outer_notes_;
};

// An input that is at its end from the start.
FILE* empty_input() {
  static FILE* const input = [] {
    FILE* empty = std::fopen("/dev/null", "r");
    return empty != nullptr ? empty : std::tmpfile();
  }();
  return input;
}

// Puts a caller's console in place of the engine's for its lifetime.
class ConsoleScope {
 public:
  explicit ConsoleScope(const ModuleConsole& console) : state_(engine_state()) {
    saved_ = {state_.input, state_.output, state_.errors};
    state_.input = console.input != nullptr ? console.input : empty_input();
    state_.output = console.output;
    state_.errors = console.errors;
  }
  ~ConsoleScope() {
    std::fflush(state_.output);
    std::fflush(state_.errors);
    state_.input = saved_.input;
    state_.output = saved_.output;
    state_.errors = saved_.errors;
  }
  ConsoleScope(const ConsoleScope&) = delete;
  ConsoleScope& operator=(const ConsoleScope&) = delete;

 private:
  EngineState& state_;
  ModuleConsole saved_;
};

// Where run_module reports how its run ended: the ending of the innermost
// call_module in progress, or nowhere. Guarded by the run lock, which
// call_module holds for the whole call.
struct EndingReport {
  RunEnding ending;
  bool reported = false;
};
EndingReport* ending_report = nullptr;

// Makes `report` the place of reports for its lifetime.
class EndingReportScope {
 public:
  explicit EndingReportScope(EndingReport& report)
      : outer_(std::exchange(ending_report, &report)) {}
  ~EndingReportScope() { ending_report = outer_; }
  EndingReportScope(const EndingReportScope&) = delete;
  EndingReportScope& operator=(const EndingReportScope&) = delete;

 private:
  EndingReport* outer_;
};

void report_ending(RunEnding ending) {
  if (ending_report == nullptr) return;
  ending_report->ending = ending;
  ending_report->reported = true;
}

}  // namespace

int run_module(int argc, char** argv, ModuleEntry body) {
  auto lock = lock_engine_runs();
  CLocaleScope locale;
  RunScope run;
  try {
    const int result = body(argc, argv);
    report_ending({false, result, {}, engine_state().input_notes});
    return result;
  } catch (const ProcessExit& exit) {
    report_ending({true, exit.code(), exit.message(), engine_state().input_notes});
    return exit.code();
  }
}

RunEnding call_module(ModuleEntry entry, const std::vector<std::string>& args,
                const ModuleConsole& console, const std::optional<std::string>& trailing) {
  auto lock = lock_engine_runs();
  ConsoleScope scope(console);
  std::vector<std::string> words = args;
  std::string trailing_word = trailing.value_or(std::string());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(trailing ? trailing_word.data() : nullptr);
  EndingReport report;
  EndingReportScope reporting(report);
  const int result = entry(static_cast<int>(words.size()), argv.data());
  return report.reported ? report.ending : RunEnding{false, result, {}, {}};
}

}  // namespace engine
