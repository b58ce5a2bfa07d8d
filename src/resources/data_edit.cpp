// The dialogs that show and edit the loaded data set: the source-data grid,
// the Add / Delete Values dialog, and the chromosome and marker, individuals,
// traits and other-traits editing dialogs.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/data_edit_ids.h"
#include "resources/register_all.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// The width of the editing dialogs' groups and of the input preview.
constexpr int kGroupWidth = 300;
// Used for the height of the preview in InputRows and of the data box in the Add / Delete Values
// dialog.
constexpr int kPreviewLines = 6;

// Starts a row of its own, so a group opened before it must be closed first. The default style
// lets Enter press OK.
void OkCancelButtons(L& layout) {
  layout.Row().RightAligned()
      .Button(IDOK, "OK", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel");
}

// The item word goes into the sentence as it is: "marker" gives "Enter marker numbers or number
// ranges". Callers show the text in three lines of kGroupWidth, so longer wording needs more lines
// there.
std::string NumbersExplanation(const std::string& items) {
  return "Enter " + items +
         " numbers or number ranges that Veltrixpad should process. Enter the numbers separated "
         "by commas and the ranges separated by hyphens. For example, 2, 5, 8, 10-12 are 2, 5, "
         "8, 10, 11 and 12.";
}

// The input rows of an addition: the file, the clipboard box and the preview.
void InputRows(L& layout, const std::string& clipboard_text) {
  // The caller must have a group open, which these rows then fill. The ids are fixed, so a dialog
  // can use the rows only once; only the caption of the clipboard box varies.
  layout.Row().Button(1073, "Filename...").Edit(1080, 150, style::kReadOnly)
      .Check(1074, clipboard_text)
      .Row().Static(1083, "", kGroupWidth, style::kSunken, kPreviewLines);
}

// The style is spelled out to make the dialog resizable, which suits a large grid. OK and Cancel
// stand in the top row beside the message, and the Add/Delete Values button stays hidden until
// code shows it.
DialogTemplate SourceGridDialog() {
  L layout(kSourceGridDialog, "Source Data Message",
           style::kPopup | style::kCaption | style::kSysMenu | style::kSizingBorder |
               style::kMinimizeBox | style::kMaximizeBox);
  layout.Static(1077, "", 380)
      .Button(IDOK, "OK", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel")
      .Row().Label("Edit selected cell value: ").Edit(1078, 90).Button(1079, "Update Cell")
      .Button(1133, "Help").Gap(60)
      .Button(1164, "Add/Delete Values...", L::kAuto, style::kHidden)
      .Row().Area(ControlKind::kGrid, 1076, 490, 240);
  return layout.Build();
}

// The ten operations form a single choice, because only the first button, 1170, carries kGroup.
// Their ids are not in one run: deletions are 1170 to 1172, 1003 and 1004, additions 1165 to 1169,
// so a test by id range must treat 1003 and 1004 separately.
DialogTemplate AddDeleteValuesDialog() {
  L layout(kAddDeleteValuesDialog, "Add / Delete Values");
  // A fixed width for the Delete buttons, so that the Add buttons beside them start at the same
  // place on each row.
  constexpr int kRadioWidth = 90;
  layout.Group(-1, "Select operation")
      .Radio(1170, "Delete individual", style::kGroup, kRadioWidth).Radio(1165, "Add individuals")
      .Row().Radio(1171, "Delete chromosome", 0, kRadioWidth).Radio(1166, "Add a chromosome")
      .Row().Radio(1172, "Delete marker", 0, kRadioWidth).Radio(1167, "Add markers")
      .Row().Radio(1003, "Delete trait", 0, kRadioWidth).Radio(1168, "Add traits")
      .Row().Radio(1004, "Delete other trait", 0, kRadioWidth).Radio(1169, "Add  other traits")
      .EndGroup();
  // No Row call comes before this group, so it stands beside the operations instead of below them;
  // its nine lines fill the height next to the five rows of buttons.
  layout.Group(-1, "Messages").Static(1175, "", 150, 0, 9).EndGroup();
  // Box 1176 holds several lines of data, and kWantReturn makes Enter start a new line there
  // instead of pressing the default OK button.
  layout.Row().Group(-1, "Enter data")
      .Static(1179, "  Individual Number", 80).Edit(1177, 40, style::kReadOnly).Spin(1178)
      .Check(1122, "Insert after position")
      .Row().Button(1173, "Browse...").Edit(1174, 190, style::kReadOnly).Button(1180, "Paste")
      .Row().Edit(1176, 380, style::kVScroll | style::kWantReturn, kPreviewLines)
      .EndGroup();
  layout.Row().RightAligned()
      .Button(IDOK, "OK", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel")
      .Button(1133, "Help");
  return layout.Build();
}

// There are three independent choices, each begun by a button with kGroup: Add or Delete (1078),
// what to add (1089) and what to delete (1087). Without these marks, picking a detail would clear
// the Add or Delete choice.
DialogTemplate ChromMarkerDialog() {
  L layout(kChromMarkerDialog, "Chromosome and Markers Manipulation");
  layout.Label("Select chromosome: ").Combo(1085, 200)
      .Row().Radio(1078, "Add", style::kGroup).Radio(1079, "Delete");
  layout.Row().Group(-1, "")
      .Radio(1089, "Insert one marker", style::kGroup).Radio(1090, "Append one chromosome");
  InputRows(layout, "From clipboard");
  layout.EndGroup();
  layout.Row().Group(-1, "")
      .Radio(1087, "Delete markers", style::kGroup).Radio(1088, "Delete current chromosome")
      .Row().Static(-1, " Marker\r\nNumber", 40, 0, 2).Edit(1075, 150).Static(1086, "", 40)
      .Row().Static(-1, NumbersExplanation("marker"), kGroupWidth, 0, 3)
      .EndGroup();
  OkCancelButtons(layout);
  return layout.Build();
}

// What differs between the individuals, traits and other-traits dialogs.
struct ItemDialog {
  // Also decides whether the dialog gets the row for choosing by an other trait's value.
  int id;
  const char* caption;
  const char* items;          // in the explanation
  const char* number_label;   // beside the number box
  // Next to labels_id and of the same type, so swapped values still compile. The order of the
  // numbers is no guide: individuals pass 1081 and 1082, traits 1094 and 1093.
  int count_id;               // the current number of items
  // The id of the check box that says whether the input has labels.
  int labels_id;
  const char* labels_text;
  const char* clipboard_text;
};

// The three dialogs share the ids of their common controls, such as 1071 for the total and 1075
// for the numbers, so common code can handle them. Only the count text and the label check box
// have ids that differ by kind.
DialogTemplate ItemEditDialog(const ItemDialog& kind) {
  L layout(kind.id, kind.caption);
  layout.Radio(1078, "Append", style::kGroup).Radio(1079, "Delete");
  layout.Row().Group(-1, "")
      .Static(1095, "Total number: ").Edit(1071, 40, style::kReadOnly).Spin(1072)
      .Check(kind.labels_id, kind.labels_text);
  InputRows(layout, kind.clipboard_text);
  layout.EndGroup();
  layout.Row().Group(-1, "")
      .Static(-1, kind.number_label, 40, 0, 2).Edit(1075, 150).Static(kind.count_id, "", 40);
  // Only individuals can be picked by the value of another trait. The row falls inside the group
  // opened above, which is not closed until after the explanation.
  if (kind.id == kIndividualDialog)
    layout.Row().Check(1076, "According to a value of OTrait").Combo(1077, 170);
  layout.Row().Static(-1, NumbersExplanation(kind.items), kGroupWidth, 0, 3).EndGroup();
  OkCancelButtons(layout);
  return layout.Build();
}

}  // namespace

// The three item dialogs come from one builder and differ only in the values listed here, which
// are matched to the fields of ItemDialog by position.
void RegisterDataEditDialogs() {
  auto& resources = platform::ui::AppResources();
  resources.Add(SourceGridDialog());
  resources.Add(AddDeleteValuesDialog());
  resources.Add(ChromMarkerDialog());
  resources.Add(ItemEditDialog({kIndividualDialog, "Add or Delete Individuals", "individual",
                                "Individual\r\n Number", 1081, 1082,
                                "Data include individual label(s)", "From Clipboard"}));
  resources.Add(ItemEditDialog({kTraitEditDialog, "Add or Delete Traits", "trait",
                                "   Trait\r\n Number", 1094, 1093, "Data include trait label(s)",
                                "From Clipboard"}));
  resources.Add(ItemEditDialog({kOtherTraitEditDialog, "Add or Delete Other Traits",
                                "other trait", "  OTrait\r\n Number", 1091, 1092,
                                "Data include otrait label(s)", "From Clipboard"}));
}

}  // namespace resources
