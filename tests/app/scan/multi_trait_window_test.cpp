// The multi-trait windows on a fake engine: the Method command's setting
// dialog by cross and its refusals, the windows' defaults, START to a result
// that shows as a graph and joins the file tree, Cancel of a mapping run,
// the progress display, the permutation test's thresholds, the CIM
// window's control dialogs, and runs that fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../analyses/scan/fake_engine.h"
#include "../../analyses/scan/synthetic_mcd.h"
#include "../../dataset/mcd_test_support.h"
#include "../workbench_fixture.h"
#include "../worker_gate.h"
#include "app/scan/cim_control_dlg.h"
#include "app/scan/cim_markers_dlg.h"
#include "app/scan/multi_trait_composite_interval_mapping_window.h"
#include "app/scan/multi_trait_interval_mapping_window.h"
#include "app/scan/multi_trait_setting_dlg.h"
#include "app/scan/multi_trait_windows.h"
#include "app/shell/window_requests.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using TraitScanForm = MultiTraitScanForm;

// What a permutation test of 10 replicates at 0.05 says as it takes its
// thresholds.
constexpr const char* kTenReplicatesNote =
    "With 10 replicates the threshold at the significance level 0.05 is the largest of their 10 "
    "maxima (10 x 0.05 is less than 1): the level needs at least 20 replicates.";

// The setting dialog's answers.
struct Setting {
  std::string list = "1,2";
  int hypothesis = 0;  // 0 to 3
  bool cim = false;
  bool pairwise = false;
};

