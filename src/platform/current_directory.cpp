/*
 * Reads and changes the process-wide current directory with the error-code overloads of
 * std::filesystem, so a failure comes back as an empty string or false.
 */
#include "platform/current_directory.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::string CurrentDirectory() {
  std::error_code error;
  auto path = std::filesystem::current_path(error);
  return error ? std::string() : path.string();
}

bool ChangeCurrentDirectory(const std::string& folder) {
  std::error_code error;
  std::filesystem::current_path(folder, error);
  return !error;
}

}  // namespace platform
