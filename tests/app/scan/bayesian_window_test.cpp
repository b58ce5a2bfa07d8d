// The Bayesian interval mapping window on a fake engine and a fake Bayesian
// library: the Method command opens it, START writes the parameter file and
// hands each chosen trait to the library on the worker, the outputs are
// joined into a text result that opens, a failed trait keeps the traits
// mapped before it, Cancel stops the run without a result, and the
// parameter dialog writes its own parameter file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../analyses/scan/fake_bayesian_library.h"
#include "../../analyses/scan/fake_engine.h"
#include "../../analyses/scan/synthetic_mcd.h"
#include "../workbench_fixture.h"
#include "../worker_gate.h"
#include "analyses/scan/bayesian_run.h"
#include "analyses/scan/bim_parameter_file.h"
#include "app/scan/bayesian_interval_mapping_window.h"
#include "app/scan/bim_params_dlg.h"
#include "platform/shared_page.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using BayesianForm = CVeltrixpadForm2View;

// Text of the progress box while no run is on. The tests compare it whole, so the \r\n breaks and
// the bare \n at the end count. It must be there when the window opens and come back after a
// completed run and after a cancelled one.
constexpr const char* kGreeting =
    "\r\n           Bayesian Interval Mapping Analysis\r\n"
    "        ===============================\r\n\r\n"
    "   Click <Parameter> to change parameter setting\r\n\r\n"
    "   or Click <Start> to begin BIM analysis ...... \n";

// Fixture for the window on fakes: a test opens a synthetic data set, presses the form's buttons
// and pumps the script until the run is over, then reads the files, the message boxes and the
// calls that reached `library`.
class BayesianWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    // The drivers come from the fake engine, which holds `library`, so what START runs is recorded
    // there. The registration has to precede OpenWindow, whose Method command needs a window to
    // open.
    RegisterBayesianWindow(ShellWindows(), engine.Drivers());
  }

  // Opens the data set and chooses Method > Bayesian Interval Mapping.
  BayesianForm& OpenWindow(const SyntheticMcd& spec, const std::string& name = "my cross.mcd") {
    return OpenWindowOn(SyntheticMcdText(spec), name);
  }
  // Writes the text under data/, opens it as a source file, routes the Method command and pumps
  // until idle before it looks for the form in pane (0, 0). The default name has a space that the
  // result name drops: "my cross.mcd" leads to "mycross-BIM.txt".
  BayesianForm& OpenWindowOn(const std::string& text, const std::string& name = "my cross.mcd") {
    EXPECT_TRUE(Open(WriteFile("data/" + name, text), kSourceFileKind));
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodBayesian));
    script.PumpUntilIdle();
    auto* form = dynamic_cast<BayesianForm*>(frame().InnerSplitter().Pane(0, 0));
    // An ASSERT cannot be used in a function that returns a value, and a failed EXPECT above lets
    // the code go on, so the throw is what keeps a null form from being dereferenced.
    if (form == nullptr) throw std::logic_error("the Bayesian window did not open");
    return *form;
  }
  // A run state of 0 means that nothing runs, so this returns at once when START was refused;
  // tests of a refusal check the state themselves. A timeout fails the test but leaves only this
  // helper, and the caller goes on.
  void WaitForTheRunToEnd() {
    ASSERT_TRUE(script.PumpUntil([this] { return doc().m_runstate == 0; }));
  }
  std::string Result() const { return folder().File("data/mycross-BIM.txt"); }
  std::vector<std::string> Messages() { return script.MessageBoxTexts(); }
  // True only when all eight controls are enabled. Close is left out because it stays usable
  // during a run, where it cancels; the tests check it apart.
  static bool RunControlsEnabled(BayesianForm& form) {
    for (int id : {BayesianForm::kChromosomeList, BayesianForm::kTraitList, BayesianForm::kSeed,
                   BayesianForm::kNewSeed, BayesianForm::kResultFileButton,
                   BayesianForm::kParameters, BayesianForm::kStart, BayesianForm::kResultFile})
      if (!form.Item(id).IsEnabled()) return false;
    return true;
  }
  // Not the negation of RunControlsEnabled: this asks that all eight be disabled, and a mixture of
  // both makes both functions false.
  static bool RunControlsDisabled(BayesianForm& form) {
    for (int id : {BayesianForm::kChromosomeList, BayesianForm::kTraitList, BayesianForm::kSeed,
                   BayesianForm::kNewSeed, BayesianForm::kResultFileButton,
                   BayesianForm::kParameters, BayesianForm::kStart, BayesianForm::kResultFile})
      if (form.Item(id).IsEnabled()) return false;
    return true;
  }
  // What the joined result holds for one mapped trait: its title, the chain output, a rule, the
  // summary output and a rule. Section(2) has "chain of trait 2" before "summary of trait 2".
  static std::string Section(int trait) {
    return "\n========= Trait - " + std::to_string(trait) + " =========\n\nchain of trait " +
           std::to_string(trait) + "\n\n==================================\n\nsummary of trait " +
           std::to_string(trait) + "\n\n==================================\n\n";
  }
  // Stands once at the head of the result, whether one section follows or several.
  static constexpr const char* kHeading =
      "Result of Bayesian Interval Mapping\n==================================\n";

  // Declared before `engine`, which takes its address when it is constructed, and so also
  // destroyed after it. Its list of calls grows over the whole test, across runs and windows.
  FakeBayesianLibrary library;
  FakeEngine engine{&library};
};

