/*
 * Prints a banner and then either lists the options once or runs a numbered menu over the same
 * option table. Each turn of the menu shows the rows, reads a number and acts on it, until an
 * action gives a result that is not negative. The table holds the values as text and the parameter
 * block holds them converted. Most edits are stored to the block and read back, so the next
 * display shows what the block really took.
 */
#include "engine/core/option_menu.h"

#include <algorithm>

#include "engine/core/command_line.h"
#include "engine/core/console.h"
#include "engine/core/file_types.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/resource_file.h"
#include "engine/core/run_setup.h"

namespace engine {
namespace {

// Both results are non-negative, which is what ends the loop in run(), and both differ from the 1
// that the usage listing returns.
constexpr int kGoOn = 0;
constexpr int kQuit = 2;

void print_banner(FILE* stream) {
  std::fprintf(stream, "\n  %s", kEngineVersion);
  std::fprintf(stream, "\n  The mapping engine of Veltrixpad.");
  std::fprintf(stream, "\n  This program comes with no warranty.");
  std::fprintf(stream, "\n  Give it the option -h for a list of its options.");
}

int print_usage(FILE* stream, const std::string& start, const std::string& program,
                const std::string& purpose, const OptionTable& table) {
  print_rule(stream, '=', 70);
  std::fprintf(stream, "\nTIME:    %s", start.c_str());
  std::fprintf(stream, "PROGRAM: %s", program.c_str());
  std::fprintf(stream, "\nPURPOSE: %s", purpose.c_str());
  std::fprintf(stream, "\nUSAGE:   %s ", program.c_str());
  // The usage line names at most three flags; the smaller count keeps a table of one or two rows
  // from being read past its end.
  for (int i = 1; i <= std::min(3, table.n); ++i) {
    std::fprintf(stream, " [%-3s x] ", table.flags[i].c_str());
  }
  std::fprintf(stream, "...\nDEFAULTS:");
  for (int i = 1; i <= table.n; ++i) {
    std::fprintf(stream, "\n  [%3s  %15s ] %-50s", table.flags[i].c_str(),
                 table.values[i].c_str(), table.descriptions[i].c_str());
  }
  std::fprintf(stream, "\n\n  Also: [-h] for help, [-A] for automatic,  [-V] for non-Verbose");
  std::fprintf(stream, "\n  [-W path] for a working directory, [-R file] to specify a resource");
  std::fprintf(stream, "\n  file and [-X stem] to specify a filename stem.\n");
  return 1;
}

// A typed answer to a prompt: its length, 0 when nothing was typed (an empty
// line or the end of the input) or when the answer is refused as too long.
int read_menu_answer(std::string& answer) {
  FILE* input = engine_stdin();
  const int limit = kMaxValueLength + 1;
  const int length = read_input_line(answer, limit, input);
  const int typed = static_cast<int>(answer.size());
  // Only an answer that fills kMaxValueLength characters can have been cut off, so a shorter one
  // returns here without touching the input again.
  if (length < limit - 1 || typed < limit - 1) return std::min(length, typed);
  // The next character decides: a newline or the end of input means that the answer just fitted.
  // Otherwise the rest of the line is read away, since the next prompt would take it for its own
  // answer.
  int c = std::getc(input);
  if (c == '\n' || c == EOF) return typed;
  while (c != '\n' && c != EOF) c = std::getc(input);
  // An empty answer with length 0 looks to the callers like a bare Enter, so the old value stays.
  answer.clear();
  console_error_printf("\n\tThe answer is longer than %d characters; nothing is changed...\n",
                       kMaxValueLength);
  return 0;
}

// The menu of one module run.
class OptionMenu {
 public:
  OptionMenu(FILE* stream, OptionTable& table, params* P, int module_type)
      : stream_(stream), table_(table), P_(P), module_type_(module_type), k_(table.n) {}

  // The rows are cut down before the first display only, and only if row 1 already holds a value.
  // A name typed into row 1 later leaves the number of rows as it is.
  int run() {
    if (table_.n >= 1 && !table_.values[1].empty()) shorten_for_translation();
    int result;
    do {
      show();
      result = act_on(read_menu_choice());
    } while (result < 0);
    if (P_->rcfile.empty()) P_->rcfile = "veltrix.rc";
    return result;
  }

 private:
  static constexpr int kShowAgain = -1;

  // With an input file named, the simulation options do not apply.
  void shorten_for_translation() {
    // The minimum guards tables with fewer rows. A Linkgen table of 12 rows shows 7, so the
    // entries after the rows run from 8 (resource file) to 12 (quit with update).
    if (module_type_ == kLinkgen || module_type_ == kPopugen) k_ = std::min(7, table_.n);
    if (module_type_ == kLocigen) k_ = std::min(5, table_.n);
  }

