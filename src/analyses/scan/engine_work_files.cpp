#include "analyses/scan/engine_work_files.h"

#include <filesystem>

bool DeleteQuietly(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::remove(path, ignored);
}