// The spec {"B1", 3, 2} gives three chromosomes and two traits, as the two lists below show.
TEST_F(BayesianWindowTest, TheMethodCommandOpensTheWindowWithItsDefaults) {
  BayesianForm& form = OpenWindow({"B1", 3, 2});
  EXPECT_EQ(doc().m_method, 5);
  EXPECT_EQ(doc().m_working, 1);
  // The command is disabled while its own window is open.
  EXPECT_FALSE(frame().IsCommandEnabled(resources::cmd::kMethodBayesian));
  EXPECT_EQ(form.ItemText(BayesianForm::kResultFile), Result());
  EXPECT_EQ(form.ItemText(BayesianForm::kSeed), "1058995109");
  EXPECT_EQ(form.ItemText(BayesianForm::kProgress), kGreeting);
  EXPECT_EQ(form.ItemText(BayesianForm::kClose), "Cancel");
  EXPECT_THAT(Entries(form.Combo(BayesianForm::kChromosomeList)),
              ElementsAre("All Chromosomes", "Chr1 -- c1", "Chr2 -- c2", "Chr3 -- c3"));
  EXPECT_THAT(Entries(form.Combo(BayesianForm::kTraitList)),
              ElementsAre("All Traits", "Trait1 -- t1", "Trait2 -- t2"));
  // With several traits entry 0 stands for all of them, so entry n is trait n; the chromosome list
  // is built the same way.
  EXPECT_EQ(form.Combo(BayesianForm::kTraitList).GetCurSel(), 0);

  // New Seed steps the generator from what the edit shows.
  form.Press(BayesianForm::kNewSeed);
  EXPECT_EQ(form.ItemText(BayesianForm::kSeed), NextBayesianSeed("1058995109"));
  form.Edit(BayesianForm::kSeed).SetText("1");
  form.Press(BayesianForm::kNewSeed);
  // A literal checks the step itself. The expectation before it takes its value from
  // NextBayesianSeed and would still hold if the window and that function shared an error.
  EXPECT_EQ(form.ItemText(BayesianForm::kSeed), "16807");
  // A seed that is no whole number is refused before anything runs.
  form.Edit(BayesianForm::kSeed).SetText("12a");
  form.Press(BayesianForm::kStart);
  EXPECT_EQ(Messages().back(), "Random Seed: \"12a\" is not a whole number.");
  // No pumping is needed before these checks: the refusal happens within the press, and the run
  // state never leaves 0.
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_TRUE(library.Calls().empty());

  // One chromosome and one trait are listed alone.
  form.Press(BayesianForm::kClose);
  script.PumpUntilIdle();
  // Close with no run on goes back to the data summary, which lets the next data set open its own
  // window.
  EXPECT_EQ(doc().m_working, 0);
  // Without an "All" entry the index shifts: here entry 0 is trait 1 itself.
  BayesianForm& single = OpenWindow({"B1", 1, 1}, "one.mcd");
  EXPECT_THAT(Entries(single.Combo(BayesianForm::kChromosomeList)), ElementsAre("Chr1 -- c1"));
  EXPECT_THAT(Entries(single.Combo(BayesianForm::kTraitList)), ElementsAre("Trait1 -- t1"));
}

