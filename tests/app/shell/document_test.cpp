/*
 * Opens files in a headless workbench and checks what the document, the tree, the text view and
 * the disk hold afterwards. A source file that reads well becomes the current data set and gets a
 * trait file beside it; one that fails must leave the earlier state in place. Opening also moves
 * the working folder, and a working window or an active run holds back parts of that. The last
 * tests follow the registry through which the document gets its working forms and its result
 * graph.
 */
#include "app/shell/document.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "../workbench_fixture.h"
#include "app/shell/window_requests.h"
#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "foundation/path_parts.h"
#include "platform/current_directory.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// Adds shorthands for the messages, a stored result file and the names in the tree; the workbench
// itself comes from the base class.
class DocumentTest : public WorkbenchTest {
 protected:
  std::vector<std::string> Messages() { return script.MessageBoxTexts(); }
  std::string ResultText() {
    return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/results/bc_im_two_traits.qrt");
  }
  // The names listed under a tree group, in order.
  std::vector<std::string> Listed(int group) {
    // The group constants serve as positions among the children of the root, so the order of the
    // groups in the tree has to match them. A group that is not there makes at() throw.
    ui::TreeControl& control = tree().Tree();
    std::vector<std::string> names;
    ui::TreeItem root = control.Children(ui::kTreeRoot).at(group);
    for (ui::TreeItem item : control.Children(root)) names.push_back(control.ItemText(item));
    return names;
  }
};

TEST_F(DocumentTest, ASourceFileBecomesTheCurrentDataSetFileAndWorkingFolder) {
  const std::string path = WriteFile("data/f1.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));

  EXPECT_EQ(doc().m_srcpath, path);
  EXPECT_EQ(doc().m_srcloaded, 1);
  // The document keeps the pair of source path and trait path. The trait file lies in the same
  // folder, with .00t in place of .mcd.
  EXPECT_THAT(doc().m_traitfiles, ElementsAre(Pair(path, folder().File("data/f1.00t"))));
  EXPECT_EQ(doc().Title(), folder().File("data") + "/f1.mcd ---------- Source Data");
  EXPECT_EQ(frame().Text(), "Veltrixpad - " + doc().Title());
  EXPECT_EQ(doc().m_workdir, folder().File("data"));
  // The folder is recorded in the document and also set for the process; the two can differ during
  // a run, so both are checked.
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("data"));
  EXPECT_TRUE(Exists("data/f1.00t"));
  ASSERT_NE(doc().m_pSrcData, nullptr);
  EXPECT_EQ(doc().m_pSrcData->m_traitCount, 2);
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  EXPECT_EQ(doc().m_filepath, path);
  EXPECT_EQ(doc().m_filetext, BackcrossText());
  // The tree lists and selects it; the text view shows it.
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("f1.mcd"));
  EXPECT_EQ(tree().Selection(), (TreeSlot{kSourceGroup, 0}));
  EXPECT_EQ(doc().m_treesel, 0);
  EXPECT_EQ(text().Text().Content(), BackcrossText());
  EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(DocumentTest, AResultFileMovesTheWorkingFolderAndATextFileDoesNot) {
  const std::string result = WriteFile("results/r.qrt", ResultText());
  const std::string notes = WriteFile("notes/n.txt", "some notes\n");
  ASSERT_TRUE(Open(result, kResultFileKind));
  // A result file moves the folder to its own place. The text file opened next must leave it
  // there, although it becomes the current file.
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("results"));
  ASSERT_TRUE(Open(notes, kOtherFileKind));
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("results"));
  EXPECT_EQ(doc().m_workdir, folder().File("results"));

  EXPECT_THAT(Listed(kResultGroup), ElementsAre("r.qrt"));
  EXPECT_THAT(Listed(kTextGroup), ElementsAre("n.txt"));
  EXPECT_EQ(doc().m_filetype, kOtherFileKind);
  EXPECT_EQ(text().Text().Content(), "some notes\n");
  // Neither file is source data, so no data set is loaded and the title is still the one from the
  // start.
  EXPECT_EQ(doc().m_srcloaded, 0);
  EXPECT_EQ(doc().Title(), "Start");
}

