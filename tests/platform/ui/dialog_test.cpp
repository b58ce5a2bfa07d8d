/*
 * Runs dialogs built from sample templates without a screen. A test first scripts what the user
 * does; DoModal then opens the dialog and hands it to that script, and the checks compare fields,
 * log and result. The sample dialog ties its fields to controls in one exchange method that serves
 * both directions: out to the controls on opening, back into the fields on IDOK. A script has to
 * end its modal dialog, since one left open, like one without a script, makes DoModal throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/recording_canvas.h"
#include "platform/ui/rich_edit.h"
#include "platform/ui/tree_control.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;
using ::testing::Pair;

// A dialog of the window side's kind: fields bound to controls, handlers by
// control id.
class SampleDialog : public Dialog {
 public:
  // Handlers are keyed by control id and notification code, so they can be registered here, before
  // the template's controls have been created. They capture this and belong to this one object.
  SampleDialog() : Dialog(kSampleDialog) {
    OnNotification(kAssignAll, Notify::kClicked, [this] { Log("assign"); });
    OnNotification(kChromosomes, Notify::kSelChange, [this] { Log("chromosome"); });
    OnNotification(kChromosomes, Notify::kCloseUp, [this] { Log("closeup"); });
    OnNotification(kName, Notify::kEditChange, [this] { Log("name:" + ItemText(kName)); });
    OnNotification(kCountSpin, Notify::kScroll,
                   [this] { Log("spin:" + std::to_string(Spin(kCountSpin).GetPos())); });
    OnNotification(kCells, Notify::kGridClick, [this] {
      Log("cell:" + std::to_string(Grid(kCells).Row()) + "," + std::to_string(Grid(kCells).Col()));
    });
    OnNotification(kCells, Notify::kGridKeyPress, [this] { Log("key"); });
    OnNotification(kMethodCim, Notify::kClicked, [this] { Log("cim"); });
    OnNotification(kCount, Notify::kSetFocus, [this] { Log("focus:count"); });
    // kMethodCim lies within this range but has a handler of its own, which wins: a click on it
    // logs "cim" and no "method:" entry.
    OnNotificationRange(kMethodIm, kMethodMim, Notify::kClicked,
                        [this](int id) { Log("method:" + std::to_string(id)); });
  }

  bool OnInitDialog() override {
    // The strings must be in the list before the fields are written to the controls, or the index
    // in chromosome would have no entry to select.
    Combo(kChromosomes).AddString("All Chromosomes");
    Combo(kChromosomes).AddString("Chr1 -- a");
    Combo(kChromosomes).AddString("Chr2 -- b");
    Spin(kCountSpin).SetRange(1, 30000);
    return Dialog::OnInitDialog();
  }

  // The same calls write the controls and read them back; the fields are passed by reference so
  // that either side can be filled. The limits are checked on the way back, and a value that fails
  // keeps the dialog open.
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(kName, name);
    dx.Int(kCount, count, 1, 30000);
    dx.Double(kWalk, walk, 0.5, 8.0);
    dx.Check(kIndependent, independent);
    // Names the first button of the group; method is the index within the group, so 1 means
    // kMethodCim.
    dx.Radio(kMethodIm, method);
    dx.ComboIndex(kChromosomes, chromosome);
  }

  void Log(const std::string& entry) { log.push_back(entry); }

  std::string name = "trait";
  int count = 25;
  double walk = 2.0;
  bool independent = true;
  int method = 1;
  int chromosome = 0;
  std::vector<std::string> log;
};

class DialogTest : public ::testing::Test {
 protected:
  // A dialog is given only the id of its template, so the templates must be registered before one
  // is created. This runs before each test, so registering has to bear repetition.
  void SetUp() override { RegisterSampleTemplates(); }
  test::Script script;
};

TEST_F(DialogTest, ControlsComeFromTheTemplateAndExchangeDataBothWays) {
  SampleDialog dialog;
  // Only stored here; it runs inside DoModal, once the fields are in the controls.
  script.OnModal(kSampleDialog, [](Dialog& d) {
    // The fields were written to the controls.
    EXPECT_EQ(d.Text(), "Sample Parameters");
    EXPECT_EQ(d.ItemText(kName), "trait");
    EXPECT_EQ(d.ItemText(kCount), "25");
    // A whole number is shown without decimals: 2.0 becomes "2".
    EXPECT_EQ(d.ItemText(kWalk), "2");
    EXPECT_TRUE(d.IsChecked(kIndependent));
    EXPECT_FALSE(d.IsChecked(kMethodIm));
    EXPECT_TRUE(d.IsChecked(kMethodCim));
    EXPECT_EQ(d.Combo(kChromosomes).GetCurSel(), 0);
    // Every kind of the template exists under its id.
    EXPECT_EQ(d.Item(kTraits).Kind(), ControlKind::kListBox);
    EXPECT_EQ(d.Item(kProgress).Kind(), ControlKind::kProgress);
    EXPECT_EQ(d.Item(kFiles).Kind(), ControlKind::kTree);
    EXPECT_EQ(d.Item(kReport).Kind(), ControlKind::kRichEdit);
    EXPECT_EQ(d.Item(kCells).Kind(), ControlKind::kGrid);
    EXPECT_EQ(d.Item(kLink).Kind(), ControlKind::kLinkLabel);
    EXPECT_EQ(d.Item(kPreview).Kind(), ControlKind::kDrawingArea);
    EXPECT_EQ(d.Item(kMethodGroup).Kind(), ControlKind::kGroupBox);
    // Dialog units become pixels (6 x 13 base units): x 50 -> 75, y 22 -> 35.
    EXPECT_EQ(d.Item(kCount).GetRect(), (Rect{75, 35, 135, 55}));

    // Type replaces the text the control shows: the field ends as "height", not "traitheight".
    d.Edit(kName).Type("height");
    d.Edit(kCount).Type("300");
    // The lower limit itself, which is accepted.
    d.Edit(kWalk).Type("0.5");
    d.Check(kIndependent).Click();
    d.Radio(kMethodMim).Click();
    d.Combo(kChromosomes).Choose(2);
    d.Press(IDOK);
  });

  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.name, "height");
  EXPECT_EQ(dialog.count, 300);
  EXPECT_DOUBLE_EQ(dialog.walk, 0.5);
  EXPECT_FALSE(dialog.independent);
  EXPECT_EQ(dialog.method, 2);
  EXPECT_EQ(dialog.chromosome, 2);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_THAT(script.ModalDialogs(), ElementsAre(kSampleDialog));
}

TEST_F(DialogTest, AFailedValidationShowsTheMessageAndKeepsTheDialogOpen) {
  struct Case {
    int control;
    std::string typed;
    std::string message;
  };
  // Each value breaks one rule: it lies outside the range, or it is not wholly a number, which
  // covers empty text too. The message names the limits only in the first case.
  const std::vector<Case> cases = {
      {kCount, "30001", "Please enter an integer between 1 and 30000."},
      {kCount, "0", "Please enter an integer between 1 and 30000."},
      {kCount, "12x", "Please enter an integer."},
      {kCount, "", "Please enter an integer."},
      {kWalk, "8.5", "Please enter a number between 0.5 and 8."},
      {kWalk, "abc", "Please enter a number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The messages shown are compared as a whole list below, so those of the previous case have to
    // go first.
    Headless().Reset();
    Headless().SetStrict(true);
    SampleDialog dialog;
    script.OnModal(kSampleDialog, [&](Dialog& d) {
      d.Edit(c.control).Type(c.typed);
      // The message and the change of focus happen within this call, which then returns to the
      // script with the same dialog still open.
      d.Press(IDOK);
      // Still open, the message shown, the faulty control focused.
      EXPECT_TRUE(d.IsOpen());
      EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(c.message));
      EXPECT_TRUE(d.Item(c.control).HasFocus());
      // The user corrects the value and confirms again.
      d.Edit(c.control).Type(c.control == kCount ? "30000" : "8");
      d.Press(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(script.MessageBoxTexts().size(), 1u);
  }
}

TEST_F(DialogTest, NotificationsArriveByControlId) {
  SampleDialog dialog;
  // The typed form hands over the SampleDialog itself, which the script needs to reach the log.
  script.OnModal<SampleDialog>(kSampleDialog, [](SampleDialog& d) {
    d.Press(kAssignAll);
    // One choice gives two reports, first the new selection and then the closing of the list.
    d.Combo(kChromosomes).Choose(1);
    d.Edit(kName).Type("x");
    // No position was set on the spin; it starts from the 25 its buddy shows.
    d.Spin(kCountSpin).Step(+1);  // the buddy shows 26 first, then the handler runs
    EXPECT_EQ(d.ItemText(kCount), "26");
    d.Grid(kCells).SetRows(3);
    d.Grid(kCells).SetCols(3);
    d.Grid(kCells).ClickCell(2, 1);
    d.Grid(kCells).KeyPress('7');
    d.Radio(kMethodCim).Click();  // its own handler, not the range's
    d.Radio(kMethodMim).Click();
    d.Edit(kCount).SetFocus();
    // Programmatic changes notify nobody.
    d.SetItemText(kName, "quiet");
    d.Combo(kChromosomes).SetCurSel(0);
    // Disabled controls ignore the user.
    d.EnableItem(kAssignAll, false);
    EXPECT_FALSE(d.Press(kAssignAll));
    // The whole log is compared, so a report from the quiet changes or from the disabled button
    // would show up as an extra entry.
    EXPECT_THAT(d.log, ElementsAre("assign", "chromosome", "closeup", "name:x", "spin:26",
                                   "cell:2,1", "key", "cim", "method:1009", "focus:count"));
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Cancel keeps the fields.
  EXPECT_EQ(dialog.name, "trait");
}

TEST_F(DialogTest, RadioGroupsEndAtTheNextGroupStyle) {
  SampleDialog dialog;
  script.OnModal(kSampleDialog, [](Dialog& d) {
    // Asked from the middle button, the group still starts at kMethodIm, so it is searched
    // backwards as well as forwards.
    auto group = d.Radio(kMethodCim).RadioGroup();
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group.front()->Id(), kMethodIm);
    d.Radio(kMethodIm).Click();
    EXPECT_TRUE(d.IsChecked(kMethodIm));
    EXPECT_FALSE(d.IsChecked(kMethodCim));
    d.Press(IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.method, 0);
}

TEST_F(DialogTest, UnscriptedDialogsAndQuestionsFailTheTestWithTheirIdOrText) {
  SampleDialog dialog;
  // The inner catch checks the text and throws again, so that EXPECT_THROW can check the type.
  EXPECT_THROW(
      {
        try {
          dialog.DoModal();
        } catch (const UnscriptedInteraction& e) {
          EXPECT_STREQ(e.what(), "unscripted modal dialog 500");
          throw;
        }
      },
      UnscriptedInteraction);
  // The failed run leaves no windows behind, and the same object is run again below.
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_THROW(MessageBox("Overwrite?", "Veltrixpad", MB_YESNO), UnscriptedInteraction);
  // A script that leaves the dialog open is an error of the test too, and
  // so is one written for another class of dialog.
  script.OnModal(kSampleDialog, [](Dialog&) {});
  EXPECT_THROW(dialog.DoModal(), std::logic_error);
  script.OnModal<PropertySheet>(kSampleDialog, [](PropertySheet& sheet) { sheet.Press(IDOK); });
  EXPECT_THROW(dialog.DoModal(), std::logic_error);
  // Asking for a control the template does not have names it.
  script.OnModal(kSampleDialog, [](Dialog& d) {
    EXPECT_THROW(d.Edit(4242), std::logic_error);
    // This id is in the template, but not as an edit control, which is refused as well.
    EXPECT_THROW(d.Edit(kAssignAll), std::logic_error);
    d.Press(IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(DialogTest, AWorkersModalDialogRunsOnTheUiThreadAndIsAnswered) {
  std::thread::id ran_on;
  script.OnModal(kSampleDialog, [&](Dialog& d) {
    ran_on = std::this_thread::get_id();
    d.Edit(kCount).Type("7");
    d.Press(IDOK);
  });
  script.AnswerMessageBox(IDNO);

  // Atomic because this thread reads it while the worker runs. The plain ints are read only after
  // the join, which makes the worker's writes visible.
  std::atomic<bool> done = false;
  int result = 0;
  int count = 0;
  int answer = 0;
  std::thread worker([&] {
    SampleDialog dialog;
    result = dialog.DoModal();  // blocks until the UI thread has run it
    count = dialog.count;
    answer = MessageBox("Continue?", "Veltrixpad", MB_YESNO);
    done = true;
  });
  // The worker waits in DoModal and MessageBox for this thread to serve it, so joining before
  // pumping would never return.
  EXPECT_TRUE(script.PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(count, 7);
  EXPECT_EQ(answer, IDNO);
}

TEST_F(DialogTest, ACustomControlTakesTheTemplatesPlace) {
  class VisitedLink : public LinkLabel {
   public:
    void OnClicked() override { SetTextColour(Rgb(128, 0, 128)); }
  };
  class AboutDialog : public Dialog {
   public:
    // Given before the dialog is created, so that the template's entry for kLink uses this object
    // instead of making one. It still receives the template's text, as the check on "UPDATE SITE"
    // shows.
    AboutDialog() : Dialog(kSampleDialog) { UseControl(kLink, site); }
    VisitedLink site;
  } dialog;
  script.OnModal(kSampleDialog, [&](Dialog& d) {
    EXPECT_EQ(&d.Link(kLink), &dialog.site);
    EXPECT_EQ(dialog.site.Text(), "UPDATE SITE");
    d.Press(kLink);
    d.Press(IDCANCEL);
  });
  dialog.DoModal();
  // The colour comes as a pointer, so null is ruled out before it is read. The control is a member
  // of the dialog object and can still be asked after the dialog has closed.
  ASSERT_NE(dialog.site.TextColour(), nullptr);
  EXPECT_EQ(*dialog.site.TextColour(), Rgb(128, 0, 128));
}

TEST_F(DialogTest, AModelessDialogHidesWhenEndedAndClosesWhenDestroyed) {
  Dialog dialog(kSampleDialog);
  dialog.CreateModeless();
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_TRUE(dialog.IsCreated());
  EXPECT_FALSE(dialog.IsVisible());  // the template lacks the visible style
  dialog.Drawing(kPreview).SetPainter([](Canvas& canvas) { canvas.TextOut(1, 2, "preview"); });
  // Painting straight into a recording canvas needs neither the message loop nor a visible dialog.
  RecordingCanvas canvas;
  dialog.Drawing(kPreview).Paint(canvas);
  EXPECT_THAT(canvas.Texts(), ElementsAre("preview"));
  dialog.Show();
  dialog.Press(IDOK);  // like a graph window's Exit: hidden, kept
  EXPECT_FALSE(dialog.IsVisible());
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_EQ(dialog.Result(), IDOK);
  dialog.Show();
  EXPECT_TRUE(dialog.IsVisible());
  // Ending only hid the dialog, so it takes this call to close it and remove its windows.
  dialog.Destroy();
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_FALSE(dialog.IsCreated());
}

}  // namespace
}  // namespace platform::ui
