// The About box, the popup menu of its link labels and the page that shows a
// link's properties, with their strings.

#include "platform/message_box.h"
#include "platform/ui/resources.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace resources {

namespace {

using platform::IDOK;
using platform::ui::ControlKind;
using platform::ui::DialogTemplate;
namespace style = platform::ui::style;

DialogTemplate AboutDialog() {
  return {kAboutDialog,
          "About Veltrixpad",
          {0, 0, 260, 186},
          style::kPopup | style::kCaption | style::kSysMenu,
          {{ControlKind::kStatic, -1, "128", {11, 10, 21, 20}, style::kIcon},
           {ControlKind::kStatic, 1007, "", {42, 10, 210, 9}},
           {ControlKind::kLinkLabel, 1054, "Veltrixpad: mapping QTL in experimental crosses",
            {42, 22, 210, 9}, style::kNotify},
           {ControlKind::kStatic, -1, "Programmed by ", {42, 38, 56, 9}},
           {ControlKind::kLinkLabel, 1055, "the Veltrixpad developers", {98, 38, 150, 9},
            style::kNotify},
           {ControlKind::kLinkLabel, 1056, "Examples", {98, 49, 150, 9}, style::kNotify},
           {ControlKind::kLinkLabel, 1057, "Settings folder", {98, 60, 150, 9}, style::kNotify},
           {ControlKind::kStatic, 1008, "", {42, 76, 210, 18}},
           {ControlKind::kLinkLabel, 1058, "UPDATE SITE", {42, 98, 80, 9}, style::kNotify},
           {ControlKind::kStatic, -1, "Main Memory", {42, 114, 60, 9}},
           {ControlKind::kStatic, 1005, "", {104, 114, 148, 9}},
           {ControlKind::kGroupBox, -1, "System Information", {7, 128, 246, 30}},
           {ControlKind::kStatic, 1006, "", {14, 141, 232, 9}},
           {ControlKind::kPushButton, IDOK, "OK", {198, 165, 55, 14},
            style::kDefault | style::kTabStop}}};
}

DialogTemplate LinkPropertiesPage() {
  return {kLinkPropertiesPage,
          "General",
          {0, 0, 230, 70},
          style::kChild,
          {{ControlKind::kEdit, 1005, "", {7, 7, 216, 14}, style::kReadOnly},
           {ControlKind::kStatic, 1006, "Address (URL):", {7, 29, 216, 9}},
           {ControlKind::kEdit, 1007, "", {7, 40, 216, 14}, style::kReadOnly}}};
}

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

void RegisterAboutBox() {
  platform::ui::Resources& resources = platform::ui::AppResources();
  resources.Add(AboutDialog());
  resources.Add(LinkPropertiesPage());
  resources.Add(LinkPopup());
  resources.AddString(kMemoryFormat, "%lu KB");
  // The free space of the current directory's file system and its mount point.
  resources.AddString(kDiskFormat, "%lu MB Free on %s");
  resources.AddString(kDiskUnavailable, "Unavailable");
  resources.AddString(kPropertiesCaption, "Properties");
  resources.AddString(kVersion, "0.1");
}

}  // namespace resources