TEST_F(DocumentTest, AFileThatFailsLeavesThePreviousDataSetCurrentAndUntouched) {
  const std::string good = WriteFile("good.mcd", BackcrossText());
  ASSERT_TRUE(app->OpenDocumentFile(good));
  script.PumpUntilIdle();
  // The held pointer keeps the data set alive, so the comparison in the loop cannot be met by a
  // new object at the same address.
  const std::shared_ptr<CSourceData> before = doc().m_pSrcData;
  const std::string broken = ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/apps/markers_missing.mcd");
  std::string header_error;
  {
    int n = 0, c = 0, m = 0;
    // The expected message is fetched from the header check with the text the case below uses, so
    // this test need not repeat the wording.
    header_error = CheckSourceHeader(std::string(100, 'x'), n, c, m);
    ASSERT_FALSE(header_error.empty());
  }
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // empty: none
    bool shown_in_editor;
  };
  // The cases fail one stage later each time: an empty file without a word, 99 characters as too
  // short, 100 characters in the header check, and a file with a good header in its body. Only the
  // last two are also shown in the editor.
  const Case cases[] = {
      {"empty.mcd", "", "", false},
      {"short.mcd", std::string(99, 'x'),
       " It's not a valid QTL mapping source data file. \r\n\r\n"
       " Note: Veltrixpad could not read files with Unicode text format. ",
       false},
      {"header.mcd", std::string(100, 'x'), header_error, true},
      {"body.mcd", broken,
       "Could not find token '-start markers' or '-start individuals markers', Wrong source file format, operation failed. ", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string path = WriteFile(test.name, test.text);
    // Clears the messages and launches of the pass before, so that the counts below belong to this
    // case alone.
    script.Backend().Reset();
    EXPECT_FALSE(app->OpenDocumentFile(path));
    script.PumpUntilIdle();
    if (test.message.empty()) EXPECT_THAT(Messages(), IsEmpty());
    else EXPECT_THAT(Messages(), ElementsAre(test.message));
    EXPECT_EQ(script.Backend().Launched().size(), test.shown_in_editor ? 1u : 0u);
    EXPECT_EQ(doc().m_pSrcData, before);
    EXPECT_EQ(doc().m_srcpath, good);
    EXPECT_EQ(doc().m_filepath, good);
    // A file that failed must not enter the recent list, and the next line expects the same of the
    // tree.
    EXPECT_THAT(app->RecentFiles(), ElementsAre(good));
    EXPECT_THAT(Listed(kSourceGroup), ElementsAre("good.mcd"));
  }
  // A file that cannot be read at all.
  script.Backend().Reset();
  EXPECT_FALSE(app->OpenDocumentFile(folder().File("missing.mcd")));
  EXPECT_THAT(Messages(), ElementsAre("Veltrixpad cannot open the file <" +
                                      folder().File("missing.mcd") + ">. "));
}

TEST_F(DocumentTest, WithoutADesktopEditorAFileThatFailsIsShownInTheTextView) {
  const std::string good = WriteFile("good.mcd", BackcrossText());
  ASSERT_TRUE(app->OpenDocumentFile(good));
  script.PumpUntilIdle();
  const std::shared_ptr<CSourceData> before = doc().m_pSrcData;
  const std::string broken = std::string(100, 'x');
  const std::string path = WriteFile("broken.mcd", broken);
  // Stays in force to the end of the test, so neither pass can find an editor.
  ProgramsOnPath none;
  // From the command line and from File > Open.
  for (bool from_dialog : {false, true}) {
    SCOPED_TRACE(from_dialog);
    if (from_dialog) {
      script.AnswerFile(path);
      // This way in has no result to check, so the state compared after the loop's branches has to
      // tell how it went.
      doc().OnFileOpen();
    } else {
      EXPECT_FALSE(app->OpenDocumentFile(path));
    }
    script.PumpUntilIdle();
    EXPECT_THAT(script.Backend().Launched(), IsEmpty());
    // The second pass opens the same file again, and the group must still list it once.
    EXPECT_THAT(Listed(kTextGroup), ElementsAre("broken.mcd"));
    EXPECT_EQ(doc().m_filepath, path);
    EXPECT_EQ(text().Text().Content(), broken);
    // The data set that was current stays so.
    EXPECT_EQ(doc().m_pSrcData, before);
    EXPECT_EQ(doc().m_srcpath, good);
    EXPECT_THAT(Listed(kSourceGroup), ElementsAre("good.mcd"));
  }
}

