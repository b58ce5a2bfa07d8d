// The MIM tools: the eQTL MIM dialog, the dialog that turns a GEO SOFT
// platform file into a trait list, the MIM QTL search by score test on a data
// set or on simulated replicates, and the two further MIM forms that no
// command opens (a multi-population MIM form and a reduced MIM working form).

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// Builds three dialogs and two child forms for the MIM tools and adds all five to the
// application's resources. The dialogs go straight from layout calls to Build. The two forms share
// the size constants and ModelSummary, which writes its rows into the column that the calling form
// has left open, so it must run between Column and EndColumn. The reduced form also changes its
// template after Build, because its last control is sized from the finished rectangle. Nothing
// here reacts to input; ids connect the controls to their handlers.
DialogTemplate ExprMimDialog() {
  constexpr int kButtonWidth = 62;
  constexpr int kPathWidth = 220;
  constexpr int kLabelWidth = 96;
  constexpr int kValueWidth = 48;
  TemplateLayout dialog(kExprMimDialog, "eQTL-MIM Dialog");
  dialog.Group(-1, "Map and cross files")
      .Button(1197, "Map Data...", kButtonWidth, style::kTabStop)
      .Edit(1199, kPathWidth, style::kReadOnly)
      .Row()
      .Button(1198, "Cross Data...", kButtonWidth, style::kTabStop)
      .Edit(1200, kPathWidth, style::kReadOnly)
      .Row()
      .Button(1196, "Create...", kButtonWidth, style::kTabStop)
      .EndGroup();
  dialog.Row()
      .Group(-1, "Analysis")
      .Label("Traits to Analysis:      From   ", kLabelWidth)
      .Edit(1201, kValueWidth, style::kTabStop)
      .Label("To  ")
      .Edit(1205, kValueWidth, style::kTabStop)
      .Row()
      .Label("Maximum QTL to fit: ", kLabelWidth)
      .Edit(1034, kValueWidth, style::kTabStop)
      .Row()
      .Label("LR Value to Add a QTL: ", kLabelWidth)
      .Edit(1202, kValueWidth, style::kTabStop)
      .Row()
      .Label("Walking Speed in cM: ", kLabelWidth)
      .Edit(1203, kValueWidth, style::kTabStop)
      .Row()
      .Label("Permutation Times: ", kLabelWidth)
      .Edit(1035, kValueWidth, style::kTabStop)
      .Row()
      .Button(1204, "Random Seed:", kLabelWidth, style::kTabStop)
      .Edit(1298, 80, style::kTabStop)
      .EndGroup();
  dialog.Row().Static(1168, "", kButtonWidth + kPathWidth + 16, style::kSunken);
  dialog.Row()
      .RightAligned()
      .Button(platform::IDOK, "Start", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

DialogTemplate ExprDataDialog() {
  TemplateLayout dialog(kExprDataDialog, "EQTL Working Dialog");
  // The path appears in a static text and not in an edit box, so it comes from the button and
  // cannot be typed. The text has its own id, 1137, through which it can be set.
  dialog.Button(1123, "Browe...", TemplateLayout::kAuto, style::kTabStop)
      .Static(1137, "", 200, style::kSunken);
  dialog.Row().Label("Search String").Edit(1031, 120, style::kTabStop);
  dialog.OkCancelRow();
  return dialog.Build();
}

DialogTemplate MimBootstrapDialog() {
  constexpr int kButtonWidth = 74;
  constexpr int kPathWidth = 200;
  constexpr int kLabelWidth = 78;
  constexpr int kValueWidth = 40;
  TemplateLayout dialog(kMimBootstrapDialog, "MIM Bootstrap Dialog");
  // Both file boxes lack kReadOnly, unlike the path boxes of the eQTL dialog, so a name can be
  // typed as well as picked. The captions of the replication range have ids, 1196 and 1192, so
  // they can be shown, hidden or greyed together with their boxes, which a Label with no id given
  // here does not offer.
  dialog.Group(-1, "Data and reports")
      .Check(1212, "Internal data", style::kTabStop)
      .Check(1215, "Append", style::kTabStop)
      .Row()
      .Button(1208, "Simulation File...", kButtonWidth, style::kTabStop)
      .Edit(1210, kPathWidth, style::kTabStop)
      .Row()
      .Button(1209, "Result Filename...", kButtonWidth, style::kTabStop)
      .Edit(1211, kPathWidth, style::kTabStop)
      .Row()
      .Static(1196, "Replications From", kLabelWidth)
      .Edit(1217, kValueWidth, style::kTabStop)
      .Spin(1218)
      .Static(1192, "To")
      .Edit(1219, kValueWidth, style::kTabStop)
      .Spin(1220)
      .EndGroup();
  dialog.Row()
      .Group(-1, "Search")
      .Label("Score replications: ", kLabelWidth)
      .Edit(1176, kValueWidth, style::kTabStop)
      .Row()
      .Label("Bootstrap Number : ", kLabelWidth)
      .Edit(1213, kValueWidth, style::kTabStop)
      .Spin(1214, 0)
      .Row()
      .Check(1169, "Extend to marker edge", style::kTabStop)
      .EndGroup();
  // No Row call comes before this group, so it continues the row of the Search group. A Row here
  // would push it underneath and make the dialog taller.
  dialog.Group(-1, "Score Mask Window")
      .Label("Window size (cM)")
      .Edit(1172, kValueWidth, style::kTabStop)
      .EndGroup();
  // The three levels form one choice opened by kGroup on the first. Their ids run from 1173 to
  // 1175 in rising order of level, so 1174 is the 5 percent radio.
  dialog.Row()
      .Group(-1, "Significant level")
      .Radio(1173, "%1", style::kGroup | style::kTabStop, 30)
      .Radio(1174, "%5", 0, 30)
      .Radio(1175, "%10", 0, 30)
      .EndGroup();
  // The status line spans the file rows above: 74 for the button, 200 for the path and 16 more
  // make 290. It follows by itself when either constant changes.
  dialog.Row().Static(1168, "", kButtonWidth + kPathWidth + 16, style::kSunken);
  dialog.Row()
      .RightAligned()
      .Button(platform::IDOK, "START", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}


// The summary of the current model: QTL count, L(k), epistasis count and
// the criterion button with its value.
void ModelSummary(TemplateLayout& form, int labelWidth, int boxWidth) {
  // The group opened here stays open over four rows and is closed by the EndGroup after the
  // criterion box. The column is left open on purpose: both callers still add the 1267 text under
  // the summary and then end the column themselves.
  form.Row().Group(1052, "Summary of current model");
  form.Row().Static(1214, "QTLs:", labelWidth).Edit(1245, boxWidth, style::kReadOnly);
  form.Row().Static(1246, "L(k):", labelWidth).Edit(1247, boxWidth, style::kReadOnly);
  form.Row().Static(1215, "Epistasis:", labelWidth).Edit(1249, boxWidth, style::kReadOnly);
  // The label of this row is a button, so the criterion can be clicked, while its value sits in a
  // read-only box like the others. It keeps the label width so that the four boxes line up.
  form.Row()
      .Button(1132, "BIC-M0", labelWidth)
      .Edit(1251, boxWidth, style::kReadOnly)
      .EndGroup();
}

// The left column is 128 wide, and a summary row takes 40 for the label and 70 for the box, 110 in
// all. The remaining 18 have to hold the gap and the frame of the group, so widening a label or
// box may mean widening the list too.
constexpr int kFormListWidth = 128;
constexpr int kFormLabelWidth = 40;
constexpr int kFormBoxWidth = 70;
constexpr int kFormGridWidth = 200;
constexpr int kFormGridHeight = 100;
constexpr int kFormButtonWidth = 66;

DialogTemplate MultiPopulationMimForm() {
  TemplateLayout form(kMimMultiPopulationForm, "", style::kChild);
  form.Column()
      .Combo(1238, kFormListWidth, style::kTabStop)
      .Row()
      .Combo(1183, kFormListWidth, style::kTabStop);
  ModelSummary(form, kFormLabelWidth, kFormBoxWidth);
  // The last argument is the height in text lines, two here, and the 0 before it stands for no
  // extra style.
  form.Row().Static(1267, " ", kFormListWidth, 0, 2).EndColumn();
  form.Column()
      .Area(platform::ui::ControlKind::kGrid, 1268, kFormGridWidth, kFormGridHeight,
            style::kBorder)
      .EndColumn();
  form.Column()
      .Button(1239, "New Model...", kFormButtonWidth, style::kTabStop)
      .Button(1240, "Load Model...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1241, "Save Model...", kFormButtonWidth, style::kTabStop)
      .Button(1110, "Summary...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1242, "QTL Effects", kFormButtonWidth, style::kTabStop)
      .Button(1237, "Refine Model...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1254, "Append QTL", kFormButtonWidth, style::kTabStop)
      .Button(1259, "Delete QTL", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1260, "Edit Effets...", kFormButtonWidth, style::kTabStop)
      .Button(1184, "Traits...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1182, "Finish", kFormButtonWidth, style::kTabStop)
      .EndColumn();
  return form.Build();
}

DialogTemplate ReducedMimForm() {
  constexpr int kValueWidth = 30;
  constexpr int kCellEditWidth = 60;
  TemplateLayout form(kMimReducedForm, "", style::kChild);
  form.Column().Combo(1238, kFormListWidth, style::kTabStop);
  ModelSummary(form, kFormLabelWidth, kFormBoxWidth);
  form.Row().Static(1267, " ", kFormListWidth, 0, 2).EndColumn();
  form.Column().Area(platform::ui::ControlKind::kGrid, 1268, kFormGridWidth, kFormGridHeight,
                     style::kBorder);
  // The cell editor above the pair editor (AA and AD, then DA and DD).
  form.Row()
      .Static(1265, "Cell Edit: ", TemplateLayout::kAuto, style::kHidden)
      .Edit(1078, kCellEditWidth, style::kHidden | style::kTabStop);
  // The boxes are captioned with two letters but sized for the longer text AA+DD plus 12 units, so
  // a caption of that length fits without a new layout.
  const int checkWidth = TemplateLayout::TextWidth("AA+DD") + 12;
  static constexpr const char* kTypes[] = {"AA", "AD", "DA", "DD"};
  // Each pass makes a check box and its value box, tied by k: for k = 2 the caption is DA, the
  // check 1257 and the box 1262. The ids are full at four pairs, since the next ones, 1259 and
  // 1264, already belong to Delete QTL and Cell Update in this form.
  for (int k = 0; k < 4; ++k) {
    // A new row starts at k = 0 and k = 2, which puts AA and AD above DA and DD.
    if (k % 2 == 0) form.Row();
    form.Check(1255 + k, kTypes[k], style::kHidden, checkWidth)
        .Edit(1260 + k, kValueWidth, style::kHidden);
  }
  // With no Row before it, the button stands behind the DD box on the second row.
  form.Button(1264, "Cell Update", TemplateLayout::kAuto, style::kHidden).EndColumn();
  // The last row sets this form apart from the multi-population one: it offers Estimate Model, and
  // its Finish is 1133 where the other form uses 1182. A handler shared by both forms has to know
  // both ids.
  form.Column()
      .Button(1239, "New Model...", kFormButtonWidth, style::kTabStop)
      .Button(1240, "Load Model...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1241, "Save Model...", kFormButtonWidth, style::kTabStop)
      .Button(1110, "Summary...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1242, "QTL Effects", kFormButtonWidth, style::kTabStop)
      .Button(1237, "Refine Model...", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1254, "Append QTL", kFormButtonWidth, style::kTabStop)
      .Button(1259, "Delete QTL", kFormButtonWidth, style::kTabStop)
      .Row()
      .Button(1253, "Estimate Model", kFormButtonWidth, style::kTabStop)
      .Button(1133, "Finish", kFormButtonWidth, style::kTabStop)
      .EndColumn();
  // Build has to come first, since the size of the form is known only once all columns are laid
  // out.
  DialogTemplate built = form.Build();
  // The enlarged grid covers the whole form.
  const int margin = TemplateLayout::kMargin;
  // The grid is inset by the margin on every side: with a margin of 5, a form 400 wide would give
  // a grid 390 wide. It overlaps all the other controls, so it starts hidden; whoever shows it
  // must deal with the controls beneath. Adding it before Build would have made it take part in
  // the layout.
  built.controls.push_back({platform::ui::ControlKind::kGrid, 1096, "",
                            {margin, margin, built.rect.cx - 2 * margin, built.rect.cy - 2 * margin},
                            style::kHidden | style::kBorder});
  return built;
}

}  // namespace

// The builders are local to this file, so this function is the one way for other code to get their
// templates registered.
void RegisterMimTools() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(ExprMimDialog());
  resources.Add(ExprDataDialog());
  resources.Add(MimBootstrapDialog());
  resources.Add(MultiPopulationMimForm());
  resources.Add(ReducedMimForm());
}

}  // namespace resources
