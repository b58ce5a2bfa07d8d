#include "foundation/text_line_file.h"

#include <filesystem>

bool TextLineFile::Open(const std::string& path) {
  Close();
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return false;
  stream_.open(path, std::ios::binary);
  return stream_.is_open();
}

void TextLineFile::Close() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
}

bool TextLineFile::ReadLine(std::string& line) {
  if (!std::getline(stream_, line)) {
    line.clear();
    return false;
  }
  // A line that ended at a line feed drops the carriage return before it.
  if (!stream_.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

void TextLineFile::Rewind() {
  stream_.clear();
  stream_.seekg(0);
}
