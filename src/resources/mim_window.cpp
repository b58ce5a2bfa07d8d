// Multiple interval mapping: the working form with its model list, the
// summary of the current model, the model grid with its cell and pair
// editors, the model buttons; and the dialog that chooses the trait.

#include <algorithm>

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::ui::ControlKind;
using platform::ui::ControlTemplate;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

constexpr int kMimListWidth = 128;
constexpr int kSummaryLabelWidth = 40;
constexpr int kSummaryBoxWidth = 70;
constexpr int kMimGridWidth = 200;
constexpr int kMimGridHeight = 100;
constexpr int kMimButtonWidth = 62;
constexpr int kMimValueWidth = 30;
constexpr int kCellEditWidth = 60;

ControlTemplate& Control(DialogTemplate& form, int id) {
  return *std::find_if(form.controls.begin(), form.controls.end(),
                       [id](const ControlTemplate& control) { return control.id == id; });
}

// One line of the summary group: its label (or the criterion button) and
// its read-only box.
void SummaryLine(TemplateLayout& form, int label, const char* text, int box) {
  form.Row().Static(label, text, kSummaryLabelWidth).Edit(box, kSummaryBoxWidth, style::kReadOnly);
}

DialogTemplate MimForm() {
  TemplateLayout form(kMimForm, "", style::kChild);
  // Left: the model list, the current model's summary and the progress;
  // middle: the model grid with its editors below; right: the buttons.
  form.Column().Combo(1238, kMimListWidth, style::kTabStop);
  form.Row().Group(1052, "Summary of current model");
  SummaryLine(form, 1214, "QTLs:", 1245);
  SummaryLine(form, 1246, "L(k):", 1247);
  SummaryLine(form, 1215, "Epistasis:", 1249);
  form.Row()
      .Button(1132, "BIC-M0", kSummaryLabelWidth)
      .Edit(1251, kSummaryBoxWidth, style::kReadOnly)
      .EndGroup();
  form.Row().Static(1267, " ", kMimListWidth, 0, 2);
  form.Row()
      .Static(1218, "Times: ", TemplateLayout::kAuto, style::kHidden)
      .Edit(1217, kMimValueWidth, style::kHidden)
      .Button(1219, "Permutation", TemplateLayout::kAuto, style::kHidden)
      .EndColumn();

  form.Column().Area(ControlKind::kGrid, 1268, kMimGridWidth, kMimGridHeight, style::kBorder);
  // The pair editor on two rows, AA and AD above DA and DD; the cell
  // editor takes the place of the first row (below) and shares Cell Update.
  const int checkWidth = TemplateLayout::TextWidth("AA+DD") + 12;
  static constexpr const char* kTypes[] = {"AA", "AD", "DA", "DD"};
  for (int k = 0; k < 4; ++k) {
    if (k % 2 == 0) form.Row();
    form.Check(1255 + k, kTypes[k], style::kHidden, checkWidth)
        .Edit(1260 + k, kMimValueWidth, style::kHidden);
  }
  form.Button(1264, "Cell Update", TemplateLayout::kAuto, style::kHidden).EndColumn();

  form.Column()
      .Button(1239, "New Model...", kMimButtonWidth, style::kTabStop)
      .Button(1240, "Load Model...", kMimButtonWidth, style::kTabStop)
      .Row()
      .Button(1241, "Save Model...", kMimButtonWidth, style::kTabStop)
      .Button(1110, "Summary...", kMimButtonWidth, style::kTabStop)
      .Row()
      .Button(1242, "QTL Effects", kMimButtonWidth, style::kTabStop)
      .Button(1237, "Refine Model...", kMimButtonWidth, style::kTabStop)
      .Row()
      .Button(1254, "Append QTL", kMimButtonWidth, style::kTabStop)
      .Button(1259, "Delete QTL", kMimButtonWidth, style::kTabStop)
      .Row()
      .Button(1236, "Close", kMimButtonWidth, style::kTabStop)
      .Button(1253, "Estimate Model", kMimButtonWidth, style::kHidden)
      .EndColumn();
  DialogTemplate built = form.Build();

  // The cell editor stands where the pair editor starts.
  const platform::ui::DialogRect pairs = Control(built, 1255).rect;
  const int labelWidth = TemplateLayout::TextWidth("Cell Edit: ");
  const int textHeight = TemplateLayout::kTextHeight;
  const int editHeight = TemplateLayout::kEditHeight;
  built.controls.push_back({ControlKind::kStatic, 1265, "Cell Edit: ",
                            {pairs.x, pairs.y + (editHeight - textHeight) / 2 + 1, labelWidth,
                             textHeight},
                            style::kHidden});
  built.controls.push_back({ControlKind::kEdit, 1078, "",
                            {pairs.x + labelWidth + TemplateLayout::kGap, pairs.y, kCellEditWidth,
                             editHeight},
                            style::kHidden | style::kTabStop});
  // The enlarged grid covers the whole form.
  const int margin = TemplateLayout::kMargin;
  built.controls.push_back({ControlKind::kGrid, 1096, "",
                            {margin, margin, built.rect.cx - 2 * margin, built.rect.cy - 2 * margin},
                            style::kHidden | style::kBorder});
  return built;
}

DialogTemplate MimTraitSelectDialog() {
  TemplateLayout dialog(kMimTraitSelectDialog, "Select Trait for MIM Analysis");
  dialog.Combo(1114, 240, style::kTabStop);
  dialog.Row().Group(1127, "EM precision of the Design III fit");
  dialog.Radio(1128, "1.0e-3", style::kGroup | style::kTabStop)
      .Radio(1017, "1.0e-4")
      .Radio(1129, "1.0-e-5")
      .Radio(1130, "1.0e-6")
      .Radio(1131, "1.0e-7")
      .EndGroup();
  dialog.Row().Check(1152, "Adjusting the w Values for Design III", style::kTabStop);
  dialog.Row()
      .RightAligned()
      .Button(platform::IDOK, "MIM...", TemplateLayout::kAuto, style::kDefault | style::kTabStop)
      .Button(1178, "MT-MIM...", TemplateLayout::kAuto, style::kTabStop)
      .Button(1179, "eQTL-MIM...", TemplateLayout::kAuto, style::kTabStop)
      .Button(platform::IDCANCEL, "Cancel", TemplateLayout::kAuto, style::kTabStop);
  return dialog.Build();
}

}  // namespace

void RegisterMimWindows() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(MimForm());
  resources.Add(MimTraitSelectDialog());
}

}  // namespace resources
