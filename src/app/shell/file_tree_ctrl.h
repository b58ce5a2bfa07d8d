#pragma once
// The tables of the file tree and the operations on its tree control: four
// fixed groups ("Messages", "Source Files", "Result Files", "Text Files"),
// and in each group one slot per file ever listed there, with the file's
// path and whole text and, for a source file, its data set. Slots are never
// reused for another path; a closed file's slot keeps its path, text and data
// set and comes back when the same path is added again.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/tree_control.h"

class CSourceData;

// A group and a slot in it; slot -1 is the group's root, group -1 nothing.
struct TreeSlot {
  int group = -1;
  int slot = -1;
  friend bool operator==(const TreeSlot&, const TreeSlot&) = default;
};

class CFileTreeCtrl {
 public:
  static constexpr int kGroups = 4;
  // The tree's image list: group g shows image 2g, and 2g + 1 when selected.
  static constexpr int kImageWidth = 16;

  // Empties the tables and the control and inserts the four roots, with the
  // tree's font and colours.
  void InitTree(platform::ui::TreeControl& tree);

  // Lists a file in group `group` (or finds it listed under any group by
  // its exact path) and selects it. A listed file takes the new text and,
  // when one is given, the new data set. Returns the file's group and slot.
  TreeSlot AddFile(const std::string& path, const std::string& text, int group,
                   std::shared_ptr<CSourceData> data = nullptr);
  // The group and slot of a tree item: a root gives its group and -1.
  TreeSlot ItemSlot(platform::ui::TreeItem item) const;
  // The first listed slot of a path, searching groups 0 to 3; {-1, -1}.
  TreeSlot FindPath(const std::string& path) const;
  bool IsListed(const std::string& path) const { return FindPath(path).group >= 0; }
  // Selects a slot's item (a root with slot -1); nothing when it is not in
  // the tree.
  void SelectFile(TreeSlot slot);
  // Removes the slot's item from the tree; the slot keeps its contents.
  void RemoveFile(TreeSlot slot);

  // A file slot's contents.
  bool Exists(TreeSlot slot) const;
  bool IsPresent(TreeSlot slot) const;
  const std::string& Path(TreeSlot slot) const;
  const std::string& Text(TreeSlot slot) const;
  const std::shared_ptr<CSourceData>& Data(TreeSlot slot) const;
  int FileCount(int group) const;

 private:
  struct FileSlot {
    std::string path;
    std::string text;
    std::shared_ptr<CSourceData> data;  // source files only
    bool present = false;
    platform::ui::TreeItem item = 0;
  };
  const FileSlot& At(TreeSlot slot) const;
  FileSlot& At(TreeSlot slot);
  void InsertItem(int group, FileSlot& file);

  platform::ui::TreeControl* tree_ = nullptr;
  std::array<platform::ui::TreeItem, kGroups> roots_{};
  std::array<std::vector<FileSlot>, kGroups> files_;
};
