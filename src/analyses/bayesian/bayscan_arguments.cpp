/*
 * Turns the command's words into a BayscanArguments in one pass from left to right, starting from
 * the defaults already in the struct. The first problem ends the pass and is returned as text;
 * fields set before it keep their new values. A repeated option takes its last value.
 */
#include "analyses/bayesian/bayscan_arguments.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace bayesian {
namespace {

constexpr const char* kUsage =
    "the options are -i cross file, -m map file, -o output file, -e log file, -s seed, "
    "-t trait, -c chromosome (0: all), -V, -A";

// The whole word must be a number: "12x" and an empty word are refused, and the value is then left
// alone. errno is cleared first because strtoll sets it on overflow but never resets it.
bool ReadWholeNumber(const char* text, long long lowest, long long* value) {
  char* end = nullptr;
  errno = 0;
  const long long read = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || read < lowest) return false;
  *value = read;
  return true;
}

}  // namespace

std::string ParseBayscanArguments(int argc, char** argv, BayscanArguments* arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "-V") {
      arguments->quiet = true;
      continue;
    }
    if (word == "-A") continue;
    if (word == ">") {  // the window's "> NULL"
      // Skips the name as well; a ">" at the very end just finishes the loop.
      ++i;
      continue;
    }
    const bool takes_value = word == "-i" || word == "-m" || word == "-o" || word == "-e" ||
                             word == "-s" || word == "-t" || word == "-c";
    if (!takes_value) return "Unknown option " + std::string(word) + ": " + kUsage + ".";
    if (i + 1 >= argc) return "The option " + std::string(word) + " has no value.";
    // The next word is taken as it stands, even if it looks like an option.
    const char* value = argv[++i];
    long long number = 0;
    if (word == "-i") {
      arguments->cross_file = value;
    } else if (word == "-m") {
      arguments->map_file = value;
    } else if (word == "-o") {
      arguments->output_file = value;
    } else if (word == "-e") {
      // A number that fails its test matches no later branch either, so it ends in the error
      // below. The upper limits on -t and -c keep the casts to int in range.
      arguments->log_file = value;
    } else if (word == "-s" && ReadWholeNumber(value, 0, &number)) {
      arguments->seed = static_cast<std::uint64_t>(number);
    } else if (word == "-t" && ReadWholeNumber(value, 1, &number) && number <= 1000000) {
      arguments->trait = static_cast<int>(number);
    } else if (word == "-c" && ReadWholeNumber(value, 0, &number) && number <= 1000000) {
      arguments->chromosome = static_cast<int>(number);
    } else {
      return "The value " + std::string(value) + " of " + std::string(word) + " is not valid.";
    }
  }
  // Only the output file has no default that a run could use.
  if (arguments->output_file.empty()) return "The command names no output file (-o).";
  return "";
}

}  // namespace bayesian