class MultiTraitWindowTest : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    RegisterMultiTraitWindows(ShellWindows(), engine.Drivers());
    ShellWindows().RegisterWindow<ResultGraphRequest>(
        [this](ResultGraphRequest& request) { graphs.push_back(request.path); });
  }

  // The data set with traits that can be mapped jointly, with individuals
  // enough for every model these tests fit (composite interval mapping with
  // five control markers and an other trait takes 15).
  static constexpr int kIndividuals = 16;
  void OpenData(SyntheticMcd spec) {
    spec.varied_traits = true;
    spec.individuals = kIndividuals;
    ASSERT_TRUE(Open(WriteFile("data/my cross.mcd", SyntheticMcdText(spec)), kSourceFileKind));
  }
  // Method > Multiple Traits IM-CIM Analysis with the answers.
  void ChooseMethod(const Setting& setting) {
    script.OnModal<CMultiTraitSettingDlg>(
        resources::kMultiTraitSettingDialog, [setting](CMultiTraitSettingDlg& dialog) {
          dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText(setting.list);
          dialog.Radio(CMultiTraitSettingDlg::kHypothesis + setting.hypothesis).Click();
          if (setting.cim) dialog.Radio(CMultiTraitSettingDlg::kImMethod + 1).Click();
          if (setting.pairwise) dialog.Check(CMultiTraitSettingDlg::kPairwise).Click();
          dialog.Press(platform::IDOK);
        });
    EXPECT_TRUE(frame().RouteCommand(resources::cmd::kMethodMultiTraits));
    script.PumpUntilIdle();
  }
  TraitScanForm& OpenWindow(const SyntheticMcd& spec, const Setting& setting) {
    OpenData(spec);
    ChooseMethod(setting);
    auto* form = dynamic_cast<TraitScanForm*>(frame().InnerSplitter().Pane(0, 0));
    if (form == nullptr) throw std::logic_error("the multi-trait window did not open");
    return *form;
  }
  void WaitForTheRunToEnd() {
    ASSERT_TRUE(script.PumpUntil([this] { return doc().m_runstate == 0; }));
  }
  std::string DataFile(const std::string& name) const { return folder().File("data/" + name); }
  std::string Bytes(const std::string& name) const {
    std::ifstream file(DataFile(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }
  std::vector<std::string> Messages() { return script.MessageBoxTexts(); }
  std::vector<std::string> TraitNames() {
    std::vector<std::string> names;
    const CSourceData& data = *doc().m_pSrcData;
    for (int t = 0; t < data.m_traitCount; ++t) names.push_back(data.m_traits[t].m_name);
    return names;
  }

  // A permutation test of 20 replicates that finishes, then one that the
  // user cancels while Jointscan's run `held` (1-based, counted from the
  // first test's first) runs.
  struct FinishedThenCancelled {
    std::vector<double> finished;   // the thresholds after the first test
    std::string table;              // its table's bytes
    std::vector<double> cancelled;  // the thresholds after the second
    std::string table_after;        // the table's bytes then
    std::string said;               // what the second said
  };
  FinishedThenCancelled RunFinishedThenCancelled(TraitScanForm& form, int held,
                                                 const std::string& table) {
    FinishedThenCancelled tests;
    form.Edit(TraitScanForm::kPermutationTimes).SetText("20");
    form.Press(TraitScanForm::kPermutationStart);
    WaitForTheRunToEnd();
    EXPECT_THAT(Messages(), IsEmpty());
    tests.finished = form.m_thresholds;
    tests.table = Bytes(table);
    Gate gate;
    engine.OnRun([&gate, held, this](const FakeRun& run) {
      // The hook runs before Jointscan records its run.
      if (run.module == "Jointscan" && static_cast<int>(engine.JointRuns().size()) == held - 1)
        gate.Wait();
    });
    const std::string shown = doc().m_filepath;
    form.Press(TraitScanForm::kPermutationStart);
    EXPECT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
    script.AnswerMessageBox(platform::IDNO);
    form.Press(form.CloseId());
    gate.Open();
    WaitForTheRunToEnd();
    EXPECT_THAT(Messages(), testing::SizeIs(2));
    if (Messages().size() == 2) tests.said = Messages().back();
    tests.cancelled = form.m_thresholds;
    tests.table_after = Bytes(table);
    // Nothing opens, and the threshold box shows the entry kept.
    EXPECT_EQ(doc().m_filepath, shown);
    EXPECT_EQ(form.ItemText(TraitScanForm::kThreshold), FormatText("%.1f", tests.cancelled[0]));
    return tests;
  }

  FakeEngine engine;
  std::vector<std::string> graphs;
};

TEST_F(MultiTraitWindowTest, TheSettingDialogOffersTheHypothesesOfTheCross) {
  struct Case {
    const char* cross;
    Setting setting;
    const char* first_radio;
    bool f2_radios;
    int code;
    int method;
    const char* result;
  };
  const std::vector<Case> cases = {
      {"B1", {"1,2", 3, true}, "H1:H0", false, 14, 7, "mycross-C-M.qrt"},
      {"B1", {"1-3", 0}, "H1:H0", false, 1, 6, "mycross-I-M1.qrt"},
      {"SF2", {"1,2", 0}, "H3:H0", true, 30, 6, "mycross-I-M30.qrt"},
      {"SF2", {"1,2", 1}, "H3:H0", true, 31, 6, "mycross-I-M31.qrt"},
      {"SF2", {"1,2", 2}, "H3:H0", true, 32, 6, "mycross-I-M32.qrt"},
      {"SF2", {"2,3", 3, true}, "H3:H0", true, 34, 7, "mycross-C-M.qrt"},
  };
  for (const Case& c : cases) {
    OpenData({c.cross, 2, 3});
    script.OnModal<CMultiTraitSettingDlg>(
        resources::kMultiTraitSettingDialog, [&c](CMultiTraitSettingDlg& dialog) {
          EXPECT_EQ(dialog.ItemText(CMultiTraitSettingDlg::kTraitsGroup),
                    "Traits selection (total traits = 3)");
          EXPECT_EQ(dialog.ItemText(CMultiTraitSettingDlg::kTraitList), "1,2");
          EXPECT_TRUE(dialog.IsChecked(CMultiTraitSettingDlg::kImMethod));
          EXPECT_TRUE(dialog.IsChecked(CMultiTraitSettingDlg::kHypothesis));
          EXPECT_EQ(dialog.ItemText(CMultiTraitSettingDlg::kHypothesis), c.first_radio);
          EXPECT_EQ(dialog.Item(CMultiTraitSettingDlg::kHypothesis + 1).IsEnabled(), c.f2_radios);
          EXPECT_EQ(dialog.Item(CMultiTraitSettingDlg::kHypothesis + 2).IsEnabled(), c.f2_radios);
          EXPECT_TRUE(dialog.Item(CMultiTraitSettingDlg::kHypothesis + 3).IsEnabled());
          EXPECT_EQ(dialog.ItemText(CMultiTraitSettingDlg::kFirstDefinition),
                    c.f2_radios ? "H0:    a=0 and d=0" : "H0:    a=0");
          EXPECT_EQ(dialog.ItemText(CMultiTraitSettingDlg::kFirstTestLabel),
                    c.f2_radios ? "Test a and d" : "Test additive");
          dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText(c.setting.list);
          dialog.Radio(CMultiTraitSettingDlg::kHypothesis + c.setting.hypothesis).Click();
          if (c.setting.cim) dialog.Radio(CMultiTraitSettingDlg::kImMethod + 1).Click();
          dialog.Press(platform::IDOK);
        });
    ASSERT_TRUE(frame().RouteCommand(resources::cmd::kMethodMultiTraits)) << c.cross;
    script.PumpUntilIdle();
    auto* form = dynamic_cast<TraitScanForm*>(frame().InnerSplitter().Pane(0, 0));
    ASSERT_NE(form, nullptr) << c.cross;
    EXPECT_EQ(doc().m_mtcode, c.code);
    EXPECT_EQ(doc().m_method, c.method);
    EXPECT_EQ(doc().m_mtcim, c.setting.cim ? 1 : 0);
    EXPECT_EQ(form->m_rltfile, DataFile(c.result));
    form->Press(form->CloseId());
    script.PumpUntilIdle();
    EXPECT_EQ(doc().m_working, 0);
  }
}

TEST_F(MultiTraitWindowTest, TheCommandWantsTwoTraitsAndListsThem) {
  OpenData({"B1", 2, 1});
  EXPECT_FALSE(frame().IsCommandEnabled(resources::cmd::kMethodMultiTraits));
  OpenData({"B1", 2, 5});
  EXPECT_TRUE(frame().IsCommandEnabled(resources::cmd::kMethodMultiTraits));
  script.OnModal<CMultiTraitSettingDlg>(
      resources::kMultiTraitSettingDialog, [](CMultiTraitSettingDlg& dialog) {
        dialog.Press(CMultiTraitSettingDlg::kTraitListButton);
        // Read whole: "1, 2.5" chose traits 1 and 2; refused, the dialog stays open.
        dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText("1, 2.5");
        dialog.Press(platform::IDOK);
        dialog.Edit(CMultiTraitSettingDlg::kTraitList).SetText("7");
        dialog.Press(platform::IDOK);
      });
  frame().RouteCommand(resources::cmd::kMethodMultiTraits);
  script.PumpUntilIdle();
  EXPECT_THAT(Messages(),
              ElementsAre("  1 -------- t1     \r\n  2 -------- t2     \r\n  3 -------- t3     \r\n"
                          "  4 -------- t4     \r\n  5 -------- t5     \r\n",
                          "Traits: \"2.5\" is not a whole number, nor two joined by a hyphen "
                          "(\"10-12\").",
                          "You should choose more than one trait for multiple-trait analysis! "));
  EXPECT_EQ(doc().m_working, 0);
  // Cancel leaves everything as it was.
  script.OnModal(resources::kMultiTraitSettingDialog,
                 [](ui::Dialog& dialog) { dialog.Press(platform::IDCANCEL); });
  frame().RouteCommand(resources::cmd::kMethodMultiTraits);
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(MultiTraitWindowTest, TheWindowOpensOnTheMarkedSelection) {
  TraitScanForm& form = OpenWindow({"SF2", 3, 5, 1}, {"1,2,4"});
  EXPECT_NE(dynamic_cast<CVeltrixpadForm6View*>(&form), nullptr);
  EXPECT_THAT(TraitNames(), ElementsAre("+t1", "+t2", "t3", "+t4", "t5"));
  EXPECT_EQ(form.ItemText(TraitScanForm::kResultFile), DataFile("mycross-I-M30.qrt"));
  EXPECT_EQ(form.ItemText(TraitScanForm::kWalk), "2.0");
  EXPECT_EQ(form.Spin(TraitScanForm::kWalkSpin).GetPos(), 4);
  EXPECT_THAT(Entries(form.Combo(TraitScanForm::kChromosomeList)),
              ElementsAre("All Chromosomes", "Chr1 -- c1", "Chr2 -- c2", "Chr3 -- c3"));
  EXPECT_THAT(Entries(form.Combo(TraitScanForm::kTraitList)), ElementsAre("All Traits"));
  EXPECT_EQ(form.ItemText(TraitScanForm::kThresholdLabel), "All Traits");
  EXPECT_EQ(form.ItemText(TraitScanForm::kThreshold), "11.5");
  EXPECT_EQ(form.ItemText(TraitScanForm::kPermutationTimes), "10");
  EXPECT_EQ(form.ItemText(TraitScanForm::kSignificanceLevel), "0.05");
  EXPECT_TRUE(form.IsChecked(TraitScanForm::kPermutationThreshold));
  EXPECT_FALSE(form.IsChecked(TraitScanForm::kIndependent));
  EXPECT_TRUE(form.Item(TraitScanForm::kManualThreshold).IsEnabled());
  EXPECT_TRUE(form.Item(CVeltrixpadForm6View::kOtherTraits).IsEnabled());
  EXPECT_EQ(form.m_thresholds.size(), 6u);
  EXPECT_EQ(form.ItemText(TraitScanForm::kProgress),
            " Use right side window to set threshold value(s)\r\n and use the Trait Selection "
            "Window on left \r\n to select different trait for the operation\r\n\r\n --------"
            "\r\n Click <OTriat> to choose other trait(s)\r\n\r\n Click <Start> to begin mapping "
            "analysis...\r\n");
  form.Spin(TraitScanForm::kWalkSpin).Step(-3);
  EXPECT_EQ(form.ItemText(TraitScanForm::kWalk), "0.5");

  // "OTraits..." marks the chosen other trait.
  script.OnModal(resources::kOtherTraitSelectDialog, [](ui::Dialog& dialog) {
    dialog.Edit(1091).SetText("1");
    dialog.Press(platform::IDOK);
  });
  form.Press(CVeltrixpadForm6View::kOtherTraits);
  EXPECT_EQ(doc().m_pSrcData->m_otherTraits[0].m_name, "+o1");

  // Close clears the selection and every mark.
  form.Press(form.CloseId());
  script.PumpUntilIdle();
  EXPECT_THAT(TraitNames(), ElementsAre("t1", "t2", "t3", "t4", "t5"));
  EXPECT_EQ(doc().m_pSrcData->CountSelectedTraits(), 0);
  EXPECT_EQ(doc().m_working, 0);
}

TEST_F(MultiTraitWindowTest, PairsHaveThreeThresholdsEachFromPermutationsOnly) {
  TraitScanForm& form = OpenWindow({"B1", 2, 4}, {"1,2,4", 0, false, true});
  EXPECT_TRUE(form.Pairwise());
  EXPECT_THAT(doc().m_mtpairs, ElementsAre(std::pair(0, 1), std::pair(0, 3), std::pair(1, 3)));
  EXPECT_THAT(Entries(form.Combo(TraitScanForm::kTraitList)), ElementsAre("All Traits (pariwise)"));
  EXPECT_EQ(form.ItemText(TraitScanForm::kThresholdLabel), "All Traits (pariwise)");
  EXPECT_FALSE(form.Item(TraitScanForm::kManualThreshold).IsEnabled());
  EXPECT_FALSE(form.Item(CVeltrixpadForm6View::kOtherTraits).IsEnabled());
  EXPECT_EQ(form.m_thresholds.size(), 9u);
}

TEST_F(MultiTraitWindowTest, StartMapsTheTraitsShowsTheResultAndListsIt) {
  TraitScanForm& form = OpenWindow({"SF2", 2, 5}, {"1,2,4"});
  form.Press(form.StartId());
  EXPECT_EQ(doc().m_runstate, 1);
  EXPECT_EQ(form.ItemText(form.CloseId()), "Cancel");
  EXPECT_TRUE(form.Item(form.CloseId()).IsEnabled());
  EXPECT_FALSE(form.Item(form.StartId()).IsEnabled());
  WaitForTheRunToEnd();

  const std::string result = DataFile("mycross-I-M30.qrt");
  EXPECT_THAT(Messages(), IsEmpty());
  EXPECT_THAT(graphs, ElementsAre(result));
  EXPECT_EQ(tree().Files().FindPath(result).group, kResultGroup);
  EXPECT_EQ(doc().m_rltnum, 1);
  EXPECT_EQ(form.ItemText(form.CloseId()), "Close");
  EXPECT_TRUE(form.Item(form.StartId()).IsEnabled());
  EXPECT_FALSE(form.Item(TraitScanForm::kThreshold).IsEnabled());
  ASSERT_EQ(engine.JointRuns().size(), 1u);
  EXPECT_EQ(engine.JointRuns()[0].hypothesis, "30");
  EXPECT_THAT(engine.JointRuns()[0].traits, ElementsAre(1, 2, 4));
  const std::string text = Bytes("mycross-I-M30.qrt");
  EXPECT_EQ(text.rfind("#=# Graphic Format of Mapping Result #=#\r\n"
                       "#=# Used by Davozar AVI Veltrixian V2.5 #=#\r\n\r\n\n# Chromosome",
                       0),
            0u);
  EXPECT_THAT(text, HasSubstr("\n-tnum 4  t1  t2  t4  Joint-Trait  "));
  EXPECT_THAT(text, HasSubstr("\r\n-threshold 11.50 11.50 11.50 11.50 \n-mtraits 430 "));
  EXPECT_FALSE(Exists("data/mycross-I-M30.qrt0"));
  // The selection stays marked for the next run.
  EXPECT_THAT(TraitNames(), ElementsAre("+t1", "+t2", "t3", "+t4", "t5"));
  // ... but the data set saved now reads back with the names it had.
  const std::string saved = DataFile("saved.mcd");
  script.AnswerFile(saved);
  ASSERT_TRUE(frame().RouteCommand(resources::cmd::kFileSaveAs));
  script.PumpUntilIdle();
  const LoadedMcd copy = LoadMcdText(ReadWholeFile(saved));
  ASSERT_EQ(copy.result, 1) << copy.Failure();
  std::vector<std::string> names;
  for (int t = 0; t < copy.data->m_traitCount; ++t) names.push_back(copy.data->m_traits[t].m_name);
  EXPECT_THAT(names, ElementsAre("t1", "t2", "t3", "t4", "t5"));
}

TEST_F(MultiTraitWindowTest, CancelLetsTheMappingFinishAndDropsIt) {
  TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, false, true});
  Gate gate;
  engine.OnRun([&gate](const FakeRun& run) {
    if (run.module == "Jointscan") gate.Wait();
  });
  form.Press(form.StartId());
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  // The progress of the pair that runs, once a second.
  folder().Write("data/MIscan.t~t", "Chromosome 1\nPosition 12.0\n");
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(TraitScanForm::kElapsed), " _**_ (0 : 0' 1\") *__*");
  EXPECT_EQ(form.ItemText(TraitScanForm::kProgress),
            "\r\n   Multi-trait IM analysis may take long time to run!"
            "\r\n\r\n Now Jointscan (27) is running ...<1,2>\r\n\r\n          Position 12.0");
  script.AnswerMessageBox(platform::IDNO);
  form.Press(form.CloseId());
  EXPECT_EQ(Messages().back(), "Do you want to exit Davozar AVI Veltrixian immediately?  ");
  EXPECT_TRUE(form.Item(form.CloseId()).IsEnabled());
  gate.Open();
  WaitForTheRunToEnd();

  // Every pair ran; nothing was joined or shown, and the pieces stay.
  EXPECT_EQ(engine.JointRuns().size(), 3u);
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_EQ(Bytes("mycross-I-M1.qrt"),
            "#=# Graphic Format of Mapping Result #=#\r\n"
            "#=# Used by Davozar AVI Veltrixian V2.5 #=#\r\n\r\n");
  EXPECT_TRUE(Exists("data/mycross-I-M1-2-3.qrt0"));
  EXPECT_FALSE(Exists("data/MIscan.t~t"));
  EXPECT_EQ(form.ItemText(form.CloseId()), "Close");

  // The next run is not spoilt by the pieces left behind.
  engine.OnRun(nullptr);
  script.AnswerMessageBox(platform::IDYES);
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_THAT(graphs, ElementsAre(DataFile("mycross-I-M1.qrt")));
  const std::string text = Bytes("mycross-I-M1.qrt");
  std::size_t blocks = 0;
  for (std::size_t at = text.find("\n-s\n"); at != std::string::npos;
       at = text.find("\n-s\n", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 9u);
  EXPECT_THAT(text, HasSubstr("-tnum 9  t1(1,2) t2(1,2) t1+t2 t1(1,3) t3(1,3) t1+t3 "));
}

