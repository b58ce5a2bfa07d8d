/*
 * Collects output in a side file, the target's path plus ".part", and renames it to the target
 * only if no stream operation failed, so a half-written result never takes the target's name.
 * Create comes first, Close and Reopen let writing pause and go on by appending, and an object
 * destroyed without a successful Commit deletes its side file.
 */
#include "simulation/staged_file.h"

#include <filesystem>
#include <utility>

#include "foundation/format_text.h"
#include "platform/message_box.h"

StagedFile::StagedFile(std::string path) : path_(std::move(path)), staging_(path_ + ".part") {}

StagedFile::~StagedFile() {
  if (!committed_) Remove();
}

bool StagedFile::Create() {
  stream_.open(staging_, std::ios::binary | std::ios::trunc);
  if (stream_) return true;
  platform::MessageBox(FormatText("Veltrixpad cannot create the file <%s>. ", path_.c_str()),
                       "Veltrixpad", platform::MB_OK);
  return false;
}

void StagedFile::Close() {
  if (!stream_.is_open()) return;
  stream_.close();
  // Closing flushes the last buffered bytes, so a write error may show only here; the flag stays
  // set even though Reopen clears the stream's own state.
  failed_ = failed_ || stream_.fail();
}

bool StagedFile::Reopen() {
  stream_.clear();
  stream_.open(staging_, std::ios::binary | std::ios::app);
  failed_ = failed_ || !stream_;
  return !failed_;
}

bool StagedFile::Commit() {
  Close();
  std::error_code error;
  if (!failed_) std::filesystem::rename(staging_, path_, error);
  if (failed_ || error) {
    Remove();
    platform::MessageBox(FormatText("Veltrixpad cannot write the file <%s>. ", path_.c_str()),
                         "Veltrixpad", platform::MB_OK);
    return false;
  }
  committed_ = true;
  return true;
}

void StagedFile::Remove() {
  if (stream_.is_open()) stream_.close();
  std::error_code ignored;
  std::filesystem::remove(staging_, ignored);
}
