#pragma once
// A text file written under a temporary name beside its path ("<path>.part")
// and renamed to the path only when it is complete, so that a failed or
// interrupted write never leaves a partial file under the path. The
// temporary file goes with the object unless it was committed.

#include <fstream>
#include <string>

class StagedFile {
 public:
  explicit StagedFile(std::string path);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  const std::string& path() const { return path_; }
  // The temporary file, for a writer that opens it by its name between
  // Close and Commit.
  const std::string& staging_path() const { return staging_; }

  // Creates the empty temporary file and keeps it open; throws FileError
  // ("Veltrixpad cannot create the file <path>. ") when it cannot be created.
  void Create();
  // Closes the temporary file, to be opened again for appending (Reopen),
  // which throws as Commit does when it cannot be opened again.
  void Close();
  void Reopen();

  std::ofstream& stream() { return stream_; }

  // Closes the temporary file and renames it to the path; throws FileError
  // ("Veltrixpad cannot write the file <path>. ") when a write or the rename
  // failed (the temporary file is then removed).
  void Commit() { CommitAs(path_); }
  // The same with another path (beside the first), for a file whose name
  // depends on how its writing ended.
  void CommitAs(const std::string& path);

 private:
  [[noreturn]] void FailWriting(const std::string& path);
  void Remove();

  std::string path_;
  std::string staging_;
  std::ofstream stream_;
  bool failed_ = false;
  bool committed_ = false;
};
