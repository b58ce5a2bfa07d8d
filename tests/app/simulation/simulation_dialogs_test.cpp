// The dialogs of File > Simulation on their own: the first page's marker
// file, spins and seed, the second page's walk over the traits and its
// checks, the adjusting page's table, selection and walk, and the trait
// correlations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../../foundation/in_scratch_folder.h"
#include "app/simulation/qtl_effects_adjusting_dlg.h"
#include "app/simulation/replicate_lod_summary_dlg.h"
#include "app/simulation/study_map_and_traits_dlg.h"
#include "app/simulation/trait_correlation_dlg.h"
#include "app/simulation/trait_effects_dlg.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/simulation_ids.h"
#include "simulation/simulation_study.h"

namespace {

namespace ui = platform::ui;
using platform::IDCANCEL;
using platform::IDOK;
using ::testing::ElementsAre;
using Step1 = CSimulationStep1Dlg;
using Step2 = CSimulationStep2Dlg;
using Adjust = CSimulationAdjustDlg;

// Fixture for driving the dialogs without a screen. A test builds the study, hands `script` a
// handler for a dialog's resource number and only then calls DoModal; the handler gets the open
// page and has to end it with OK or Cancel. Marker files and the auto-saved study go into the
// scratch folder.
class SimulationDialogsTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    // The templates are registered before a test body runs, because a handler is found by the same
    // resource numbers.
    resources::RegisterSimulationDialogs();
  }

  // Collects the message boxes of the whole test, so back() is the latest one and size() counts
  // from the start of the test.
  ui::test::Script script;
};

// The three files are judged against 2 chromosomes of 3 markers: 6 entries are positions alone, 12
// are label and position pairs, and 11 leave the last label, f, without its position.
TEST_F(SimulationDialogsTest, Step1ReadsMarkerFilesOfPositionsOrOfLabelsAndPositions) {
  folder().Write("six.txt", "0 10 20\n0 15 30\n");
  folder().Write("twelve.txt", "a 0 b 10 c 20\nd 0 e 15 f 30\n");
  folder().Write("eleven.txt", "a 0 b 11 c 22\nd 0 e 15 f\n");
  CSimulationParams study;
  auto act = [&](Step1& d) {
    // The chromosome count is read whole before the file: "2x" read it for 2.
    d.Check(Step1::kFromFile).Click();
    d.Edit(Step1::kChromosomes).Type("2x");
    d.Press(Step1::kBrowse);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "The Total Chrom Numbers: \"2x\" is not a whole number from 1 to 200.");
    // Switches reading from a file off again, so that the marker counts are typed with Browse
    // disabled.
    d.Check(Step1::kFromFile).Click();
    d.Edit(Step1::kChromosomes).Type("2");
    d.Edit(Step1::kMarkers).Type("3");
    // Moves on to chromosome 2, whose marker count is its own; both chromosomes need 3 markers for
    // the files to fit.
    d.Spin(Step1::kChromosomeSpin).Step(1);
    EXPECT_EQ(d.ItemText(Step1::kMarkersLabel), "Marker Numbers for Chr 2");
    d.Edit(Step1::kMarkers).Type("3");
    EXPECT_FALSE(d.Item(Step1::kBrowse).IsEnabled());
    d.Check(Step1::kFromFile).Click();
    // With the file choice on, OK waits for a complete file, and the average spacing is closed
    // because the positions come from the file.
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    EXPECT_FALSE(d.Item(Step1::kSpacing).IsEnabled());
    for (const char* file : {"six.txt", "twelve.txt", "eleven.txt"}) {
      // Browse shows a note before it asks for the file, so both answers are queued before the
      // button is pressed.
      script.AnswerMessageBox(IDOK);  // the format note
      script.AnswerFile(folder().File(file));
      d.Press(Step1::kBrowse);
      if (std::string(file) == "six.txt") {
        EXPECT_EQ(study.m_markerpos[1], (std::vector<double>{0, 15, 30}));
        // A file without labels gets made-up names of chromosome and marker number, counted from
        // 1: index [1][2] is MK-2-3.
        EXPECT_EQ(study.m_markername[1][2], "MK-2-3");
      } else if (std::string(file) == "twelve.txt") {
        EXPECT_EQ(study.m_markerpos[0], (std::vector<double>{0, 10, 20}));
        EXPECT_EQ(study.m_markername[1][2], "f");
        EXPECT_TRUE(d.Item(IDOK).IsEnabled());
      }
    }
    // The short file turns OK off again, although the file before it had turned it on.
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "The marker position (label) number is not enough in the file");
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    // The study is filled while the file is read: chromosome 1 already has 0 11 22 of the short
    // file in place of 0 10 20.
    EXPECT_EQ(study.m_markerpos[0], (std::vector<double>{0, 11, 22}));
    d.Press(IDCANCEL);
  };
  Step1 dialog(study);
  dialog.LoadFromStudy();
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, act);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The page writes its edits to the study as they are typed, and Cancel does not take them back.
  EXPECT_EQ(study.m_markernum[0], 3);
}