// A chosen chromosome with a single marker has no position to scan: START
// and the permutation test of either multi-trait window are refused with a
// message that names it, before anything runs; over all chromosomes the
// traits are mapped as before.
TEST_F(MultiTraitWindowTest, AChosenChromosomeWithoutAPositionToScanIsRefused) {
  for (const bool cim : {false, true}) {
    SCOPED_TRACE(cim);
    TraitScanForm& form =
        OpenWindow({.chromosomes = 3, .single_marker_chromosome = 2}, {"1,2", cim ? 3 : 0, cim});
    const std::vector<double> thresholds = form.m_thresholds;
    const std::size_t runs = engine.JointRuns().size();
    for (const int button : {TraitScanForm::kPermutationStart, form.StartId()}) {
      form.Combo(TraitScanForm::kChromosomeList).Choose(2);
      form.Press(button);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(),
                "Chr2 -- c2 has no position to scan: it has a single marker.\n\n"
                "Choose another chromosome or \"All Chromosomes\".");
      EXPECT_EQ(doc().m_runstate, 0);
    }
    EXPECT_EQ(form.m_thresholds, thresholds);
    EXPECT_FALSE(std::filesystem::exists(form.m_rltfile));
    EXPECT_EQ(engine.JointRuns().size(), runs);

    form.Combo(TraitScanForm::kChromosomeList).Choose(0);
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    ASSERT_EQ(engine.JointRuns().size(), runs + 1);
    EXPECT_EQ(engine.JointRuns().back().chromosome, "0");
    EXPECT_THAT(graphs, ElementsAre(form.m_rltfile));
    graphs.clear();
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// Traits whose joint fits would fail are refused before anything runs, by
// START and by the permutation test of either window, each with the trait
// and the reason; no file is written and the thresholds stay.
TEST_F(MultiTraitWindowTest, DegenerateTraitSetsAreRefusedBeforeTheyRun) {
  struct Case {
    const char* what;
    Setting setting;
    std::function<void(std::vector<CTraitInfo>&)> spoil;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a constant trait",
       {"1,2"},
       [](std::vector<CTraitInfo>& t) { t[1].m_rawValues.assign(kIndividuals, 7.0); },
       "Trait 2 (t2) cannot be mapped: its values do not vary.\n"},
      {"a trait of one value",
       {"1,2", 0, true},
       [](std::vector<CTraitInfo>& t) {
         t[0].m_rawValues.assign(kIndividuals, kMissingValue);
         t[0].m_rawValues[0] = 3.0;
       },
       "Trait 1 (t1) cannot be mapped: it has fewer than two values.\n"},
      {"an extreme value",
       {"1-3", 3},
       [](std::vector<CTraitInfo>& t) { t[2].m_rawValues[1] = 1e200; },
       "Trait 3 (t3) cannot be mapped: its values are so large that their variance is "
       "infinite.\n"},
      {"two equal traits",
       {"1,2", 3, true},
       [](std::vector<CTraitInfo>& t) { t[1].m_rawValues = t[0].m_rawValues; },
       "Traits 1 (t1) and 2 (t2) cannot be mapped jointly: their covariance over the 16 "
       "individuals with values of both is singular, as trait 2 (t2) is a linear function of "
       "trait 1 (t1) there (equal or proportional to it, for example).\n"},
      {"two proportional traits, the only pair",
       {"1,3", 0, false, true},
       [](std::vector<CTraitInfo>& t) {
         for (double& value : t[2].m_rawValues) value *= 0.5;
         t[0].m_rawValues = t[2].m_rawValues;
         for (double& value : t[0].m_rawValues) value *= 3.0;
       },
       "Traits 1 (t1) and 3 (t3) cannot be mapped jointly: their covariance over the 16 "
       "individuals with values of both is singular, as trait 3 (t3) is a linear function of "
       "trait 1 (t1) there (equal or proportional to it, for example).\n"},
      {"too few individuals with values of both",
       {"1,2"},
       [](std::vector<CTraitInfo>& t) {
         std::fill(t[0].m_rawValues.begin() + 3, t[0].m_rawValues.end(), kMissingValue);
       },
       "Traits 1 (t1) and 2 (t2) cannot be mapped jointly: 3 individuals have values of both, "
       "and the joint fit needs at least 4 = 2 + 2: 2 for the parameters of each trait's fit "
       "(its mean and 1 QTL effect), which count once as every trait is fitted on the same "
       "individuals, and 1 for each of the 2 traits for their residual covariance.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TraitScanForm& form = OpenWindow({"B1", 2, 3}, c.setting);
    c.spoil(doc().m_pSrcData->m_traits);
    const std::vector<double> thresholds = form.m_thresholds;
    for (const int button : {TraitScanForm::kPermutationStart, form.StartId()}) {
      form.Press(button);
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(),
                c.message +
                    "\nNothing was run: choose other traits with Method > Mutiple Traits IM-CIM "
                    "Analysis.");
      EXPECT_EQ(doc().m_runstate, 0);
    }
    EXPECT_TRUE(engine.Runs().empty());
    EXPECT_EQ(form.m_thresholds, thresholds);
    EXPECT_FALSE(std::filesystem::exists(form.m_rltfile));
    EXPECT_TRUE(form.Item(form.StartId()).IsEnabled());
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// A run whose every fit failed (traits whose covariance turns singular only
// with the background the engine fits, for example) makes no result: it
// says so, writes no result file, leaves no piece and shows nothing.
TEST_F(MultiTraitWindowTest, ARunWhoseEveryFitFailedWritesNoResult) {
  for (const bool pairwise : {false, true}) {
    SCOPED_TRACE(pairwise);
    TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, false, pairwise});
    engine.FailEveryFit();
    const std::size_t shown = Messages().size();
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    const std::string result = DataFile("mycross-I-M1.qrt");
    ASSERT_EQ(Messages().size(), shown + 1);
    EXPECT_EQ(Messages().back(),
              "Every fit of the multi-trait mapping failed (the traits' residual covariance was "
              "singular at every position, for example), so no result was written to <" +
                  result + ">.");
    EXPECT_THAT(graphs, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(result));
    EXPECT_FALSE(tree().Files().IsListed(result));
    for (const auto& entry : std::filesystem::directory_iterator(DataFile("")))
      EXPECT_EQ(entry.path().string().find(".qrt"), std::string::npos) << entry.path();
    EXPECT_TRUE(form.Item(form.StartId()).IsEnabled());
    EXPECT_EQ(form.ItemText(form.CloseId()), "Close");
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// Two traits at a time, a pair that cannot be mapped is named and left out
// while the others run: the permutation test gives the other pairs their
// thresholds (the pair left out keeps its own), and the mapping run of
// either window writes their result with those thresholds.
TEST_F(MultiTraitWindowTest, APairThatCannotBeMappedIsLeftOutAndTheOthersRun) {
  const std::string left_out =
      "Traits 1 (t1) and 3 (t3) cannot be mapped jointly: their covariance over the 16 "
      "individuals with values of both is singular, as trait 3 (t3) is a linear function of "
      "trait 1 (t1) there (equal or proportional to it, for example).\n\nThe pair 1,3 is left "
      "out; the others are mapped.";
  for (const bool cim : {false, true}) {
    SCOPED_TRACE(cim);
    TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, cim, true});
    std::vector<CTraitInfo>& traits = doc().m_pSrcData->m_traits;
    traits[2].m_rawValues = traits[0].m_rawValues;
    for (double& value : traits[2].m_rawValues) value *= -2.0;
    const std::size_t runs = engine.JointRuns().size();
    if (!cim) {
      form.Press(TraitScanForm::kPermutationStart);
      EXPECT_EQ(Messages().back(), left_out);
      WaitForTheRunToEnd();
      // Ten replications of pair (1,2), then ten of pair (2,3).
      EXPECT_THAT(form.m_thresholds,
                  ElementsAre(10.1, 20.1, 100.1, 11.5, 11.5, 11.5, 20.2, 30.2, 100.2));
    }
    script.AnswerMessageBox(platform::IDYES);
    form.Press(form.StartId());
    EXPECT_EQ(Messages().back(), left_out);
    WaitForTheRunToEnd();
    ASSERT_EQ(engine.JointRuns().size(), runs + (cim ? 2 : 22));
    EXPECT_THAT(engine.JointRuns()[engine.JointRuns().size() - 2].traits, ElementsAre(1, 2));
    EXPECT_THAT(engine.JointRuns().back().traits, ElementsAre(2, 3));
    EXPECT_THAT(graphs, ElementsAre(form.m_rltfile));
    const std::string text = Bytes(cim ? "mycross-C-M.qrt" : "mycross-I-M1.qrt");
    EXPECT_THAT(text, HasSubstr("\n-tnum 6  t1(1,2) t2(1,2) t1+t2 t2(2,3) t3(2,3) t2+t3 "));
    EXPECT_THAT(text, HasSubstr(cim ? "\r\n-threshold 11.50 11.50 11.50 11.50 11.50 11.50 \n"
                                    : "\r\n-threshold 10.10 20.10 100.10 20.20 30.20 100.20 \n"));
    graphs.clear();
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

// A run some of whose fits failed keeps its result, shows it, and then says
// how many fits failed and where: the trait pieces, the chromosome and the
// positions (the fake engine fails the first of three rows of each piece).
TEST_F(MultiTraitWindowTest, APartlyFailedRunIsKeptAndSaysHowManyFitsFailedAndWhere) {
  struct Case {
    Setting setting;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"1,2"},
       "3 of the 9 fits of the multi-trait mapping failed (LR -666 in the result, drawn as 0):\n"
       "  t1, t2 and Joint-Trait on chromosome c1: 1 of its 3 positions (0.00 cM)\n"},
      {{"1-3", 0, true, true},
       "9 of the 27 fits of the multi-trait mapping failed (LR -666 in the result, drawn as 0):\n"
       "  t1(1,2), t2(1,2), t1+t2, t1(1,3), t3(1,3), t1+t3, t2(2,3), t3(2,3) and t2+t3 on "
       "chromosome c1: 1 of its 3 positions (0.00 cM)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting.list);
    TraitScanForm& form = OpenWindow({"B1", 2, 3}, c.setting);
    engine.FailFirstFit();
    const std::size_t shown = Messages().size();
    form.Press(form.StartId());
    WaitForTheRunToEnd();
    ASSERT_EQ(Messages().size(), shown + 1);
    EXPECT_EQ(Messages().back(),
              c.message + "\nThe result is kept: its other positions hold the fits that worked.");
    EXPECT_THAT(graphs, ElementsAre(form.m_rltfile));
    EXPECT_TRUE(tree().Files().IsListed(form.m_rltfile));
    graphs.clear();
    form.Press(form.CloseId());
    script.PumpUntilIdle();
  }
}

TEST_F(MultiTraitWindowTest, ThePermutationTestSetsTheThresholdsOfTheNextResult) {
  TraitScanForm& form = OpenWindow({"B1", 2, 5}, {"2,5"});
  form.Press(TraitScanForm::kPermutationStart);
  EXPECT_EQ(doc().m_runstate, 6);
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(), ElementsAre(kTenReplicatesNote));
  EXPECT_EQ(doc().m_filepath, DataFile("mycross-I-M1-pm.txt"));
  EXPECT_EQ(doc().m_filetype, kOtherFileKind);
  // Ten replications at 0.05: the largest maxima, 10 t + 0.1 and 100.1.
  EXPECT_THAT(form.m_thresholds, ElementsAre(100.1, 11.5, 20.1, 11.5, 11.5, 50.1));
  EXPECT_EQ(form.ItemText(TraitScanForm::kThreshold), "100.1");
  EXPECT_TRUE(form.Item(TraitScanForm::kPermutationStart).IsEnabled());

  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_THAT(Bytes("mycross-I-M1.qrt"), HasSubstr("\r\n-threshold 20.10 50.10 100.10 \n"));
}

