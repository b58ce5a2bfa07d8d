// Multi-trait mapping: the multiple traits setting dialog and the working
// forms of multi-trait interval mapping and composite interval mapping
// (result file, walk speed, chromosome and trait lists, progress, the
// threshold group with the permutation test).

#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

// Builds the multiple traits setting dialog and two working forms, and registers all three. Both
// forms come from one builder, which takes the few ids that differ, together with one caption, as
// a small struct; the remaining controls have the same ids in either form. A change to the layout
// therefore reaches both forms at once, while a control meant for just one of them needs a new
// field in the struct.
constexpr int kTraitListWidth = 150;
constexpr int kTraitProgressWidth = 176;
constexpr int kTraitProgressLines = 10;
constexpr int kTraitThresholdLabelWidth = 74;

// The ids in which the two forms differ.
struct MultiTraitFormIds {
  // The struct is filled by position in RegisterMultiTraitWindows. The first four fields are all
  // int, so two values in the wrong order still compile and would, for example, give the START
  // button the id of Close.
  int form;
  int start;
  int close;
  int settings;
  const char* settings_text;
};

DialogTemplate MultiTraitForm(const MultiTraitFormIds& ids) {
  TemplateLayout form(ids.form, "", style::kChild);
  // Left: what to map; middle: the progress and the run buttons; right:
  // the thresholds (the instructions point to both sides).
  form.Column()
      .Button(1197, "Result File...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Edit(1198, kTraitListWidth, style::kTabStop)
      .Row()
      .Group(-1, "Precision Selection")
      .Label("Walk speed (cM)")
      .Edit(1200, 30, style::kTabStop)
      .Spin(1201, 0)
      .EndGroup()
      .Row()
      .Group(-1, "Chromosome Selection")
      .Combo(1202, kTraitListWidth, style::kTabStop)
      .EndGroup()
      .Row()
      .Group(-1, "Trait Selection")
      .Combo(1203, kTraitListWidth, style::kTabStop)
      .EndGroup()
      .EndColumn();
  // The sunken text is ten lines high and has a single line, 1204, beneath it. The three buttons
  // take their ids from the struct, and the first also takes its caption.
  form.Column()
      .Static(1199, "", kTraitProgressWidth, style::kSunken, kTraitProgressLines)
      .Row()
      .Static(1204, "", kTraitProgressWidth)
      .Row()
      .Button(ids.settings, ids.settings_text, TemplateLayout::kAuto, style::kTabStop)
      .Button(ids.start, "START", TemplateLayout::kAuto, style::kTabStop)
      .Button(ids.close, "Close", TemplateLayout::kAuto, style::kTabStop)
      .EndColumn();
  // The radio ids are 1206 and 1208, with the threshold box 1207 between them, so the choice is
  // not a run of ids. The Independent check box gets the label width of 74, which sets the OK
  // button under the boxes. That button is 1212 and not IDOK: it belongs to this group and does
  // not close a dialog by its id.
  form.Column()
      .Group(-1, "Threshold Value Setting")
      .Radio(1206, "By Manual Input", style::kGroup | style::kTabStop)
      .Row()
      .Radio(1208, "By Permutations")
      .Row()
      .Label("Threshold (LR):")
      .Row()
      .Static(1061, "", kTraitThresholdLabelWidth)
      .Edit(1207, 40, style::kTabStop)
      .Row()
      .Button(1060, "Assign to All...", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Label("Permutation Times:", kTraitThresholdLabelWidth)
      .Edit(1209, 40, style::kTabStop)
      .Row()
      .Label("Significance Level:", kTraitThresholdLabelWidth)
      .Edit(1210, 40, style::kTabStop)
      .Row()
      .Check(1063, "Independent", style::kTabStop, kTraitThresholdLabelWidth)
      .Button(1212, "OK", TemplateLayout::kAuto, style::kTabStop)
      .EndGroup()
      .EndColumn();
  return form.Build();
}

DialogTemplate MultiTraitSettingDialog() {
  constexpr int kWide = 300;
  constexpr int kRadioWidth = 56;
  constexpr int kTestWidth = 70;
  constexpr int kDefinitionWidth = 100;
  TemplateLayout dialog(kMultiTraitSettingDialog, "Multiple Traits Setting");
  dialog.Group(-1, "Method selection")
      .Radio(1184, "IM method", style::kGroup | style::kTabStop, kRadioWidth)
      .Radio(1185, "CIM method")
      .EndGroup();
  // The group has an id because its title quotes the number of traits, which can then be replaced
  // at run time.
  dialog.Row()
      .Group(1092, "Traits selection (total traits = 2)")
      .Static(-1,
              "Enter traits numbers or number ranges that Veltrixpad should process. \r\n"
              "Enter the numbers separated by commas and the ranges separated by hyphens,\r\n"
              "For example, 8, 2, 1, 10-12 are 8, 2, 1, 10, 11, 12.",
              kWide, 0, 3)
      .Row()
      .Edit(1091, 200, style::kTabStop)
      .Button(1116, "Trait List", TemplateLayout::kAuto, style::kTabStop)
      .Row()
      .Check(1142, "Two traits at a time", style::kTabStop)
      .EndGroup();
  // The radios of one group stay together; each test stands under its
  // hypothesis.
  dialog.Row().Group(1093, "Hypothesis test selection");
  // The two arrays are matched by index, each test standing under its hypothesis. Index 1 pairs H3
  // : H1 with the dominant test: H1 has d = 0 and H3 has d<>0, so d is what differs.
  const char* const hypotheses[] = {"H3 : H0", "H3 : H1", "H3 : H2", "H4"};
  const char* const tests[] = {"Test a and d", "Test dominant", "Test additive", "Test GxE"};
  // Only the first radio, 1188, carries kGroup; giving it to each would make four separate
  // choices. The ids run on to 1191 for H4.
  for (int k = 0; k < 4; ++k)
    dialog.Radio(1188 + k, hypotheses[k], k == 0 ? style::kGroup | style::kTabStop : 0, kTestWidth);
  dialog.Row();
  // A second loop, since adding each text beside its radio would break up the radio group. The
  // shared width keeps the columns aligned. The ids end at 1090, just before the trait box 1091,
  // so a fifth text would clash with it.
  for (int k = 0; k < 4; ++k) dialog.Static(1087 + k, tests[k], kTestWidth);
  dialog.EndGroup();
  dialog.Row()
      .Group(1082, "Hypothesis definitions")
      .Static(1083, "H0:    a=0 and d=0", kDefinitionWidth)
      .Static(1084, "H1:    a<>0 and d=0", kDefinitionWidth)
      .Row()
      .Static(1085, "H2:    a=0 and d<>0", kDefinitionWidth)
      .Static(1086, "H3:    a<>0 and d<>0", kDefinitionWidth)
      .EndGroup();
  dialog.OkCancelRow();
  return dialog.Build();
}

}  // namespace

void RegisterMultiTraitWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(MultiTraitSettingDialog());
  // Read in field order: form, START 1050, Close 1053, then the settings button 1056 with its
  // caption.
  resources.Add(MultiTraitForm({kMultiTraitImForm, 1050, 1053, 1056, "OTraits..."}));
  resources.Add(MultiTraitForm({kMultiTraitCimForm, 1051, 1054, 1213, "Control..."}));
}

}  // namespace resources