  void show() const {
    print_rule(stream_, '=', 70);
    std::fprintf(stream_, "\nNo.          Options                                    Values:");
    print_rule(stream_, '-', 70);
    std::fprintf(stream_, "\n 0. Continue with these parameters");
    for (int i = 1; i <= k_; ++i) {
      std::fprintf(stream_, "\n%2d. %-50s  %-15s", i, table_.descriptions[i].c_str(),
                   table_.values[i].c_str());
    }
    print_rule(stream_, '-', 70);
    // The numbers k_ + 1 to k_ + 5 printed from here on must agree with the tests in act_on().
    std::fprintf(stream_, "\n%2d. Specify Resource File                               %-15s", k_ + 1,
                 P_->rcfile.c_str());
    std::fprintf(stream_, "\n%2d. Change Filename stem                                %-15s", k_ + 2,
                 P_->stem.c_str());
    std::fprintf(stream_, "\n%2d. Change Working Directory: %s", k_ + 3, P_->workdir.c_str());
    std::fprintf(stream_, "\n%2d. Quit", k_ + 4);
    std::fprintf(stream_, "\n%2d. Quit, but update the Resource File", k_ + 5);
    print_rule(stream_, '=', 70);
    std::fprintf(stream_, "\n\n\tPlease enter a number... ");
    // The prompt does not end in a newline, so it is flushed to be visible before the input is
    // read.
    std::fflush(stream_);
  }

  // The entries behind the rows are tested first because in a shortened menu their numbers are
  // also row numbers of the table. With k_ = 7 and 12 rows, 8 means the resource file and not row
  // 8.
  int act_on(int choice) {
    std::string answer;
    if (choice == k_ + 1) {
      store();
      prompt("\nChange resource file (%s)  to ... ? ", P_->rcfile);
      if (read_menu_answer(answer) > 0) {
        set_resource_file_option(P_, answer, table_, module_type_);
      }
      return kShowAgain;
    }
    if (choice == k_ + 2) {
      // Row 1 of a translating module can hold an edit that is not yet in the block. The refill
      // below rewrites every value from the block, so that edit would be lost without this store.
      store();
      prompt("\nChange filename stem (%s) to ... ? ", P_->stem);
      if (read_menu_answer(answer) > 0) {
        set_file_stem(answer, P_);
        refill();
      }
      return kShowAgain;
    }
    if (choice == k_ + 3) {
      prompt("\nChange working directory (%s) to ... ? ", P_->workdir);
      if (read_menu_answer(answer) > 0) set_work_dir_option(P_, answer, table_, module_type_);
      return kShowAgain;
    }
    if (choice == k_ + 4) {
      if (P_->Verbosity == 1) print_notice("\n Now exiting program without doing any calculations.");
      return kQuit;
    }
    if (choice == k_ + 5) {
      if (P_->Verbosity == 1) print_notice("\n Will exit after updating resource file.");
      store();
      write_resource_file(P_, P_->rcfile);
      return kQuit;
    }
    if (choice == 1 && takes_input_file()) {
      // The answer "." empties the input file name, so the simulation rows apply again and the
      // full table is shown.
      if (edit_value(1)) k_ = table_.n;
      return kShowAgain;
    }
    // Besides 0, a number that is neither a row nor one of the five entries also leaves the menu
    // and goes on: with 10 rows, all shown, 16 does so.
    if (choice < 1 || choice > table_.n) return kGoOn;
    edit_value(choice);
    // The text goes through the block and back, which turns it into the form the block holds: 0.5
    // in a real field comes back as 0.500000. Values that a store rule changed show up as well.
    store();
    refill();
    return kShowAgain;
  }

  // Modules whose first option names a file to translate.
  bool takes_input_file() const {
    return module_type_ == kLinkgen || module_type_ == kLocigen || module_type_ == kPopugen;
  }

  // Asks for a new value of the row; true when the answer was "." (the value
  // is emptied).
  bool edit_value(int row) {
    std::fprintf(stream_, "\nChange %s from [ %s ] to ... ? ", table_.descriptions[row].c_str(),
                 table_.values[row].c_str());
    std::fflush(stream_);
    std::string answer;
    // An empty or refused answer keeps the row, which is why emptying a value needs the separate
    // answer ".".
    if (read_menu_answer(answer) <= 0) return false;
    if (answer == ".") {
      table_.values[row].clear();
      return true;
    }
    table_.values[row] = answer;
    return false;
  }

  // The format must contain exactly one %s, which takes the current value.
  void prompt(const char* format, const std::string& value) {
    std::fprintf(stream_, format, value.c_str());
    std::fflush(stream_);
  }

  void store() { store_options(module_type_, table_, *P_); }
  void refill() { fill_options(module_type_, table_, *P_, 1); }

  FILE* stream_;
  // The caller's own table is edited in place, so the edits outlast the menu.
  OptionTable& table_;
  params* P_;
  int module_type_;
  // The number of rows shown, at most table_.n; the entries behind the rows are numbered from it.
  int k_;
};

}  // namespace

// Every mode other than 1 opens the menu.
int show_options(FILE* stream, const std::string& start, const std::string& program,
                 const std::string& purpose, OptionTable& table, int mode, params* P,
                 int module_type) {
  print_banner(stream);
  if (mode == 1) return print_usage(stream, start, program, purpose, table);
  return OptionMenu(stream, table, P, module_type).run();
}

}  // namespace engine