TEST_F(MultiTraitWindowTest, AStoppedPermutationTestTakesThePairsWhoseReplicationsAllFinished) {
  TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, false, true});
  Gate gate;
  engine.OnRun([&gate, this](const FakeRun& run) {
    if (run.module == "Jointscan" && engine.JointRuns().size() == 12) gate.Wait();
  });
  form.Edit(TraitScanForm::kPermutationTimes).SetText("10");
  form.Press(TraitScanForm::kPermutationStart);
  ASSERT_TRUE(script.PumpUntil([&gate] { return gate.Reached(); }));
  script.AdvanceClock(std::chrono::milliseconds(1000));
  EXPECT_EQ(form.ItemText(TraitScanForm::kProgress),
            "\r\n   Multi-trait IM permutation may take long time!"
            "\r\n\r\n           Replication: 3 / 10<1,3>\r\n\r\n   Now Jointscan (0) is running "
            "......\r\n");
  script.AnswerMessageBox(platform::IDNO);
  form.Press(form.CloseId());
  gate.Open();
  WaitForTheRunToEnd();
  // Pair (1,2) has its ten maxima and takes its thresholds; pair (1,3) has
  // the three that finished and pair (2,3) none: they keep theirs, and the
  // user is told so, and that pair (1,2)'s are the largest of ten maxima.
  EXPECT_THAT(form.m_thresholds,
              ElementsAre(10.1, 20.1, 100.1, 11.5, 11.5, 11.5, 11.5, 11.5, 11.5));
  EXPECT_EQ(Messages().back(),
            "The permutation test was cancelled after 13 of its 30 replicates (pair 1,2: 10 of 10, "
            "pair 1,3: 3 of 10, pair 2,3: 0 of 10).\nPair 1,2, whose replicates all finished, "
            "takes its new thresholds; no other threshold changed.\nThe replicates that finished "
            "are in " +
                DataFile("mycross-I-M1-pm-cancelled.txt") + ".\n" + kTenReplicatesNote);
  // Nothing opens: the data set stays the document's file.
  EXPECT_EQ(doc().m_filepath, DataFile("my cross.mcd"));
}

