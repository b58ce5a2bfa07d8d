/*
 * Keeps the file tables and the tree control in step: a slot's item is the control's handle for
 * it, and its present flag tells whether that handle is in use. InitTree must come first, because
 * it stores the control and the root items that the later calls work on. AddFile looks the path up
 * with FindPath, then updates or appends a slot and has InsertItem show it, while RemoveFile takes
 * away just the item. ItemSlot maps an item of the control back to its slot.
 */
#include "app/shell/file_tree_ctrl.h"

#include <stdexcept>

#include "foundation/path_parts.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

const char* const kGroupNames[CFileTreeCtrl::kGroups] = {"Messages", "Source Files",
                                                        "Result Files", "Text Files"};

ui::Font TreeFont() {
  ui::Font font;
  font.face = "Arial";
  font.width = 10;
  font.weight = ui::kWeightBold;
  return font;
}

}  // namespace

void CFileTreeCtrl::InitTree(ui::TreeControl& tree) {
  tree_ = &tree;
  // Calling this again drops the slots as well as the items, so a TreeSlot kept from before must
  // not be used afterwards.
  for (auto& group : files_) group.clear();
  tree.SetFont(TreeFont());
  tree.SetBackgroundColour(ui::Rgb(160, 160, 240));
  tree.SetTextColour(ui::kWhite);
  tree.DeleteAllItems();
  tree.SetImageList(resources::kFileTreeImages, kImageWidth);
  for (int group = 0; group < kGroups; ++group)
    roots_[group] = tree.InsertItem(kGroupNames[group], ui::kTreeRoot, ui::kTreeLast, 2 * group,
                                    2 * group + 1);
}

TreeSlot CFileTreeCtrl::AddFile(const std::string& path, const std::string& text, int group,
                                std::shared_ptr<CSourceData> data) {
  // The lookup covers all groups and comes before the range check, so the group argument does not
  // count for a listed path. A file listed in group 3 and added again with group 1 stays in group
  // 3, and data passed with it is not stored.
  TreeSlot found = FindPath(path);
  if (found.group >= 0) {
    FileSlot& file = At(found);
    file.text = text;
    if (data != nullptr && found.group == 1) file.data = std::move(data);
    // A closed file returns as a new last item of its group but keeps its slot number, so the
    // order on screen can differ from the slot order.
    if (!file.present) InsertItem(found.group, file);
    SelectFile(found);
    return found;
  }
  // Group 0 is refused as well, so the first root never gets files.
  if (group < 1 || group >= kGroups) throw std::out_of_range("no file group " + std::to_string(group));
  // Growing the vector can move its slots, which invalidates references obtained earlier from
  // Path, Text or Data.
  FileSlot& file = files_[group].emplace_back();
  file.path = path;
  file.text = text;
  if (group == 1) file.data = std::move(data);
  InsertItem(group, file);
  TreeSlot added{group, static_cast<int>(files_[group].size()) - 1};
  SelectFile(added);
  return added;
}

void CFileTreeCtrl::InsertItem(int group, FileSlot& file) {
  file.present = true;
  file.item = tree_->InsertItem(GetPathPart(file.path, 1), roots_[group], ui::kTreeLast,
                                2 * group, 2 * group + 1);
  tree_->Expand(roots_[group]);
}

TreeSlot CFileTreeCtrl::ItemSlot(ui::TreeItem item) const {
  // Before InitTree the roots are 0 too, and without this test item 0 would be taken for the first
  // root.
  if (item == 0) return {};
  for (int group = 0; group < kGroups; ++group) {
    if (roots_[group] == item) return {group, -1};
    const auto& files = files_[group];
    for (int slot = 0; slot < static_cast<int>(files.size()); ++slot)
      if (files[slot].present && files[slot].item == item) return {group, slot};
  }
  return {};
}

TreeSlot CFileTreeCtrl::FindPath(const std::string& path) const {
  for (int group = 0; group < kGroups; ++group) {
    const auto& files = files_[group];
    for (int slot = 0; slot < static_cast<int>(files.size()); ++slot)
      if (files[slot].path == path) return {group, slot};
  }
  return {};
}

void CFileTreeCtrl::SelectFile(TreeSlot slot) {
  if (slot.group < 0 || slot.group >= kGroups) return;
  if (slot.slot < 0) {
    tree_->Select(roots_[slot.group]);
  } else if (IsPresent(slot)) {
    tree_->Select(At(slot).item);
  }
}

void CFileTreeCtrl::RemoveFile(TreeSlot slot) {
  if (!IsPresent(slot)) return;
  FileSlot& file = At(slot);
  tree_->DeleteItem(file.item);
  file.present = false;
  file.item = 0;
}

bool CFileTreeCtrl::Exists(TreeSlot slot) const {
  return slot.group >= 0 && slot.group < kGroups && slot.slot >= 0 &&
         slot.slot < static_cast<int>(files_[slot.group].size());
}

bool CFileTreeCtrl::IsPresent(TreeSlot slot) const { return Exists(slot) && At(slot).present; }

const std::string& CFileTreeCtrl::Path(TreeSlot slot) const { return At(slot).path; }
const std::string& CFileTreeCtrl::Text(TreeSlot slot) const { return At(slot).text; }
const std::shared_ptr<CSourceData>& CFileTreeCtrl::Data(TreeSlot slot) const {
  return At(slot).data;
}

int CFileTreeCtrl::FileCount(int group) const {
  return group >= 0 && group < kGroups ? static_cast<int>(files_[group].size()) : 0;
}

const CFileTreeCtrl::FileSlot& CFileTreeCtrl::At(TreeSlot slot) const {
  // A root's slot of -1 fails here as well, whereas a closed file's slot passes.
  if (!Exists(slot))
    throw std::out_of_range("no file slot " + std::to_string(slot.group) + "," +
                            std::to_string(slot.slot));
  return files_[slot.group][slot.slot];
}

CFileTreeCtrl::FileSlot& CFileTreeCtrl::At(TreeSlot slot) {
  return const_cast<FileSlot&>(std::as_const(*this).At(slot));
}
