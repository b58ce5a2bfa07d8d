// The small dialogs that several windows share: the working directory, the
// string edit, the trait range for viewing, the other-trait selection and
// the title text.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDCANCEL;
using platform::IDOK;
using platform::ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// The width of the dialogs' main text boxes.
constexpr int kWide = 256;

// Starts a new row, so callers must close any open group first. The working directory and title
// dialogs write their own rows, one for its "SET" label and the other because it has no Cancel.
void OkCancel(L& layout) {
  layout.Row().RightAligned()
      .Button(IDOK, "OK", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel");
}

// The path is read-only, so it changes through "Modify"; "SET" returns IDOK.
DialogTemplate WorkingDirDialog() {
  L layout(kWorkingDirDialog, "Set Working Directory");
  layout.Label("Current Working Directory")
      .Row().Edit(1143, kWide, style::kReadOnly).Button(1031, "&Modify...")
      .Row().RightAligned()
      .Button(IDOK, "SET", L::kAuto, style::kDefault)
      .Button(IDCANCEL, "Cancel");
  return layout.Build();
}

DialogTemplate StringEditDialog() {
  L layout(kStringEditDialog, "Trait Selection String Edit Dialog");
  // kWantReturn lets Enter start a new line in the text instead of pressing OK.
  layout.Edit(1141, kWide, style::kVScroll | style::kWantReturn, 12);
  OkCancel(layout);
  return layout.Build();
}

DialogTemplate TraitViewRangeDialog() {
  L layout(kTraitViewRangeDialog, "Select Traits for View");
  constexpr int kLabelWidth = 80;
  // The heading starts empty and has an id so that it can be filled in later. Nothing here limits
  // or orders the two numbers; the caller must check them.
  layout.Static(1077, "", 280)
      .Row().Label("From trait number:  ", kLabelWidth).Edit(1031, 60)
      .Row().Label("To trait number:  ", kLabelWidth).Edit(1032, 60);
  OkCancel(layout);
  return layout.Build();
}

// The text promises that both a blank field and Cancel de-select the traits, so a caller can't
// treat Cancel as keeping the old choice.
DialogTemplate OtherTraitSelectDialog() {
  L layout(kOtherTraitSelectDialog, "Other Traits Selection");
  layout.Group(1059, "")
      .Static(-1,
              "Enter OTrait numbers or number ranges that Veltrixpad should process. Enter the "
              "numbers separated by commas and the ranges separated by hyphens. For example, 2, "
              "5, 8, 10-12 are 2, 5, 8, 10, 11 and 12. ",
              kWide, 0, 3)
      .Row().Edit(1091, 190).Button(1058, "OTrait List")
      .Row().Label("De-select OTrait by Leaving  Blank in Edit Window or Click Cancel Button",
                   kWide)
      .EndGroup();
  OkCancel(layout);
  return layout.Build();
}

// OK only; Esc cancels.
DialogTemplate TitleTextDialog() {
  L layout(kTitleTextDialog, "Enter Title Text");
  // Heading 1077 has its text fixed here, unlike the same id in the range dialog.
  layout.Static(1077, "Enter result graphic title :", kWide)
      .Row().Edit(1005, kWide)
      .Row().RightAligned().Button(IDOK, "OK", L::kAuto, style::kDefault);
  return layout.Build();
}

}  // namespace

// Builders local to this file become available to the application only through these calls.
void RegisterSmallDialogs() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(WorkingDirDialog());
  resources.Add(StringEditDialog());
  resources.Add(TraitViewRangeDialog());
  resources.Add(OtherTraitSelectDialog());
  resources.Add(TitleTextDialog());
}

}  // namespace resources
