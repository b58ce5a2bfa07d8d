// The result-graph window's file commands: open, add (merge rules and the
// renaming of added traits), save to a new name, the exports' file choice,
// copy and print.

#include <filesystem>

#include "app/shell/title_text_dlg.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"
#include "result_graph_fixture.h"

namespace ui = platform::ui;
namespace graph_cmd = resources::graph_cmd;

namespace {

// Each test queues its answers on the script first (a file choice, a dialog handler, a print
// setup) and then runs the menu command. The dialogs open and close inside ChooseMenuCommand, so
// an answer queued afterwards would come too late. The checks then read the window's m_graph, the
// message boxes shown so far and the files left in the scratch folder.
class ResultGraphFilesTest : public ResultGraphFixture {
 protected:
  // Writes the result as a ".qrt" file of the scratch folder.
  std::string Write(const std::string& name, const CMappingResult& result) {
    // Returns the full path, ready to be given to AnswerFile or compared with m_path.
    return folder.Write(name, result.ToQrtText());
  }

  // gtest runs TearDown, which closes the windows, before it destroys the fixture's members, so
  // this object outlives every window opened on its files.
  ScratchDirectory folder;
};

TEST_F(ResultGraphFilesTest, OpenReplacesTheResultUnlessItCannotBeRead) {
  CResultGraphDlg& window = Open(Result(1));
  const std::string second = Write("b-C.qrt", *Result(3));
  script.AnswerFile(second);
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kOpen));
  EXPECT_EQ(window.m_graph.m_ntraits, 3);
  // The name is the file's name without ".qrt". The folder is kept without its closing separator,
  // which the substr below cuts from File("").
  EXPECT_EQ(window.m_graph.m_name, "b-C");
  EXPECT_EQ(window.m_graph.m_folder, folder.File("").substr(0, folder.File("").size() - 1));
  EXPECT_EQ(window.Text(), "b-C - Graph for QTL Mapping Result - " + second);
  EXPECT_TRUE(Item(window, graph_cmd::kNextTrait).enabled);
  const auto request = script.Backend().FileDialogs().back();
  EXPECT_EQ(request.filters.front().description, "Mapping Result Files (*.qrt)");
  EXPECT_TRUE(request.overwrite_prompt);

  // A file that does not read: its message, and the window keeps its result.
  script.AnswerFile(folder.Write("bad.qrt", "nothing here\n"));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kOpen));
  // The count covers the whole test, so it also shows that the successful open above raised no
  // box.
  EXPECT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_EQ(window.m_graph.m_ntraits, 3);
  EXPECT_EQ(window.m_graph.m_path, second);
}

TEST_F(ResultGraphFilesTest, AddMergesCompatibleResultsAndNamesTheAddedTraits) {
  CResultGraphDlg& window = Open(Result(2));
  // The window now shows the same file that is added below, so both added traits clash with names
  // already present.
  ASSERT_EQ(window.OpenResultFile(Write("a.qrt", *Result(2))), 1);
  // Moves the selection off the first trait. Otherwise the {1, 0, 0, 0} expected after the merge
  // would hold even if nothing had been reset.
  window.ChooseMenuCommand(graph_cmd::kNextTrait);
  int asked = 0;
  // One handler serves both dialogs, one per added trait, and the counter tells them apart.
  script.OnModal<CTitleTextDlg>(resources::kTitleTextDialog, [&asked](CTitleTextDlg& d) {
    ++asked;
    EXPECT_EQ(d.Text(), "Imported Trait Name Dialog");
    EXPECT_EQ(d.m_prompt, "Please edit TraitName " + std::to_string(asked) +
                              " of imported result data: ");
    if (asked == 1) {
      EXPECT_EQ(d.m_text, "trait1(New)");
      d.Edit(CTitleTextDlg::kTextEdit).Type("seed weight");
      d.Press(platform::IDOK);
    } else {
      // Cancel refuses only the edit: the trait is still added, under the proposed "trait2(New)".
      d.Press(platform::IDCANCEL);
    }
  });
  script.AnswerFile(folder.File("a.qrt"));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAdd));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(window.m_graph.m_ntraits, 4);
  EXPECT_EQ(window.m_graph.m_result->m_traitnames,
            (std::vector<std::string>{"trait1", "trait2", "seed weight", "trait2(New)"}));
  EXPECT_EQ(window.m_graph.m_traitsel, (std::vector<int>{1, 0, 0, 0}));  // the display starts again
  // Compares just the first 56 characters, the length of the expected sentence, and leaves any
  // further text open.
  EXPECT_EQ(script.MessageBoxTexts().back().substr(0, 56),
            " Veltrixpad has successfully imported the selected file.");

  // Saved under a new name, the names read back in place (blanks as "_").
  script.AnswerFile(folder.File("merged.qrt"));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSaveNewName));
  EXPECT_EQ(window.m_graph.m_path, folder.File("merged.qrt"));
  // Reads the file afresh, independent of the window; an empty m_errmsg means that it parsed.
  const CMappingResult saved(folder.File("merged.qrt"));
  ASSERT_TRUE(saved.m_errmsg.empty()) << saved.m_errmsg;
  EXPECT_EQ(saved.m_traitnames[2], "seed_weight");
  EXPECT_EQ(saved.m_tnum, 4);
  // The subfolder "no" is never created, so the file cannot be written there.
  script.AnswerFile(folder.File("no/such.qrt"));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSaveNewName));
  EXPECT_EQ(script.MessageBoxTexts().back(), "Veltrixpad cannot save the file. ");

  // A map of another shape is refused.
  auto other = MakeResult({{"c1", {0, 100}}}, 1, 2, [](int, int, double, int) { return 1.0; });
  // The same cross as the window's result, so the refusal comes from the map: one chromosome
  // against three.
  other->m_cross = "B1";
  script.AnswerFile(Write("other.qrt", *other));
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kAdd));
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "      Veltrixpad cannot import the result file because\r\n\r\n it does not recognize "
            "the format or map information is not compatible. ");
  EXPECT_EQ(window.m_graph.m_ntraits, 4);
}

