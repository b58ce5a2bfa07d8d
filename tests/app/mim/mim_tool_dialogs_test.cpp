// The MIM tools' dialogs through the workbench's commands: the eQTL MIM
// dialog (from Method > eQTL MIM Analysis without a data set, and from the
// MIM trait dialog's "eQTL-MIM..." with one, its files made by "Create..."
// and mapped by our MIM library), the SOFT platform dialog, and the MIM QTL
// search by score test on the loaded data set.

#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../analyses/mim_library/library_cross.h"
#include "../real_engine_fixture.h"
#include "analyses/mim/mim_progress_page.h"
#include "app/import/import_windows.h"
#include "app/mim/expr_data_dlg.h"
#include "app/mim/expr_mim_dlg.h"
#include "app/mim/mim_bootstrap_dlg.h"
#include "app/mim/mim_tool_windows.h"
#include "app/mim/select_trait_for_mim_dlg.h"
#include "dataset/source_data.h"
#include "foundation/text_scan.h"
#include "platform/ui/headless_script.h"
#include "results/qrt_lines.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace ui = platform::ui;

class MimToolDialogsTest : public RealEngineTest {
 protected:
  void SetUp() override {
    RealEngineTest::SetUp();
    RegisterMimTraitSelectDialog(ShellWindows());
    RegisterMimToolWindows(ShellWindows());
    RegisterImportWindows(ShellWindows(), drivers_);
  }
};

// Five expression traits of a backcross: trait 3 has a strong QTL, the
// others are noise.
std::string FiveTraitText() {
  LibraryCross cross;
  cross.qtl = {{1, 2, 1.2}};
  std::string text = cross.McdText();
  const std::size_t start = text.find("-start traits\n") + 14;
  const std::size_t noise = text.find("\nnoise", start);
  const std::size_t stop = text.find("\n-stop traits");
  const std::string qtlLine = text.substr(start + 4, noise - start - 4);    // behind "size"
  const std::string noiseLine = text.substr(noise + 6, stop - noise - 6);  // behind "noise"
  // The noise of the other traits: the one noise trait's values shifted.
  std::vector<std::string> values;
  LineTokens tokens(noiseLine);
  for (int k = 0; k < tokens.Count(); ++k) values.emplace_back(tokens.Text(k));
  auto shifted = [&](int by) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i)
      line += " " + values[(i + static_cast<std::size_t>(by)) % values.size()];
    return line;
  };
  const std::string traits = "gene1" + shifted(0) + "\ngene2" + shifted(7) + "\ngene3" + qtlLine +
                             "\ngene4" + shifted(31) + "\ngene5" + shifted(59);
  text.replace(start, stop - start, traits);
  text.replace(text.find("-traits 2"), 9, "-traits 5");
  return text;
}

// The greatest LR on each trait's line of the profile file.
std::vector<double> GreatestLrs(const std::string& profiles) {
  std::vector<double> greatest;
  for (std::string_view line : SplitLines(profiles)) {
    LineTokens tokens(line);
    if (tokens.Count() < 3 || !tokens.Text(1).starts_with("gene")) continue;
    double most = 0.0;
    for (int k = 2; k < tokens.Count(); ++k) most = std::max(most, tokens.Number(k));
    greatest.push_back(most);
  }
  return greatest;
}