// The warnings are written beside the data set they are about: they went
// into the working folder, the folder of the data set opened before.
TEST_F(DocumentTest, ReaderWarningsAreShownAsTextWhileTheSourceFileStaysCurrent) {
  // Opened first so that the working folder is "before" while the second file is read; a warning
  // file written to the current folder would land there.
  ASSERT_TRUE(Open(WriteFile("before/bc.mcd", BackcrossText()), kSourceFileKind));
  std::string source = BackcrossText();
  // Replaces a single genotype, a 2, by a symbol without a translation. That gives a warning and
  // not an error, so the file still opens.
  source.replace(source.find("2 1 1 2 - 1 2 2 1 2"), 1, "X");
  const std::string path = WriteFile("data/warned.mcd", source);
  ASSERT_TRUE(Open(path, kSourceFileKind));

  EXPECT_THAT(Messages(),
              ElementsAre("  Please check warnning error messages in file <WarnErrMsg.txt>. "));
  EXPECT_FALSE(std::filesystem::exists(folder().File("before/WarnErrMsg.txt")));
  const std::string warnings = folder().Read("data/WarnErrMsg.txt");
  EXPECT_THAT(warnings, ::testing::HasSubstr("isn't in TranslationTable"));
  // The document keeps its warnings with CR LF line ends, and the text read back has LF, so one
  // side is converted before they are compared.
  EXPECT_EQ(warnings, CrLfToLf(doc().m_pSrcData->m_warnings));
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("bc.mcd", "warned.mcd"));
  EXPECT_THAT(Listed(kTextGroup), IsEmpty());
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  EXPECT_EQ(text().Text().Content(), source);
}

TEST_F(DocumentTest, CommentsNamingHeaderKeywordsOpenAsTheFileWithoutThem) {
  ASSERT_TRUE(Open(WriteFile("plain.mcd", BackcrossText()), kSourceFileKind));
  // The saved form of the file without comments is the yardstick: two data sets count as equal
  // when they are written as the same text.
  const std::string saved = SavedMcd(*doc().m_pSrcData, folder().File("plain-saved.mcd"));
  int file = 0;
  for (const HeaderCommentCase& c : kHeaderCommentCases) {
    SCOPED_TRACE(std::string(c.ahead) + c.keyword + c.behind);
    script.Backend().Reset();
    const std::string name = "commented-" + std::to_string(++file) + ".mcd";
    // Not a fatal assertion, so one failing case does not hide the others.
    EXPECT_TRUE(Open(WriteFile(name, WithHeaderComment(BackcrossText(), c)), kSourceFileKind));
    EXPECT_THAT(Messages(), IsEmpty());
    // If the open failed, the document still holds the data set of an earlier pass, and comparing
    // that one would prove nothing about this case.
    if (doc().m_srcpath != folder().File(name)) continue;
    EXPECT_EQ(SavedMcd(*doc().m_pSrcData, folder().File("commented-saved.mcd")), saved);
  }
}

TEST_F(DocumentTest, AFileFromTheCommandLineIsSourceDataWhateverItsNameAndEntersTheRecentList) {
  const std::string path = WriteFile("cross.txt", BackcrossText());
  // The name ends in .txt, but this way of opening does not go by the extension: the file must
  // land in the source group.
  EXPECT_TRUE(app->OpenDocumentFile(path));
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_filetype, kSourceFileKind);
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("cross.txt"));
  EXPECT_THAT(app->RecentFiles(), ElementsAre(path));
  const ui::MenuItem* entry = frame().MenuBar().Find(resources::cmd::kFileMruFirst);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->text, "&1 cross.txt");  // in the current folder: its name
  // An '&' of a name is shown, not taken for a mnemonic.
  ASSERT_TRUE(app->OpenDocumentFile(WriteFile("R&D.mcd", BackcrossText())));
  // The new file takes the first entry, and its single '&' is doubled because a menu text reads
  // one '&' as the mark of a mnemonic.
  EXPECT_EQ(frame().MenuBar().Find(resources::cmd::kFileMruFirst)->text, "&1 R&&D.mcd");

  // At most six entries, most recent first.
  for (int i = 0; i < 7; ++i)
    ASSERT_TRUE(app->OpenDocumentFile(WriteFile("s" + std::to_string(i) + ".mcd", BackcrossText())));
  ASSERT_EQ(app->RecentFiles().size(), 6u);
  EXPECT_EQ(app->RecentFiles().front(), folder().File("s6.mcd"));
  // A recent-file entry opens its file again.
  ASSERT_TRUE(frame().ChooseMenuCommand(resources::cmd::kFileMruFirst + 5));
  // The seven files s0 to s6 leave s6 to s1 in the six entries, so the sixth, at offset 5, is s1;
  // s0 and the older files have dropped out.
  EXPECT_EQ(doc().m_srcpath, folder().File("s1.mcd"));
}

