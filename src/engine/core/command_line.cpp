/*
 * Reads a program's command line into its parameter block. The settings live in two places, the
 * block and an option table of text values: flags change the table, store_options carries it into
 * the block, and fill_options brings it up to date after the block has changed. The words are
 * handled from left to right, then come the menu, the seeding, the work directory and the
 * parameter check, in that order.
 */
#include "engine/core/command_line.h"

#include <cstring>
#include <limits>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/file_types.h"
#include "engine/core/number_text.h"
#include "engine/core/offset_vector.h"
#include "engine/core/option_menu.h"
#include "engine/core/params.h"
#include "engine/core/resource_file.h"
#include "engine/core/run_setup.h"
#include "engine/core/uniform_generator.h"
#include "engine/core/work_dir.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

// The settings of one command line that do not live in the block.
struct CommandLine {
  int argc;
  char** argv;
  std::string program;
  bool automatic = false;
  int extra_draws = 0;
};

// The value word after argv[i]: nullptr when there is none or when it is too
// long (refused with a message).
const char* value_after(const CommandLine& line, int i) {
  // The word is only looked at, not consumed; the main loop later passes over it because it does
  // not start with '-'.
  if (i + 1 >= line.argc || line.argv[i + 1] == nullptr) return nullptr;
  const char* value = line.argv[i + 1];
  if (std::strlen(value) > static_cast<std::size_t>(kMaxValueLength)) {
    console_error_printf("\n\tThe value after [%s ] is longer than %d characters; it is ignored...\n",
                         line.argv[i], kMaxValueLength);
    return nullptr;
  }
  return value;
}

// Copies the value word into every row whose flag equals argv[i]; false when
// no row has that flag.
bool match_table_flag(const CommandLine& line, int i, OptionTable& table) {
  // Rows count from 1. The flag counts as matched even when its value is missing or too long: the
  // row then keeps its value, and the word is not tried as a global option.
  bool matched = false;
  for (int row = 1; row <= table.n; ++row) {
    if (table.flags[row] != line.argv[i]) continue;
    matched = true;
    if (const char* value = value_after(line, i)) table.values[row] = value;
  }
  return matched;
}

// Ends the process with code 0, so no option after "-h" is acted on.
void show_help(const CommandLine& line, const std::string& start, const std::string& purpose,
               OptionTable& table, params* P, int module_type) {
  show_options(engine_stdout(), start, line.program, purpose, table, 1, P, module_type);
  if (P->Verbosity == 1) print_notice("\n Now exiting program without doing any calculations.");
  std::fflush(engine_stdout());
  EndProcess(0, "help requested");
}

// The digit stands directly behind the letter: "-D2" gives level 2, while "-D" and "-D7" give 0.
void set_debug_level(const char* option) {
  const char level = option[2];
  engine_state().debug_level = level >= '1' && level <= '3' ? level - '0' : 0;
}

// A global option: acts on the second character of argv[i].
void apply_global_option(CommandLine& line, int i, const std::string& start,
                         const std::string& purpose, OptionTable& table, params* P,
                         int module_type) {
  const char* option = line.argv[i];
  switch (option[1]) {
    case 'A':
      line.automatic = true;
      break;
    case 'B':
      if (const char* value = value_after(line, i)) line.extra_draws = to_int32(value);
      break;
    case 'D':
      set_debug_level(option);
      break;
    case 'R':
      if (const char* value = value_after(line, i)) {
        set_resource_file_option(P, value, table, module_type);
      }
      break;
    case 'V':
      P->Verbosity = 0;
      break;
    case 'W':
      if (const char* value = value_after(line, i)) set_work_dir_option(P, value, table, module_type);
      break;
    case 'X':
      if (const char* value = value_after(line, i)) {
        // Storing first saves the flags read so far, which the refill from the block would
        // otherwise overwrite with older values. The refill then shows what the new stem changed.
        store_options(module_type, table, *P);
        set_file_stem(value, P);
        fill_options(module_type, table, *P, 1);
      }
      break;
    case 'h':
      show_help(line, start, purpose, table, P, module_type);
      break;
    default:
      console_error_printf("\n\tThere is no such argument [%s ]...\n", option);
      break;
  }
}