TEST_F(BayesianWindowTest, StartMapsEveryTraitWithTheDefaultParametersAndOpensTheJoinedResult) {
  BayesianForm& form = OpenWindow({"B1", 2, 3});
  form.Edit(BayesianForm::kSeed).SetText("4242");  // typed just before START
  form.Press(BayesianForm::kStart);
  // START sets the state and disables the controls within the press, so both are checked before
  // anything is pumped.
  EXPECT_EQ(doc().m_runstate, 9);
  EXPECT_TRUE(RunControlsDisabled(form));
  EXPECT_TRUE(form.Item(BayesianForm::kClose).IsEnabled());
  EXPECT_EQ(form.ItemText(BayesianForm::kClose), "Cancel");
  WaitForTheRunToEnd();

  // The default file has ten lines. The one the parameter dialog writes has twelve, with two more
  // after the fourth line, "0".
  EXPECT_EQ(folder().Read("data/nval.dat"),
            "1\n0.1  0.1\n100000  100\n0\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n");
  EXPECT_THAT(library.Traits(), ElementsAre(1, 2, 3));
  // Calls count from 0, so this is the command for trait 2, and its item 12 is the seed. The seed
  // typed in the edit reaches the later traits too, not just the first.
  EXPECT_EQ(library.Calls()[1][12], "4242");
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"),
            std::string(kHeading) + Section(1) + Section(2) + Section(3));
  EXPECT_EQ(doc().m_filepath, Result());
  // The result opens in the document as a plain text kind, not as a source file.
  EXPECT_EQ(doc().m_filetype, kOtherFileKind);
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_TRUE(RunControlsEnabled(form));
  // The button reads "Cancel" until a run has completed, and "Close" from then on.
  EXPECT_EQ(form.ItemText(BayesianForm::kClose), "Close");
  EXPECT_EQ(form.ItemText(BayesianForm::kProgress), kGreeting);
  EXPECT_EQ(form.ItemText(BayesianForm::kElapsed), "");

  // The result exists now: No keeps it and starts nothing.
  script.AnswerMessageBox(platform::IDNO);
  form.Press(BayesianForm::kStart);
  EXPECT_EQ(Messages().back(), "The file exist, do you want to overwriter it?  ");
  EXPECT_EQ(doc().m_runstate, 0);
  // The three calls are those of the first run; the second START added none.
  EXPECT_EQ(library.Calls().size(), 3u);
}

TEST_F(BayesianWindowTest, OneTraitOnOneChromosomeRunsOneCommandAndGivesOneSection) {
  BayesianForm& form = OpenWindow({"B1", 3, 9});
  // Entry 0 is "All Traits", so choice 4 is trait 4, and choice 2 in the other list is chromosome
  // 2.
  form.Combo(BayesianForm::kTraitList).Choose(4);
  form.Combo(BayesianForm::kChromosomeList).Choose(2);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  ASSERT_EQ(library.Calls().size(), 1u);
  // A run of one trait leaves one line in cmd.txt, made from the trait, the chromosome and the
  // seed shown by default.
  EXPECT_EQ(folder().Read("data/cmd.txt"), BayesianCommand(4, 2, "1058995109") + "\n");
  // The section keeps the trait's own number, 4, though it is the only one in the file.
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"), std::string(kHeading) + Section(4));
}

TEST_F(BayesianWindowTest, ATraitTheLibraryCannotMapEndsTheRunAndKeepsTheTraitsBeforeIt) {
  BayesianForm& form = OpenWindow({"B1", 2, 5});
  // Of five traits the library is called for 1 and 2; the failure at 2 means that 3 to 5 are never
  // tried.
  library.FailAt(2);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(library.Traits(), ElementsAre(1, 2));
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"),
            std::string(kHeading) + Section(1) +
                "\n========= Trait - 2 =========\n\n !!!The trait could not be mapped!!!\n"
                " Bayscan trait 2: The trait has no variance.\n");
  // A partial result still opens like a full one, with the library's reason standing in place of
  // the failed trait's outputs.
  EXPECT_EQ(doc().m_filepath, Result());
  EXPECT_TRUE(RunControlsEnabled(form));
}

