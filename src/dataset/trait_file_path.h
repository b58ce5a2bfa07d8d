#pragma once
// The name of a data set's trait file: the file into which the reader writes
// every trait value, from which the runs of a data set of more than 320
// traits page their traits. A name already on disk is never taken: such a
// file (the user's own, another program's trait file, a source file named
// like a trait file) is neither written over nor deleted.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A trait file for the source file at `source_path`, in that path's folder,
// that is not `taken`: the file's name without its extension followed by
// ".00t" (big.00t for big.mcd), else its whole name followed by ".00t"
// (big.mcd.00t), else that name followed by "-2.00t", "-3.00t" ...
std::string FreeTraitFilePath(const std::string& source_path,
                              const std::function<bool(const std::string&)>& taken);

// True when a file (or a link, also a broken one) lies at the path.
bool LiesOnDisk(const std::string& path);

// A file's size and the time of its last write: where a file's stamp is the
// one it had when the workbench wrote it, nothing has written it since.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at the path; none where no file can be read there.
std::optional<FileStamp> StampOf(const std::string& path);
