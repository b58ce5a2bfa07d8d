// The small dialogs that several windows share: the working directory, the
// string edit, the trait range for viewing, the other-trait selection and
// the title text.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

constexpr std::uint32_t kModal = style::kPopup | style::kCaption | style::kSysMenu;

DialogTemplate WorkingDirDialog() {
  return {kWorkingDirDialog,
          "Set Working Directory",
          {0, 0, 270, 66},
          kModal,
          {{ControlKind::kStatic, -1, "Current Working Directory", {7, 7, 256, 9}},
           {ControlKind::kEdit, 1143, "", {7, 18, 256, 14}, style::kReadOnly | style::kTabStop},
           {ControlKind::kPushButton, 1031, "&Modify...", {7, 45, 60, 14}, style::kTabStop},
           {ControlKind::kPushButton, IDOK, "SET", {150, 45, 55, 14}, style::kDefault | style::kTabStop},
           {ControlKind::kPushButton, IDCANCEL, "Cancel", {208, 45, 55, 14}, style::kTabStop}}};
}

DialogTemplate StringEditDialog() {
  return {kStringEditDialog,
          "Trait Selection String Edit Dialog",
          {0, 0, 270, 150},
          kModal,
          {{ControlKind::kEdit, 1141, "", {7, 7, 256, 112},
            style::kMultiline | style::kVScroll | style::kWantReturn | style::kTabStop},
           {ControlKind::kPushButton, IDOK, "OK", {150, 129, 55, 14}, style::kDefault | style::kTabStop},
           {ControlKind::kPushButton, IDCANCEL, "Cancel", {208, 129, 55, 14}, style::kTabStop}}};
}

DialogTemplate TraitViewRangeDialog() {
  return {kTraitViewRangeDialog,
          "Select Traits for View",
          {0, 0, 300, 92},
          kModal,
          {{ControlKind::kStatic, 1077, "", {7, 7, 286, 9}},
           {ControlKind::kStatic, -1, "From trait number:  ", {7, 27, 80, 9}},
           {ControlKind::kEdit, 1031, "", {90, 25, 60, 13}, style::kTabStop},
           {ControlKind::kStatic, -1, "To trait number:  ", {7, 47, 80, 9}},
           {ControlKind::kEdit, 1032, "", {90, 45, 60, 13}, style::kTabStop},
           {ControlKind::kPushButton, IDOK, "OK", {180, 71, 55, 14}, style::kDefault | style::kTabStop},
           {ControlKind::kPushButton, IDCANCEL, "Cancel", {238, 71, 55, 14}, style::kTabStop}}};
}

DialogTemplate OtherTraitSelectDialog() {
  return {kOtherTraitSelectDialog,
          "Other Traits Selection",
          {0, 0, 300, 132},
          kModal,
          {{ControlKind::kGroupBox, 1059, "", {7, 7, 286, 94}},
           {ControlKind::kStatic, -1,
            "Enter OTrait numbers or number ranges that Veltrixpad should process. Enter the "
            "numbers separated by commas and the ranges separated by hyphens. For example, 2, 5, "
            "8, 10-12 are 2, 5, 8, 10, 11 and 12. ",
            {14, 20, 272, 36}},
           {ControlKind::kEdit, 1091, "", {14, 60, 200, 14}, style::kTabStop},
           {ControlKind::kPushButton, 1058, "OTrait List", {220, 60, 66, 14}, style::kTabStop},
           {ControlKind::kStatic, -1,
            "De-select OTrait by Leaving  Blank in Edit Window or Click Cancel Button",
            {14, 82, 272, 10}},
           {ControlKind::kPushButton, IDOK, "OK", {180, 111, 55, 14}, style::kDefault | style::kTabStop},
           {ControlKind::kPushButton, IDCANCEL, "Cancel", {238, 111, 55, 14}, style::kTabStop}}};
}

// OK only; Esc cancels.
DialogTemplate TitleTextDialog() {
  return {kTitleTextDialog,
          "Enter Title Text",
          {0, 0, 270, 70},
          kModal,
          {{ControlKind::kStatic, 1077, "Enter result graphic title :", {7, 7, 256, 9}},
           {ControlKind::kEdit, 1005, "", {7, 20, 256, 14}, style::kTabStop},
           {ControlKind::kPushButton, IDOK, "OK", {208, 49, 55, 14}, style::kDefault | style::kTabStop}}};
}

}  // namespace

void RegisterSmallDialogs() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(WorkingDirDialog());
  resources.Add(StringEditDialog());
  resources.Add(TraitViewRangeDialog());
  resources.Add(OtherTraitSelectDialog());
  resources.Add(TitleTextDialog());
}

}  // namespace resources
