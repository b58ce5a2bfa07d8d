#pragma once
// Facts of the running system that the About box and the splash window
// show: the main memory, the free space of the current directory's file
// system, and the operating system; and the folder of the running program,
// where the files that ship with it lie.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Total physical memory in kilobytes.
std::optional<std::uint64_t> TotalMemoryKilobytes();

// Space available to the user on the file system of `folder`, in megabytes.
std::optional<std::uint64_t> FreeMegabytes(const std::string& folder);

// The mount point of the file system that holds `folder`.
std::string MountPointOf(const std::string& folder);

// The running system: kernel name, release and machine ("Linux 6.1.0 x86_64").
std::string OperatingSystemName();

// The folder that holds the running program's executable; empty when the
// system does not tell.
std::string ProgramFolder();

}  // namespace platform
