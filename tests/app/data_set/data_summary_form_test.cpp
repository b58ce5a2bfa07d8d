// The data-summary form: its summary texts and lists for a backcross, an
// intercross with other traits and a data set of two populations, the
// refresh at every paint, GO's way from the chosen analysis to the window
// that opens, the trait-view range, and the views and edits that save the
// data set and open it again (or, cancelled, write nothing).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../dataset/mcd_test_support.h"
#include "../screen_steps.h"
#include "../workbench_fixture.h"
#include "app/data_set/data_summary_form.h"
#include "app/shell/shell_requests.h"
#include "dataset/source_data.h"
#include "platform/desktop_services.h"
#include "platform/ui/controls.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using Form = CVeltrixpadFormView;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Shared by the `FakeSummaryForm` constructor and the template added in `RegisterFakeForms`; the
// two must name the same number for the form to find its template.
constexpr int kFakeSummaryFormTemplate = 30502;

// An empty form that takes the place of a real working form, so a test can follow GO up to the
// opening of a slot without the analysis windows themselves.
class FakeSummaryForm : public ui::FormView {
 public:
  FakeSummaryForm() : ui::FormView(kFakeSummaryFormTemplate) {}
};

class DataSummaryFormTest : public WorkbenchTest {
 protected:
  // Looks the pane up at each call, because opening a data set or returning to the home view may
  // put another form there. The reference cast throws `std::bad_cast` if the pane holds some other
  // view, which ends the test at once.
  Form& HomeForm() { return dynamic_cast<Form&>(*frame().InnerSplitter().Pane(0, 0)); }
  // Opens a file and paints the form, which fills it.
  Form& OpenAndPaint(const std::string& path) {
    // EXPECT rather than ASSERT, since an ASSERT macro returns without a value and this function
    // must return a form. A failed open is recorded and the paint still runs.
    EXPECT_TRUE(Open(path, kSourceFileKind));
    script.Paint(HomeForm());
    return HomeForm();
  }
  static std::vector<std::string> Items(ui::ComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.Count(); ++i) items.push_back(combo.ItemText(i));
    return items;
  }
  // The texts come in the order of the ids below, and the `ElementsAre` lists in the tests rely on
  // that order.
  std::vector<std::string> Summary(Form& form) {
    std::vector<std::string> lines;
    for (int id : {Form::kFileName, Form::kFileId, Form::kCrossType, Form::kSampleSize,
                   Form::kChromosomeCount, Form::kTraitCount, Form::kOtherTraitCount})
      lines.push_back(form.ItemText(id));
    return lines;
  }
  // Fake working forms for every slot; records which slot opened.
  void RegisterFakeForms() {
    // The template has to be in the resources before GO creates a `FakeSummaryForm`, so tests call
    // this ahead of the first press.
    ui::AppResources().Add(ui::DialogTemplate{kFakeSummaryFormTemplate, "", {0, 0, 100, 40},
                                              ui::style::kChild, {}});
    for (FormSlot slot : {FormSlot::kSingleMarker, FormSlot::kIm, FormSlot::kCim, FormSlot::kMim,
                          FormSlot::kBayesian, FormSlot::kCategoryMim})
      ShellWindows().RegisterForm(slot, [this, slot](CVeltrixpadDoc&) {
        // `slot` is captured by value because the loop variable is gone when the factory runs;
        // `this` gives it the fixture's list.
        opened_.push_back(slot);
        return std::make_unique<FakeSummaryForm>();
      });
  }
  std::string IntercrossText() {
    return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/intercross.mcd");
  }
  // Slots in the order they opened. Nothing clears the list within a test, so a later expectation
  // repeats the earlier slots, and an unchanged list shows that no further form opened.
  std::vector<FormSlot> opened_;
};

