/*
 * Runs property sheets as a two-page wizard and as a tabbed dialog, with scripted input in place
 * of a user. Each test registers a handler for the first page's template id, and DoModal then
 * calls it with the open sheet. Data moves through the pages' DoDataExchange, which fills the
 * controls from the fields and reads them back when the user leaves a page or confirms. The pages
 * belong to the tests, so their fields can be checked after the sheet has closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/headless_script.h"
#include "platform/ui/property_sheet.h"
#include "sample_templates.h"

namespace platform::ui {
namespace {

using namespace sample;
using ::testing::ElementsAre;

// Page 1 checks its number; page 2 refuses to finish without a file name.
class CountPage : public PropertyPage {
 public:
  CountPage() : PropertyPage(kWizardPage1) {}
  // The sheet has one set of buttons for all pages, so each page sets its own whenever it becomes
  // active, also on the way back.
  bool OnSetActive() override {
    Sheet()->SetWizardButtons(kWizardNext);
    return PropertyPage::OnSetActive();
  }
  void DoDataExchange(DataExchange& dx) override {
    // One call serves both directions: it shows 5 as "5", and on the way back rejects anything
    // outside 1 to 100 with a message box, which keeps the page active.
    dx.Int(2001, chromosomes, 1, 100);
    dx.Check(2002, use_map);
  }
  int chromosomes = 5;
  bool use_map = false;
};

class FilePage : public PropertyPage {
 public:
  FilePage() : PropertyPage(kWizardPage2) {}
  bool OnSetActive() override {
    Sheet()->SetWizardButtons(kWizardBack | kWizardFinish);
    return PropertyPage::OnSetActive();
  }
  void DoDataExchange(DataExchange& dx) override { dx.Text(2101, file); }
  // Relies on the exchange having already copied the edit into file. Returning false keeps the
  // wizard open.
  bool OnWizardFinish() override {
    if (file.empty()) {
      MessageBox("Please give a file name.");
      return false;
    }
    return true;
  }
  std::string file;
};

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSampleTemplates();
    sheet.AddPage(counts);
    sheet.AddPage(files);
    sheet.SetWizardMode();
  }
  test::Script script;
  PropertySheet sheet{"Sample"};
  CountPage counts;
  FilePage files;
};

TEST_F(WizardTest, PagesCheckThemselvesAndFinishReturnsTheFinishCode) {
  // Only registers the script; it runs once DoModal opens the sheet at the end of the test.
  script.OnModal(kWizardPage1, [&](Dialog& d) {
    auto& wizard = static_cast<PropertySheet&>(d);
    EXPECT_EQ(wizard.Text(), "Step 1");  // the active page's caption, in a title bar
    EXPECT_EQ(wizard.Style() & (style::kCaption | style::kSysMenu),
              style::kCaption | style::kSysMenu);
    EXPECT_EQ(wizard.ActiveIndex(), 0);
    EXPECT_EQ(wizard.ActivePage().ItemText(2001), "5");
    EXPECT_FALSE(wizard.Button(ID_WIZBACK).IsEnabled());
    EXPECT_FALSE(wizard.Button(ID_WIZFINISH).IsVisible());

    // A number out of range keeps the wizard on page 1.
    wizard.ActivePage().Edit(2001).Type("101");
    // 101 is one above the limit, so the exchange fails and the page stays.
    wizard.Press(ID_WIZNEXT);
    EXPECT_EQ(wizard.ActiveIndex(), 0);
    EXPECT_THAT(script.MessageBoxTexts(),
                ElementsAre("Please enter an integer between 1 and 100."));

    // Type replaces the old text: after "101" the edit holds "12", not "10112".
    wizard.ActivePage().Edit(2001).Type("12");
    wizard.ActivePage().Check(2002).Click();
    wizard.Press(ID_WIZNEXT);
    ASSERT_EQ(wizard.ActiveIndex(), 1);
    EXPECT_EQ(wizard.Text(), "Step 2");
    EXPECT_FALSE(wizard.Page(0).IsVisible());
    EXPECT_TRUE(wizard.Button(ID_WIZFINISH).IsVisible());
    EXPECT_FALSE(wizard.Button(ID_WIZNEXT).IsVisible());

    // Back and forth keeps what was entered.
    wizard.Press(ID_WIZBACK);
    EXPECT_EQ(wizard.ActivePage().ItemText(2001), "12");
    wizard.Press(ID_WIZNEXT);

    // The page's own check refuses to finish without a name.
    wizard.Press(ID_WIZFINISH);
    EXPECT_TRUE(wizard.IsOpen());
    EXPECT_EQ(script.MessageBoxTexts().back(), "Please give a file name.");

    wizard.ActivePage().Edit(2101).Type("new.mcd");
    wizard.Press(ID_WIZFINISH);
  });

  // A finished wizard returns the Finish button's id, not IDOK.
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(counts.chromosomes, 12);
  EXPECT_TRUE(counts.use_map);
  EXPECT_EQ(files.file, "new.mcd");
}

TEST_F(WizardTest, CancelEndsWithoutReadingThePages) {
  script.OnModal(kWizardPage1, [](Dialog& d) {
    auto& wizard = static_cast<PropertySheet&>(d);
    // 40 is within the range, so the unchanged 5 below shows that Cancel skipped the exchange, not
    // that the check refused the number.
    wizard.ActivePage().Edit(2001).Type("40");
    wizard.Press(IDCANCEL);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(counts.chromosomes, 5);
}

TEST_F(WizardTest, ATabbedSheetValidatesTheActivePageOnOk) {
  // Without SetWizardMode the sheet has no Next button, yet CountPage still calls SetWizardButtons
  // on it, so that call has to be harmless here.
  PropertySheet tabs("Properties");
  CountPage page;
  tabs.AddPage(page);
  script.OnModal(kWizardPage1, [](Dialog& d) {
    EXPECT_FALSE(d.FindChild(ID_WIZNEXT));
    static_cast<PropertySheet&>(d).ActivePage().Edit(2001).Type("7");
    d.Press(IDOK);
  });
  EXPECT_EQ(tabs.DoModal(), IDOK);
  EXPECT_EQ(page.chromosomes, 7);
}

}  // namespace
}  // namespace platform::ui