TEST_F(SimulationDialogsTest, Step1SpinsSeedAndQsiChoice) {
  CSimulationParams study;
  Step1 dialog(study);
  // The page is filled from the study before it opens, so the values checked first are the
  // defaults of a new CSimulationParams.
  dialog.LoadFromStudy();
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [&](Step1& d) {
    EXPECT_EQ(d.ItemText(Step1::kChromosomes), "3");
    EXPECT_EQ(d.ItemText(Step1::kMarkers), "12");
    EXPECT_EQ(d.ItemText(Step1::kTraitMean), "36.85");
    EXPECT_EQ(d.Combo(Step1::kDistance).SelectedText(), "Position");
    EXPECT_EQ(d.Combo(Step1::kMapFunction).SelectedText(), "Haldane");
    EXPECT_FALSE(d.Item(Step1::kCodes[2]).IsEnabled());  // aa of a B1 cross
    d.Radio(Step1::kSF2).Click();
    EXPECT_TRUE(d.Item(Step1::kCodes[2]).IsEnabled());

    // The current chromosome falls back to 1 below the count.
    d.Spin(Step1::kChromosomeSpin).Step(1);
    // The second step reaches chromosome 3, so the 7 typed next is stored at index 2.
    d.Spin(Step1::kChromosomeSpin).Step(1);
    d.Edit(Step1::kMarkers).Type("7");
    EXPECT_EQ(study.m_markernum[2], 7);
    // Chromosome 3 no longer exists with a count of 2. The current number, the label of the marker
    // box and the upper end of the spin all have to follow.
    d.Edit(Step1::kChromosomes).Type("2");
    EXPECT_EQ(d.ItemText(Step1::kChromosome), "1");
    EXPECT_EQ(d.ItemText(Step1::kMarkersLabel), "Marker Numbers for Chr 1");
    EXPECT_EQ(d.Spin(Step1::kChromosomeSpin).GetRange().second, 2);

    // Ran Seed reads the box whole: "12x" was the seed 12.
    d.Edit(Step1::kSeed).Type("12x");
    d.Press(Step1::kRanSeed);
    EXPECT_EQ(d.ItemText(Step1::kSeed), "12x");
    EXPECT_EQ(script.MessageBoxTexts().back(), "Ran Seed: \"12x\" is not a whole number.");

    // Ran Seed: two steps of the minimal standard generator.
    d.Edit(Step1::kSeed).Type("301156801");
    d.Press(Step1::kRanSeed);
    d.Press(Step1::kRanSeed);
    // The expected seed is worked out in 64 bits, since the product passes the 32-bit range:
    // 301156801 * 16807 is 5061542354407, which leaves 2070882075 after the first step.
    std::int64_t seed = 301156801;
    for (int k = 0; k < 2; ++k) seed = seed * 16807 % 2147483647;
    EXPECT_EQ(d.ItemText(Step1::kSeed), std::to_string(seed));

    // Cancelling the ".qsi" choice keeps the page open.
    script.CancelFile();
    d.Press(Step1::kFromQsi);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.m_fromqsi, 0);

    // A replicate count the study cannot hold is refused before anything is
    // drawn.
    d.Edit(Step1::kReplications).Type("0");
    d.Press(IDOK);
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "Replications: \"0\" is not a whole number from 1 to 1000000.");
    d.Edit(Step1::kReplications).Type("4");
    d.Edit(Step1::kTraitMean).Type("12.5");
    d.Press(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(study.m_repnum, 4);
  EXPECT_EQ(study.m_chromnum, 2);
  EXPECT_EQ(study.m_cross, kSimCrossSF2);
  EXPECT_EQ(study.m_traitmean[0], 12.5);
  // The accepted page has drawn with the seed the study now holds. That seed is no longer the
  // typed 301156801, because the button moved it on twice.
  EXPECT_EQ(study.m_drawnseed, study.m_seed);
  EXPECT_NE(study.m_seed, 301156801);
}

