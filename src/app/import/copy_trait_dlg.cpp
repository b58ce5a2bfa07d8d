/*
 * Copies names between two list boxes, each backed by a string vector that the caller fills and
 * later reads. A button handler changes only the vector and then refills both boxes from the
 * vectors.
 */
#include "app/import/copy_trait_dlg.h"

#include <algorithm>

#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CCopyTraitDlg::CCopyTraitDlg(ui::Window* owner) : Dialog(resources::kCopyTraitDialog, owner) {
  OnNotification(kCopyToOtherTraits, ui::Notify::kClicked,
                 [this] { CopySelected(kTraits, m_otherTraits); });
  OnNotification(kCopyToTraits, ui::Notify::kClicked,
                 [this] { CopySelected(kOtherTraits, m_traits); });
}

bool CCopyTraitDlg::OnInitDialog() {
  FillLists();
  return Dialog::OnInitDialog();
}

void CCopyTraitDlg::FillLists() {
  for (auto [id, names] : {std::pair{kTraits, &m_traits}, std::pair{kOtherTraits, &m_otherTraits}}) {
    ui::ListBox& list = List(id);
    list.ResetContent();
    for (const std::string& name : *names) list.AddString(name);
  }
}

void CCopyTraitDlg::CopySelected(int list, std::vector<std::string>& to) {
  const int selected = List(list).GetCurSel();
  // A negative index means that nothing is selected, so the click has no effect.
  if (selected < 0) return;
  const std::string name = List(list).ItemText(selected);
  if (std::find(to.begin(), to.end(), name) != to.end()) return;
  to.push_back(name);
  // The boxes are never edited singly; rebuilding them keeps them equal to the vectors.
  FillLists();
}