// Paints the form with no file opened. The population list still gets its one entry, but is
// disabled like the rest.
TEST_F(DataSummaryFormTest, WithoutADataSetEveryControlButThePopulationWaits) {
  Form& form = HomeForm();
  script.Paint(form);
  for (int id : {Form::kAnalysisList, Form::kChromosomeList, Form::kMarkers, Form::kTraitView,
                 Form::kOtherTraitView, Form::kBasicInfo, Form::kIndividual, Form::kChromosome,
                 Form::kTrait, Form::kOtherTrait, Form::kGo})
    EXPECT_FALSE(form.Item(id).IsEnabled()) << id;
  EXPECT_THAT(Items(form.Combo(Form::kPopulationList)), ElementsAre("Population - 1"));
  EXPECT_FALSE(form.Item(Form::kPopulationList).IsEnabled());
}

TEST_F(DataSummaryFormTest, ABackcrossIsSummarisedWithItsChromosomesAndSixAnalyses) {
  // The name is longer than the summary shows: the expected text is its first 23 characters in
  // lower case, "a backcross data set wi".
  Form& form = OpenAndPaint(WriteFile("A Backcross Data Set With A Long Name.mcd", BackcrossText()));
  EXPECT_THAT(Summary(form),
              ElementsAre("File name: a backcross data set wi", "File ID number: \t123456789",
                          "Cross type: \t\tB1", "Sample size: \t\t10", "Chromosome numbers: \t2",
                          "Trait numbers: \t\t2", "Other trait numbers: \t1"));
  EXPECT_THAT(Items(form.Combo(Form::kChromosomeList)),
              ElementsAre("Chromosome  1 --- c1", "Chromosome  2 --- c2"));
  // The sixth entry, "Multiple-Trait Mapping", is there because this data set has two traits; the
  // intercross with one trait lists five.
  EXPECT_THAT(Items(form.Combo(Form::kAnalysisList)),
              ElementsAre("Single Marker Analysis", "Interval Mapping", "Composite Interval Mapping",
                          "Multiple Interval Mapping", "Bayesian Interval Mapping",
                          "Multiple-Trait Mapping"));
  EXPECT_TRUE(form.Item(Form::kOtherTraitView).IsEnabled());
  EXPECT_TRUE(form.Item(Form::kGo).IsEnabled());
  EXPECT_FALSE(form.Item(Form::kPopulationList).IsEnabled());
}

TEST_F(DataSummaryFormTest, AnIntercrossWithOneTraitListsFiveAnalysesAndNoTraitsNone) {
  Form& form = OpenAndPaint(WriteFile("f2.mcd", IntercrossText()));
  EXPECT_THAT(Summary(form),
              ElementsAre("File name: f2.mcd", "File ID number: \tF2demo", "Cross type: \t\tSF2",
                          "Sample size: \t\t6", "Chromosome numbers: \t2", "Trait numbers: \t\t1",
                          "Other trait numbers: \t2"));
  EXPECT_EQ(form.Combo(Form::kAnalysisList).Count(), 5);

  const std::string no_traits =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/apps/no_traits.mcd");
  Form& again = OpenAndPaint(WriteFile("none.mcd", no_traits));
  // With no trait the list is empty, so GO is pressed on such a data set with nothing chosen.
  EXPECT_EQ(again.Combo(Form::kAnalysisList).Count(), 0);
  EXPECT_FALSE(again.Item(Form::kTraitView).IsEnabled());
}

