#pragma once
// Small text files read and written whole.
//
// Files are read with every line end made "\n" ("\r\n" of Windows files and
// the "\r" alone of older Mac files), so that they read the same whatever
// system made them, and written with "\n" line ends: a text built with
// "\r\n" for display is stored with "\n".

#include <fstream>
#include <ostream>
#include <string>

#include "foundation/user_error.h"

// A file that cannot be opened, created or written. The command that asked
// for it ends; the window side shows the message. Without a message of its
// own it says "The file <path> cannot be opened."
class FileError : public UserError {
 public:
  explicit FileError(const std::string& path);
  FileError(const std::string& path, const std::string& message);
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

// The kinds of files the document opens.
inline constexpr int kSourceFileKind = 1;  // ".mcd"
inline constexpr int kResultFileKind = 2;  // ".qrt"
inline constexpr int kOtherFileKind = 3;

// "Veltrixpad cannot create the file <path>. ": the one message of a file
// that cannot be created or written.
std::string CannotCreateFileMessage(const std::string& path);

// Creates (or empties) the file and opens it for writing. A file that cannot
// be created throws FileError with CannotCreateFileMessage.
std::ofstream CreateTextFile(const std::string& path);

// Closes a file of CreateTextFile's. A write that failed on the way (a full
// disk) throws FileError with CannotCreateFileMessage: the file is not whole.
void FinishTextFile(std::ofstream& file, const std::string& path);

// The text with every "\r\n" turned into "\n" (a lone "\r" stays).
std::string CrLfToLf(std::string text);

// The text with every line end made "\n": "\r\n" and a "\r" that no "\n"
// follows both become "\n".
std::string LineEndsToLf(std::string text);

// The temporary name of a file while it is written: the name followed by "~",
// in the same folder.
std::string PartialFileName(const std::string& path);

// Writes the text to the file's temporary name and renames it into place, so
// that the file appears only when it is complete (an interrupted write
// leaves the old file, or none, and the temporary one). A file that cannot be
// written throws FileError as CreateTextFile does, naming the file.
void WriteTextFileWhole(const std::string& text, const std::string& path);

// Creates or replaces the file and writes the text up to its first NUL byte.
// A file that cannot be created or written throws FileError as CreateTextFile
// does.
void WriteTextFile(const std::string& text, const std::string& path);

// Writes one line per row r = 1..rows: "%-3d\t" with r, then "%6.2f\t" with
// columns[c][r - 1] for each column c in order, then "\n". A file that cannot
// be created or written throws FileError as CreateTextFile does.
void WriteColumnsFile(const double* const* columns, int column_count, int row_count,
                      const std::string& path);

// 1 for a ".mcd" file, 2 for a ".qrt" file (in any case), 3 for anything else.
int GetFileKind(const std::string& path);

// The file's bytes (its line ends read as "\n", as LineEndsToLf makes them;
// NUL bytes kept). c_str() gives the NUL-terminated buffer; a caller that
// takes it as text ends it at the first NUL. Throws FileError when the file
// cannot be opened.
std::string ReadWholeFile(const std::string& path);

// What the path names when it is there but is no regular file: "a named
// pipe (FIFO)", "a character device", "a block device", "a socket", "a
// folder" or "a special file"; "" for a regular file (also through a
// symbolic link) and for a path that names nothing. A text that a data set
// names beside itself is read only from a regular file: a named pipe
// without a writer would hold the read for ever, and a device such as
// /dev/zero never ends.
std::string NonRegularFileKind(const std::string& path);

// The file's text up to its first NUL byte with every tab turned into a
// blank. A file that cannot be opened throws FileError with the message
// "File <path> can not be opened".
std::string ReadTextFile(const std::string& path);

// The file's text; the empty text, without a message, when it cannot be
// opened.
std::string ReadTextFileChars(const std::string& path);

// Writes the text of the file (as ReadTextFileChars reads it, up to its first
// NUL byte) to the stream; a file that cannot be opened adds nothing.
void AppendFileToStream(std::ostream& stream, const std::string& path);
