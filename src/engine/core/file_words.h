#pragma once
// Small tools of the engine's file readers and writers: files that close
// themselves, a word reader over the engine's word buffer, the name cells of
// the records, formatted output in the "C" locale and the reader error.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// A file opened for reading with open_file (its message on failure), closed
// when the object goes, also when a reader error ends the run.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  explicit operator bool() const { return stream_ != nullptr; }
  FILE* get() const { return stream_; }
  void rewind() const;

 private:
  std::string path_;
  FILE* stream_;
};

// A file opened for writing ("w") or appending ("a"; created when it cannot
// be appended to). A name beginning with '-' is the engine's standard output,
// which is flushed, not closed.
class OutputFile {
 public:
  OutputFile(const std::string& path, const char* mode);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  explicit operator bool() const { return stream_ != nullptr; }
  FILE* get() const { return stream_; }
  // Closes the file: 1 when it was written and closed, else 0.
  int close();

 private:
  std::string path_;
  FILE* stream_;
};

// Words of at most kNameCellLength characters from a stream (read_token).
class WordReader {
 public:
  explicit WordReader(FILE* stream) : stream_(stream) {}

  // Reads the next word (at most kNameCellLength characters); false when the
  // file ends before a word.
  bool next();
  const std::string& word() const { return word_; }
  // The last word was longer than a word may be: it holds its first
  // kNameCellLength characters, and the rest stays unread.
  bool cut() const;
  // Reads words until one equals `word` exactly; false at the end of the file.
  bool skip_to(const std::string& word);
  // The rest of the current line (nothing when the last word ended it).
  std::string rest_of_line();
  // The 1-based line on which the last word begins, counted by reading the
  // stream again from its start (for a reader's message: the reading goes
  // on from where it stood).
  int line() const;

 private:
  FILE* stream_;
  std::string word_;
  int ended_ = 0;  // what ended the last word: '\n' at a line end, -1 at the end of the file
};

// The next line of at most len characters; false at the end of the file when
// nothing was read.
bool next_line(FILE* stream, std::string& line, int len = 511);

std::string lower_case(std::string text);
bool equals_ignoring_case(const std::string& a, const std::string& b);
bool starts_with(const std::string& text, const char* prefix);
// The character at position i, or '\0' past the end.
char char_at(const std::string& text, std::size_t i);

// The most characters a cell of a name table holds (it has room for one more,
// the terminating null).
inline constexpr std::size_t kNameCellLength = 255;

// Copies text into a cell of a name table (at most kNameCellLength
// characters).
void copy_to_cell(char* cell, const std::string& text);

// printf to a stream, in the "C" locale.
void put(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

// What a reader says when a file ends before what it must hold.
inline constexpr const char* kReaderEndOfFile = "\nTime to close the input file after an EOF...\n";

// A reader's message on the engine's standard output.
void reader_message(const std::string& message);

// A change a reader made to its input that the caller must be told of
// (values it took as missing): a reader message, also kept for the run's
// ending (RunEnding::notes).
void note_input(const std::string& note);

// A reader that cannot go on: the message on the engine's standard output,
// then the run ends with exit code 1.
[[noreturn]] void reader_error(const std::string& message);

// Appends the message to the log file and ends the run with exit code 1.
[[noreturn]] void log_and_exit(const std::string& log_file, const std::string& message);

// Input that a reader refuses (a count or value that cannot be right): the
// message on the engine's error stream and, when a log file is given, in the
// log; then the run ends with exit code 1.
[[noreturn]] void refuse_input(const std::string& log_file, const std::string& message);

// A module's output file: when it can be neither created nor appended to, the
// run ends (refuse_input) before any work is done, after open_file's "Can't
// open" line. The file is left as it was (one that did not exist is not
// created). A name beginning with '-' (the standard output) always passes.
void check_output_file(const std::string& log_file, const std::string& path);

// What a file can hold, for checking its declared counts before they are
// allocated: its white-space separated words and its characters (both 0 when
// it does not open).
struct FileSize {
  std::int64_t words = 0;
  std::int64_t bytes = 0;
};
FileSize measure_file(const std::string& path);

// Refuses (refuse_input) a declared count that is negative or needs more
// words or characters than the file at `path` has: `needed` of the
// `available`, for what `declared` describes ("100000 traits of 300
// individuals").
void check_count_fits(const std::string& log_file, const std::string& path, std::int64_t needed,
                      std::int64_t available, const std::string& declared);

}  // namespace engine