// While the reader's warning box of a newly opened file is up, the main
// window's title and the summary name that file with its counts; they named
// the file open before with the new file's counts.
TEST_F(DataSummaryFormTest, WhileANewFilesReaderWarningsAreUpTheWindowShowsThatFile) {
  // This first file has 6 individuals and 1 trait against 10 and 2 in the next, so a name or count
  // left over from it would show in the comparison.
  OpenAndPaint(WriteFile("f2.mcd", IntercrossText()));
  std::string warned = BackcrossText();
  // Replaces just the first code of the row, so the row keeps its length and the counts in the
  // summary stay those of the plain backcross.
  warned.replace(warned.find("2 1 1 2 - 1 2 2 1 2"), 1, "X");  // a genotype outside the table
  const std::string path = WriteFile("warned.mcd", warned);
  std::string title_shown;
  std::vector<std::string> summary_shown;
  platform::DesktopServices& headless = platform::CurrentDesktop();
  // The callback records the title and summary from inside `Open`, while the box is up; looking
  // after `Open` returns would miss a window that was corrected late.
  screen_test::AnsweringDesktop answering(headless, [&](const std::string&) {
    title_shown = frame().Text();
    script.Paint(HomeForm());
    summary_shown = Summary(HomeForm());
  });
  platform::InstallDesktop(&answering);
  const bool opened = Open(path, kSourceFileKind);
  // The former desktop is put back before any ASSERT can leave the test, since `answering` is a
  // local and the installed pointer would outlive it. That is why the result of `Open` is kept and
  // checked afterwards.
  platform::InstallDesktop(&headless);
  ASSERT_TRUE(opened);
  ASSERT_THAT(answering.Texts(),
              ElementsAre("  Please check warnning error messages in file <WarnErrMsg.txt>. "));
  EXPECT_EQ(title_shown, "Veltrixpad - " + path + " ---------- Source Data");
  EXPECT_THAT(summary_shown,
              ElementsAre("File name: warned.mcd", "File ID number: \t123456789",
                          "Cross type: \t\tB1", "Sample size: \t\t10", "Chromosome numbers: \t2",
                          "Trait numbers: \t\t2", "Other trait numbers: \t1"));
  // Once the box is closed, neither the title nor a fresh paint may differ from what was seen
  // behind it.
  EXPECT_EQ(frame().Text(), title_shown);
  script.Paint(HomeForm());
  EXPECT_EQ(Summary(HomeForm()), summary_shown);
}

TEST_F(DataSummaryFormTest, EachPopulationHasItsSummaryUntilTheNextPaint) {
  // Written before the main file is opened, because the main file names it in its "-population"
  // line. Its 7 individuals and 3 traits differ from the first population's 10 and 2, so the two
  // summaries cannot be confused.
  WriteFile("pop2.mcd",
            BackcrossPopulationFile("second", 7, 3,
                                    "-start markers\nm1 1 2 1 2 1 2 1\nm2 1 1 2 2 1 1 2\n"
                                    "m3 2 2 2 1 1 1 1\nm4 1 2 2 1 1 2 2\n"
                                    "m5 2 1 2 1 2 1 2\nm6 1 1 1 2 2 2 1\n"
                                    "-stop markers\n-start traits\na 1 2 3 4 5 6 7\n"
                                    "b 7 6 5 4 3 2 1\nc 1 1 2 2 3 3 .\n-stop traits\n"));
  std::string text = BackcrossText();
  text.insert(text.find("-quit"), "-population 2 pop2.mcd\n");
  Form& form = OpenAndPaint(WriteFile("two.mcd", text));
  ASSERT_EQ(doc().m_pSrcData->m_populationCount, 2);
  EXPECT_TRUE(form.Item(Form::kPopulationList).IsEnabled());
  EXPECT_THAT(Items(form.Combo(Form::kPopulationList)), ElementsAre("Population - 1", "Population - 2"));
  // Index 1 is "Population - 2". No paint may come between this choice and the summary check, as
  // the paint below sets the list back to the first population.
  form.Combo(Form::kPopulationList).Choose(1);
  EXPECT_THAT(Summary(form),
              ElementsAre("File name: pop2.mcd", "File ID number: \tsecond", "Cross type: \t\tB1",
                          "Sample size: \t\t7", "Chromosome numbers: \t2", "Trait numbers: \t\t3",
                          "Other trait numbers: \t1"));
  script.Paint(form);
  EXPECT_EQ(form.Combo(Form::kPopulationList).GetCurSel(), 0);
  EXPECT_EQ(form.ItemText(Form::kSampleSize), "Sample size: \t\t10");
}