TEST_F(SimulationDialogsTest, Step2WalksTheTraitsAndRefusesTraitsWithoutAHeritability) {
  CSimulationParams study;
  study.m_traitnum = 3;
  // The per-trait arrays take their length from m_traitnum, so the number of traits is set first.
  study.SizeTraitArrays();
  std::vector<CSimEffectSettings> settings;
  Step2 dialog(study, settings);
  dialog.m_filename = "run.1.dat";
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&](Step2& d) {
    EXPECT_EQ(d.Text(), "Simulation Data Control Dialog -- Step2 (Trait 1)");
    // The default cross is a backcross, which has no dominance: the effect is off for the traits
    // and V(d) is closed.
    for (const CSimEffectSettings& trait : settings) EXPECT_EQ(trait.m_on[kSimDominance], 0);
    // With three traits OK stays off until the walk has reached the last one, and it stays on
    // after the walk returns to the first.
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    EXPECT_FALSE(d.Item(Step2::kVd).IsEnabled());
    // Belongs to trait 1 only. It has to survive the walk through the other traits and be shown
    // again when the button, now named First Trait, leads back.
    d.Edit(Step2::kQtl).Type("2");
    d.Press(Step2::kNextTrait);
    d.Press(Step2::kNextTrait);
    EXPECT_EQ(d.Text(), "Simulation Data Control Dialog -- Step2 (Trait 3)");
    EXPECT_EQ(d.ItemText(Step2::kNextTrait), "First Trait");
    EXPECT_TRUE(d.Item(IDOK).IsEnabled());
    d.Press(Step2::kNextTrait);
    EXPECT_EQ(d.Text(), "Simulation Data Control Dialog -- Step2 (Trait 1)");
    EXPECT_EQ(d.ItemText(Step2::kNextTrait), "Next Trait");
    EXPECT_EQ(d.ItemText(Step2::kQtl), "2");

    const std::string refused = "Heritability: \"1\" is not a number above 0 and below 1.";
    d.Edit(Step2::kHeritability).Type("1");
    // The box is checked before the page moves on, so a refused value keeps the page on trait 1.
    // Both ends of the range are refused: 1 here and 0 by OK below.
    d.Press(Step2::kNextTrait);
    EXPECT_EQ(script.MessageBoxTexts().back(), refused);
    EXPECT_EQ(d.Text(), "Simulation Data Control Dialog -- Step2 (Trait 1)");
    d.Edit(Step2::kHeritability).Type("0");
    d.Press(IDOK);
    EXPECT_TRUE(d.IsOpen());
    // One box for the 1 and one for the 0; the walk before them showed none.
    EXPECT_EQ(script.MessageBoxTexts().size(), 2u);
    d.Edit(Step2::kHeritability).Type("0.5");
    d.Press(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Both endings of "run.1.dat" are dropped, leaving the bare name.
  EXPECT_EQ(dialog.m_filename, "run");
  EXPECT_EQ(study.m_heritability[0], 0.5);
  // Trait 3 was visited but not edited and keeps the default heritability of 0.8, as trait 2 keeps
  // its 6 QTL.
  EXPECT_EQ(study.m_heritability[2], 0.8);
  EXPECT_EQ(study.m_traitqtl[0], 2);
  EXPECT_EQ(study.m_traitqtl[1], 6);
}

// Runs on an SF2 cross, where the dominance column is open. Of the two traits only the first is
// ever shown, so OK cannot come on through the walk.
TEST_F(SimulationDialogsTest, Step2ColumnsFollowTheirChoicesAndClearingEpistasisEnablesOk) {
  CSimulationParams study;
  study.m_cross = kSimCrossSF2;
  study.m_traitnum = 2;
  study.SizeTraitArrays();
  std::vector<CSimEffectSettings> settings;
  Step2 dialog(study, settings);
  dialog.m_filename = "run.1.dat";
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&](Step2& d) {
    const Step2::EffectIds& epistatic = Step2::kEffects[kSimEpistatic];
    EXPECT_TRUE(d.Item(Step2::kEffects[kSimDominance].check).IsEnabled());
    EXPECT_FALSE(d.Item(epistatic.ratio).IsEnabled());
    // The ratio of signs has a meaning only when both signs occur, so its box opens with this
    // choice; normal effects close the parameter box in the same way.
    d.Radio(epistatic.both).Click();
    EXPECT_TRUE(d.Item(epistatic.ratio).IsEnabled());
    d.Radio(epistatic.normal).Click();
    EXPECT_FALSE(d.Item(epistatic.parameter).IsEnabled());
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    // Turning epistasis off closes its column and V(i), and brings OK on although trait 2 has not
    // been visited.
    d.Check(epistatic.check).Click();
    EXPECT_TRUE(d.Item(IDOK).IsEnabled());
    EXPECT_FALSE(d.Item(epistatic.same).IsEnabled());
    EXPECT_FALSE(d.Item(Step2::kVi).IsEnabled());
    d.Press(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_filename, "run");
  EXPECT_EQ(settings[0].m_on[kSimEpistatic], 0);
  // A column that is switched off still stores the choices made in it before.
  EXPECT_EQ(settings[0].m_direction[kSimEpistatic], kSimBothSigns);
  EXPECT_EQ(settings[0].m_distribution[kSimEpistatic], kSimNormalEffects);
  EXPECT_EQ(settings[1].m_on[kSimEpistatic], 1);  // as the page opened
}

// A drawn backcross study of three traits of three QTL; `epistasis` gives
// the traits their V(i).
CSimulationParams DrawnStudy(bool epistasis, int traits = 3) {
  // The order matters: the trait count sizes the arrays, the loop fills them, the variance
  // settings are applied, and the draw comes last because it works from all of these.
  CSimulationParams study;
  study.m_traitnum = traits;
  study.SizeTraitArrays();
  CSimEffectSettings settings;
  // In the order additive, dominance, epistatic. Dominance stays 0 because the study is a
  // backcross.
  settings.m_on = {1, 0, epistasis ? 1 : 0};
  settings.m_signratio = {2, 2, 2};
  settings.m_distribution = {kSimEqualEffects, kSimEqualEffects, kSimEqualEffects};
  for (int t = 0; t < traits; ++t) {
    study.m_traitqtl[t] = 3;
    study.m_heritability[t] = 0.5;
    study.m_viratio[t] = 0.2;
  }
  const std::vector<CSimEffectSettings> all(static_cast<std::size_t>(traits), settings);
  ApplyVarianceSettings(study, all);
  DrawStudy(study, all, {});
  return study;
}

// Next Trait and OK are locked behind the Adjustment button. Each trait must be adjusted once
// before the walk may leave it, and OK comes on when the last one is done.
TEST_F(SimulationDialogsTest, AdjustingWalksTheTraitsWithAdjustmentAndOkComesOnTheLast) {
  CSimulationParams study = DrawnStudy(false);
  script.OnModal<Adjust>(resources::kSimulationAdjustDialog, [&](Adjust& d) {
    // "(Trait 1)" is nine characters long, so this holds for trait numbers of one digit.
    auto title = [&d] { return d.Text().substr(d.Text().size() - 9); };
    EXPECT_EQ(title(), "(Trait 1)");
    EXPECT_FALSE(d.Item(Adjust::kNextTrait).IsEnabled());
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    EXPECT_THAT(d.ItemText(Adjust::kSummary), ::testing::StartsWith(" QTL Positions and Effects (Va="));
    ui::FlexGrid& grid = d.Grid(Adjust::kGrid);
    // Row 0 is the header, row 1 holds the positions, row 3 the additive effects, and rows 5 to 7
    // the pairs of the three QTL.
    EXPECT_EQ(grid.Rows(), 8);
    EXPECT_EQ(grid.BackColourAt(1, 1), Adjust::kSelectedCell);
    // Without epistasis a pair cell selects the first QTL's position.
    grid.ClickCell(5, 3);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(ui::Window::Focused(), &d.Item(Adjust::kPosition));
    EXPECT_EQ(grid.BackColourAt(5, 3), ui::kBlack);

    d.Press(Adjust::kAdjustment);
    EXPECT_TRUE(d.Item(Adjust::kNextTrait).IsEnabled());
    d.Press(Adjust::kNextTrait);
    EXPECT_EQ(title(), "(Trait 2)");
    // Adjusting trait 1 does not count for trait 2, so the button is off again on arrival.
    EXPECT_FALSE(d.Item(Adjust::kNextTrait).IsEnabled());
    d.Press(Adjust::kAdjustment);
    d.Press(Adjust::kNextTrait);
    EXPECT_EQ(d.ItemText(Adjust::kNextTrait), "First Trait");
    // Reaching the last trait is not enough for OK; it needs its own adjustment too.
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    d.Press(Adjust::kAdjustment);
    EXPECT_TRUE(d.Item(IDOK).IsEnabled());
    // With the three traits adjusted, the walk is free and no longer asks for the Adjustment
    // button.
    d.Press(Adjust::kNextTrait);
    EXPECT_EQ(title(), "(Trait 1)");
    EXPECT_TRUE(d.Item(Adjust::kNextTrait).IsEnabled());  // from now on
    d.Press(Adjust::kNextTrait);
    EXPECT_TRUE(d.Item(Adjust::kNextTrait).IsEnabled());
    d.Press(IDOK);
  });
  Adjust dialog(study, "study");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // OK saves the study under the name given to the dialog, with _AutoSave.txt added.
  EXPECT_TRUE(Exists("study_AutoSave.txt"));
}

// Update changes the study at once, cell by cell, but does not replace the Adjustment button: OK
// is still off at the end, and the page is left with Cancel.
TEST_F(SimulationDialogsTest, AdjustingSelectsMirrorCellsAndUpdatesEffectsAndPlaces) {
  CSimulationParams study = DrawnStudy(true, 1);
  std::vector<double> positions;
  script.OnModal<Adjust>(resources::kSimulationAdjustDialog, [&](Adjust& d) {
    ui::FlexGrid& grid = d.Grid(Adjust::kGrid);
    // Below the diagonal: the pair's cell above it.
    grid.ClickCell(7, 1);
    // Row 7, column 1 is the pair of QTL 3 and QTL 1. The same pair above the diagonal is QTL 1
    // with QTL 3, in row 5, column 3.
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_TRUE(d.Item(Adjust::kPairChecks[0]).IsEnabled());
    EXPECT_FALSE(d.Item(Adjust::kPairChecks[1]).IsEnabled());
    // Cleared first, so that the click turns the box on whatever effect was drawn; turning it on
    // offers 0.1 as the effect.
    d.Check(Adjust::kPairChecks[0]).SetCheck(0);
    d.Check(Adjust::kPairChecks[0]).Click();
    EXPECT_EQ(d.ItemText(Adjust::kPairEdits[0]), "0.1");
    d.Edit(Adjust::kPairEdits[0]).Type("0.75");
    d.Press(Adjust::kUpdate);
    EXPECT_EQ(grid.TextMatrix(5, 3), "    0.7500");
    EXPECT_TRUE(grid.BoldAt(5, 3));
    // The QTL stays where its edits put it (to two decimals).
    positions = study.QtlPositions(0);

    // A chromosome the study does not have is refused and nothing changes;
    // the effect is stored with the QTL's own chromosome.
    grid.ClickCell(3, 2);
    // Kept to put a valid chromosome back after the refusal.
    const std::string chromosome = d.ItemText(Adjust::kChromosome);
    const std::string additive = grid.TextMatrix(3, 2);
    d.Edit(Adjust::kAdditive).Type("9");
    d.Edit(Adjust::kChromosome).Type("0");
    // The 9 is a valid effect, but it is not stored either while the chromosome is refused.
    d.Press(Adjust::kUpdate);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              FormatText("Chromosome: \"0\" is not a whole number from 1 to %d.", study.m_chromnum));
    EXPECT_EQ(grid.TextMatrix(3, 2), additive);
    d.Edit(Adjust::kChromosome).Type(chromosome);
    d.Press(Adjust::kUpdate);
    EXPECT_EQ(grid.TextMatrix(3, 2), "9.0000      ");
    // The positions were noted after the first update, so this shows that the second one moves no
    // QTL.
    EXPECT_EQ(study.QtlPositions(0), positions);
    EXPECT_FALSE(d.Item(IDOK).IsEnabled());
    d.Press(IDCANCEL);
  });
  Adjust dialog(study, "study");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Indexed by trait and two QTL, from 0. A pair is stored in both orders, as [0][2] and [2][0],
  // and the diagonal holds the additive effects: [1][1] is the 9 of QTL 2. Cancel keeps these
  // updates and only skips the saved file.
  EXPECT_EQ(study.m_bceffect[0][0][2], 0.75);
  EXPECT_EQ(study.m_bceffect[0][2][0], 0.75);
  EXPECT_EQ(study.m_bceffect[0][1][1], 9.0);
  EXPECT_FALSE(Exists("study_AutoSave.txt"));
}

