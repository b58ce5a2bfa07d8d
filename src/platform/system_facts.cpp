/*
 * Asks the Linux kernel and file system for facts about the machine and the program, with an empty
 * or substitute result when a call fails.
 */
#include "platform/system_facts.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <filesystem>

namespace platform {

std::optional<std::uint64_t> TotalMemoryKilobytes() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return std::nullopt;
  // totalram counts units of mem_unit bytes; widening first keeps the product from overflowing 32
  // bits.
  return static_cast<std::uint64_t>(info.totalram) * info.mem_unit / 1024;
}

std::optional<std::uint64_t> FreeMegabytes(const std::string& folder) {
  struct statvfs space {};
  if (statvfs(folder.c_str(), &space) != 0) return std::nullopt;
  // The shift divides by 1048576 and rounds down: 1000000 blocks of 4096 bytes give 3906.
  return (static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize) >> 20;
}

std::string MountPointOf(const std::string& folder) {
  std::error_code error;
  // Resolves symbolic links, so that the parents walked below are the real ones. A folder that
  // cannot be resolved is returned as given.
  std::filesystem::path path = std::filesystem::canonical(folder, error);
  if (error) return folder;
  struct stat here {};
  if (stat(path.c_str(), &here) != 0) return path.string();
  // Up the folders while they lie on the same device.
  while (path.has_parent_path() && path.parent_path() != path) {
    struct stat above {};
    // A parent on another device means that `path` is itself the mount point.
    if (stat(path.parent_path().c_str(), &above) != 0 || above.st_dev != here.st_dev) break;
    path = path.parent_path();
  }
  return path.string();
}

std::string OperatingSystemName() {
  struct utsname name {};
  if (uname(&name) != 0) return "Linux";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "" : program.parent_path().string();
}

}  // namespace platform