// A permutation test of 20 replicates, then one cancelled while a replicate
// runs (the worker held in Jointscan's run of it): the cancelled test keeps
// the finished test's table byte for byte, and its message says how many
// replicates finished and which thresholds changed, and names the report
// that holds them. In the k-th Jointscan run the largest statistic of trait
// t is 10 t + k / 100, of the joint test 100 + k / 100; at 0.05 of 20
// replicates a threshold is the largest of its maxima, to one decimal.
double LargestOfRun(double base, int run) {
  return std::trunc(10.0 * (base + run / 100.0) + 0.5) / 10.0;
}

TEST_F(MultiTraitWindowTest, ACancelledJointTestKeepsTheFinishedTestsThresholdsAndTable) {
  // Traits 1 to 3 jointly; the cancel comes in the 4th replicate (run 24).
  TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3"});
  const FinishedThenCancelled tests = RunFinishedThenCancelled(form, 24, "mycross-I-M1-pm.txt");
  const std::vector<double> finished = {LargestOfRun(100, 20), LargestOfRun(10, 20),
                                        LargestOfRun(20, 20), LargestOfRun(30, 20)};
  EXPECT_EQ(tests.finished, finished);
  EXPECT_EQ(tests.cancelled, finished);
  EXPECT_EQ(tests.table_after, tests.table);
  EXPECT_EQ(tests.said,
            "The permutation test was cancelled after 4 of its 20 replicates.\nNo "
            "threshold changed.\nThe replicates that finished are in " +
                DataFile("mycross-I-M1-pm-tmp.txt") + ".");
  // The raw report's 4th replicate: run 24's maxima of the traits and the
  // joint test.
  EXPECT_THAT(Bytes("mycross-I-M1-pm-tmp.txt"),
              testing::EndsWith(FormatText("\n%f\t%f\t%f\t%f\t4\n", 10.24, 20.24, 30.24, 100.24)));
}