// The grid has a header row and column, so matrix[i][j] is shown in row i + 1, column j + 1.
TEST_F(SimulationDialogsTest, TraitCorrelationsAreSetAboveTheDiagonalWithinMinusOneToOne) {
  std::vector<std::vector<double>> matrix = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  CTraitCovarianceDlg dialog(matrix);
  script.OnModal<CTraitCovarianceDlg>(resources::kTraitCovarianceDialog, [&](CTraitCovarianceDlg& d) {
    ui::FlexGrid& grid = d.Grid(CTraitCovarianceDlg::kGrid);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Co-Variance");
    EXPECT_EQ(grid.TextMatrix(0, 3), "Trait-3");
    EXPECT_EQ(grid.TextMatrix(2, 2), "1.00");
    EXPECT_EQ(grid.BackColourAt(3, 1), CTraitCovarianceDlg::kFixedCell);
    grid.ClickCell(3, 2);  // below the diagonal
    // The selection is the first cell above the diagonal, not the mirror cell (2, 3); this differs
    // from the adjusting page.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    grid.ClickCell(1, 3);
    d.Edit(CTraitCovarianceDlg::kValue).Type("0.5");
    d.Press(CTraitCovarianceDlg::kUpdateCell);
    EXPECT_EQ(grid.TextMatrix(1, 3), "0.50");
    // One update writes the value to both halves, which keeps the matrix symmetric.
    EXPECT_EQ(grid.TextMatrix(3, 1), "0.50");
    d.Edit(CTraitCovarianceDlg::kValue).Type("1.5");
    d.Press(CTraitCovarianceDlg::kUpdateCell);
    EXPECT_EQ(script.MessageBoxTexts().back(),
              "Edit selected cell value: \"1.5\" is not a number from -1 to 1.");
    EXPECT_EQ(grid.TextMatrix(1, 3), "0.50");
    d.Press(IDOK);  // the value in the edit is still refused
    EXPECT_TRUE(d.IsOpen());
    d.Edit(CTraitCovarianceDlg::kValue).Type("0.5");
    d.Press(IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The dialog works on the caller's matrix, which holds the new value in both halves after OK;
  // the pair of traits 1 and 2 was not edited and stays 0.
  EXPECT_EQ(matrix[0][2], 0.5);
  EXPECT_EQ(matrix[2][0], 0.5);
  EXPECT_EQ(matrix[0][1], 0.0);
}

// A box's text that is no number, or a number the study cannot hold, is
// refused on the page with a message that names the box; the page stays.
struct RefusedBox {
  int box;
  const char* typed;
  // The complete message, compared word for word.
  const char* why;
};

// Types each bad text, presses OK and expects exactly one new message on a page that stays open.
// The page must be acceptable apart from the typed box, or another box would be named. A failed
// ASSERT leaves only this helper, so the caller's handler still goes on to close its page.
template <typename Dialog>
void ExpectRefusals(ui::test::Script& script, Dialog& d, std::initializer_list<RefusedBox> cases) {
  for (const RefusedBox& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::string before = d.ItemText(c.box);
    d.Edit(c.box).Type(c.typed);
    // Earlier messages stay in the list, so a new one shows as a count one higher.
    const std::size_t shown = script.MessageBoxTexts().size();
    d.Press(IDOK);
    ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
    EXPECT_EQ(script.MessageBoxTexts().back(), c.why);
    ASSERT_TRUE(d.IsOpen());
    // The old text goes back, or the next case would be refused for this box instead.
    d.Edit(c.box).Type(before);
  }
}

TEST_F(SimulationDialogsTest, ThePagesRefuseANumberBoxThatHoldsNoNumberOfItsRangeNamingIt) {
  CSimulationParams study;
  Step1 first(study);
  first.LoadFromStudy();
  script.OnModal<Step1>(resources::kSimulationStep1Dialog, [&](Step1& d) {
    // Some limits depend on the page's state: chromosome 4 is refused because the default count is
    // 3. 1e400 is well formed but too large for a double.
    ExpectRefusals(script, d, {
        {Step1::kSampleSize, "300a", "Sample Size: \"300a\" is not a whole number from 1 to 3000."},
        {Step1::kSampleSize, "3001", "Sample Size: \"3001\" is not a whole number from 1 to 3000."},
        {Step1::kSeed, "x", "Ran Seed: \"x\" is not a whole number."},
        {Step1::kChromosomes, "201", "The Total Chrom Numbers: \"201\" is not a whole number from 1 to 200."},
        {Step1::kChromosome, "4", "The Current Chromosome: \"4\" is not a whole number from 1 to 3."},
        {Step1::kMarkers, "0", "Marker Numbers for Chr 1: \"0\" is not a whole number from 1 to 500."},
        {Step1::kSpacing, "a", "Average Space between Markers (cM): \"a\" is not a whole number."},
        {Step1::kVariation, "5%", "Variations of the Marker Positons (%): \"5%\" is not a whole number."},
        {Step1::kTraits, "321", "Total Trait: \"321\" is not a whole number from 1 to 320."},
        {Step1::kTraitMean, "1e400", "Trait Mean: \"1e400\" is not a number."},
    });
    // What a chromosome's box held last as a number stays its value.
    EXPECT_EQ(study.m_markerspace[0], 10);
    // Accepted now, which shows that the helper put the boxes back.
    d.Press(IDOK);
  });
  EXPECT_EQ(first.DoModal(), IDOK);

  // An SF2 cross opens V(d) and the dominance column, which the cases below need.
  study.m_cross = kSimCrossSF2;
  study.SizeTraitArrays();
  std::vector<CSimEffectSettings> settings;
  Step2 second(study, settings);
  second.m_filename = "run";
  script.OnModal<Step2>(resources::kSimulationStep2Dialog, [&](Step2& d) {
    ExpectRefusals(script, d, {
        {Step2::kQtl, "26", "QTL Numbers: \"26\" is not a whole number from 1 to 25."},
        {Step2::kHeritability, "0,5", "Heritability: \"0,5\" is not a number above 0 and below 1."},
        {Step2::kVd, "-0.1", "V(d): \"-0.1\" is not a number of at least 0."},
        {Step2::kVi, "", "V(i): \"\" is not a number of at least 0."},
        {Step2::kEffects[kSimAdditive].parameter, "0",
         "Parameter (Additive Effect): \"0\" is not a number above 0."},
    });
    // The ratio box opens only with both signs, so its case runs after this click in a call of its
    // own.
    d.Radio(Step2::kEffects[kSimDominance].both).Click();
    ExpectRefusals(script, d, {
        {Step2::kEffects[kSimDominance].ratio, "51",
         "Sign's Ratio (Dominate Effect): \"51\" is not a whole number from 1 to 50."},
    });
    d.Press(IDOK);
  });
  EXPECT_EQ(second.DoModal(), IDOK);

  CQtlSummaryDlg summary;
  script.OnModal<CQtlSummaryDlg>(resources::kQtlSummaryDialog, [&](CQtlSummaryDlg& d) {
    // The limit here is 1000 replicates, while the first page takes up to 1000000.
    ExpectRefusals(script, d, {
        {CQtlSummaryDlg::kReplications, "1001",
         "Replications: \"1001\" is not a whole number from 1 to 1000."},
    });
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(summary.DoModal(), IDCANCEL);
}

}  // namespace