TEST_F(MimToolDialogsTest, WithoutADataSetTheEqtlDialogTakesThreeTraitsAndNeedsBothFiles) {
  using Dlg = CExprMimDlg;
  script.OnModal<Dlg>(resources::kExprMimDialog, [&](Dlg& d) {
    EXPECT_EQ(d.Text(), "eQTL-MIM Dialog");
    EXPECT_FALSE(d.Item(Dlg::kCreate).IsEnabled());
    EXPECT_EQ(d.ItemText(Dlg::kFirstTrait), "1");
    EXPECT_EQ(d.ItemText(Dlg::kLastTrait), "3");
    EXPECT_EQ(d.ItemText(Dlg::kSeed), "372829104");
    d.Press(platform::IDOK);  // no files
    script.AnswerFile(WriteFile("my data/liver.map", ""));
    d.Press(Dlg::kMapData);
    script.AnswerFile(WriteFile("my data/liver.cro", ""));
    d.Press(Dlg::kCrossData);
    d.Press(platform::IDOK);  // a folder with a blank
    EXPECT_FALSE(d.Running());
    // The seed moves on at each press.
    d.Press(Dlg::kRandomSeed);
    EXPECT_NE(d.ItemText(Dlg::kSeed), "372829104");
    // The status line alternates its two decorations, "    +  " first.
    MimProgressPage().Write("QTL-01 ch 2 : 12.0 cM");
    d.OnTimer(Dlg::kStatusTimer);
    EXPECT_EQ(d.ItemText(Dlg::kStatus), "    +  QTL-01 ch 2 : 12.0 cM *");
    d.OnTimer(Dlg::kStatusTimer);
    EXPECT_EQ(d.ItemText(Dlg::kStatus), "    *  QTL-01 ch 2 : 12.0 cM +");
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodEqtlMim));
  script.PumpUntilIdle();
  const std::vector<std::string> texts = script.MessageBoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "No map or cross file, operation can't continue! ");
  EXPECT_THAT(texts[1], HasSubstr("my data/liver.map> contains a blank"));
}

TEST_F(MimToolDialogsTest, AnEqtlRunOnTheDataSetsFilesPutsTheQtlTraitAboveTheOthers) {
  using Dlg = CExprMimDlg;
  ASSERT_TRUE(Open(WriteFile("expr/liver.mcd", FiveTraitText()), kSourceFileKind));
  script.OnModal<CMimTraitSelectDlg>(resources::kMimTraitSelectDialog, [](CMimTraitSelectDlg& d) {
    d.Press(CMimTraitSelectDlg::kEqtlMim);
  });
  std::string command;
  script.OnModal<Dlg>(resources::kExprMimDialog, [&](Dlg& d) {
    EXPECT_TRUE(d.Item(Dlg::kCreate).IsEnabled());
    EXPECT_EQ(d.ItemText(Dlg::kLastTrait), "5");
    script.OnModal(resources::kExportDataDialog, [](ui::Dialog& e) { e.Press(platform::IDOK); });
    d.Press(Dlg::kCreate);
    EXPECT_EQ(d.ItemText(Dlg::kMapFile), folder().File("expr/liver.map"));
    EXPECT_EQ(d.ItemText(Dlg::kCrossFile), folder().File("expr/liver.cro"));
    d.Edit(Dlg::kWalkSpeed).Type("5");
    d.Edit(Dlg::kPermutations).Type("5");
    d.Edit(Dlg::kMaxQtl).Type("2");
    d.Press(platform::IDOK);
    command = d.BuildCommandLine();
    EXPECT_TRUE(d.Running());
    EXPECT_FALSE(d.Item(Dlg::kCreate).IsEnabled());
    d.Press(platform::IDOK);  // refused while the run works
    EXPECT_TRUE(script.PumpUntil([&] { return !d.Running(); }, std::chrono::minutes(5)));
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
  script.PumpUntilIdle();
  EXPECT_THAT(command, HasSubstr("-E liver -O veltrix.mqt -s 372829104 -t 1-5 -q  2 -k 0 -d 5.0 -S 5"));
  const std::string profiles = folder().File("expr/liver-LR.txt");
  const std::string tests = folder().File("expr/liver-LR-p.txt");
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The map and cross files have created ",
                          "The eQTL MIM analysis is running; please wait until it has finished. ",
                          "eMIM operation has finished, result is in files: \n  '" + profiles +
                              "' and '" + tests + "'   "));
  const std::vector<double> greatest = GreatestLrs(ReadWholeFile(profiles));
  ASSERT_EQ(greatest.size(), 5u) << ReadWholeFile(profiles);
  for (int t : {0, 1, 3, 4}) EXPECT_GT(greatest[2], 2.0 * greatest[t]) << t;
  EXPECT_THAT(ReadWholeFile(tests), HasSubstr("\n3 gene3 1 "));
}

