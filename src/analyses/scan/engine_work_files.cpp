/*
 * Deletes and reads the engine's work files by way of error codes, so that an absent file is an
 * ordinary outcome.
 */
#include "analyses/scan/engine_work_files.h"

#include <filesystem>

#include "foundation/whole_file.h"

bool DeleteQuietly(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::remove(path, ignored);
}

std::string ReadEngineOutput(const std::string& path) {
  std::error_code missing;
  return std::filesystem::exists(path, missing) ? ReadTextFile(path) : std::string();
}
