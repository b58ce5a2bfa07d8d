/*
 * Fills the About box when it opens and builds its memory and disk texts. The constructor only
 * ties the link controls to their ids; OnInitDialog then looks up the texts and gives each link
 * its address. MainMemoryText and FreeSpaceText do not need the box, and fall back to a fixed
 * resource text when the platform reports no figure.
 */
#include "app/shell/about_dlg.h"

#include <filesystem>

#include "foundation/format_text.h"
#include "platform/current_directory.h"
#include "platform/settings.h"
#include "platform/system_facts.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

std::string Resource(int id) { return ui::AppResources().String(id); }

std::string FileAddress(const std::string& path) { return "file://" + path; }

std::string SettingsFolder() {
  // Only the folder is wanted: a settings path of /a/b/c gives /a/b.
  return std::filesystem::path(platform::DefaultSettingsPath()).parent_path().string();
}

}  // namespace

std::string MainMemoryText() {
  std::optional<std::uint64_t> kilobytes = platform::TotalMemoryKilobytes();
  if (!kilobytes) return Resource(resources::kDiskUnavailable);
  return FormatText(Resource(resources::kMemoryFormat).c_str(),
                    static_cast<unsigned long>(*kilobytes));
}

std::string FreeSpaceText(const std::string& folder) {
  std::optional<std::uint64_t> megabytes = platform::FreeMegabytes(folder);
  std::string text = megabytes ? FormatText(Resource(resources::kDiskFormat).c_str(),
                                            static_cast<unsigned long>(*megabytes),
                                            platform::MountPointOf(folder).c_str())
                               : Resource(resources::kDiskUnavailable);
  return text + " Driver";
}

CAboutDlg::CAboutDlg(ui::Window* owner) : Dialog(resources::kAboutDialog, owner) {
  // Ids run on from kFirstLink, so links_[0] is control 1054 and links_[4] is 1058.
  for (int i = 0; i < kLinkCount; ++i) {
    links_[i].SetId(kFirstLink + i);
    UseControl(kFirstLink + i, links_[i]);
  }
}

bool CAboutDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  SetItemText(kVersionText, "Veltrixpad, version " + Resource(resources::kVersion));
  SetItemText(kBuildText, FormatText("Built %s; running on %s", __DATE__,
                                     platform::OperatingSystemName().c_str()));
  SetItemText(kMemoryText, MainMemoryText());
  SetItemText(kDiskText, FreeSpaceText(platform::CurrentDirectory()));
  const std::string source = VELTRIX_SOURCE_DIR;
  // The order is that of the control ids; the second and the fifth link both lead to the source
  // folder, whose path comes from a build macro.
  const std::string addresses[kLinkCount] = {
      FileAddress(source + "/README.md"), FileAddress(source), FileAddress(source + "/examples"),
      FileAddress(SettingsFolder()), FileAddress(source)};
  for (int i = 0; i < kLinkCount; ++i) links_[i].SetAddress(addresses[i]);
  return true;
}
