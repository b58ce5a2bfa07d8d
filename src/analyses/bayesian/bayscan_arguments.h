#pragma once
// The command of one Bayesian interval-mapping call, as the window builds
// it: "Bayscan -V -A -i tmp.00c -o tmpr-1.txt -e tmplog.txt -m tmp.00m
// -s 1058995109 -t 1 -c 0 > NULL".

#include <cstdint>
#include <string>

namespace bayesian {

// The seed of a command without "-s": the window's default seed.
inline constexpr std::uint64_t kDefaultSeed = 1058995109;

struct BayscanArguments {
  std::string cross_file = "tmp.00c";  // -i: the engine's cross data
  std::string map_file = "tmp.00m";    // -m: the engine's map
  std::string output_file;             // -o: the summary; the chain goes to it + ".mov"
  std::string log_file;                // -e: the log, appended to (none without -e)
  std::uint64_t seed = kDefaultSeed;   // -s
  int trait = 1;                       // -t: 1-based
  int chromosome = 0;                  // -c: 0 for every chromosome
  bool quiet = false;                  // -V: no messages on the console but errors
};

// Reads argv[1 .. argc - 1] into the arguments: the options above, "-A"
// (accepted: the library never asks), and a redirection "> NAME" (ignored).
// Returns the empty text, or what is wrong with the command.
std::string ParseBayscanArguments(int argc, char** argv, BayscanArguments* arguments);

}  // namespace bayesian
