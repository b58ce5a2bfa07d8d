/*
 * Drives the parameter dialog for estimating a marker map, the anchor dialog it opens, and the
 * import that uses them, all without a screen. A test puts a cross text into the dialog, queues
 * handlers on the script and calls DoModal, which runs them. An accepted dialog yields its
 * settings and, when anchors were chosen, the cross text with a tag before each anchor marker.
 * Refused entries must leave the dialog open. The last test goes through the whole import with the
 * real engine and checks the file written or the message shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../../foundation/in_scratch_folder.h"
#include "../../import_export/real_engine.h"
#include "app/import/anchor_marker_dlg.h"
#include "app/import/inp_map_estimation.h"
#include "app/import/orderer_params_dlg.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using Params = COrdererParamsDlg;
using Anchors = CAnchorMarkerDlg;

// A cross of 3 individuals and 7 markers M1 .. M7, the rows over two lines.
std::string SevenMarkerCross() {
  std::string text = "#bycross\n-SampleSize 3\n-Cross B1\n-traits 1\n-start markers\n";
  // A marker's three genotypes are split over two lines, so its record is complete only at the
  // third one. Counting lines would find 14 markers where there are 7, and the anchor range tested
  // below depends on the 7.
  for (int m = 1; m <= 7; ++m) text += "M" + std::to_string(m) + "  AA Aa\n      AA\n";
  return text + "-stop markers\n-start traits\nt 1 2 3\n-stop traits\n";
}

// Holds the script that answers the modal dialogs and collects their messages. Resources are
// registered before each test, ahead of the first dialog.
class MapEstimationDialogs : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
  }
  ui::test::Script script;
};

TEST_F(MapEstimationDialogs, ParametersStartAtTheirDefaultsAndStepInHundredths) {
  Params dialog;
  dialog.m_crossText = SevenMarkerCross();
  script.OnModal(resources::kOrdererParamsDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "Orderer Parameters Setting");
    EXPECT_EQ(d.ItemText(Params::kSeed), "1038932410");
    EXPECT_EQ(d.ItemText(Params::kSegregation), "0.01");
    EXPECT_EQ(d.ItemText(Params::kLinkage), "0.35");
    // The upper end is the number of markers found in the cross text. With the count still at 0,
    // the button for the anchors' places is closed.
    EXPECT_EQ(d.Spin(Params::kAnchorCountSpin).GetRange(), std::make_pair(0, 7));
    EXPECT_FALSE(d.Item(Params::kAnchorParameters).IsEnabled());
    // The spin keeps its own position in hundredths, apart from the text in the box, so a step
    // replaces the 0.35 shown instead of adding to it.
    d.Spin(Params::kLinkageSpin).Step(1);  // from 25: 0.26, not 0.36
    EXPECT_EQ(d.ItemText(Params::kLinkage), "0.26");
    d.Spin(Params::kSegregationSpin).Step(1);
    EXPECT_EQ(d.ItemText(Params::kSegregation), "0.02");
    d.Press(Params::kRandomSeed);  // the generator's next state: 16807 x seed mod 2^31 - 1
    // The product is about 1.7e13 and does not fit 32 bits, hence the LL suffixes. The new seed is
    // 147481113.
    EXPECT_EQ(d.ItemText(Params::kSeed), std::to_string(16807LL * 1038932410LL % 2147483647LL));
    d.Combo(Params::kMethod).Choose(3);
    d.Combo(Params::kMapFunction).Choose(1);
    d.Combo(Params::kObjective).Choose(2);
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  const OrdererSettings settings = dialog.Settings();
  EXPECT_EQ(settings.seed, 16807LL * 1038932410LL % 2147483647LL);
  // The fourth entry of the list yields "13", so the settings carry a code for the method and not
  // its position in the list.
  EXPECT_EQ(settings.method, "13");
  EXPECT_DOUBLE_EQ(settings.segregation_test_size, 0.02);
  EXPECT_DOUBLE_EQ(settings.linkage_test_size, 0.26);
  EXPECT_EQ(settings.map_function, "Kosambi");
  EXPECT_EQ(settings.objective, "");
  EXPECT_EQ(dialog.m_crossText, SevenMarkerCross());  // no anchors: unchanged
}

// Two anchors are asked for, and the parameter dialog may not close until their places have been
// set. The anchor dialog in turn refuses a clash and a bad chromosome number before it accepts.
TEST_F(MapEstimationDialogs, AnchorsMustBeSetAndObeyTheRulesBeforeTheirTagsGoIn) {
  Params dialog;
  dialog.m_crossText = SevenMarkerCross();
  script.OnModal(resources::kOrdererParamsDialog, [](ui::Dialog& d) {
    d.Spin(Params::kAnchorCountSpin).Step(1);
    d.Spin(Params::kAnchorCountSpin).Step(1);
    EXPECT_EQ(d.ItemText(Params::kAnchorCount), "2");
    EXPECT_TRUE(d.Item(Params::kAnchorParameters).IsEnabled());
    d.Press(platform::IDOK);  // anchors not set: stays open
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    d.Press(Params::kAnchorParameters);
    d.Press(platform::IDOK);
  });
  // Queued after the parameter dialog's handler but still before DoModal, which is soon enough:
  // the press that opens this dialog happens only while that handler runs.
  script.OnModal(resources::kAnchorMarkerDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Text(), "Anchor marker parameters set");
    EXPECT_EQ(d.Combo(Anchors::kMarker).SelectedText(), "M1");
    EXPECT_EQ(d.ItemText(Anchors::kChromosome), "1");
    EXPECT_EQ(d.Combo(Anchors::kSide).SelectedText(), "On Left");
    // Anchor 1: M3 at the right end of chromosome 2.
    d.Combo(Anchors::kMarker).Choose(2);
    d.Spin(Anchors::kChromosomeSpin).Step(1);
    d.Combo(Anchors::kSide).Choose(1);
    // Anchor 2 (M2 on chromosome 2 by default): M1 on chromosome 2 at the right
    // end breaks the side rule; at the left end it passes.
    d.Spin(Anchors::kCurrentSpin).Step(1);
    EXPECT_EQ(d.Combo(Anchors::kMarker).SelectedText(), "M2");
    d.Combo(Anchors::kMarker).Choose(0);
    d.Combo(Anchors::kSide).Choose(1);
    // Both anchors now claim the right end of chromosome 2, so OK is refused.
    d.Press(platform::IDOK);
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    d.Edit(Anchors::kChromosome).Type("9");  // no anchor 9: refused on OK
    d.Press(platform::IDOK);
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    // M1 keeps the right end but moves to chromosome 1, which ends the clash with M3 on chromosome
    // 2.
    d.Edit(Anchors::kChromosome).Type("1");
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("You should set parameter of anchor marker(s) first.   ",
                          "Error of parameter set: two anchor markers in same chromosome with same "
                          "position (Left or Right). ",
                          "Chromosome Number: \"9\" is not a whole number from 1 to 2."));
  // A replace of length 0 is an insertion, so the tag lands directly before the marker's name:
  // "Anchor|r|2|M3". The tag gives the side and then the chromosome. M3's tag also shows that
  // anchor 1 kept its values while anchor 2 was edited.
  std::string expected = SevenMarkerCross();
  expected.replace(expected.find("M3  AA"), 0, "Anchor|r|2|");
  expected.replace(expected.find("M1  AA"), 0, "Anchor|r|1|");
  EXPECT_EQ(dialog.m_crossText, expected);
}

// A parameter box that holds no number, or one its spin does not offer, is
// refused with a message that names it; the dialog stays and the cross text
// is left as it was.
TEST_F(MapEstimationDialogs, TheParameterBoxesRefuseWhatIsNoNumberOfTheirRangeNamingTheBox) {
  Params dialog;
  dialog.m_crossText = SevenMarkerCross();
  // Each row holds a box, a bad entry and the full message expected. Numbers outside the range are
  // tested as well as text that does not parse, such as a comma used as the decimal point.
  const struct {
    int box;
    const char* typed;
    const char* why;
  } cases[] = {
      {Params::kSeed, "12x", "Random seed: \"12x\" is not a whole number."},
      {Params::kSegregation, "0.3", "Segregation test size: \"0.3\" is not a number from 0.01 to 0.2."},
      {Params::kSegregation, ",05", "Segregation test size: \",05\" is not a number from 0.01 to 0.2."},
      {Params::kLinkage, "0.05", "Linkage test size: \"0.05\" is not a number from 0.15 to 0.49."},
      {Params::kAnchorCount, "1x", "Total anchor markers: \"1x\" is not a whole number from 0 to 7."},
  };
  script.OnModal(resources::kOrdererParamsDialog, [&](ui::Dialog& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      const std::string before = d.ItemText(c.box);
      d.Edit(c.box).Type(c.typed);
      // "1x" names no count: the anchors' places stay closed.
      EXPECT_FALSE(d.Item(Params::kAnchorParameters).IsEnabled());
      // The count is taken just before OK so that each bad entry is seen to add exactly one
      // message. The ASSERT below also keeps back() from being called on an empty list.
      const std::size_t shown = script.MessageBoxTexts().size();
      d.Press(platform::IDOK);
      ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
      EXPECT_EQ(script.MessageBoxTexts().back(), c.why);
      ASSERT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
      // The old value goes back in, so the next case fails for its own entry alone and the final
      // OK finds every box valid.
      d.Edit(c.box).Type(before);
    }
    d.Press(platform::IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), platform::IDOK);
  EXPECT_EQ(dialog.m_crossText, SevenMarkerCross());
}

// The number of anchors is limited by the markers and also by 100: with 150 markers the range ends
// at 100, and 101 is refused although there are enough markers for it.
TEST_F(MapEstimationDialogs, OffersAtMostAHundredAnchorsAndCancelsWithoutAMarkerBlock) {
  std::string many = "-SampleSize 1\n-start markers\n";
  for (int m = 1; m <= 150; ++m) many += "m" + std::to_string(m) + " AA\n";
  Params dialog;
  dialog.m_crossText = many + "-stop markers\n";
  script.OnModal(resources::kOrdererParamsDialog, [](ui::Dialog& d) {
    EXPECT_EQ(d.Spin(Params::kAnchorCountSpin).GetRange(), std::make_pair(0, 100));
    d.Edit(Params::kAnchorCount).Type("101");
    EXPECT_FALSE(d.Item(Params::kAnchorParameters).IsEnabled());
    d.Press(platform::IDOK);
    EXPECT_TRUE(static_cast<ui::Dialog&>(d).IsOpen());
    d.Press(platform::IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);

  // No handler is added for this dialog. Without a "-start markers" line it has to end as
  // cancelled by itself, with a message about the format.
  Params without_block;
  without_block.m_crossText = "-SampleSize 1\nm1 AA\n";
  EXPECT_EQ(without_block.DoModal(), platform::IDCANCEL);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("Total anchor markers: \"101\" is not a whole number from 0 to 100.",
                          "Wrong INP format for Orderer operation.  "));
}

TEST_F(MapEstimationDialogs, TheImportRouteEstimatesTheMapOrSaysWhyNot) {
  RealEngine engine;
  const std::string example = std::string(VELTRIX_TEST_DATA) + "/../../examples/backcross.mcd";
  const std::string text = ReadWholeFile(example);
  // The input starts at the cross section. If that heading were not found, substr would throw and
  // the test would stop here.
  folder().Write("cross.inp", text.substr(text.find("#bycross")));
  script.OnModal(resources::kOrdererParamsDialog, [](ui::Dialog& d) { d.Press(platform::IDOK); });
  EXPECT_EQ(ImportInpWithMapEstimation(nullptr, engine.drivers(), folder().File("cross.inp"), "est",
                                       folder().File("est.mcd")),
            1);
  EXPECT_NE(folder().Read("est.mcd").find("#FileID"), std::string::npos);

  // A trait value that is no number: the message names the user's file and
  // the line there.
  std::string bad = folder().Read("cross.inp");
  // The count of 8 is the length of "0.263697", so just that value is exchanged. No line break is
  // added or removed, which keeps the line number in the message that of the user's file.
  bad.replace(bad.find("0.263697"), 8, "1-2");
  folder().Write("bad.inp", bad);
  EXPECT_EQ(ImportInpWithMapEstimation(nullptr, engine.drivers(), folder().File("bad.inp"), "est",
                                       folder().File("bad.mcd")),
            0);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            folder().File("bad.inp") +
                ", line 791: the trait value '1-2' of individual 2, trait 1 is not a number...");
  EXPECT_FALSE(Exists("bad.mcd"));

  // Cancelling returns 0, as the bad file did, and the message covers both a cancel and a wrong
  // format. The target must not exist afterwards.
  script.OnModal(resources::kOrdererParamsDialog, [](ui::Dialog& d) { d.Press(platform::IDCANCEL); });
  EXPECT_EQ(ImportInpWithMapEstimation(nullptr, engine.drivers(), folder().File("cross.inp"), "est",
                                       folder().File("again.mcd")),
            0);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "User has canceled the operation OR format of data file is wrong. ");
  EXPECT_FALSE(Exists("again.mcd"));
}

}  // namespace
