#pragma once
// "Copy between trait and otrait": two lists, the traits and the other
// traits (category traits). "Copy   >>" appends the selected trait's name to
// the other traits and "<<   Copy" the selected other trait's name to the
// traits, unless the list already holds that name (compared exactly). The
// caller makes a copy for every name that ends up in a list where the data
// set has no such item.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CCopyTraitDlg : public platform::ui::Dialog {
 public:
  static constexpr int kCopyToOtherTraits = 1123;
  static constexpr int kCopyToTraits = 1124;
  static constexpr int kOtherTraits = 1126;
  static constexpr int kTraits = 1127;

  explicit CCopyTraitDlg(platform::ui::Window* owner = nullptr);
  bool OnInitDialog() override;

  // Set by the caller; the lists as edited after OK.
  std::vector<std::string> m_traits;
  std::vector<std::string> m_otherTraits;

 private:
  void FillLists();
  // Appends the entry selected in one list to the other names when absent.
  void CopySelected(int list, std::vector<std::string>& to);
};