TEST_F(DocumentTest, FilesOfTheCommandLineAreFoundFromTheStartingFolder) {
  WriteFile("a/one.mcd", BackcrossText());
  WriteFile("b/two.mcd", BackcrossText());
  // The argument with the slash is an option and must not be taken for a file. Opening the first
  // file moves the working folder to "a", so "b/two.mcd" is found only if it is resolved against
  // the starting folder.
  Start(ParseStartOptions({"/Embedding", "a/one.mcd", "b/two.mcd"}));
  EXPECT_THAT(Listed(kSourceGroup), ElementsAre("one.mcd", "two.mcd"));
  EXPECT_EQ(doc().m_srcpath, folder().File("b/two.mcd"));
  EXPECT_THAT(app->StartFiles(), ElementsAre(folder().File("a/one.mcd"), folder().File("b/two.mcd")));
}

TEST_F(DocumentTest, DuringAWorkingWindowOnlyTheDataSetFollowsANewSourceFile) {
  const std::string first = WriteFile("a/first.mcd", BackcrossText());
  ASSERT_TRUE(Open(first, kSourceFileKind));
  const std::string title = doc().Title();
  doc().m_working = 1;
  const std::string second = WriteFile("b/second.mcd", BackcrossText());
  ASSERT_TRUE(Open(second, kSourceFileKind));

  // The data set is already that of the second file, in slot 1, while path, title and working
  // folder still belong to the first, which the working window was opened for.
  EXPECT_EQ(doc().m_pSrcData, tree().Files().Data({kSourceGroup, 1}));
  EXPECT_EQ(doc().m_srcpath, first);
  EXPECT_EQ(doc().Title(), title);
  EXPECT_EQ(doc().m_workdir, folder().File("a"));
  // Its trait file is its own, and goes at exit as the first one's does.
  EXPECT_THAT(doc().m_traitfiles, ElementsAre(Pair(first, folder().File("a/first.00t")),
                                              Pair(second, folder().File("b/second.00t"))));
  EXPECT_EQ(doc().m_treesel, 0);
  // Closing is refused while the working window is shown.
  frame().OnClose();
  EXPECT_TRUE(frame().IsCreated());
  EXPECT_THAT(Messages(), ElementsAre("You should finish current operation first.  "));
}

TEST_F(DocumentTest, WhileARunIsActiveTheFolderAndTheRunningTraitFileStay) {
  const std::string source = WriteFile("data/f1.mcd", BackcrossText());
  ASSERT_TRUE(Open(source, kSourceFileKind));
  // A marker text in the trait file: if opening the source again during the run rewrote the file,
  // the text would be gone.
  folder().Write("data/f1.00t", "being read");
  doc().BeginRun();
  ASSERT_TRUE(Open(source, kSourceFileKind));
  const std::string result = WriteFile("results/r.qrt", ResultText());
  ASSERT_TRUE(Open(result, kResultFileKind));
  EXPECT_EQ(folder().Read("data/f1.00t"), "being read");
  // The folder of the process stays, because a run may use relative names, while the document
  // already records the new one on the next line.
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("data"));
  EXPECT_EQ(doc().m_workdir, folder().File("results"));

  // Ending the run makes up for the move held back above, so the process folder now agrees with
  // the recorded one.
  doc().EndRun();
  EXPECT_EQ(platform::CurrentDirectory(), folder().File("results"));
  ASSERT_TRUE(Open(source, kSourceFileKind));
  // Without a run the trait file is written afresh, which for this data set leaves it empty, and
  // no file with the added "~" stays behind.
  EXPECT_EQ(folder().Read("data/f1.00t"), "");
  EXPECT_FALSE(Exists("data/f1.00t~"));
}

// Beside each source file read lies its trait file, named after it without
// its extension unless another source file read before has that one: then
// after its whole name (and a number when that is taken too). A file read
// again keeps its trait file; every one goes when the main window closes.
TEST_F(DocumentTest, EachSourceFileGetsATraitFileBesideItThatNoOtherHas) {
  // For a/big.txt both a/big.00t and a/big.txt.00t are taken by the two files before it, which
  // leads to the number: a/big.txt-2.00t. b/big.txt gets the plain name because its folder is
  // another one. The last two rows open files again and expect the same names.
  const std::pair<std::string, std::string> opened[] = {
      {"a/big.mcd", "a/big.00t"},         {"a/big.txt.mcd", "a/big.txt.00t"},
      {"a/big.txt", "a/big.txt-2.00t"},   {"b/big.txt", "b/big.00t"},
      {"a/big.mcd", "a/big.00t"},         {"a/big.txt", "a/big.txt-2.00t"},
  };
  for (const auto& [source, trait_file] : opened) {
    SCOPED_TRACE(source);
    ASSERT_TRUE(Open(WriteFile(source, BackcrossText()), kSourceFileKind));
    EXPECT_EQ(doc().m_pSrcData->m_traitFile, folder().File(trait_file));
    EXPECT_TRUE(Exists(trait_file));
  }
  // Closing the window is the step that removes the trait files, so the loop after it expects none
  // of them.
  frame().OnClose();
  for (const auto& [source, trait_file] : opened) EXPECT_FALSE(Exists(trait_file)) << trait_file;
}