// The library maps the files made from the data set: under Sturt's
// function without its parameter their map has no marker interval, and
// Start is refused, saying what to do; under the arctangent form the
// models read the map with Kosambi's function, which the dialog says before
// its first run.
TEST_F(MimToolDialogsTest, TheEqtlDialogRefusesAMapWithoutIntervalsAndNamesTheModelsFunction) {
  using Dlg = CExprMimDlg;
  std::string text = FiveTraitText();
  text.replace(text.find("-function 1\n"), 11, "-function 6");
  ASSERT_TRUE(Open(WriteFile("expr/liver.mcd", text), kSourceFileKind));
  script.OnModal<CMimTraitSelectDlg>(resources::kMimTraitSelectDialog, [](CMimTraitSelectDlg& d) {
    d.Press(CMimTraitSelectDlg::kEqtlMim);
  });
  script.OnModal<Dlg>(resources::kExprMimDialog, [&](Dlg& d) {
    script.OnModal(resources::kExportDataDialog, [](ui::Dialog& e) { e.Press(platform::IDOK); });
    d.Press(Dlg::kCreate);
    d.Edit(Dlg::kWalkSpeed).Type("5");
    d.Edit(Dlg::kPermutations).Type("5");
    d.Edit(Dlg::kMaxQtl).Type("2");
    d.Press(platform::IDOK);
    EXPECT_FALSE(d.Running());
    doc().m_pSrcData->m_mapFunction = "4";
    script.OnModal(resources::kExportDataDialog, [](ui::Dialog& e) { e.Press(platform::IDOK); });
    d.Press(Dlg::kCreate);
    d.Press(platform::IDOK);
    EXPECT_TRUE(d.Running());
    EXPECT_TRUE(script.PumpUntil([&] { return !d.Running(); }, std::chrono::minutes(5)));
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMim));
  script.PumpUntilIdle();
  const std::vector<std::string> texts = script.MessageBoxTexts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_THAT(texts[1], HasSubstr("the engine makes no map"));
  EXPECT_THAT(texts[1], HasSubstr("Map function 6, Sturt's, takes a parameter"));
  EXPECT_EQ(texts[3],
            "The data set's map function is the arctangent form (4).\n\nInterval mapping reads "
            "marker distances with it; the models of this window read them with Kosambi's "
            "function (2), as they do under every map function code but \"1\".");
  EXPECT_THAT(texts[4], HasSubstr("eMIM operation has finished"));
  EXPECT_THAT(ReadWholeFile(folder().File("expr/liver-LR-p.txt")), HasSubstr("\n3 gene3 1 "));
}

TEST_F(MimToolDialogsTest, TheSoftPlatformDialogWritesTheTraitList) {
  const std::string platform =
      WriteFile("gpl.soft", "!Platform_data_row_count = 3\nID SPOT_ID a b c d e f\n");
  script.OnModal<CExprDataDlg>(resources::kExprDataDialog, [&](CExprDataDlg& d) {
    EXPECT_EQ(d.Text(), "EQTL Working Dialog");
    script.AnswerFile(platform);
    d.Press(CExprDataDlg::kBrowse);
    d.Press(platform::IDOK);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kToolsEqtlWorking));
  script.PumpUntilIdle();
  EXPECT_EQ(ReadWholeFile(folder().File("Traits.txt")), "a       b\nc       d\ne       f\n");
}

