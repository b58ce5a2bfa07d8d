/*
 * Drives the data set's grid dialog headless through its three views (markers, traits, other
 * traits) and checks what it shows, stores, refuses and remembers. Each run builds a new dialog
 * over the one data set loaded for the test, lets a lambda act as the user inside DoModal, and
 * leaves the closed dialog to be inspected. Accepted edits therefore stay for later runs within a
 * test, while a new test starts from a newly loaded data set. Data rows begin below the heading
 * rows and data columns after the label column, so grid indices are offset from the zero-based
 * indices of the data set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../dataset/mcd_test_support.h"
#include "../../foundation/in_scratch_folder.h"
#include "app/data_set/source_grid_dlg.h"
#include "foundation/missing_value.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "resources/data_edit_ids.h"
#include "resources/register_all.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Grid = CSourceGridDlg;

class SourceGridTest : public InScratchFolder {
 protected:
  // The base class comes first because the settings file is placed in its folder; that also keeps
  // sizes remembered by one test out of the next. A failed load is fatal here, and gtest then
  // skips the test body, so data() is not dereferenced without a data set.
  void SetUp() override {
    InScratchFolder::SetUp();
    platform::UseSettingsFile(folder().File("settings.ini"));
    resources::RegisterDataEditDialogs();
    loaded = LoadMcdText(McdFixture("backcross.mcd"));
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  }
  CSourceData& data() { return *loaded.data; }

  // Runs the grid on a view; `act` plays the user.
  int Run(int mode, const std::function<void(Grid&)>& act, int chromosome = 0, int first = 0,
          int last = 1) {
    // Replacing the pointer destroys the dialog of the previous run. The new one outlives DoModal,
    // which is why tests can still read its text and m_bChanged after Run returns.
    dlg = std::make_unique<Grid>();
    dlg->m_pData = &data();
    dlg->m_caption = "Trait Information Dialog";
    dlg->m_mode = mode;
    dlg->m_chr = chromosome;
    dlg->m_firstReq = first;
    dlg->m_last = last;
    // The handler has to be in place before DoModal, since it is what presses the buttons that
    // close the dialog.
    script.OnModal<Grid>(resources::kSourceGridDialog, act);
    return dlg->DoModal();
  }

  ui::test::Script script;
  LoadedMcd loaded;
  // Declared last and so destroyed first: the dialog holds a raw pointer to the data set in
  // `loaded`.
  std::unique_ptr<Grid> dlg;
};

TEST_F(SourceGridTest, EachViewShowsItsPartOfTheDataSet) {
  // A blank name makes the grid build a label from the individual's number: index 1 appears as
  // "Ind_002" in row 3, below the two heading rows.
  data().m_individualNames[1] = "";
  Run(
      Grid::kMarkers,
      [](Grid& d) {
        const ui::FlexGrid& g = d.Grid(Grid::kGrid);
        EXPECT_EQ(
            d.ItemText(Grid::kTitle),
            "        Marker Genotypic Information for Chromosome c2 (Marker number: 3, length: "
            " 45.3000 cM)");
        // Two heading rows and ten individuals make 12 rows; the label column and the three
        // markers of c2 make 4 columns.
        EXPECT_EQ(g.Rows(), 12);
        EXPECT_EQ(g.Cols(), 4);
        EXPECT_EQ(g.FixedRows(), 2);
        EXPECT_EQ(g.TextMatrix(0, 0), "Markers");
        EXPECT_EQ(g.TextMatrix(1, 0), "Distance");
        EXPECT_EQ(g.TextMatrix(0, 2), "m5");
        EXPECT_EQ(g.TextMatrix(1, 2), "     20.00");
        EXPECT_EQ(g.TextMatrix(3, 0), "Ind_002");
        EXPECT_EQ(g.TextMatrix(9, 2), "-");  // m5 of individual 8
        // The first data cell is selected and highlighted; nothing to save yet.
        EXPECT_EQ(d.ItemText(Grid::kCellEdit), "1");
        EXPECT_EQ(g.BackColourAt(2, 1), ui::Rgb(0, 0, 156));
        EXPECT_FALSE(d.Button(platform::IDOK).IsEnabled());
        d.Press(platform::IDCANCEL);
      },
      1);
  EXPECT_EQ(dlg->Text(), "Trait Information Dialog");

  // Recombination fractions: the distances to the next marker (a chromosome
  // the data set does not have shows the first).
  data().m_mapUnits = "r";
  Run(
      Grid::kMarkers,
      [](Grid& d) {
        const ui::FlexGrid& g = d.Grid(Grid::kGrid);
        EXPECT_EQ(d.ItemText(Grid::kTitle),
                  "        Marker Genotypic Information for Chromosome c1 ( r )");
        EXPECT_EQ(g.TextMatrix(1, 1), "    12.500");
        EXPECT_EQ(g.TextMatrix(1, 3), "     0.000");
        d.Press(platform::IDCANCEL);
      },
      7);

  Run(Grid::kTraits, [](Grid& d) {
    const ui::FlexGrid& g = d.Grid(Grid::kGrid);
    EXPECT_EQ(d.ItemText(Grid::kTitle), "  Trait Values or Phenotypic Information");
    // The default range 0 to 1 covers two traits, and the label column is the third.
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "Traits");
    EXPECT_EQ(g.TextMatrix(0, 2), " 002");
    EXPECT_EQ(g.TextMatrix(1, 2), "height");
    EXPECT_EQ(g.TextMatrix(2, 1), "3.1000");
    // Row 4 less the two heading rows is individual index 2, whose missing value is shown as a
    // dot.
    EXPECT_EQ(g.TextMatrix(4, 1), ".");
    d.Press(platform::IDCANCEL);
  });

  // A range past the traits held in memory is cut to them.
  Run(
      Grid::kTraits,
      [](Grid& d) {
        // Of the requested indices 1 to 5 just index 1 exists, so one trait column remains beside
        // the labels and "height" moves from column 2 to column 1.
        EXPECT_EQ(d.Grid(Grid::kGrid).Cols(), 2);
        EXPECT_EQ(d.Grid(Grid::kGrid).TextMatrix(1, 1), "height");
        d.Press(platform::IDCANCEL);
      },
      0, 1, 5);

  Run(Grid::kOtherTraits, [](Grid& d) {
    const ui::FlexGrid& g = d.Grid(Grid::kGrid);
    // This view has a single heading row, so individual index i is in row i + 1, not i + 2 as in
    // the other two views.
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 0), "OTraits");
    EXPECT_EQ(g.TextMatrix(0, 1), "sex");
    EXPECT_EQ(g.TextMatrix(2, 1), "F");
    EXPECT_EQ(d.ItemText(Grid::kCellEdit), "M");
    d.Press(platform::IDCANCEL);
  });
}

TEST_F(SourceGridTest, CancelPutsBackTheValuesTheDialogOpenedWith) {
  // Answers are used up in the order queued: the first Cancel gets No, the second Yes.
  script.AnswerMessageBox(platform::IDNO);
  script.AnswerMessageBox(platform::IDYES);
  const int result = Run(Grid::kTraits, [](Grid& d) {
    for (const char* value : {"5", "6", "7"}) {
      d.Edit(Grid::kCellEdit).SetText(value);
      d.Press(Grid::kUpdateCell);
    }
    // Row 3, column 2 is individual index 1 of trait index 1, the value expected back as 9.8
    // below. With it the restore has to cover more than one trait.
    d.Grid(Grid::kGrid).ClickCell(3, 2);
    d.Edit(Grid::kCellEdit).SetText(".");
    d.Press(Grid::kUpdateCell);
    EXPECT_TRUE(d.Button(platform::IDOK).IsEnabled());
    d.Press(platform::IDCANCEL);  // No: stays open
    EXPECT_TRUE(d.IsOpen());
    d.Press(platform::IDCANCEL);  // Yes: restored
  });
  EXPECT_EQ(result, platform::IDCANCEL);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(HasSubstr("Do you want to discard all changes?"),
                          HasSubstr("Do you want to discard all changes?")));
  EXPECT_DOUBLE_EQ(data().m_traits[0].m_rawValues[0], 3.1);
  EXPECT_DOUBLE_EQ(data().m_traits[1].m_rawValues[1], 9.8);

  // The same in the marker and other-trait views.
  for (int mode : {Grid::kMarkers, Grid::kOtherTraits}) {
    // One answer for each pass, because each cancelled run with changes asks once.
    script.AnswerMessageBox(platform::IDYES);
    Run(mode, [](Grid& d) {
      d.Grid(Grid::kGrid).KeyPress('x');
      d.Grid(Grid::kGrid).KeyPress('y');
      d.Press(platform::IDCANCEL);
    });
  }
  EXPECT_EQ(data().m_markers[0][0].m_genotypes[0], "2");
  EXPECT_EQ(data().m_otherTraits[0].m_valueStrings[0], "M");
}

TEST_F(SourceGridTest, TypedValuesGoStraightIntoTheDataSetAndTyposAreRefused) {
  const int result = Run(Grid::kTraits, [](Grid& d) {
    ui::FlexGrid& g = d.Grid(Grid::kGrid);
    // The first key replaces the old 3.1000 and the following ones append, giving "12" and, after
    // the backspace, "1".
    for (int key : {int{'1'}, int{'2'}, 8}) g.KeyPress(key);  // "12", backspace
    EXPECT_EQ(g.TextMatrix(2, 1), "1");
    g.ClickCell(3, 1);
    g.KeyPress('.');  // missing
    EXPECT_EQ(g.TextMatrix(3, 1), ".");
    g.ClickCell(5, 1);
    g.KeyPress('x');  // refused: the cell keeps its value
    EXPECT_EQ(g.TextMatrix(5, 1), "4.0000");
    g.KeyPress('-');  // a number being typed is shown, not stored
    EXPECT_EQ(g.TextMatrix(5, 1), "-");
    // The click still moves the selection after the refusal, so the keys that follow go to row 6.
    g.ClickCell(6, 1);  // left unfinished: refused, the value comes back
    EXPECT_EQ(g.TextMatrix(5, 1), "4.0000");
    g.KeyPress('-');
    g.KeyPress('2');
    // "-2" is a complete number and is stored as it is typed; "-2e" is not. Refusing the latter
    // brings back the last stored value, hence -2.0000 rather than the value from the file.
    g.KeyPress('e');
    d.Press(platform::IDOK);  // unfinished again: refused, stays open
    EXPECT_TRUE(d.IsOpen());
    // The second character is the letter O, not a zero.
    d.Edit(Grid::kCellEdit).SetText("1O.5");  // a typo in the edit box
    d.Press(Grid::kUpdateCell);
    EXPECT_EQ(g.TextMatrix(6, 1), "-2.0000");
    EXPECT_EQ(d.ItemText(Grid::kCellEdit), "-2.0000");
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(result, platform::IDOK);
  EXPECT_EQ(dlg->m_bChanged, 1);
  // One message for each refusal, in order: the key x, the lone minus on leaving the cell, "-2e"
  // on OK, and the edit box on Update.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(HasSubstr("<x> is not a number"), HasSubstr("<-> is not a number"),
                          HasSubstr("<-2e> is not a number"), HasSubstr("<1O.5> is not a number")));
  const std::vector<double>& weight = data().m_traits[0].m_rawValues;
  // Grid rows 2, 3, 5 and 6 are indices 0, 1, 3 and 4 after taking off the two heading rows.
  EXPECT_DOUBLE_EQ(weight[0], 1.0);
  EXPECT_TRUE(IsMissingValue(weight[1]));
  EXPECT_DOUBLE_EQ(weight[3], 4.0);
  EXPECT_DOUBLE_EQ(weight[4], -2.0);

  // Genotype cells take one value without blanks.
  Run(Grid::kMarkers, [](Grid& d) {
    d.Edit(Grid::kCellEdit).SetText("1 2");
    d.Press(Grid::kUpdateCell);
    // The blank must not stay in the cell, or the next key would give " 0" instead of the "0"
    // expected below.
    d.Grid(Grid::kGrid).KeyPress(' ');
    d.Grid(Grid::kGrid).KeyPress('0');
    d.Press(platform::IDOK);
  });
  EXPECT_EQ(data().m_markers[0][0].m_genotypes[0], "0");
  EXPECT_THAT(script.MessageBoxTexts().back(), HasSubstr("holds blanks"));
}

TEST_F(SourceGridTest, EditsSavedReadBackIntoTheEditedDataSet) {
  Run(Grid::kTraits, [](Grid& d) {
    // Row 11 is the last individual, index 9. The keys pass through unfinished text such as "-"
    // before reaching -12.25.
    d.Grid(Grid::kGrid).ClickCell(11, 2);
    for (int key : {'-', '1', '2', '.', '2', '5'}) d.Grid(Grid::kGrid).KeyPress(key);
    d.Press(platform::IDOK);
  });
  Run(Grid::kOtherTraits, [](Grid& d) {
    // With one heading row the same individual, index 9, is in row 10 here.
    d.Grid(Grid::kGrid).ClickCell(10, 1);
    d.Grid(Grid::kGrid).KeyPress('F');
    d.Press(platform::IDOK);
  });
  Run(
      Grid::kMarkers,
      [](Grid& d) {
        // Row 4, column 3 on chromosome index 1 is individual index 2 at marker index 2.
        d.Grid(Grid::kGrid).ClickCell(4, 3);
        d.Grid(Grid::kGrid).KeyPress('-');
        d.Press(platform::IDOK);
      },
      1);
  // Raw values are written because the trait edits went into m_rawValues, which is also what is
  // compared after reading back.
  data().WriteMcd(folder().File("saved.mcd"), McdPart::kWhole, TraitValues::kRaw);
  LoadedMcd reread = LoadMcdText(ReadWholeFile(folder().File("saved.mcd")));
  ASSERT_EQ(reread.result, 1) << reread.Failure();
  EXPECT_DOUBLE_EQ(reread.data->m_traits[1].m_rawValues[9], -12.25);
  EXPECT_EQ(reread.data->m_otherTraits[0].m_valueStrings[9], "F");
  EXPECT_EQ(reread.data->m_markers[1][2].m_genotypes[2], "-");
  // The individual just above the edited one keeps its genotype, so the edit hit a single row.
  EXPECT_EQ(reread.data->m_markers[1][2].m_genotypes[1], "2");
}

TEST_F(SourceGridTest, TheSizeIsKeptOnlyAfterAResizeAndNeverBelowTheTemplate) {
  // Filled by the first run and used by the later ones as the template's size, since the new
  // settings file holds no size yet.
  ui::Size opened;
  Run(Grid::kOtherTraits, [&](Grid& d) {
    opened = d.ClientSize();
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(platform::AppSettings().GetInt("bbf", "CX"), 0);  // not resized: nothing kept

  ui::Rect grid_before;
  ui::Rect ok_before;
  Run(Grid::kOtherTraits, [&](Grid& d) {
    grid_before = d.Grid(Grid::kGrid).GetRect();
    ok_before = d.Button(platform::IDOK).GetRect();
    d.UserResize(opened.cx - 50, opened.cy - 50);  // smaller than the template: held
    EXPECT_EQ(d.ClientSize(), opened);
    d.UserResize(opened.cx + 100, opened.cy + 40);
    const ui::Rect grid = d.Grid(Grid::kGrid).GetRect();
    EXPECT_EQ(grid.Width(), grid_before.Width() + 100);
    EXPECT_EQ(grid.Height(), grid_before.Height() + 40);
    // The grid takes up the extra width and height, whereas the OK button moves right with the
    // edge and keeps its top.
    EXPECT_EQ(d.Button(platform::IDOK).GetRect().left, ok_before.left + 100);
    EXPECT_EQ(d.Button(platform::IDOK).GetRect().top, ok_before.top);
    d.Press(platform::IDCANCEL);
  });
  // The kept size is the client size, the same measure that ClientSize and UserResize use here.
  EXPECT_EQ(platform::AppSettings().GetInt("bbf", "CX"), opened.cx + 100);
  EXPECT_EQ(platform::AppSettings().GetInt("bbf", "CY"), opened.cy + 40);

  // Opened again: the kept size, with the controls following it.
  Run(Grid::kOtherTraits, [&](Grid& d) {
    // This is a newly built dialog, so the size can come only from the settings, not from the
    // earlier window.
    EXPECT_EQ(d.ClientSize(), (ui::Size{opened.cx + 100, opened.cy + 40}));
    EXPECT_EQ(d.Grid(Grid::kGrid).GetRect().Width(), grid_before.Width() + 100);
    d.Press(platform::IDCANCEL);
  });
}

}  // namespace