// The negated seed; the lowest 32-bit value, which has no negation, gives the
// highest, which seeds nothing either.
std::int32_t negated_seed(std::int32_t seed) {
  // Negating the lowest value would overflow, which is undefined for a signed integer.
  return seed == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max()
                                                          : -seed;
}

// The negated seed starts the generator, and the draws asked for with "-B" then move it on, so the
// same seed can give a different stretch of numbers.
void seed_generators(const params& P, int extra_draws) {
  uniform_deviate(negated_seed(P.seed));
  for (int draw = 1; draw <= extra_draws; ++draw) uniform_deviate(draw);
  double* deviates = uniform_vector(-2);
  free_dvector(deviates, 0, 2);
}

void write_option_list_to_log(const CommandLine& line, const std::string& start,
                              const std::string& purpose, OptionTable& table, params* P,
                              int module_type) {
  // Opening for writing is tried only when appending fails. If both fail the list is dropped and
  // the run goes on.
  FILE* log = open_file(P->error, "a");
  if (log == nullptr) log = open_file(P->error, "w");
  if (log == nullptr) return;
  std::fprintf(log, "\n");
  show_options(log, start, line.program, purpose, table, 1, P, module_type);
  print_rule(log, '.', 70);
  std::fprintf(log, "\n");
  close_file(P->error, log);
}

}  // namespace

int parse_command_line(int argc, char** argv, const std::string& start,
                       const std::string& purpose, params* P, int module_type) {
  CommandLine line{argc, argv, argc > 0 && argv[0] != nullptr ? argv[0] : ""};
  engine_state().debug_level = 0;
  // A verbosity of 10 or more also asks for a run without the menu: 11 becomes verbosity 1 with
  // the menu off.
  if (P->Verbosity >= 10) {
    P->Verbosity -= 10;
    line.automatic = true;
  }
  OptionTable table(option_count(module_type));
  clear_option_table(table);
  fill_options(module_type, table, *P, 1);

  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr || argv[i][0] != '-') continue;
    // The table's flags come first, so a program's own flag wins over a global option with the
    // same letter.
    if (match_table_flag(line, i, table)) continue;
    apply_global_option(line, i, start, purpose, table, P, module_type);
  }

  int result = 0;
  // The menu can still change the table, so the values are stored in the block only after it. Its
  // result 2 means quit, and the process ends with code 2.
  if (!line.automatic) {
    result = show_options(engine_stdout(), start, line.program, purpose, table, 2, P, module_type);
    if (result == 2) {
      std::fflush(engine_stdout());
      EndProcess(2, "option menu quit");
    }
  }
  store_options(module_type, table, *P);
  // Must follow the storing, which puts the final seed into the block.
  seed_generators(*P, line.extra_draws);
  if (!P->workdir.empty()) {
    apply_work_dir(P);
    fill_options(module_type, table, *P, 1);
  }
  check_params(P, nullptr, 2);
  // The check works on the block and can change it, so the table is filled again before it is
  // listed below.
  fill_options(module_type, table, *P, 1);
  if (!file_exists(P->error)) write_output_header(line.program, P->error, start, 0, 1, P);
  if (P->permutations != 1) {
    write_option_list_to_log(line, start, purpose, table, P, module_type);
  }
  if (P->Verbosity == 1) {
    result = show_options(engine_stdout(), start, line.program, purpose, table, 1, P, module_type);
  }
  return result;
}

// The file is read into a block that already holds the earlier flags, so its settings replace
// theirs, while a flag given after "-R" replaces the file's.
void set_resource_file_option(params* P, const std::string& name, OptionTable& table,
                              int module_type) {
  store_options(module_type, table, *P);
  P->rcfile = name;
  read_resource_file(P, P->rcfile);
  fill_options(module_type, table, *P, 1);
}

// The same store, change and refill as for the resource file, so flags read before "-W" are kept.
void set_work_dir_option(params* P, const std::string& directory, OptionTable& table,
                         int module_type) {
  store_options(module_type, table, *P);
  P->workdir = directory;
  add_backslash(P->workdir);
  fill_options(module_type, table, *P, 1);
}

}  // namespace engine