// The library maps every interval of the engine's map of the data set,
// which a map function without its parameter, or with one outside its
// range, does not make: START refuses the run with the text that names the
// parameter, before anything is written or runs. An interval that the
// function takes to a fraction of 0.5 keeps its length in that map (it had
// none, and the run was refused): Karlin's N = 0.001, which leaves every
// interval unlinked, runs.
TEST_F(BayesianWindowTest, AMapFunctionTheEngineDoesNotMapWithIsRefusedBeforeAnythingRuns) {
  // A null `says` marks the case that must run; the others must be refused with a message that
  // contains the text.
  const struct {
    const char* lines;  // the map's function and parameter lines
    const char* says;   // what the refusal names
  } cases[] = {
      {"-function 6\n", "Map function 6, Sturt's, takes a parameter"},
      {"-function 5\n-parameter -100\n", "gives p = -100, outside that range"},
      {"-function 8\n-parameter 0.001\n", nullptr},
  };
  // The order of the cases matters: the library's calls add up over the loop, so the check for no
  // calls holds only while the refused cases come before the one that runs. The same goes for the
  // check that no result file exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::string text = SyntheticMcdText({"B1", 2, 2});
    // Puts the lines ahead of the chromosome data, among the settings of the map.
    text.insert(text.find("-chromosomes"), c.lines);
    BayesianForm& form = OpenWindowOn(text);
    // Message boxes of the earlier cases stay in the list, so the case that runs compares the
    // count before and after instead of expecting an empty list.
    const std::size_t messages = Messages().size();
    form.Press(BayesianForm::kStart);
    if (c.says == nullptr) {
      WaitForTheRunToEnd();
      EXPECT_THAT(library.Traits(), ElementsAre(1, 2));
      EXPECT_EQ(Messages().size(), messages);
    } else {
      EXPECT_EQ(doc().m_runstate, 0);
      EXPECT_THAT(library.Calls(), IsEmpty());
      EXPECT_THAT(Messages(), ::testing::Contains(HasSubstr(c.says)));
      EXPECT_FALSE(std::filesystem::exists(Result()));
    }
    EXPECT_TRUE(RunControlsEnabled(form));
    // Each case needs a fresh window on its own text, and the Method command is disabled while
    // this one is open.
    form.Press(BayesianForm::kClose);
    script.PumpUntilIdle();
  }
}

TEST_F(BayesianWindowTest, TheTimerShowsTheElapsedTimeTheTraitAndTheLibrarysStatus) {
  BayesianForm& form = OpenWindow({"B1", 2, 10});
  Gate gate;
  // Called for each trait as the library is. At trait 3 the status is written before the wait, so
  // once the gate is reached the text is already on the page for the timer to read.
  library.OnCall([&gate](int trait) {
    if (trait != 3) return;
    platform::OpenSharedPage(platform::kProgressPageName).WriteText("Bayscan trait 3: burn-in 40%");
    gate.Wait();
  });
  form.Press(BayesianForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  // The script's clock moves only by this call, so exactly one second has passed, however long the
  // worker really took.
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(BayesianForm::kElapsed), " _**_ (0 : 0' 1\") *__*");
  // The running trait of the number chosen, 3 of 10, followed by the status text as it stands on
  // the shared page.
  EXPECT_EQ(form.ItemText(BayesianForm::kProgress),
            "\r\n  Bayesian Interval mapping may take long time!\r\n"
            "\r\n      ====== Please be patient ======"
            "\r\n\r\n          Traits --> 3 / 10"
            "\r\n\r\n                  Bayscan trait 3: burn-in 40%");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  // The marks on either side swap with each tick, which shows that the window is alive.
  EXPECT_EQ(form.ItemText(BayesianForm::kElapsed), " *__* (0 : 0' 2\") _**_");
  // The worker stays blocked in trait 3 until this, so the gate has to open before the test waits
  // for the end.
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(library.Calls().size(), 10u);
}