TEST_F(ResultGraphFilesTest, ExportsWriteTheChosenFileAsChosenWithItsExtension) {
  auto result = Result(1);
  result->m_mtraits = "210";
  CResultGraphDlg& window = Open(result);
  struct Case {
    int command;
    const char* chosen;
    // The extension is added only where it is missing: "OUT" becomes "OUT.csv", while "Run.TXT"
    // stays as typed, its capitals included.
    const char* written;
    const char* initial;
    // Null for an export that finishes without a message box.
    const char* message;
  };
  const Case cases[] = {
      {graph_cmd::kSaveCsv, "OUT", "OUT.csv", "cross-I-MapRlt",
       "The CSV map result file has been saved. "},
      {graph_cmd::kSaveText, "Run.TXT", "Run.TXT", "cross-I-MapRlt",
       "The Text Map result file has been saved. "},
      {graph_cmd::kSaveExcel, "Book", "Book.xlsx", "cross-I", "The Excel file has been created. "},
      {graph_cmd::kSaveEstsum, "sum", "sum.txt", "cross-I-ESTSUM", nullptr},
  };
  for (const Case& c : cases) {
    script.AnswerFile(folder.File(c.chosen));
    // Taken before the command, because back() alone would still return the previous export's
    // message if no new box appeared.
    const std::size_t boxes = script.MessageBoxTexts().size();
    ASSERT_TRUE(window.ChooseMenuCommand(c.command)) << c.chosen;
    EXPECT_TRUE(std::filesystem::exists(folder.File(c.written))) << c.chosen;
    EXPECT_EQ(script.Backend().FileDialogs().back().initial_name, c.initial);
    if (c.message != nullptr) {
      EXPECT_EQ(script.MessageBoxTexts().back(), c.message);
    } else {
      EXPECT_EQ(script.MessageBoxTexts().size(), boxes);
    }
  }
  // Only the opening characters are compared, enough to tell that each export wrote its own
  // format.
  EXPECT_EQ(folder.Read("sum.txt").substr(0, 40), "#      593808473   -filetype Estsum.out ");
  EXPECT_EQ(folder.Read("OUT.csv").substr(0, 33), "Trait,Chromosome,Marker,Position(");
  // Cancelled: nothing is written.
  script.CancelFile();
  // The command returns true even when its dialog is cancelled, so this result says that it ran,
  // not that it saved.
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kSaveCsv));
}

TEST_F(ResultGraphFilesTest, CopyConfirmsOnlyWhatReachedTheClipboard) {
  CResultGraphDlg& window = Open(Result(1));
  window.UserResize(800, 600);
  // Lets the resize take effect before the copy, whose picture is measured against the client
  // area.
  script.PumpUntilIdle();
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kCopy));
  std::optional<ui::Picture> picture = script.ClipboardPicture();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size.cx, window.ClientSize().cx);
  EXPECT_EQ(picture->size.cy, window.ClientSize().cy - 30);  // below the toolbar strip
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "The graphic of client window area has been copied to the Windows clipboard. ");
  // From here the clipboard turns pictures down; the command still returns true, and only the
  // message tells of the failure.
  script.Backend().RefuseClipboardPictures(true);
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kCopy));
  EXPECT_EQ(script.MessageBoxTexts().back(), "Veltrixpad cannot copy the graph to the clipboard. ");

  // Print: one page named after the program.
  script.AnswerPrint(ui::PrintSetup{});
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kPrint));
  ASSERT_EQ(script.Printed().size(), 1u);
  EXPECT_EQ(script.Printed()[0].name, "Veltrixpad");
  EXPECT_EQ(script.Printed()[0].pages.size(), 1u);
  script.CancelPrint();
  ASSERT_TRUE(window.ChooseMenuCommand(graph_cmd::kPrint));
  // Printed() accumulates jobs, so a count still at 1 means that the cancelled print added none.
  EXPECT_EQ(script.Printed().size(), 1u);
}

}  // namespace
