#pragma once
// The engine's console: messages on its standard output and error streams,
// rules and notices, the typed answers of the option menu, pauses and the
// progress spinner.
//
// The streams are those of the engine state (engine_state.h): the process's
// own by default; workbench runs get an empty input (module_run.h).

#include <cstdio>
#include <string>

namespace engine {

// The engine's standard output, error and input streams.
FILE* engine_stdout();
FILE* engine_stderr();
FILE* engine_stdin();

// printf to the engine's standard output and standard error.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// While one lives, console_printf on its thread appends to `text` instead of
// writing to the standard output: a scan on a worker thread keeps its lines
// until they can be printed in the order of the scans.
class ConsoleCapture {
 public:
  explicit ConsoleCapture(std::string& text);
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

 private:
  std::string* previous_;
};
void console_error_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A newline and then n copies of the character.
void print_rule(FILE* stream, char character, int n);

// The framed notice on the standard output.
void print_notice(const std::string& text);

// Prints "\nType a <CR> to go on...\n" and reads the input up to and including
// the next newline; ends at the end of the input.
void pause_for_return();

// Prints the next frame of the text spinner and returns the next state.
int spin_progress(int state);

// One typed line of at most n - 1 characters into `line`, cut at its newline.
// Returns the position of the newline, or n - 1 when there is none (also at the
// end of the input, with an empty line).
int read_input_line(std::string& line, int n, FILE* stream);

// A number typed on the engine's input (atoi of a line of at most 14
// characters after leading white space), or -1.
int read_menu_choice();

}  // namespace engine
