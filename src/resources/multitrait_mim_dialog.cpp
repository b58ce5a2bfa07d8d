// Multi-trait MIM: the parameter dialog (populations, the current
// population's traits, QTL and epistatic pairs, the tests, the task with its
// progress, and the result, control and trait-pair files).

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// Builds the one large parameter dialog of multi-trait MIM and registers it. The layout runs in
// three parts, a left column, a right column and a row of files below both, and each part closes
// its own groups before the next begins. Shared width constants keep labels and boxes aligned
// within a part. Values are entered mostly as a count with a spin beside a string of numbers, and
// the template itself does not check that the two agree.
constexpr int kMtMimLabelWidth = 136;
constexpr int kCountWidth = 22;
constexpr int kIndexWidth = 96;
constexpr int kStringWidth = 176;
// All groups of the right column are built to this width. The boxes beside a label take what is
// left of it, so changing this one value resizes them together.
constexpr int kRightWidth = 180;
constexpr int kTestLabelWidth = 74;
constexpr int kFileButtonWidth = 96;
constexpr int kFileWidth = 260;
// The reason a typed control file was not read, under the file rows' boxes
// and buttons.
constexpr int kFileNoteWidth =
    kFileWidth + 2 * (TemplateLayout::kMinButtonWidth + TemplateLayout::kGap);

// Left: the populations and the current population's traits, QTL and
// pairs; right: the task with its progress, the two kinds of tests and what
// the number strings hold; below: the files.
DialogTemplate MtMimParamDialog() {
  TemplateLayout dialog(kMtMimParamDialog, "MT-MIM Parameters Selection Dialog");
  // Every spin comes directly after the count box it serves, but the ids do not always pair up:
  // 1160 goes with 1161, while the QTL count 1245 goes with 1074 and the epistasis count 1249 with
  // 1075. Look a spin up by its place here and not by adding one to the id of the box. The Update
  // button closes the group of the current population, apart from the population counts above.
  dialog.Column()
      .Group(-1, "Populations")
      .Static(1166, "Total population: 1", kMtMimLabelWidth)
      .Row()
      .Label("Selected number: ", kMtMimLabelWidth)
      .Edit(1160, kCountWidth, style::kTabStop)
      .Spin(1161)
      .Label("Index: ")
      .Edit(1162, kIndexWidth, style::kTabStop)
      .Row()
      .Label("Current population: ", kMtMimLabelWidth)
      .Edit(1163, kCountWidth, style::kTabStop)
      .Spin(1164)
      .EndGroup()
      .Row()
      .Group(-1, "Current population")
      .Static(1094, "Total traits in current population: 1", kMtMimLabelWidth + kStringWidth)
      .Row()
      .Label("Selected traits in current population: ", kMtMimLabelWidth)
      .Edit(1071, kCountWidth, style::kTabStop)
      .Spin(1072)
      .Label("Index: ")
      .Edit(1165, kIndexWidth, style::kTabStop)
      .Row()
      .Label("Selected QTLs in current population: ", kMtMimLabelWidth)
      .Edit(1245, kCountWidth, style::kTabStop)
      .Spin(1074)
      .Row()
      .Label("Chromosome String: ", kMtMimLabelWidth)
      .Edit(1167, kStringWidth, style::kTabStop)
      .Row()
      .Label("Position (cM) String: ", kMtMimLabelWidth)
      .Edit(1169, kStringWidth, style::kTabStop)
      .Row()
      .Label("Selected Epistasis in current population: ", kMtMimLabelWidth)
      .Edit(1249, kCountWidth, style::kTabStop)
      .Spin(1075)
      .Row()
      .Label("QTL-1: ", kMtMimLabelWidth)
      .Edit(1170, kStringWidth, style::kTabStop)
      .Row()
      .Label("QTL-2: ", kMtMimLabelWidth)
      .Edit(1171, kStringWidth, style::kTabStop)
      .Row()
      .RightAligned()
      .Button(1264, "Update", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // The Speed and cM texts have ids, so they can change or vanish with the chosen task. The test
  // boxes are 180 less the label's 74 and one gap: with a gap of 4 that would be 102, which ends
  // them level with the task list. The three lines at the bottom explain the number strings of the
  // whole dialog, including the index and pair boxes of the left column.
  dialog.Column()
      .Group(-1, "Task")
      .Combo(1014, kRightWidth, style::kTabStop)
      .Row()
      .Static(1179, "Speed", 24)
      .Edit(1192, 40, style::kTabStop)
      .Static(1180, "cM", 20)
      .Gap(38)
      .Button(1015, "GO", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Progress")
      .Static(1168, "", kRightWidth, style::kSunken)
      .Row()
      .Static(1172, "", kRightWidth, style::kSunken)
      .EndGroup()
      .Row()
      .Group(-1, "Pleiotropy test")
      .Label("QTL Number String: ", kTestLabelWidth)
      .Edit(1195, kRightWidth - kTestLabelWidth - TemplateLayout::kGap, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Genome wide test")
      .Label("Effect number: ", kTestLabelWidth)
      .Edit(1173, kCountWidth, style::kTabStop)
      .Spin(1174)
      .Row()
      .Label("Effect1: ", kTestLabelWidth)
      .Edit(1200, kRightWidth - kTestLabelWidth - TemplateLayout::kGap, style::kTabStop)
      .Row()
      .Label("Effect2: ", kTestLabelWidth)
      .Edit(1196, kRightWidth - kTestLabelWidth - TemplateLayout::kGap, style::kTabStop)
      .EndGroup()
      .Row()
      .Label("Index: population or trait numbers, from 1.", kRightWidth)
      .Row()
      .Label("QTL-1, QTL-2: each pair's two QTL numbers (1 = first).", kRightWidth)
      .Row()
      .Label("Effect1, Effect2: population, trait, effect per test.", kRightWidth)
      .EndColumn();
  // The three file rows share one pattern of button, path box, View and a last button, with equal
  // widths so that they line up. The View ids are 1190, 1191 and 1193; 1192 is the speed box, so
  // they cannot be counted through. The text 1208 is indented by one button and one gap, which
  // puts it right under the control file's box, and it has a row to itself so that a long reason
  // does not push the buttons aside.
  dialog.Row()
      .Group(-1, "Files")
      .Button(1197, "Result File...", kFileButtonWidth, style::kTabStop)
      .Edit(1198, kFileWidth, style::kTabStop)
      .Button(1190, "View...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1205, "Clear Content", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Button(1199, "Control File...", kFileButtonWidth, style::kTabStop)
      .Edit(1044, kFileWidth, style::kTabStop)
      .Button(1191, "View...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1206, "Save To...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Gap(kFileButtonWidth + TemplateLayout::kGap)
      .Static(1208, "", kFileNoteWidth)
      .Row()
      .Button(1201, "Trait Pairwise Control...", kFileButtonWidth, style::kTabStop)
      .Edit(1202, kFileWidth, style::kTabStop)
      .Button(1193, "View...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1207, "Save To...", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup();
  // The dialog has a single closing button: Finish is sent as IDOK and is the default, and the
  // template holds no Cancel button. Starting the task is the separate GO button, 1015.
  dialog.Row().RightAligned().Button(platform::IDOK, "Finish", TemplateLayout::kAuto,
                                     style::kDefault | style::kTabStop);
  return dialog.Build();
}

}  // namespace

// A single call is enough here, as the file holds one template; the builder is local, so other
// code reaches the dialog through the resources by its id.
void RegisterMultiTraitMimDialog() { platform::ui::AppResources().Add(MtMimParamDialog()); }

}  // namespace resources
