/*
 * Builds dialog 500 by chained calls on one layout: two columns, then a right-aligned row with OK
 * and Cancel. Every group and column is closed before Build, which throws std::logic_error while a
 * group is open.
 */
#include "every_kind.h"

#include "platform/message_box.h"
#include "resources/template_layout.h"

namespace resources {

platform::ui::DialogTemplate EveryKind() {
  namespace style = platform::ui::style;
  using K = platform::ui::ControlKind;
  using L = TemplateLayout;
  L layout(500, "Every Kind");
  // The tests look controls up by these ids, and the "Name:" label by its place as second control.
  // Spin needs a control before it, here edit 12, and throws without one.
  layout.Column()
      .Group(10, "Parameters")
      .Label("Name:").Edit(11, 80)
      .Row().Label("Walk speed (cM):").Edit(12, 30).Spin(13)
      .Row().Check(14, "Independent")
      .Row().Static(15, "Sample size: \t\t120", L::kAuto, style::kSunken)
      .EndGroup()
      .Row()
      .Group(20, "Method")
      .Radio(21, "IM", style::kGroup).Radio(22, "CIM").Radio(23, "MIM")
      .EndGroup()
      .Row().Combo(24, 100).Button(25, "GO")
      .EndColumn();
  // The headless test expects 24 controls in the whole dialog, so a control added here changes
  // that count.
  layout.Column()
      .Area(K::kListBox, 30, 80, 50, style::kVScroll)
      .Area(K::kTree, 31, 70, 50, style::kHasLines)
      .Row().Progress(32, 154)
      .Row().Area(K::kRichEdit, 33, 154, 40, style::kMultiline)
      .Row().Area(K::kGrid, 34, 100, 40).Area(K::kDrawingArea, 35, 50, 40, style::kSunken)
      .Row().Link(36, "UPDATE SITE").Area(K::kStatic, 37, 60, 2, style::kEtchedFrame)
      .EndColumn();
  layout.Row().RightAligned()
      .Button(platform::IDOK, "OK", L::kAuto, style::kDefault)
      .Button(platform::IDCANCEL, "Cancel");
  return layout.Build();
}

}  // namespace resources
