// The category-trait windows: the method dialog of Method > Category Trait
// Analysis, the category MIM form (models, their QTL and epistasis grids,
// the model and job buttons) and the multi-location test dialog.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;
using L = TemplateLayout;

// A common width for the buttons of the form and the test dialog, so that rows of them line up
// whatever their captions. A longer caption has to fit into it as well.
constexpr int kButtonWidth = 62;
constexpr int kCategorySummaryWidth = 40;
constexpr int kCategoryGridWidth = 420;
constexpr int kCategoryGridHeight = 110;

// Only Interval Mapping and Multiple Interval Mapping can be picked, as the other two buttons are
// disabled. kGroup on the first button makes the four one set, so choosing one clears the rest;
// the template itself selects none.
DialogTemplate CategoryMethodDialog() {
  L dialog(kCategoryMethodDialog, "Category Trait Anlysis Method Selection");
  dialog.Group(-1, "Select one of analysis methods")
      .Radio(1016, "Single Marker Analysis", style::kGroup | style::kDisabled)
      .Row().Radio(1019, "Interval Mapping", style::kTabStop)
      .Row().Radio(1018, "Composite Interval Mapping", style::kDisabled)
      .Row().Radio(1109, "Multiple Interval Mapping")
      .EndGroup();
  dialog.OkCancelRow();
  return dialog.Build();
}

// Text 1047 starts empty with room for three lines. Test has an id of its own, apart from IDOK and
// IDCANCEL, so pressing it is not taken for either way of closing the dialog.
DialogTemplate MultiLocationTestDialog() {
  L dialog(kMultiLocationTestDialog, "Test Dialog");
  dialog.Static(1047, "", 300, 0, 3);
  dialog.Row().RightAligned()
      .Button(1048, "Test", kButtonWidth, style::kTabStop)
      .Button(platform::IDOK, "OK", kButtonWidth, style::kDefault)
      .Button(platform::IDCANCEL, "Cancel", kButtonWidth);
  return dialog.Build();
}

// The summary boxes for QTLs, L(k), Epistasis and BIC are read-only, as they report on the model
// chosen in list 1238. L(k) and BIC get 2 * 40 = 80 units, twice the width of the two counts.
// Buttons 1253 and 1264 and grid 1096 are hidden at first but are part of the form, so they can be
// shown without building it anew.
DialogTemplate CategoryMimForm() {
  L form(kCategoryMimForm, "", style::kChild);
  form.Group(-1, "MIM models")
      .Combo(1238, 200, style::kTabStop)
      .Button(1239, "New Model...", kButtonWidth, style::kTabStop)
      .Button(1240, "Load Model...", kButtonWidth, style::kTabStop)
      .Button(1241, "Save Model...", kButtonWidth, style::kTabStop)
      .Row()
      .Label("QTLs:").Edit(1245, kCategorySummaryWidth, style::kReadOnly)
      .Static(1246, "L(k):", 30).Edit(1247, 2 * kCategorySummaryWidth, style::kReadOnly)
      .Label("Epistasis:").Edit(1249, kCategorySummaryWidth, style::kReadOnly)
      .Label("BIC:").Edit(1251, 2 * kCategorySummaryWidth, style::kReadOnly)
      .EndGroup();
  // The job buttons, their progress and the cell editors with Cell Update
  // (which reads "Cancel" while a job runs) first, so that they show in a
  // small pane; the grid below.
  form.Row()
      .Button(1237, "Refine Model...", kButtonWidth, style::kTabStop)
      .Button(1242, "QTL Effects", kButtonWidth, style::kTabStop)
      .Button(1254, "Add a QTL", kButtonWidth, style::kTabStop)
      .Button(1259, "Delete QTL", kButtonWidth, style::kTabStop)
      .Button(1110, "Result...", kButtonWidth, style::kTabStop)
      .Button(1253, "Estimate Model", kButtonWidth, style::kHidden)
      .Button(1055, "Close", kButtonWidth, style::kTabStop);
  // As wide as the grid below, and two lines high so that a longer message can wrap.
  form.Row().Static(1267, "", kCategoryGridWidth, style::kBorder, 2);
  // Each check box is paired with the edit that follows it: 1255 with 1260, 1256 with 1261, 1257
  // with 1262 and 1258 with 1263. The distance of five between the ids holds for all four pairs.
  form.Row()
      .Label("Cell:").Edit(1078, 60, style::kTabStop)
      .Check(1255, "AA").Edit(1260, 44)
      .Check(1256, "AD").Edit(1261, 44)
      .Check(1257, "DA").Edit(1262, 44)
      .Check(1258, "DD").Edit(1263, 44)
      .Button(1264, "Cell Update", kButtonWidth, style::kHidden);
  form.Row().Area(ControlKind::kGrid, 1268, kCategoryGridWidth, kCategoryGridHeight);
  // Hidden and only 2 units high, against 110 for the visible grid, so it adds next to nothing to
  // the height of the form.
  form.Row().Area(ControlKind::kGrid, 1096, kCategoryGridWidth, 2, style::kHidden);
  return form.Build();
}

}  // namespace

// Puts the three templates into the shared resources. Control ids repeat between forms, such as
// 1055, which is Close here and a link in the About box, so they are told apart by the template
// that holds them.
void RegisterCategoryWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(CategoryMethodDialog());
  resources.Add(MultiLocationTestDialog());
  resources.Add(CategoryMimForm());
}

}  // namespace resources
