/*
 * Writes, removes and appends to files; only the whole-file write tells its caller whether it
 * worked.
 */
#include "analyses/mim_library/library_files.h"

#include <filesystem>
#include <fstream>

namespace mim_library {

bool WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes the buffer, so an error that shows only then still counts in the result.
  file.close();
  return !file.fail();
}

void RemoveQuietly(const std::string& path) {
  if (path.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void AppendLine(const std::string& path, const std::string& line) {
  if (path.empty()) return;
  std::ofstream file(path, std::ios::app);
  file << line << '\n';
}

}  // namespace mim_library