TEST_F(BayesianWindowTest, CancelEndsTheTraitThatRunsWritesNoResultAndResetsTheWindow) {
  BayesianForm& form = OpenWindow({"B1", 2, 5});
  // A path other than the default, so that the reset after the cancel can be seen in the edit.
  form.Edit(BayesianForm::kResultFile).SetText(folder().File("data/other-BIM.txt"));
  Gate gate;
  library.OnCall([&gate](int trait) {
    if (trait == 3) gate.Wait();
  });
  form.Press(BayesianForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  // The answer is set before the press that asks. No means that the program stays open, but the
  // run is cancelled all the same.
  script.AnswerMessageBox(platform::IDNO);
  form.Press(BayesianForm::kClose);
  EXPECT_EQ(Messages().back(), "Do you want to exit Davozar AVI Veltrixian immediately?  ");
  // Close stays disabled until the run has ended, so a cancel cannot be asked for twice.
  EXPECT_FALSE(form.Item(BayesianForm::kClose).IsEnabled());
  gate.Open();  // the library finds the cancel on the page
  WaitForTheRunToEnd();

  EXPECT_THAT(library.Traits(), ElementsAre(1, 2, 3));
  // Traits 1 and 2 were mapped, yet nothing is written: a cancel drops them, whereas a trait that
  // fails keeps those before it.
  EXPECT_FALSE(Exists("data/other-BIM.txt"));
  EXPECT_FALSE(Exists("data/mycross-BIM.txt"));
  EXPECT_NE(doc().m_filepath, folder().File("data/other-BIM.txt"));
  EXPECT_TRUE(RunControlsEnabled(form));
  EXPECT_TRUE(form.Item(BayesianForm::kClose).IsEnabled());
  EXPECT_EQ(form.ItemText(BayesianForm::kResultFile), Result());
  EXPECT_EQ(form.ItemText(BayesianForm::kProgress), kGreeting);
  // The library takes a cancel from this page, so the text must be gone by the end of the run or
  // the next run would find it.
  EXPECT_NE(platform::OpenSharedPage(platform::kProgressPageName).ReadText(),
            platform::kProgressPageCancelText);
  // Close works again: back to the data summary.
  form.Press(BayesianForm::kClose);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);
}

// Yes to the overwrite question keeps the earlier result until the new one
// is complete: a run that is cancelled or fails leaves it as it was.
TEST_F(BayesianWindowTest, AnEarlierResultStaysUntilANewRunCompletes) {
  BayesianForm& form = OpenWindow({"B1", 2, 3});
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  const std::string earlier = folder().Read("data/mycross-BIM.txt");
  ASSERT_EQ(earlier, std::string(kHeading) + Section(1) + Section(2) + Section(3));

  Gate gate;
  library.OnCall([&gate](int trait) {
    if (trait == 2) gate.Wait();
  });
  script.AnswerMessageBox(platform::IDYES);
  form.Press(BayesianForm::kStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  // The new run is halfway, at trait 2 of 3, and Yes was already answered, but the file still has
  // its old text.
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"), earlier);
  script.AnswerMessageBox(platform::IDNO);
  form.Press(BayesianForm::kClose);
  gate.Open();
  WaitForTheRunToEnd();
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"), earlier);

  // A run whose commands file cannot be made fails.
  library.OnCall([](int) {});
  std::filesystem::remove(folder().File("data/cmd.txt"));
  // A directory of that name keeps the file from being created. The run has already started by
  // then, so the message comes while it ends.
  std::filesystem::create_directory(folder().File("data/cmd.txt"));
  script.AnswerMessageBox(platform::IDYES);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(), "Veltrixpad cannot create the file <cmd.txt>. ");
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"), earlier);

  // A run that completes replaces it.
  std::filesystem::remove(folder().File("data/cmd.txt"));
  // One trait instead of three makes the new result differ from the earlier one; the same choice
  // again would give the same text and prove nothing.
  form.Combo(BayesianForm::kTraitList).Choose(2);
  script.AnswerMessageBox(platform::IDYES);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(folder().Read("data/mycross-BIM.txt"), std::string(kHeading) + Section(2));
  // No working copy is left beside the result.
  EXPECT_FALSE(Exists("data/mycross-BIM.txt~"));
}