TEST_F(MultiTraitWindowTest, ACancelledPairwiseTestKeepsThePairsThatDidNotFinish) {
  // Pairs 1,2, 1,3 and 2,3 (runs 1 to 20, 21 to 40, 41 to 60 of the first
  // test); the cancel comes in the 3rd replicate of pair 1,3 (run 83):
  // pair 1,2 finished its 20 (runs 61 to 80) and takes their thresholds.
  TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, false, true});
  const FinishedThenCancelled tests = RunFinishedThenCancelled(form, 83, "mycross-I-M1-pm-tmp.txt");
  std::vector<double> finished = {
      LargestOfRun(10, 20), LargestOfRun(20, 20), LargestOfRun(100, 20),
      LargestOfRun(10, 40), LargestOfRun(30, 40), LargestOfRun(100, 40),
      LargestOfRun(20, 60), LargestOfRun(30, 60), LargestOfRun(100, 60)};
  EXPECT_EQ(tests.finished, finished);
  finished[0] = LargestOfRun(10, 80);
  finished[1] = LargestOfRun(20, 80);
  finished[2] = LargestOfRun(100, 80);
  EXPECT_EQ(tests.cancelled, finished);
  EXPECT_EQ(tests.table_after, tests.table);
  const std::string report = "mycross-I-M1-pm-cancelled.txt";
  EXPECT_EQ(tests.said,
            "The permutation test was cancelled after 23 of its 60 replicates (pair 1,2: 20 of 20, "
            "pair 1,3: 3 of 20, pair 2,3: 0 of 20).\nPair 1,2, whose replicates all finished, "
            "takes its new thresholds; no other threshold changed.\nThe replicates that finished "
            "are in " +
                DataFile(report) + ".");
  // Its 3rd and 4th rows: the 3rd largest maxima of pair 1,2 (of runs 61 to
  // 80) and of pair 1,3 (of runs 81 to 83), pair 2,3 none; then pair 1,2's
  // 4th largest alone.
  EXPECT_THAT(
      Bytes(report),
      HasSubstr(FormatText("\n    3   %f\t\t%f\t\t%f\t\t%f\t\t%f\t\t%f\t\t-\t\t-\t\t-\t\t\n"
                           "    4   %f\t\t%f\t\t%f\t\t-\t\t-\t\t-\t\t-\t\t-\t\t-\t\t\n",
                           10.78, 20.78, 100.78, 10.81, 30.81, 100.81, 10.77, 20.77, 100.77)));
}

