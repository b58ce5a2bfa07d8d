#include "foundation/whole_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "foundation/clipboard_text.h"
#include "foundation/open_in_notepad.h"
#include "platform/headless_services.h"
#include "platform/settings.h"
#include "headless_test.h"
#include "programs_on_path.h"
#include "scratch_directory.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

class WholeFileTest : public HeadlessTest {
 protected:
  // GoogleTest builds a new fixture object for every test, so no test sees another's files.
  ScratchDirectory dir_;
};

TEST_F(WholeFileTest, WriteTextFileStoresLineFeedsAndStopsAtNul) {
  WriteTextFile("a\r\nb\nc", dir_.File("t.txt"));
  EXPECT_EQ(dir_.Read("t.txt"), "a\nb\nc");
  // The explicit length keeps the NUL and the text behind it in the string; a plain literal would
  // already end at "new". The write also replaces the longer content from before.
  WriteTextFile(std::string("new\0old", 7), dir_.File("t.txt"));
  EXPECT_EQ(dir_.Read("t.txt"), "new");
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WholeFileTest, WritersThrowTheMessageForAFileThatCannotBeCreated) {
  // The folder "missing" is never made, so the file cannot be created in it.
  const std::string path = dir_.File("missing/t.txt");
  const std::string message = "Veltrixpad cannot create the file <" + path + ">. ";
  const double column[] = {1.0};
  const double* columns[] = {column};
  EXPECT_THAT([&] { WriteTextFile("x", path); }, ThrowsMessage<FileError>(StrEq(message)));
  EXPECT_THAT([&] { WriteTextFileWhole("x", path); }, ThrowsMessage<FileError>(StrEq(message)));
  EXPECT_THAT([&] { WriteColumnsFile(columns, 1, 1, path); },
              ThrowsMessage<FileError>(StrEq(message)));
  // A failed write must leave no partial file behind either.
  EXPECT_FALSE(std::filesystem::exists(PartialFileName(path)));
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WholeFileTest, WritersThrowTheMessageWhenTheDiskIsFull) {
  // Every write to /dev/full fails as on a full disk, after the open succeeds.
  const std::string path = "/dev/full";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path << " here";
  const std::string message = "Veltrixpad cannot create the file <" + path + ">. ";
  const double column[] = {1.0};
  const double* columns[] = {column};
  EXPECT_THAT([&] { WriteTextFile("x", path); }, ThrowsMessage<FileError>(StrEq(message)));
  EXPECT_THAT([&] { WriteColumnsFile(columns, 1, 1, path); },
              ThrowsMessage<FileError>(StrEq(message)));
}

TEST_F(WholeFileTest, WriteColumnsFileWritesOneLinePerRow) {
  const double first[] = {1.5, 2.25};
  const double second[] = {3, -4};
  const double* columns[] = {first, second};
  WriteColumnsFile(columns, 2, 2, dir_.File("c.txt"));
  // Each line starts with its row number, counted from 1 and padded to three characters. Every
  // value takes six characters with two decimals and is followed by a tab, the last one included.
  EXPECT_EQ(dir_.Read("c.txt"), "1  \t  1.50\t  3.00\t\n2  \t  2.25\t -4.00\t\n");
  WriteColumnsFile(columns, 2, 0, dir_.File("c.txt"));
  // With no rows the file is still written anew, so the two lines from before are gone.
  EXPECT_EQ(dir_.Read("c.txt"), "");
}

TEST_F(WholeFileTest, GetFileKindGoesByTheExtensionInAnyCase) {
  EXPECT_EQ(GetFileKind("C:\\a\\B.MCD"), 1);
  EXPECT_EQ(GetFileKind("/a/x.Qrt"), 2);
  EXPECT_EQ(GetFileKind("x.txt"), 3);
  EXPECT_EQ(GetFileKind("x"), 3);
  // The dot belongs to the folder's name, so the file itself has no extension.
  EXPECT_EQ(GetFileKind("/a.mcd/x"), 3);
}

TEST_F(WholeFileTest, ReadWholeFileKeepsTheBytesAndMakesEveryLineEndLf) {
  // "\r\n" and a "\r" alone (older Mac files) are line ends.
  dir_.Write("w.mcd", std::string("a\r\nb\rc\0d\r\n\r\r\n\r", 14));
  // The 14 bytes shrink to 11 because each of the three "\r\n" pairs becomes one character. In
  // "\r\r\n" the first "\r" is a line end of its own, and the NUL stays as data.
  EXPECT_EQ(ReadWholeFile(dir_.File("w.mcd")), std::string("a\nb\nc\0d\n\n\n\n", 11));
  dir_.Write("empty", "");
  EXPECT_EQ(ReadWholeFile(dir_.File("empty")), "");
  // Caught by hand because the path stored in the error is checked, not its message.
  try {
    ReadWholeFile(dir_.File("none.mcd"));
    FAIL() << "no FileError";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), dir_.File("none.mcd"));
  }
  EXPECT_THROW(ReadWholeFile(dir_.File("")), FileError);  // a folder
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WholeFileTest, ReadWholeFileReadsAFileThatTellsNoSize) {
  // A pipe has no size: its bytes are read as they come, block by block.
  const std::string path = dir_.File("pipe");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::string sent;
  for (int k = 0; k < 2000; ++k) sent += "line " + std::to_string(k) + "\r\n";
  // Opening a pipe waits until the other end is opened too, so writing and reading on one thread
  // would hang.
  std::thread writer([&] { std::ofstream(path, std::ios::binary) << sent; });
  const std::string read = ReadWholeFile(path);
  // Joined before the comparison, because destroying a thread that is still joinable ends the
  // program.
  writer.join();
  EXPECT_EQ(read, CrLfToLf(sent));
}

