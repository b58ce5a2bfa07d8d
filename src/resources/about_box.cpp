// The About box, the popup menu of its link labels and the page that shows a
// link's properties, with their strings.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"
#include "resources/template_layout.h"

namespace resources {

namespace {

using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
using L = TemplateLayout;
namespace style = platform::ui::style;

// Given explicitly to the texts 1007 and 1008, which start empty and so have no wording to take a
// width from.
constexpr int kTextWidth = 210;

// The calls run in reading order, and each Column or Group must be closed by its own End call. The
// inner Column holds the developers, Examples and Settings folder links and closes before text
// 1008, which belongs to the outer one.
DialogTemplate AboutDialog() {
  L layout(kAboutDialog, "About Veltrixpad");
  layout.Area(ControlKind::kStatic, -1, 21, 20, style::kIcon)
      .Column()
      .Static(1007, "", kTextWidth)
      .Row().Link(1054, "Veltrixpad: mapping QTL in experimental crosses")
      .Row().Label("Programmed by ")
      .Column()
      .Link(1055, "the Veltrixpad developers")
      .Row().Link(1056, "Examples")
      .Row().Link(1057, "Settings folder")
      .EndColumn()
      .Row().Static(1008, "", kTextWidth, 0, 2)
      .Row().Link(1058, "UPDATE SITE")
      .Row().Label("Main Memory", 60).Static(1005, "", 146)
      .EndColumn()
      .Row()
      .Group(-1, "System Information")
      .Static(1006, "", 232)
      .EndGroup()
      .Row().RightAligned().Button(IDOK, "OK", L::kAuto, style::kDefault);
  return layout.Build();
}

// A child page without buttons, meant to sit inside another window. Its ids 1005 to 1007 also
// occur in the About box for other controls, so an id has a meaning only together with its dialog.
DialogTemplate LinkPropertiesPage() {
  L layout(kLinkPropertiesPage, "General", style::kChild);
  layout.Edit(1005, 216, style::kReadOnly)
      .Row().Static(1006, "Address (URL):")
      .Row().Edit(1007, 216, style::kReadOnly);
  return layout.Build();
}

// The outer entry "Link" has command 0 because it only holds the submenu; the commands are on the
// inner items. An ampersand marks the access key, so "Copy Shor&tcut" answers to T.
platform::ui::MenuTemplate LinkPopup() {
  return {kLinkPopup,
          {{"Link",
            0,
            {{"&Open", 32776},
             {"Copy Shor&tcut", 32771},
             {"Add to &Favorites", 32774},
             {"Add to &Desktop", 32775},
             {"P&roperties", 32773}}}}};
}

}  // namespace

// Builds the templates on the spot and hands them to the application's shared resources, so it has
// to run before anything looks them up by id.
void RegisterAboutBox() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(AboutDialog());
  resources.Add(LinkPropertiesPage());
  resources.Add(LinkPopup());
  // A printf-style format: the argument must be an unsigned long that already counts kilobytes.
  resources.AddString(kMemoryFormat, "%lu KB");
  // The free space of the current directory's file system and its mount point.
  resources.AddString(kDiskFormat, "%lu MB Free on %s");
  resources.AddString(kDiskUnavailable, "Unavailable");
  resources.AddString(kPropertiesCaption, "Properties");
  resources.AddString(kVersion, "0.1");
}

}  // namespace resources
