// The dialogs of an import with map estimation on a real (virtual) screen,
// on the cross part of the bundled backcross example: the parameters with
// two anchors asked for, and the anchors' places. The screenshots (PNG files
// in this build folder) are for the eye; a blank picture fails the test.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../../screen_test_support.h"
#include "app/import/anchor_marker_dlg.h"
#include "app/import/orderer_params_dlg.h"
#include "foundation/whole_file.h"
#include "platform/ui/controls.h"

namespace {

using namespace std::chrono_literals;
using screen_test::PumpFor;
using screen_test::Screenshot;

TEST(MapEstimationDialogsOnScreen, OpenOnTheExamplesCrossPart) {
  const std::string text = ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/backcross.mcd");
  COrdererParamsDlg parameters;
  parameters.m_crossText = text.substr(text.find("#bycross"));
  parameters.CreateModeless();
  parameters.Show();
  parameters.Spin(COrdererParamsDlg::kAnchorCountSpin).Step(1);
  parameters.Spin(COrdererParamsDlg::kAnchorCountSpin).Step(1);
  parameters.Spin(COrdererParamsDlg::kLinkageSpin).Step(1);
  PumpFor(600ms);
  Screenshot("orderer-parameters.png");
  EXPECT_EQ(parameters.ItemText(COrdererParamsDlg::kLinkage), "0.26");

  CAnchorMarkerDlg anchors(parameters.m_anchors, 2, parameters.m_markerNames, &parameters);
  anchors.CreateModeless();
  anchors.Show();
  anchors.Spin(CAnchorMarkerDlg::kCurrentSpin).Step(1);
  anchors.Combo(CAnchorMarkerDlg::kSide).Choose(1);
  PumpFor(600ms);
  Screenshot("anchor-markers.png");
  EXPECT_EQ(anchors.Combo(CAnchorMarkerDlg::kMarker).SelectedText(), "c1m2");
  anchors.Destroy();
  PumpFor(200ms);
  // A test size its spin does not offer is refused, naming the box.
  parameters.Edit(COrdererParamsDlg::kSegregation).SetText("0.5");
  EXPECT_EQ(screen_test::ShownOnScreen("orderer-parameters-refused.png",
                                       [&] { parameters.Press(platform::IDOK); }),
            (std::vector<std::string>{
                "Segregation test size: \"0.5\" is not a number from 0.01 to 0.2."}));
  parameters.Destroy();
  PumpFor(200ms);
}

}  // namespace

int main(int argc, char** argv) { return screen_test::RunOnScreen(argc, argv); }
