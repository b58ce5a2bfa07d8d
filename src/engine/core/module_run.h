#pragma once
// Module entries and module runs.
//
// A module is entered in process as `int X_main(int argc, char** argv)`. Each
// entry hands its work to run_module, which makes it one module run:
//
//   namespace {
//   int linkgen_run(int argc, char** argv) {
//     const ModuleStart run = start_module_run(argc, argv, kLinkgen, kPurpose);
//     ...
//     end_module_run(run);
//     return 1;
//   }
//   }  // namespace
//   int linkgen_main(int argc, char** argv) { return run_module(argc, argv, linkgen_run); }
//
// A run holds the process-wide run lock, works in the "C" locale, and ends
// early through a ProcessExit (fatal_error, "-h", the option menu's Quit, a
// reader that cannot go on): run_module catches it and returns its exit code.
// Whatever the run left allocated is released when it ends.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace engine {

using ModuleEntry = int (*)(int argc, char** argv);

// Runs `body` as one module run and returns its result, or the exit code of
// the ProcessExit that ended it.
int run_module(int argc, char** argv, ModuleEntry body);

// How a module run ended: it ran to its end and its entry returned `code`,
// or it ended early through a ProcessExit (an engine error, "-h", the option
// menu's Quit) with the exit code `code`. Callers need both: an early exit
// code can equal a result of the entry (Linkgen returns 1 for a map, and 1 is
// also the exit code of an error).
struct RunEnding {
  bool early = false;
  int code = 0;
  std::string message;  // an early end: why (the ProcessExit's message)
  std::string notes;    // what the run's readers changed in their input (note_input)

  // Two runs ended alike: the same way with the same code (what they said
  // may differ).
  bool operator==(const RunEnding& other) const {
    return early == other.early && code == other.code;
  }
};

// The console of a module run started by a caller: the input of the option
// menus and pauses (nullptr: an empty input, so a menu goes on at once with
// the values it has) and the two output streams.
struct ModuleConsole {
  FILE* input = nullptr;
  FILE* output = stdout;
  FILE* errors = stderr;
};

// Calls a module entry with the argument vector (args[0] is the program
// name) on the given console; the engine's console is restored afterwards.
// This is how the workbench runs modules. argv[argc] is nullptr, or the
// trailing text when one is given: a module that reads a text behind its last
// counted argument (Intscan's trait-number offset) finds it there. Returns
// how the run ended; an entry that does not go through run_module counts as
// having run to its end with its result.
RunEnding call_module(ModuleEntry entry, const std::vector<std::string>& args,
                      const ModuleConsole& console = {},
                      const std::optional<std::string>& trailing = std::nullopt);

}  // namespace engine