// A file that lay on disk before the workbench made its trait file (the
// user's own, another workbench's, a source file named like a trait file)
// is neither written over nor deleted at exit: the trait file takes the
// next free name. Nor is a data set saved over a trait file and read.
TEST_F(DocumentTest, ATraitFileNeverReplacesOrDeletesAFileTheWorkbenchDidNotMake) {
  const std::string notes = "my own notes";
  const std::string source = BackcrossText();
  // Files and texts that must be the same after closing. The list grows during the test, whenever
  // a data set is saved over a trait file.
  std::vector<std::pair<std::string, std::string>> kept = {
      {"a/big.00t", notes}, {"b/big.00t~", notes}, {"c/big.mcd.00t", notes}, {"d/x.00t", source}};
  for (const auto& [file, text] : kept) WriteFile(file, text);
  // c/big.txt takes c/big.00t, and the notes hold c/big.mcd.00t, so c/big.mcd ends at the number
  // 2. In b the file with the "~" is enough to rule out b/big.00t. f/big.mcd is opened twice: its
  // first trait file has since become a data set, so it needs a new name.
  const std::pair<std::string, std::string> opened[] = {
      {"a/big.mcd", "a/big.mcd.00t"}, {"b/big.mcd", "b/big.mcd.00t"},
      {"c/big.txt", "c/big.00t"},     {"c/big.mcd", "c/big.mcd-2.00t"},
      {"d/x.00t", "d/x.00t.00t"},     {"e/big.mcd", "e/big.00t"},
      {"f/big.mcd", "f/big.00t"},     {"e/big.00t", "e/big.00t.00t"},
      {"f/big.00t", "f/big.00t.00t"}, {"f/big.mcd", "f/big.mcd.00t"},
      {"g/big.mcd", "g/big.00t"},
  };
  for (const auto& [file, trait_file] : opened) {
    SCOPED_TRACE(file);
    // e/big.00t and f/big.00t: a data set saved over a trait file.
    ASSERT_TRUE(Open(WriteFile(file, source), kSourceFileKind));
    EXPECT_EQ(doc().m_pSrcData->m_traitFile, folder().File(trait_file));
    // Matches just the two data sets written over trait files, e/big.00t and f/big.00t; d/x.00t is
    // in the list from the start.
    if (file.ends_with("big.00t")) kept.emplace_back(file, source);
  }
  // g/big.00t: a data set saved over a trait file and not read.
  kept.emplace_back("g/big.00t", source + "\n");
  // Comes after g/big.mcd was opened, so at this point g/big.00t is the workbench's own trait
  // file. The extra line end gives it a text that no other file here has.
  WriteFile(kept.back().first, kept.back().second);
  frame().OnClose();
  for (const auto& [file, text] : kept) EXPECT_EQ(folder().Read(file), text) << file;
  // The trait files it made go.
  for (const auto& [file, trait_file] : opened) {
    // Some names were trait files first and data sets later, such as e/big.00t. They are in the
    // kept list and have to be skipped here.
    if (std::ranges::none_of(kept, [&](const auto& own) { return own.first == trait_file; })) {
      EXPECT_FALSE(Exists(trait_file)) << trait_file;
    }
  }
}

