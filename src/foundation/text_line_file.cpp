/*
 * Reads text lines straight from the stream buffer, accepting three kinds of line end, and wraps
 * this in a file object that can be reopened and rewound. The stream's state flags carry the end
 * of the file from one call to the next.
 */
#include "foundation/text_line_file.h"

#include <filesystem>

bool ReadTextLine(std::istream& stream, std::string& line) {
  line.clear();
  // The true argument keeps leading white space, which would otherwise be skipped and lost from
  // the line.
  const std::istream::sentry ready(stream, true);
  if (!ready) return false;
  std::streambuf& bytes = *stream.rdbuf();
  using Traits = std::streambuf::traits_type;
  for (int c = bytes.sbumpc(); c != Traits::eof(); c = bytes.sbumpc()) {
    if (c == '\n') return true;
    if (c == '\r') {
      // Peeks first, so a "\r" alone does not swallow the next line's first character.
      if (bytes.sgetc() == '\n') bytes.sbumpc();
      return true;
    }
    line.push_back(Traits::to_char_type(c));
  }
  // The last line has no line end; past it the stream ends.
  stream.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
  // An unfinished last line still counts as read; the end flag set with it makes the next call
  // fail at the sentry.
  return !line.empty();
}

bool TextLineFile::Open(const std::string& path) {
  Close();
  std::error_code error;
  // The error_code overload reports a failed check without throwing; opening the path then decides
  // the result.
  if (std::filesystem::is_directory(path, error)) return false;
  stream_.open(path, std::ios::binary);
  return stream_.is_open();
}

void TextLineFile::Close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
}

bool TextLineFile::ReadLine(std::string& line) { return ReadTextLine(stream_, line); }

void TextLineFile::Rewind() {
  // The flags must be cleared before the seek, since seekg does nothing on a stream whose failbit
  // is set.
  stream_.clear();
  stream_.seekg(0);
}