TEST_F(MimToolDialogsTest, TheScoreSearchRunsOnTheDataSetAndWritesBothReports) {
  using Dlg = CMimBootstrapDlg;
  const std::string example =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
  ASSERT_TRUE(Open(WriteFile("example/backcross.mcd", example), kSourceFileKind));
  const std::vector<double> values = doc().m_pSrcData->m_traits[0].m_rawValues;
  script.OnModal<Dlg>(resources::kMimBootstrapDialog, [&](Dlg& d) {
    EXPECT_EQ(d.ItemText(Dlg::kResultFile), "MIMBootstrap.txt");
    EXPECT_TRUE(d.IsChecked(Dlg::kInternal));
    EXPECT_FALSE(d.Item(Dlg::kFirst).IsEnabled());
    // The bootstrap spin counts in fives.
    for (int k = 0; k < 7; ++k) d.Spin(Dlg::kBootstrapSpin).Step(1);
    EXPECT_EQ(d.ItemText(Dlg::kBootstrap), "35");
    d.Edit(Dlg::kBootstrap).Type("0");
    d.Edit(Dlg::kReplications).Type("50");
    // Without a replicate file the data set is searched.
    d.Check(Dlg::kInternal).Click();
    EXPECT_TRUE(d.IsChecked(Dlg::kInternal));
    // A chosen file opens the replicate range; a file name typed away is
    // refused, and START may be pressed again.
    script.AnswerFile(WriteFile("example/simSimuRep-1.dat", ""));
    d.Press(Dlg::kSimulationButton);
    EXPECT_FALSE(d.IsChecked(Dlg::kInternal));
    EXPECT_TRUE(d.Item(Dlg::kFirst).IsEnabled());
    d.Edit(Dlg::kSimulationFile).Type("");
    d.Press(platform::IDOK);
    EXPECT_TRUE(d.Item(platform::IDOK).IsEnabled());
    d.Check(Dlg::kInternal).Click();
    MimProgressPage().Write("Repl: 1");
    d.OnTimer(Dlg::kStatusTimer);
    EXPECT_EQ(d.ItemText(Dlg::kStatus), " ** Repl: 1 **");
    d.OnTimer(Dlg::kStatusTimer);
    EXPECT_EQ(d.ItemText(Dlg::kStatus), " ++ Repl: 1 ++");
    d.Press(platform::IDOK);
    EXPECT_TRUE(d.Running());
    EXPECT_FALSE(d.Item(platform::IDOK).IsEnabled());
    EXPECT_TRUE(script.PumpUntil([&] { return !d.Running(); }, std::chrono::minutes(5)));
    EXPECT_FALSE(d.Item(platform::IDOK).IsEnabled());
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMimScoreSearch));
  script.PumpUntilIdle();
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("Please input simulation filename! ",
                                                    "Simulation operation has finished"));
  // The reports are in the data set's folder, the current one.
  EXPECT_EQ(SplitLines(ReadWholeFile(folder().File("example/MIMBootstrap.txt"))).size(), 1u);
  EXPECT_THAT(ReadWholeFile(folder().File("example/MIMBootstrap.txt-more.txt")),
              HasSubstr("Replication = 1  Bootstrap = 0 QTLs = 1\n"));
  EXPECT_EQ(doc().m_pSrcData->m_traits[0].m_rawValues, values);
}

// Replications From and To beyond the replicate file are refused in the
// window's message, which says how many replicates the file holds, with
// their numbers, and that From and To count them from 1: replicate 3 of a
// study's second file of two was said as the file ending before its block
// "#SReplicate 1003".
TEST_F(MimToolDialogsTest, TheScoreSearchSaysTheReplicatesOfAFileItEndsBefore) {
  using Dlg = CMimBootstrapDlg;
  const std::string example =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd");
  ASSERT_TRUE(Open(WriteFile("example/backcross.mcd", example), kSourceFileKind));
  // The blocks before the replicates asked for are read past unread.
  const std::string replicates =
      WriteFile("example/studySimuRep-2.dat",
                "#TotalRep 1001 1002\n#SReplicate 1001\n-traits 1\n#EReplicate 1001\n"
                "#SReplicate 1002\n-traits 1\n#EReplicate 1002\n");
  script.OnModal<Dlg>(resources::kMimBootstrapDialog, [&](Dlg& d) {
    script.AnswerFile(replicates);
    d.Press(Dlg::kSimulationButton);
    d.Edit(Dlg::kFirst).Type("3");
    d.Edit(Dlg::kLast).Type("3");
    d.Press(platform::IDOK);
    EXPECT_TRUE(script.PumpUntil([&] { return !d.Running(); }, std::chrono::minutes(5)));
    d.Press(platform::IDCANCEL);
  });
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMimScoreSearch));
  script.PumpUntilIdle();
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(replicates +
                          ", line 7: the file holds 2 replicates, #SReplicate 1001 to 1002, and "
                          "no block 3; Replications From and To count the file's replicates "
                          "from 1, here 1 to 2"));
}

