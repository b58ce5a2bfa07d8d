/*
 * Opens, probes, appends to and closes files, with a console line when opening or closing fails.
 * append_text_file is built on open_file and close_file, while file_exists calls fopen directly so
 * that a missing file prints nothing.
 */
#include "engine/core/file_access.h"

#include "engine/core/console.h"

namespace engine {
namespace {

const char* mode_word(const char* mode) {
  switch (mode[0]) {
    case 'a':
      return "appending\n";
    case 'r':
      return "reading\n";
    case 'w':
      return "writing\n";
    default:
      return "some strange mode\n";
  }
}

// The C streams are tested beside the engine's own, which the engine state can point elsewhere;
// closing one would cut off later console traffic.
bool is_console_stream(FILE* stream) {
  return stream == stdout || stream == stderr || stream == stdin || stream == engine_stdout() ||
         stream == engine_stderr() || stream == engine_stdin();
}

}  // namespace

FILE* open_file(const std::string& path, const char* mode) {
  FILE* stream = std::fopen(path.c_str(), mode);
  if (stream == nullptr) {
    console_printf("Can't open %s for ", path.c_str());
    console_printf("%s", mode_word(mode));
  }
  return stream;
}

void close_file(const std::string& path, FILE* stream) {
  if (stream == nullptr) return;
  const int failed = is_console_stream(stream) ? std::fflush(stream) : std::fclose(stream);
  if (failed != 0) console_printf("Error closing %s\n", path.c_str());
}

int file_exists(const std::string& name) {
  if (name.empty()) return 0;
  FILE* stream = std::fopen(name.c_str(), "r");
  if (stream == nullptr) return 0;
  std::fclose(stream);
  return 1;
}

void append_text_file(const std::string& path, const std::string& text) {
  FILE* stream = open_file(path, "a");
  // When both tries fail, open_file has printed its message twice and the text is dropped.
  if (stream == nullptr) stream = open_file(path, "w");
  if (stream == nullptr) return;
  std::fputs(text.c_str(), stream);
  close_file(path, stream);
}

}  // namespace engine