TEST_F(DocumentTest, TheTitleNamesTheSourceFileAndTheMethod) {
  const std::string path = WriteFile("x/f1.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  // Setting the member changes nothing on screen, so the title has to be brought up to date by
  // hand. Method 3 is the one named in the expected text.
  doc().m_method = 3;
  doc().UpdateTitle();
  EXPECT_EQ(frame().Text(), "Veltrixpad - " + folder().File("x") +
                                "/f1.mcd ---------- Composite Interval Mapping");
}

// A working form made from a one-button template.
constexpr int kFakeFormTemplate = 30501;

// Has no behaviour of its own. Its type is what matters, since a dynamic_cast on the pane tells
// whether this form is shown.
class FakeForm : public ui::FormView {
 public:
  FakeForm() : ui::FormView(kFakeFormTemplate) {}
};

TEST_F(DocumentTest, WorkingWindowsComeFromTheRegistryAtTheRecordedPaneSize) {
  ASSERT_TRUE(Open(WriteFile("f1.mcd", BackcrossText()), kSourceFileKind));
  doc().m_method = 3;
  // Nothing is registered for this slot yet, so the call fails with a message, and it also puts
  // m_method back from 3 to 0.
  EXPECT_FALSE(doc().ShowCimView());
  EXPECT_THAT(Messages(), ElementsAre("The Composite Interval Mapping window is not available in "
                                      "this version of Veltrixpad."));
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_EQ(doc().m_method, 0);

  // The form hands its base a template number and nothing else, so the template has to be in the
  // resources before the factory makes a form.
  ui::AppResources().Add(ui::DialogTemplate{
      kFakeFormTemplate, "", {0, 0, 100, 40}, ui::style::kChild, {{ui::ControlKind::kPushButton, 1, "Close", {5, 5, 40, 14}}}});
  int made = 0;
  ShellWindows().RegisterForm(FormSlot::kCim, [&made](CVeltrixpadDoc&) {
    ++made;
    return std::make_unique<FakeForm>();
  });
  // Moves the border away from its place at start-up. The height of 301 expected below then shows
  // that the recorded size is used and not the present one.
  frame().InnerSplitter().MoveRowBorder(0, 500);
  doc().m_treesel = 0;
  doc().m_treememo = 0;
  ASSERT_TRUE(doc().ShowCimView());
  // Every switch makes a new form, at the size recorded at start-up.
  frame().ShowFormView(FormSlot::kCim);
  auto* form = dynamic_cast<FakeForm*>(frame().InnerSplitter().Pane(0, 0));
  ASSERT_NE(form, nullptr);
  // One form from ShowCimView and one from the switch after it: a form is not kept for a second
  // use.
  EXPECT_EQ(made, 2);
  EXPECT_EQ(form->GetRect(), (ui::Rect{0, 0, 800, 301}));
  EXPECT_EQ(frame().ActiveView(), form);
  EXPECT_EQ(form->GetDocument(), &doc());
  EXPECT_EQ(doc().m_working, 1);

  doc().ReturnToHomeView();
  // The checks come after the queue has run empty, so that work posted during the switch back has
  // been done.
  script.PumpUntilIdle();
  EXPECT_EQ(dynamic_cast<FakeForm*>(frame().InnerSplitter().Pane(0, 0)), nullptr);
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_EQ(doc().m_method, 0);
  EXPECT_EQ(tree().Selection(), (TreeSlot{kSourceGroup, 0}));
  EXPECT_THAT(doc().Title(), ::testing::EndsWith("---------- Source Data"));
}

TEST_F(DocumentTest, AResultGraphOpensThroughTheRegistryOnlyForAReadableResult) {
  // The handler copies the requests it gets, so the test can see both that a window was asked for
  // and what it was told.
  std::vector<ResultGraphRequest> opened;
  ShellWindows().RegisterWindow<ResultGraphRequest>(
      [&opened](ResultGraphRequest& request) { opened.push_back(request); });
  const std::string not_result = WriteFile("plain.qrt", "no result here\n");
  doc().ShowResultGraph(not_result);
  EXPECT_THAT(Messages(),
              ElementsAre("Veltrixpad cannot recognize the selected result file's format. "));
  // The result object is there even when reading failed, and carries the reason in m_errmsg. A
  // null test alone would not tell a good result from a bad one.
  ASSERT_NE(doc().m_pResult, nullptr);
  EXPECT_FALSE(doc().m_pResult->m_errmsg.empty());
  EXPECT_THAT(opened, IsEmpty());

  const std::string result = WriteFile("res/bc.qrt", ResultText());
  doc().ShowResultGraph(result);
  // Fatal, because the lines below index the first request. The count of 1 also shows that the
  // unreadable file before it added none.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].path, result);
  EXPECT_EQ(opened[0].folder, folder().File("res"));
  EXPECT_EQ(opened[0].name, "bc");
  // The window gets the very result object that the document holds, so both look at the same data.
  EXPECT_EQ(opened[0].result, doc().m_pResult);
  EXPECT_TRUE(opened[0].result->m_errmsg.empty());
}

}  // namespace