TEST_F(DataSummaryFormTest, GoStartsTheChosenAnalysisAsItsMethodCommandDoes) {
  using namespace resources::cmd;
  // `chosen` is the position in the analysis list, from 0. Position 5 means multiple traits with
  // two traits but the category analysis with one; with no traits even position 2 gives the
  // category analysis; -1, no choice, gives command 0.
  struct Case {
    int chosen;
    int traits;
    int command;
  } cases[] = {{0, 2, kMethodSingleMarker}, {1, 2, kMethodIm},       {2, 2, kMethodCim},
               {3, 2, kMethodMim},          {4, 1, kMethodBayesian}, {5, 2, kMethodMultiTraits},
               {5, 1, kMethodCategoryTrait}, {2, 0, kMethodCategoryTrait}, {-1, 2, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(GoCommand(GoAnalysisIndex(c.chosen, c.traits)), c.command) << c.chosen << " " << c.traits;

  RegisterFakeForms();
  Form& form = OpenAndPaint(WriteFile("bc.mcd", BackcrossText()));
  form.Combo(Form::kAnalysisList).Choose(1);
  form.Press(Form::kGo);
  script.PumpUntilIdle();
  EXPECT_THAT(opened_, ElementsAre(FormSlot::kIm));
  EXPECT_EQ(doc().m_method, 2);
  EXPECT_EQ(doc().m_working, 1);

  // MIM with two traits asks for the trait first.
  doc().ReturnToHomeView();
  script.PumpUntilIdle();
  // Answers the trait question in place of a dialog. The trait set here is the one expected in
  // `m_mimtrait` below, and the handler must be registered before GO is pressed.
  ShellWindows().RegisterWindow<MimTraitSelectRequest>([](MimTraitSelectRequest& request) {
    request.trait = 1;
    request.ending = MimTraitSelectRequest::kMim;
  });
  // Fetched again after the return to the home view, as `form` may refer to a form that the opened
  // analysis replaced.
  Form& home = HomeForm();
  script.Paint(home);
  home.Combo(Form::kAnalysisList).Choose(3);
  home.Press(Form::kGo);
  script.PumpUntilIdle();
  EXPECT_THAT(opened_, ElementsAre(FormSlot::kIm, FormSlot::kMim));
  EXPECT_EQ(doc().m_method, 4);
  EXPECT_EQ(doc().m_mimtrait, 1);
  EXPECT_EQ(doc().m_d3num, -1);
}

TEST_F(DataSummaryFormTest, GoWithoutTraitsStartsTheCategoryAnalysisOnlyWithAnOtherTrait) {
  RegisterFakeForms();
  // Choice 1 leads to the interval mapping slot, but with method 82, where plain interval mapping
  // has method 2.
  ShellWindows().RegisterWindow<CategoryMethodRequest>(
      [](CategoryMethodRequest& request) { request.choice = 1; });
  const std::string no_traits =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/apps/no_traits.mcd");
  Form& form = OpenAndPaint(WriteFile("none.mcd", no_traits));
  form.Press(Form::kGo);
  script.PumpUntilIdle();
  EXPECT_THAT(opened_, ElementsAre(FormSlot::kIm));
  EXPECT_EQ(doc().m_method, 82);
  EXPECT_EQ(doc().m_ctdata.m_sampleSize, 10);

  // Neither traits nor other traits: said, and no other trait 0 is used.
  doc().ReturnToHomeView();
  script.PumpUntilIdle();
  std::string bare = no_traits;
  // The declared count and the block of values are changed together, so the text stays consistent.
  // The 10 is the length of "-otraits 1", and the erase takes a length, hence the difference of
  // the two positions.
  bare.replace(bare.find("-otraits 1"), 10, "-otraits 0");
  bare.erase(bare.find("-start otraits"), bare.find("-quit") - bare.find("-start otraits"));
  Form& home = OpenAndPaint(WriteFile("bare.mcd", bare));
  ASSERT_EQ(doc().m_pSrcData->m_otherTraitCount, 0);
  home.Press(Form::kGo);
  script.PumpUntilIdle();
  // Still the one slot from the first half: the second GO ended in the message and opened nothing.
  EXPECT_THAT(opened_, ElementsAre(FormSlot::kIm));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("The data set has no other trait for a category-trait analysis.  "));
}

TEST_F(DataSummaryFormTest, TheTraitViewShowsAtMost121TraitsOfTheDataSet) {
  // `from` and `to` count from 1, `first` and `last` from 0. Traits 1 to 300 of 400 keep the last
  // 121, 179 to 299; 100 to 220 of 150 stop at 149. A single trait, 5 to 5, is widened to 4 and 5,
  // except where the data set ends, as at 150. A range starting beyond the last trait is not
  // shown.
  struct Case {
    int from, to, count;
    bool shown;
    int first, last;
  } cases[] = {{1, 120, 150, true, 0, 119},  {100, 220, 150, true, 99, 149},
               {1, 300, 400, true, 179, 299}, {5, 5, 150, true, 4, 5},
               {150, 150, 150, true, 149, 149}, {200, 220, 150, false, 0, 0}};
  for (const Case& c : cases) {
    int first = -1;
    int last = -1;
    EXPECT_EQ(TraitViewRange(c.from, c.to, c.count, first, last), c.shown) << c.from << "-" << c.to;
    // The two outputs are compared just for ranges that are shown; the zeros in the last row are
    // not checked.
    if (c.shown) {
      EXPECT_EQ(std::make_pair(first, last), std::make_pair(c.first, c.last)) << c.from;
    }
  }
}

TEST_F(DataSummaryFormTest, ConfirmedViewsAndEditsSaveTheDataSetAndCancelledOnesWriteNothing) {
  std::vector<SourceGridRequest> grids;
  bool edit_ok = false;
  ShellWindows().RegisterWindow<SourceGridRequest>([&grids](SourceGridRequest& request) {
    // Copied before the answer is filled in, so `grids` holds each request as the form sent it.
    grids.push_back(request);
    request.ok = true;
    request.changed = false;
  });
  // The trait is renamed even when the answer is a cancel, so the unchanged file shows that `ok`
  // decides about saving. `edit_ok` is captured by reference, which lets one handler serve the
  // cancelled and the confirmed press.
  ShellWindows().RegisterWindow<TraitEditRequest>([&edit_ok](TraitEditRequest& request) {
    request.data->m_traits[0].m_name = "mass";
    request.ok = edit_ok;
  });
  const std::string path = WriteFile("bc.mcd", BackcrossText());
  Form& form = OpenAndPaint(path);
  form.Combo(Form::kChromosomeList).Choose(1);
  form.Press(Form::kMarkers);  // OK without changes: nothing written
  form.Press(Form::kTrait);    // cancelled
  script.PumpUntilIdle();
  EXPECT_EQ(ReadWholeFile(path), BackcrossText());
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0].caption, "Marker Information Dialog");
  // The chromosome is passed as the list's index from 0, so 1 is the second chromosome.
  EXPECT_EQ(grids[0].chromosome, 1);

  edit_ok = true;
  // The form is looked up anew after the earlier presses, and again below, because a confirmed
  // edit opens the data set again.
  HomeForm().Press(Form::kTrait);
  script.PumpUntilIdle();
  EXPECT_EQ(doc().m_pSrcData->m_traits[0].m_name, "mass");
  EXPECT_NE(ReadWholeFile(path).find("mass"), std::string::npos);
  EXPECT_NE(doc().m_pSrcData, nullptr);

  HomeForm().Press(Form::kOtherTraitView);
  script.PumpUntilIdle();
  ASSERT_EQ(grids.size(), 2u);
  EXPECT_EQ(grids[1].caption, "Other Trait Information Dialog");
  EXPECT_EQ(grids[1].mode, SourceGridRequest::kOtherTraits);
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
}

TEST_F(DataSummaryFormTest, ViewsWithoutTheirValuesOrWindowSaySo) {
  Form& form = OpenAndPaint(WriteFile("f2.mcd", IntercrossText()));
  // No window is registered for editing individuals in this test, so the press ends in the message
  // that it is not available.
  form.Press(Form::kIndividual);
  std::string text = BackcrossText();
  text.replace(text.find("-otraits 1"), 10, "-otraits 0");
  text.erase(text.find("-start otraits"), text.find("-quit") - text.find("-start otraits"));
  Form& home = OpenAndPaint(WriteFile("bc0.mcd", text));
  // Enabled by hand so that the press reaches the form's own check for other traits, whatever
  // state the paint left the button in.
  home.Item(Form::kOtherTraitView).Enable(true);
  home.Press(Form::kOtherTraitView);
  // The intercross's X chromosome names no cross: the reader warns first.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("  Please check warnning error messages in file <WarnErrMsg.txt>. ",
                          WindowNotAvailableText("individuals editing"),
                          "There is no other trait in the source data.  "));
}

}  // namespace