TEST_F(MultiTraitWindowTest, TheCimWindowTakesItsControlsAndEditsEachPairsMarkers) {
  TraitScanForm& form = OpenWindow({"B1", 2, 3, 2}, {"1-3", 0, true, true});
  auto& cim = dynamic_cast<CVeltrixpadForm7View&>(form);
  EXPECT_EQ(cim.m_rltfile, DataFile("mycross-C-M.qrt"));
  EXPECT_TRUE(form.Item(CVeltrixpadForm7View::kControl).IsEnabled());
  script.OnModal(resources::kCimControlDialog, [](ui::Dialog& dialog) {
    dialog.Edit(CCimControlDlg::kOtherTraits).SetText("2");
    dialog.Check(CCimControlDlg::kManual).Click();
    dialog.Press(platform::IDOK);
  });
  form.Press(CVeltrixpadForm7View::kControl);
  EXPECT_EQ(cim.m_manualCofactors, 1);
  EXPECT_EQ(doc().m_pSrcData->m_otherTraits[1].m_name, "+o2");
  int markers = 0;
  script.OnModal(resources::kCimMarkersDialog, [&markers](ui::Dialog& dialog) {
    ++markers;
    dialog.Press(platform::IDCANCEL);
  });
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_EQ(markers, 3);
  std::vector<std::string> stepscans;
  for (const FakeRun& run : engine.Runs())
    if (run.module == "Stepscan") stepscans.push_back(run.trait);
  EXPECT_THAT(stepscans, ElementsAre("1", "1", "2"));
  EXPECT_EQ(engine.JointRuns().back().model, "6");
  EXPECT_EQ(Bytes("mycross-C-M.qrt").rfind("#=# Graphic Format of Mapping Result #=#\n#=# Used", 0),
            0u);
  EXPECT_THAT(graphs, ElementsAre(DataFile("mycross-C-M.qrt")));
}

