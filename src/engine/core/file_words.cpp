/*
 * Gives readers and writers their file handling, word reading and ways to end a run. InputFile and
 * OutputFile own their stream and release it in the destructor through close_file, and WordReader
 * borrows a stream that must outlive it. Readers can call measure_file first and pass its figures
 * to check_count_fits before they allocate. The functions that end a run do so through EndProcess
 * and differ in where the message goes: console output, error stream or log file.
 */
#include "engine/core/file_words.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <filesystem>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/file_access.h"
#include "engine/core/text_reader.h"
#include "foundation/format_text.h"
#include "foundation/process_exit.h"

namespace engine {

InputFile::InputFile(const std::string& path) : path_(path), stream_(open_file(path, "r")) {}

// close_file ignores a null stream, so a file that never opened needs no test here.
InputFile::~InputFile() { close_file(path_, stream_); }

void InputFile::rewind() const {
  if (stream_ != nullptr) std::rewind(stream_);
}

OutputFile::OutputFile(const std::string& path, const char* mode) : path_(path), stream_(nullptr) {
  if (!path.empty() && path[0] == '-') {
    stream_ = engine_stdout();
    return;
  }
  stream_ = open_file(path, mode);
  if (stream_ == nullptr && mode[0] == 'a') stream_ = open_file(path, "w");
}

OutputFile::~OutputFile() { close(); }

int OutputFile::close() {
  if (stream_ == nullptr) return 0;
  // The error flag has to be read before close_file, after which the stream may be gone. Setting
  // the pointer to null makes a second close, or the destructor, do nothing.
  const bool failed = std::ferror(stream_) != 0;
  close_file(path_, stream_);
  stream_ = nullptr;
  return failed ? 0 : 1;
}

bool WordReader::next() {
  ended_ = read_token(word_, static_cast<int>(kNameCellLength), stream_);
  return !word_.empty();
}

// read_token reports the character that ended the word. If that is neither white space nor the end
// of the file, the length limit stopped the word in the middle.
bool WordReader::cut() const { return ended_ != -1 && !is_white_space(ended_); }

bool WordReader::skip_to(const std::string& word) {
  while (next()) {
    if (word_ == word) return true;
  }
  return false;
}

std::string WordReader::rest_of_line() {
  std::string line;
  if (ended_ == '\n' || ended_ == -1) return line;
  read_text_line(line, 511, stream_);
  // Marks the line as used up, so that a second call returns nothing instead of taking the next
  // line.
  ended_ = '\n';
  return line;
}

int WordReader::line() const {
  const long after = std::ftell(stream_);
  if (after < 0) return 0;
  // The word and the character that ended it (none at the end of the file)
  // stand right in front of the stream's position.
  const long start = after - static_cast<long>(word_.size()) - (ended_ == -1 ? 0 : 1);
  std::rewind(stream_);
  int line = 1;
  // read_char takes one byte at a time and gives a line end as '\n', also
  // one written as "\r\n" or "\r".
  for (long at = 0; at < start; ++at) {
    if (read_char(stream_) == '\n') ++line;
  }
  std::fseek(stream_, after, SEEK_SET);
  return line;
}

bool next_line(FILE* stream, std::string& line, int len) {
  const int first = read_text_line(line, len, stream);
  // Only -1 together with no text means the end, so a last line without a newline is still
  // delivered.
  return first != -1 || !line.empty();
}

std::string lower_case(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can be; hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool equals_ignoring_case(const std::string& a, const std::string& b) {
  return lower_case(a) == lower_case(b);
}

bool starts_with(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

char char_at(const std::string& text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// The cell must have room for kNameCellLength + 1 characters, 256 in all; longer text is cut
// without notice.
void copy_to_cell(char* cell, const std::string& text) {
  const std::size_t n = text.size() < kNameCellLength ? text.size() : kNameCellLength;
  std::memcpy(cell, text.data(), n);
  cell[n] = '\0';
}

void put(FILE* stream, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = FormatTextV(format, args);
  va_end(args);
  std::fputs(text.c_str(), stream);
}

void reader_message(const std::string& message) { console_printf("%s", message.c_str()); }

void note_input(const std::string& note) {
  reader_message("\n" + note + "\n");
  engine_state().input_notes += note;
}

void reader_error(const std::string& message) {
  console_printf("%s", message.c_str());
  std::fflush(engine_stdout());
  EndProcess(1, message);
}

void log_and_exit(const std::string& log_file, const std::string& message) {
  if (!log_file.empty()) append_text_file(log_file, message);
  EndProcess(1, message);
}

void refuse_input(const std::string& log_file, const std::string& message) {
  console_error_printf("%s", message.c_str());
  std::fflush(engine_stderr());
  if (!log_file.empty()) append_text_file(log_file, message);
  EndProcess(1, message);
}

void check_output_file(const std::string& log_file, const std::string& path) {
  if (!path.empty() && path[0] == '-') return;
  // Opening in append mode creates a missing file, so its existence is noted first; that decides
  // whether the probe is removed again. Append mode also keeps the contents of an existing file.
  const bool existed = std::filesystem::exists(path);
  FILE* stream = path.empty() ? nullptr : open_file(path, "a");
  if (stream != nullptr) {
    std::fclose(stream);
    if (!existed) std::remove(path.c_str());
    return;
  }
  refuse_input(log_file,
               FormatText("\nThe output file %s cannot be created...\n", path.c_str()));
}

FileSize measure_file(const std::string& path) {
  FileSize size;
  FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return size;
  // Kept across buffers, so that a word split between two reads of 65536 bytes counts once.
  bool in_word = false;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stream)) > 0;) {
    size.bytes += static_cast<std::int64_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
      const bool white = is_white_space(static_cast<unsigned char>(buffer[i]));
      if (!white && !in_word) ++size.words;
      in_word = !white;
    }
  }
  std::fclose(stream);
  return size;
}

void check_count_fits(const std::string& log_file, const std::string& path, std::int64_t needed,
                      std::int64_t available, const std::string& declared) {
  // A negative need is refused separately, since it would pass the comparison with available.
  if (needed < 0) {
    refuse_input(log_file, FormatText("\n%s declares %s: a count cannot be negative...\n",
                                      path.c_str(), declared.c_str()));
  }
  if (needed > available) {
    refuse_input(log_file, FormatText("\n%s declares %s, more than the file can hold...\n",
                                      path.c_str(), declared.c_str()));
  }
}

}  // namespace engine