TEST_F(BayesianWindowTest, AResultFileThatCannotBeCreatedIsReportedAndTheWindowIsReady) {
  BayesianForm& form = OpenWindow({"B1", 2, 2});
  const std::string path = folder().File("no such folder/r-BIM.txt");
  form.Edit(BayesianForm::kResultFile).SetText(path);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre("Veltrixpad cannot create the file <" + path + ">. "));
  EXPECT_TRUE(RunControlsEnabled(form));
  // The run ended without a result, so the button does not change to "Close".
  EXPECT_EQ(form.ItemText(BayesianForm::kClose), "Cancel");
  form.Press(BayesianForm::kClose);  // back to the data summary
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_working, 0);

  // A parameter file that cannot be written starts nothing.
  BayesianForm& again = OpenWindow({"B1", 2, 2});
  // The first run left its parameter file here; it makes way for a directory, which cannot be
  // written as a file. This time START checks fail within the press, so nothing is waited for.
  std::filesystem::remove(folder().File("data/nval.dat"));
  std::filesystem::create_directory(folder().File("data/nval.dat"));
  again.Press(BayesianForm::kStart);
  EXPECT_EQ(Messages().back(), "Veltrixpad cannot create the file <nval.dat>. ");
  EXPECT_EQ(doc().m_runstate, 0);
  // Both calls belong to the first run, which mapped its two traits although its result file could
  // not be created.
  EXPECT_EQ(library.Calls().size(), 2u);
}

TEST_F(BayesianWindowTest, TheParameterDialogWritesTheFileThatEveryLaterRunUses) {
  BayesianForm& form = OpenWindow({"B1", 2, 1});
  // Confirmed unchanged: the twelve lines, the fifth and sixth empty.
  script.OnModal<CBimParamsDlg>(resources::kBimParamsDialog, [](CBimParamsDlg& dialog) {
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kRevjump), "1");
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kRevjumpText), "1 - Poisson");
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kNiter), "100000");
    dialog.Press(platform::IDOK);
  });
  // The dialog runs to its end within this press, so its handler has to be set beforehand and the
  // file can be read right after.
  form.Press(BayesianForm::kParameters);
  const std::string twelve_lines =
      "1\n0.1  0.1\n100000  100\n0\n\n\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n";
  EXPECT_EQ(folder().Read("data/nval.dat"), twelve_lines);
  // Marks that the dialog wrote the parameters. START then leaves the file alone instead of
  // writing the ten default lines over it, as the second reading shows.
  EXPECT_EQ(form.m_paramsset, 1);
  form.Press(BayesianForm::kStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(folder().Read("data/nval.dat"), twelve_lines);

  // The spin chooses revjump and shows its text; the dialog starts from the
  // defaults each time and stays open when the file cannot be written.
  std::filesystem::remove(folder().File("data/nval.dat"));
  std::filesystem::create_directory(folder().File("data/nval.dat"));
  script.OnModal<CBimParamsDlg>(resources::kBimParamsDialog, [this](CBimParamsDlg& dialog) {
    // From the default 1, 26 steps lead to 27. The box shows the number of the choice, but the
    // file gets its option bits, 0xa00000.
    dialog.Spin(CBimParamsDlg::kRevjumpSpin).Step(26);
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kRevjump), "27");
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kRevjumpText), "0xa00000 - 0x200000 + 0x800000");
    dialog.Edit(CBimParamsDlg::kNiter).SetText("5000");
    dialog.Press(platform::IDOK);
    EXPECT_EQ(Messages().back(), "Veltrixpad cannot create the file <nval.dat>. ");
    EXPECT_TRUE(dialog.IsOpen());
    // With the directory gone the second OK succeeds with the values still in the boxes, 5000
    // among them.
    std::filesystem::remove(folder().File("data/nval.dat"));
    dialog.Press(platform::IDOK);
  });
  form.Press(BayesianForm::kParameters);
  EXPECT_EQ(folder().Read("data/nval.dat"),
            "0xa00000\n0.1  0.1\n5000  100\n0\n\n\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n3\n");
  script.OnModal<CBimParamsDlg>(resources::kBimParamsDialog, [](CBimParamsDlg& dialog) {
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kRevjump), "1");
    EXPECT_EQ(dialog.ItemText(CBimParamsDlg::kNiter), "100000");
    dialog.Press(platform::IDCANCEL);
  });
  form.Press(BayesianForm::kParameters);
  // Cancel does not take back the earlier OK: the file written then stays the one in use.
  EXPECT_EQ(form.m_paramsset, 1);
}

