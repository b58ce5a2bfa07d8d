/*
 * Reads files whole into strings with "\n" line ends, writes texts and number columns, and sorts
 * paths by extension or file type. The readers go through TryReadFile, which gives nothing for a
 * folder or a failed open; its callers turn that into a FileError or an empty text. WriteTextFile
 * and WriteColumnsFile open with CreateTextFile and must end with FinishTextFile, where a failed
 * write is noticed. WriteTextFileWhole instead fills a partial file and renames it, storing the
 * text as it stands.
 */
#include "foundation/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"

namespace {

// The bytes of an open file, read straight into one string of the file's
// size; what the size did not tell (a file that grew, or one without a size
// such as a pipe) is read behind it in blocks.
std::string ReadAllBytes(std::ifstream& file, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // The size is only a first guess: when it cannot be told, the string starts empty and the block
  // loop below reads everything.
  std::string bytes(error ? 0 : static_cast<std::size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since its size was taken gives fewer bytes, and the zero bytes left
  // unfilled are cut off here.
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  char block[4096];
  // A short last block makes read() fail although it delivered bytes, hence the test of gcount().
  // 5000 bytes of unknown size arrive as 4096 and then 904; the next read gets 0 and ends the
  // loop.
  while (file.read(block, sizeof block) || file.gcount() > 0) {
    bytes.append(block, static_cast<std::size_t>(file.gcount()));
  }
  return bytes;
}

std::optional<std::string> TryReadFile(const std::string& path) {
  std::error_code error;
  // On some systems a folder opens as a stream and fails only when read, so it is turned away
  // first. With the error code nothing is thrown, and a failed lookup is left for the open to
  // report.
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return LineEndsToLf(ReadAllBytes(file, path));
}

std::string UpToFirstNul(const std::string& text) { return std::string(text.c_str()); }

// Where the line ends can first need a change: a text without a carriage
// return is left as it is, unread beyond that search.
std::string::iterator FirstCarriageReturn(std::string& text) {
  const std::size_t at = text.find('\r');
  // With end() the callers' loops run zero times and their erase removes nothing.
  return at == std::string::npos ? text.end() : text.begin() + static_cast<std::ptrdiff_t>(at);
}

}  // namespace

FileError::FileError(const std::string& path)
    : UserError(FormatText("The file <%s> cannot be opened.", path.c_str())),
      path_(path) {}

FileError::FileError(const std::string& path, const std::string& message)
    : UserError(message), path_(path) {}

std::string CannotCreateFileMessage(const std::string& path) {
  return FormatText("Veltrixpad cannot create the file <%s>. ", path.c_str());
}

std::ofstream CreateTextFile(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw FileError(path, CannotCreateFileMessage(path));
  return file;
}

void FinishTextFile(std::ofstream& file, const std::string& path) {
  // Closing flushes what is still buffered, and the stream keeps any earlier failure, so one test
  // afterwards covers every write. The destructor would close the file too, but without reporting
  // an error.
  file.close();
  if (!file) throw FileError(path, CannotCreateFileMessage(path));
}

std::string CrLfToLf(std::string text) {
  // The text is compacted in place: `out` never gets ahead of `in`, so no character is overwritten
  // before it is read.
  auto out = FirstCarriageReturn(text);
  for (auto in = out; in != text.end(); ++in) {
    if (*in == '\r' && in + 1 != text.end() && in[1] == '\n') continue;
    *out++ = *in;
  }
  text.erase(out, text.end());
  return text;
}

std::string LineEndsToLf(std::string text) {
  auto out = FirstCarriageReturn(text);
  for (auto in = out; in != text.end(); ++in) {
    // A "\r" before "\n" is dropped and the "\n" is copied on the next turn; another "\r" becomes
    // "\n" itself. So "a\r\r\nb" gives "a\n\nb".
    if (*in != '\r') {
      *out++ = *in;
    } else if (in + 1 == text.end() || in[1] != '\n') {
      *out++ = '\n';
    }
  }
  text.erase(out, text.end());
  return text;
}

std::string PartialFileName(const std::string& path) { return path + "~"; }

void WriteTextFileWhole(const std::string& text, const std::string& path) {
  const std::string partial = PartialFileName(path);
  bool written = false;
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    // The flush brings a full disk to light here, before the rename could put an incomplete file
    // in place. The enclosing block closes the file before it is renamed or removed.
    written = file && (file << text) && file.flush();
  }
  std::error_code error;
  if (written) std::filesystem::rename(partial, path, error);
  if (written && !error) return;
  // The error code keeps a failed removal from throwing in place of the FileError below.
  std::filesystem::remove(partial, error);
  throw FileError(path, CannotCreateFileMessage(path));
}

void WriteTextFile(const std::string& text, const std::string& path) {
  std::ofstream file = CreateTextFile(path);
  file << CrLfToLf(UpToFirstNul(text));
  FinishTextFile(file, path);
}

void WriteColumnsFile(const double* const* columns, int column_count, int row_count,
                      const std::string& path) {
  std::ofstream file = CreateTextFile(path);
  std::string line;
  for (int row = 1; row <= row_count; ++row) {
    // Rows are numbered from 1 but stored from 0. Row 1 with the single value 2.5 gives "1", two
    // blanks, a tab, two blanks, "2.50" and a tab.
    line = FormatText("%-3d\t", row);
    for (int column = 0; column < column_count; ++column) {
      line += FormatText("%6.2f\t", columns[column][row - 1]);
    }
    line += '\n';
    file << line;
  }
  FinishTextFile(file, path);
}

int GetFileKind(const std::string& path) {
  const std::string extension = LowerCased(GetPathPart(path, 3));
  if (extension == "mcd") return kSourceFileKind;
  if (extension == "qrt") return kResultFileKind;
  return kOtherFileKind;
}

std::string ReadWholeFile(const std::string& path) {
  auto bytes = TryReadFile(path);
  if (!bytes) throw FileError(path);
  // The string is part of the optional, so without the move it would be copied on return.
  return std::move(*bytes);
}

std::string NonRegularFileKind(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  // A failed lookup comes back as a type as well, so this function does not throw for a missing
  // path.
  switch (fs::status(path, error).type()) {
    case fs::file_type::regular:
    case fs::file_type::not_found:
    case fs::file_type::none:  // the path could not be looked at: its open fails as usual
      return "";
    case fs::file_type::fifo:
      return "a named pipe (FIFO)";
    case fs::file_type::character:
      return "a character device";
    case fs::file_type::block:
      return "a block device";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::directory:
      return "a folder";
    default:
      return "a special file";
  }
}

std::string ReadTextFile(const std::string& path) {
  auto bytes = TryReadFile(path);
  if (!bytes) throw FileError(path, FormatText("File <%s> can not be opened", path.c_str()));
  std::string text = UpToFirstNul(*bytes);
  std::replace(text.begin(), text.end(), '\t', ' ');
  return text;
}

std::string ReadTextFileChars(const std::string& path) {
  // The caller cannot tell an empty file from one that did not open.
  return TryReadFile(path).value_or(std::string());
}

void AppendFileToStream(std::ostream& stream, const std::string& path) {
  stream << UpToFirstNul(ReadTextFileChars(path));
}
