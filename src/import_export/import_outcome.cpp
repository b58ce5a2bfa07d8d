/*
 * Puts new source-data files on disk in two passes, so that a text the reader refuses replaces no
 * target. The first pass writes each text to its partial file and reads it back; the second
 * renames the partial files to their targets. The list of written paths links the passes: it runs
 * parallel to the input files, and a failure in either pass removes the partial files it still
 * holds.
 */
#include "import_export/import_outcome.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "analyses/scan/analysis_chain.h"
#include "import_export/import_files.h"

bool WriteImportFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text;
  // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows in
  // the stream state returned below.
  file.close();
  return static_cast<bool>(file);
}

ImportOutcome WriteReadSourceFiles(const std::vector<NewSourceText>& files) {
  std::vector<std::string> written;
  const auto removeWritten = [&written] {
    std::error_code ignored;
    for (const std::string& path : written) std::filesystem::remove(path, ignored);
  };
  for (const NewSourceText& file : files) {
    const std::string partial = file.path + "~";
    if (!WriteImportFile(partial, file.text)) {
      // A file that could not be opened may be there half written.
      written.push_back(partial);
      removeWritten();
      return ImportOutcome::Failed(CannotCreateFileMessage(file.path));
    }
    written.push_back(partial);
    std::ostream discarded(nullptr);  // the trait values need no file here
    const SourceFile read = ReadSourceFile(partial, discarded);
    if (read.result != 0) continue;
    removeWritten();
    std::string message =
        read.data == nullptr ? read.error : read.error + ", Wrong source file format, operation failed. ";
    if (files.size() > 1) message = "The file <" + file.path + "> would not read: " + message;
    return ImportOutcome::Failed(std::move(message));
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    std::error_code renamed;
    std::filesystem::rename(written[k], files[k].path, renamed);
    if (renamed) {
      // The first k partial files already bear their targets' names, so their old paths leave the
      // list before the clean-up.
      written.erase(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(k));
      removeWritten();
      return ImportOutcome::Failed(CannotCreateFileMessage(files[k].path));
    }
  }
  return ImportOutcome::Done();
}

ImportOutcome WriteReadSourceFile(const std::string& path, const std::string& text) {
  return WriteReadSourceFiles({{path, text}});
}
