/*
 * Picks a trait file name that the caller's test does not report as taken, and reads what lies at
 * a path without throwing on file errors.
 */
#include "dataset/trait_file_path.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string FreeTraitFilePath(const std::string& source_path,
                              const std::function<bool(const std::string&)>& taken) {
  std::string candidate = fs::path(source_path).replace_extension(".00t").string();
  for (int number = 1; taken(candidate); ++number)
    candidate = source_path + (number == 1 ? "" : "-" + std::to_string(number)) + ".00t";
  return candidate;
}

bool LiesOnDisk(const std::string& path) {
  std::error_code ignored;
  // symlink_status looks at the link itself, so one whose target is gone still counts as present.
  return fs::exists(fs::symlink_status(path, ignored));
}

std::optional<FileStamp> StampOf(const std::string& path) {
  std::error_code failed;
  FileStamp stamp;
  stamp.size = fs::file_size(path, failed);
  if (failed) return std::nullopt;
  stamp.written = fs::last_write_time(path, failed);
  if (failed) return std::nullopt;
  return stamp;
}