// A number box refused: the box, the text typed and the message that names
// the box.
struct BoxRefusal {
  int box;
  const char* text;
  const char* message;
};

// The messages shown while `show` runs.
template <typename Show>
std::vector<std::string> MessagesWhile(const ui::test::Script& script, Show show) {
  const std::size_t before = script.MessageBoxTexts().size();
  show();
  const std::vector<std::string> texts = script.MessageBoxTexts();
  return {texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()};
}

// Each number box of the score search is refused, naming it, when it holds
// no number or one its arrows do not offer; nothing runs.
TEST(MimBootstrapBoxes, RefuseTextThatIsNoNumberBeforeAnythingRuns) {
  using Dlg = CMimBootstrapDlg;
  ui::test::Script script;
  resources::RegisterAll();
  const BoxRefusal cases[] = {
      {Dlg::kFirst, "x", "Replications From: \"x\" is not a whole number from 1 to 1000."},
      {Dlg::kLast, "2O", "Replications To: \"2O\" is not a whole number from 1 to 1000."},
      {Dlg::kLast, "0", "Replications To: \"0\" is not a whole number from 1 to 1000."},
      {Dlg::kReplications, "a", "Score replications: \"a\" is not a whole number of at least 1."},
      {Dlg::kWindow, "-5", "Window size (cM): \"-5\" is not a number of at least 0."},
      {Dlg::kBootstrap, "1.5", "Bootstrap Number: \"1.5\" is not a whole number from 0 to 5000."},
  };
  const CSourceData data(4, 1, 2);
  for (const BoxRefusal& c : cases) {
    script.OnModal<Dlg>(resources::kMimBootstrapDialog, [&](Dlg& d) {
      script.AnswerFile("replicates.dat");
      d.Press(Dlg::kSimulationButton);  // opens the replicate range
      d.Edit(c.box).Type(c.text);
      d.Press(platform::IDOK);
      EXPECT_FALSE(d.Running()) << c.text;
      EXPECT_TRUE(d.Item(platform::IDOK).IsEnabled()) << c.text;
      d.Press(platform::IDCANCEL);
    });
    Dlg dialog(data);
    EXPECT_EQ(MessagesWhile(script, [&] { dialog.DoModal(); }), std::vector<std::string>{c.message});
  }
}

// Each number box of the eQTL MIM dialog is refused, naming it, when it
// holds no number or one the run does not take; nothing runs and no file is
// asked for.
TEST(EqtlMimBoxes, RefuseTextThatIsNoNumberBeforeAnythingRuns) {
  using Dlg = CExprMimDlg;
  ui::test::Script script;
  resources::RegisterAll();
  const BoxRefusal cases[] = {
      {Dlg::kFirstTrait, "x", "Traits to Analysis From: \"x\" is not a whole number from 1 to 5."},
      {Dlg::kLastTrait, "6", "Traits to Analysis To: \"6\" is not a whole number from 1 to 5."},
      {Dlg::kMaxQtl, "21", "Maximum QTL to fit: \"21\" is not a whole number from 1 to 20."},
      {Dlg::kWalkSpeed, "a", "Walking Speed in cM: \"a\" is not a number from 0.5 to 15."},
      {Dlg::kPermutations, "2.5",
       "Permutation Times: \"2.5\" is not a whole number from 0 to 1000000."},
      {Dlg::kLrToAdd, "9,2", "LR Value to Add a QTL: \"9,2\" is not a number."},
      {Dlg::kSeed, "12a", "Random Seed: \"12a\" is not a whole number."},
  };
  for (const BoxRefusal& c : cases) {
    script.OnModal<Dlg>(resources::kExprMimDialog, [&](Dlg& d) {
      d.Edit(c.box).Type(c.text);
      d.Press(platform::IDOK);
      EXPECT_FALSE(d.Running()) << c.text;
      d.Press(platform::IDCANCEL);
    });
    Dlg dialog;
    dialog.m_flag = 1;
    dialog.m_traits = 5;
    EXPECT_EQ(MessagesWhile(script, [&] { dialog.DoModal(); }), std::vector<std::string>{c.message});
  }
}

}  // namespace