// The number boxes of the window and of its CIM settings refuse what is no
// number of their range, naming the box, before anything runs; the
// settings dialog stays open until its boxes hold what the engine takes.
TEST_F(MultiTraitWindowTest, NumberBoxesRefuseWhatIsNoNumberOfTheirRange) {
  TraitScanForm& form = OpenWindow({"B1", 2, 3}, {"1-3", 0, true});
  form.Edit(TraitScanForm::kWalk).SetText("9");
  form.Press(form.StartId());
  EXPECT_EQ(Messages().back(), "Walk speed (cM): \"9\" is not a number from 0.5 to 8.");
  EXPECT_EQ(doc().m_runstate, 0);
  EXPECT_TRUE(engine.Runs().empty());
  form.Edit(TraitScanForm::kWalk).SetText(" 2.5 ");

  script.OnModal(resources::kCimControlDialog, [this](ui::Dialog& dialog) {
    dialog.Edit(CCimControlDlg::kWindowSize).SetText("-1");
    dialog.Press(platform::IDOK);
    EXPECT_EQ(Messages().back(), "Window size (cM): \"-1\" is not a number of at least 0.");
    dialog.Edit(CCimControlDlg::kWindowSize).SetText("5");
    dialog.Edit(CCimControlDlg::kMarkerCount).SetText("2.5");
    dialog.Press(platform::IDOK);
    EXPECT_EQ(Messages().back(),
              "Control marker numbers: \"2.5\" is not a whole number of at least 0.");
    dialog.Edit(CCimControlDlg::kMarkerCount).SetText("3");
    dialog.Press(platform::IDOK);
  });
  form.Press(CVeltrixpadForm7View::kControl);
  const auto& cim = dynamic_cast<CVeltrixpadForm7View&>(form);
  EXPECT_EQ(cim.m_cim.window, "5");
  EXPECT_EQ(cim.m_cim.background, "3");
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  ASSERT_FALSE(engine.JointRuns().empty());
  EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(MultiTraitWindowTest, FailingRunsEndWithTheirMessageAndLeaveTheWindowReady) {
  TraitScanForm& form = OpenWindow({"B1", 2, 2}, {"1,2"});
  engine.FailAt("Jointscan", 1);
  form.Press(form.StartId());
  WaitForTheRunToEnd();
  EXPECT_THAT(Messages(),
              ElementsAre("Jointscan ended with exit code 1; its messages are in veltrix.log."));
  EXPECT_THAT(graphs, IsEmpty());
  EXPECT_TRUE(form.Item(form.StartId()).IsEnabled());
  EXPECT_EQ(form.ItemText(form.CloseId()), "Close");

  // A permutation report that cannot be created ends the test the same way.
  std::filesystem::create_directory(DataFile("mycross-I-M1-pm-tmp.txt"));
  form.Press(TraitScanForm::kPermutationStart);
  WaitForTheRunToEnd();
  EXPECT_EQ(Messages().back(),
            "Veltrixpad cannot create the file <" + DataFile("mycross-I-M1-pm-tmp.txt") + ">. ");
  EXPECT_THAT(form.m_thresholds, ElementsAre(11.5, 11.5, 11.5));
  EXPECT_TRUE(form.Item(TraitScanForm::kPermutationStart).IsEnabled());
  EXPECT_EQ(form.ItemText(form.CloseId()), "Close");
}

}  // namespace
