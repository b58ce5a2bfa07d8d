#pragma once
// The About box: the program's name and version, where it was built and what
// it runs on, the main memory and the free space of the current directory's
// file system, and five links to the program's own files.

#include <array>
#include <string>

#include "app/shell/link_label.h"
#include "platform/ui/dialog.h"

class CAboutDlg : public platform::ui::Dialog {
 public:
  static constexpr int kMemoryText = 1005;
  static constexpr int kDiskText = 1006;
  static constexpr int kVersionText = 1007;
  static constexpr int kBuildText = 1008;
  static constexpr int kFirstLink = 1054;
  static constexpr int kLinkCount = 5;

  explicit CAboutDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  CLinkLabel& Link(int index) { return links_.at(index); }

 private:
  std::array<CLinkLabel, kLinkCount> links_;
};

// "<n> KB", or the text for no information.
std::string MainMemoryText();
// "<n> MB Free on <mount point> Driver", or "Unavailable Driver".
std::string FreeSpaceText(const std::string& folder);
