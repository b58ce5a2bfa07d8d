/*
 * Console output and input go through the streams held in the engine state, fetched anew at each
 * call. A thread may divert its console_printf text into a string, which ConsoleCapture switches
 * on and off through a pointer private to that thread. The input helpers read character by
 * character and stop waiting at the end of the input, so a run with an empty input does not hang.
 */
#include "engine/core/console.h"

#include <cstdarg>

#include "engine/core/engine_state.h"
#include "engine/core/number_text.h"

namespace engine {
namespace {

// Null means that console_printf writes to the output stream. The string belongs to whoever made
// the capture.
thread_local std::string* captured_text = nullptr;

bool is_white(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

FILE* engine_stdout() { return engine_state().output; }
FILE* engine_stderr() { return engine_state().errors; }
FILE* engine_stdin() { return engine_state().input; }

void console_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (captured_text != nullptr) {
    va_list measure;
    // Formatting uses up a va_list, so the length is measured on a copy and args stays fresh for
    // the real write.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length > 0) {
      const std::size_t start = captured_text->size();
      // vsnprintf also writes a terminating zero, which the second resize cuts off: "abc" added to
      // 5 characters grows the text to 9, then leaves 8.
      captured_text->resize(start + static_cast<std::size_t>(length) + 1);
      std::vsnprintf(captured_text->data() + start, static_cast<std::size_t>(length) + 1, format,
                     args);
      captured_text->resize(start + static_cast<std::size_t>(length));
    }
  } else {
    std::vfprintf(engine_stdout(), format, args);
  }
  va_end(args);
}

// Captures nest by remembering the one before, so they must end in reverse order, on the thread
// that made them.
ConsoleCapture::ConsoleCapture(std::string& text) : previous_(captured_text) {
  captured_text = &text;
}

ConsoleCapture::~ConsoleCapture() { captured_text = previous_; }

void console_error_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(engine_stderr(), format, args);
  va_end(args);
}

void print_rule(FILE* stream, char character, int n) {
  std::fputc('\n', stream);
  for (int i = 0; i < n; ++i) std::fputc(character, stream);
}

void print_notice(const std::string& text) {
  print_rule(engine_stdout(), '=', 70);
  console_printf("%s", text.c_str());
  console_printf("\n  You may need to click on the upper right X to close this screen");
  print_rule(engine_stdout(), '=', 70);
  console_printf("\n");
}

void pause_for_return() {
  console_printf("\nType a <CR> to go on...\n");
  std::fflush(engine_stdout());
  int c;
  do {
    c = std::getc(engine_stdin());
  } while (c != EOF && c != '\n');
}

int spin_progress(int state) {
  static const char* const kFrames[] = {" ", "\b|", "\b/", "\b-", "\b\\",
                                        "\b|", "\b/", "\b-", "\b\\"};
  // State 0 prints the blank that the backspace of the next frame overwrites. State 8 therefore
  // wraps to 1, not 0.
  int next = state + 1;
  if (state >= 0 && state <= 8) {
    console_printf("%s", kFrames[state]);
    if (state == 8) next = 1;
  }
  std::fflush(engine_stdout());
  return next;
}

// With n = 5, "ab" and a newline give 2, while "abcdef" stops after "abcd", gives 4 and leaves the
// rest in the stream.
int read_input_line(std::string& line, int n, FILE* stream) {
  line.clear();
  const int limit = n - 1;
  while (static_cast<int>(line.size()) < limit) {
    const int c = std::getc(stream);
    if (c == EOF) break;
    if (c == '\n') return static_cast<int>(line.size());
    line.push_back(static_cast<char>(c));
  }
  return limit;
}

int read_menu_choice() {
  constexpr int kPositions = 15;
  FILE* input = engine_stdin();
  int c;
  // Newlines count as white space here, so an empty answer keeps waiting.
  do {
    c = std::getc(input);
  } while (c != EOF && is_white(c));
  std::string typed;
  while (c != EOF && static_cast<int>(typed.size()) < kPositions) {
    if (c == '\n') return to_int32(typed);
    typed.push_back(static_cast<char>(c));
    // A fifteenth character gives up with -1 and leaves the rest of the line unread.
    if (static_cast<int>(typed.size()) == kPositions) break;
    c = std::getc(input);
  }
  return -1;
}

}  // namespace engine
