#pragma once
// Engine command strings made into argument vectors.
//
// A working window writes each engine run as one command string: the module's
// name and its options separated by white space, usually closed by "> NULL".
// The drivers split it into the argument vector that a command-line program
// receives. Plain splitting makes every word one argument. The output-path
// rule keeps a path behind "-o" whole, blanks included: it runs to the end of
// its ".qrt" extension (else its ".txt" extension), and a path without either
// runs up to the next option word, so that an output file may lie in a folder
// whose name holds blanks.
//
// One run has 50 argument slots of 512 bytes: at most 49 arguments (the last
// slot holds the trait-number text that some drivers place behind the counted
// arguments), each at most 511 bytes long. A command beyond these limits is
// refused whole, never cut.

#include <string>
#include <vector>

inline constexpr int kEngineArgumentSlots = 50;
inline constexpr int kEngineArgumentBytes = 512;
inline constexpr int kMaxEngineArguments = kEngineArgumentSlots - 1;
inline constexpr int kMaxEngineArgumentLength = kEngineArgumentBytes - 1;

enum class CommandSplitting {
  kPlain,       // every word is one argument
  kOutputPath,  // as plain, but the path behind "-o" is one argument
};

struct EngineCommandSplit {
  std::vector<std::string> arguments;  // argv[0] .. argv[argc - 1]
  std::string error;                   // non-empty when the command is refused
};

// The argument vector of the command. An empty command, more than 49
// arguments or an argument longer than 511 bytes give an error text and no
// arguments.
EngineCommandSplit SplitEngineCommand(const std::string& command, CommandSplitting splitting);