// What stands at a path when it is no regular file, without opening it (a
// named pipe would wait for a writer); a link is followed.
TEST_F(WholeFileTest, NonRegularFileKindSaysWhatStandsThereWithoutOpeningIt) {
  dir_.Write("t.txt", "text");
  ASSERT_EQ(mkfifo(dir_.File("pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir_.File("t.txt"), dir_.File("link"));
  // The link is reported as the pipe it leads to.
  std::filesystem::create_symlink(dir_.File("pipe"), dir_.File("pipe-link"));
  const struct {
    std::string path;
    const char* kind;
  } paths[] = {
      {dir_.File("t.txt"), ""},
      {dir_.File("none"), ""},
      {dir_.File("link"), ""},
      {dir_.File("pipe"), "a named pipe (FIFO)"},
      {dir_.File("pipe-link"), "a named pipe (FIFO)"},
      {"/dev/null", "a character device"},
      {dir_.File(""), "a folder"},
  };
  // An empty answer does not prove that a file exists: a path with nothing there gives the same as
  // a regular file.
  for (const auto& p : paths) EXPECT_EQ(NonRegularFileKind(p.path), p.kind) << p.path;
}

TEST_F(WholeFileTest, ReadTextFileTurnsTabsIntoBlanksAndEndsAtNul) {
  dir_.Write("t.txt", "\ta\tb\r\n");
  // Each tab becomes one blank, with no widening to tab stops, and the line end becomes "\n".
  EXPECT_EQ(ReadTextFile(dir_.File("t.txt")), " a b\n");
  // Text stored as 16-bit characters ends after its first character.
  dir_.Write("u.txt", std::string("x\0y\0", 4));
  EXPECT_EQ(ReadTextFile(dir_.File("u.txt")), "x");
  EXPECT_TRUE(MessageTexts().empty());

  const std::string none = dir_.File("none.txt");
  EXPECT_THAT([&] { ReadTextFile(none); },
              ThrowsMessage<FileError>(StrEq("File <" + none + "> can not be opened")));
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WholeFileTest, ReadTextFileCharsAndAppendFileToStream) {
  dir_.Write("e.txt", "");
  dir_.Write("t.txt", "1\r\n2\r\n3");
  EXPECT_EQ(ReadTextFileChars(dir_.File("e.txt")), "");
  EXPECT_EQ(ReadTextFileChars(dir_.File("t.txt")), "1\n2\n3");
  // Unlike ReadTextFile, this reader does not throw for a missing file, so its result looks the
  // same as that of an empty one.
  EXPECT_EQ(ReadTextFileChars(dir_.File("none.txt")), "");

  std::ostringstream stream;
  stream << "<";
  AppendFileToStream(stream, dir_.File("t.txt"));
  // A missing file adds nothing and leaves the stream usable, as the ">" written after it shows.
  AppendFileToStream(stream, dir_.File("none.txt"));
  stream << ">";
  EXPECT_EQ(stream.str(), "<1\n2\n3>");
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(WholeFileTest, OpenInNotepadStartsTheEditorOnlyOnAReadableFile) {
  ProgramsOnPath programs;
  platform::UseSettingsFile(dir_.File("settings.ini"));  // names no editor
  // The blanks and the semicolon in the name would split a shell command; the launch recorded
  // below holds the path as one argument.
  const std::string path = dir_.Write("a b;rm -rf x.txt", "text");
  EXPECT_FALSE(OpenInNotepad(path));  // no desktop editor installed
  const std::string editor = programs.Install("gedit");
  EXPECT_FALSE(OpenInNotepad(dir_.File("none.txt")));
  EXPECT_FALSE(OpenInNotepad(dir_.File("")));  // a folder
  EXPECT_TRUE(OpenInNotepad(path));
  // Four calls, one launch: the refused ones started nothing.
  EXPECT_THAT(platform::HeadlessDesktop().Launched(), ElementsAre(ElementsAre(editor, path)));
  EXPECT_TRUE(MessageTexts().empty());
  // The choice of settings file outlives the test, while the scratch folder that holds this one is
  // about to be removed.
  platform::UseSettingsFile(platform::DefaultSettingsPath());
}

TEST_F(WholeFileTest, GetClipboardTextReturnsThePlainText) {
  EXPECT_EQ(GetClipboardText(), "");
  platform::HeadlessDesktop().SetClipboardText("1 2\n3");
  // The line break comes through unchanged.
  EXPECT_EQ(GetClipboardText(), "1 2\n3");
}

}  // namespace