TEST_F(BayesianWindowTest, TheParameterDialogRefusesWhatTheLibraryWouldReplaceNamingTheBox) {
  BayesianForm& form = OpenWindow({"B1", 2, 1});
  using D = CBimParamsDlg;
  // Each case gives the boxes to fill and the whole message expected. Two cases fill two boxes
  // because one limits the other: nby may not exceed niter, so 200 is refused with niter at 100,
  // and with revjump 2 qtl.prior.mn has to be above 1.
  const struct {
    std::vector<std::pair<int, const char*>> typed;
    const char* why;
  } cases[] = {
      {{{D::kRevjump, "x"}}, "revjump: \"x\" is not a whole number from 0 to 33."},
      {{{D::kRevjump, "40"}}, "revjump: \"40\" is not a whole number from 0 to 33."},
      {{{D::kRevjump, "0x105"}},
       "revjump: \"0x105\" is not a whole number from 0 to 33, nor option bits \"0x...\" whose "
       "last digit is 0 to 4."},
      {{{D::kBurnin, "1.5"}}, "burn-in: \"1.5\" is not a number from 0 to 1."},
      {{{D::kNiter, "0"}}, "niter: \"0\" is not a whole number from 1 to 2000000000."},
      {{{D::kNiter, "100"}, {D::kNby, "200"}}, "nby: \"200\" is not a whole number from 1 to 100."},
      {{{D::kNqtl, "21"}}, "nqtl: \"21\" is not a whole number from 0 to 20."},
      {{{D::kChromosomes, "1 x"}}, "chrom.i: \"x\" is not a whole number of at least 1."},
      {{{D::kLoci, "5 -2"}}, "locus.i: \"-2\" is not a number of at least 0."},
      {{{D::kMu, ""}}, "mu: \"\" is not a number."},
      {{{D::kSigsqPriorA, "0"}}, "sigsq.prior.a: \"0\" is not a number above 0."},
      {{{D::kDomPriorSd, "nan"}}, "dom.prior.sd: \"nan\" is not a number."},
      {{{D::kRevjump, "2"}, {D::kQtlPriorMn, "1"}},
       "qtl.prior.mn: \"1\" is not a number above 1."},
  };
  script.OnModal<CBimParamsDlg>(resources::kBimParamsDialog, [&](CBimParamsDlg& dialog) {
    for (const auto& c : cases) {
      std::vector<std::pair<int, std::string>> before;
      for (const auto& [id, text] : c.typed) {
        // The old text is kept and put back after the case, so that each case starts from the
        // defaults and a message can only come from its own boxes.
        before.emplace_back(id, dialog.ItemText(id));
        dialog.Edit(id).SetText(text);
      }
      const std::size_t shown = Messages().size();
      dialog.Press(platform::IDOK);
      // Exactly one box for each OK. The ASSERT leaves the handler, since the later cases would
      // say little once this one has gone wrong.
      ASSERT_EQ(Messages().size(), shown + 1) << c.why;
      EXPECT_EQ(Messages().back(), c.why);
      ASSERT_TRUE(dialog.IsOpen()) << c.why;
      for (const auto& [id, text] : before) dialog.Edit(id).SetText(text);
    }
    // None of the refused confirmations wrote a file.
    EXPECT_FALSE(Exists("data/nval.dat"));
    // Bits typed in hexadecimal, starting QTL and a recording step of niter
    // are taken.
    dialog.Edit(D::kRevjump).SetText("0x302");
    // Two starting QTL, with a chromosome and a locus for each in the next two boxes: 1 at 0 and 2
    // at 12.5.
    dialog.Edit(D::kNqtl).SetText("2");
    dialog.Edit(D::kChromosomes).SetText(" 1 2 ");
    dialog.Edit(D::kLoci).SetText("0 12.5");
    dialog.Edit(D::kNiter).SetText("500");
    // The upper limit counts as allowed: nby may equal niter.
    dialog.Edit(D::kNby).SetText("500");
    dialog.Edit(D::kQtlPriorMn).SetText("1.5");
    dialog.Press(platform::IDOK);
    EXPECT_FALSE(dialog.IsOpen());
  });
  form.Press(BayesianForm::kParameters);
  // The fifth and sixth lines, empty by default, now hold the chromosomes and loci, and the blanks
  // around "1 2" are gone. The bits keep the form in which they were typed.
  EXPECT_EQ(folder().Read("data/nval.dat"),
            "0x302\n0.1  0.1\n500  500\n2\n1 2\n0 12.5\n0.5  -1\n1  -1\n3  -1\n0  0\n0  0\n1.5\n");
}

}  // namespace
