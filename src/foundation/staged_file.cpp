/*
 * Sends output to a side file that a rename moves to the final path. Create comes first, then the
 * writing, with Close and Reopen around any outside writer, then a commit. Destruction without a
 * commit removes the side file.
 */
#include "foundation/staged_file.h"

#include <filesystem>
#include <utility>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"

StagedFile::StagedFile(std::string path) : path_(std::move(path)), staging_(path_ + ".part") {}

StagedFile::~StagedFile() {
  if (!committed_) Remove();
}

void StagedFile::Create() {
  stream_.open(staging_, std::ios::binary | std::ios::trunc);
  if (!stream_) throw FileError(path_, CannotCreateFileMessage(path_));
}

void StagedFile::Close() {
  if (!stream_.is_open()) return;
  stream_.close();
  // Keeps a write error past Reopen, which clears the stream's own state; a later commit then
  // still fails.
  failed_ = failed_ || stream_.fail();
}

void StagedFile::Reopen() {
  stream_.clear();
  stream_.open(staging_, std::ios::binary | std::ios::app);
  if (failed_ || !stream_) FailWriting(path_);
}

void StagedFile::CommitAs(const std::string& path) {
  Close();
  std::error_code error;
  if (!failed_) std::filesystem::rename(staging_, path, error);
  if (failed_ || error) FailWriting(path);
  committed_ = true;
}

void StagedFile::FailWriting(const std::string& path) {
  Remove();
  throw FileError(path, FormatText("Veltrixpad cannot write the file <%s>. ", path.c_str()));
}

void StagedFile::Remove() {
  if (stream_.is_open()) stream_.close();
  std::error_code ignored;
  std::filesystem::remove(staging_, ignored);
}
