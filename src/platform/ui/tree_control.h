#pragma once
// A tree of text items with images and data, one selected item, expanded
// and collapsed branches. Items are addressed by handles (0: none; as a
// parent, 0 is the root level).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace platform::ui {

using TreeItem = int;
inline constexpr TreeItem kTreeRoot = 0;
inline constexpr TreeItem kTreeFirst = -1;  // insert as the first child
inline constexpr TreeItem kTreeLast = -2;   // insert as the last child

class TreeControl : public Control {
 public:
  explicit TreeControl(int id = 0) : Control(ControlKind::kTree, id) {}

  TreeItem InsertItem(const std::string& text, TreeItem parent = kTreeRoot,
                      TreeItem after = kTreeLast, int image = -1, int selected_image = -1);
  // Deletes an item with its descendants.
  bool DeleteItem(TreeItem item);
  void DeleteAllItems();
  int Count() const { return static_cast<int>(items_.size()); }
  bool Exists(TreeItem item) const { return items_.contains(item); }

  std::string ItemText(TreeItem item) const;
  void SetItemText(TreeItem item, const std::string& text);
  std::intptr_t ItemData(TreeItem item) const;
  void SetItemData(TreeItem item, std::intptr_t data);
  std::pair<int, int> ItemImages(TreeItem item) const;  // normal, selected
  void SetItemImages(TreeItem item, int image, int selected_image);

  TreeItem ParentItem(TreeItem item) const;
  TreeItem ChildItem(TreeItem item) const;  // the first child; kTreeRoot: the first root item
  TreeItem NextSibling(TreeItem item) const;
  TreeItem PreviousSibling(TreeItem item) const;
  std::vector<TreeItem> Children(TreeItem item) const;

  // The images of the items: a bitmap resource cut into squares.
  void SetImageList(int bitmap_id, int image_width);
  int ImageListBitmap() const { return image_bitmap_; }
  int ImageWidth() const { return image_width_; }

  TreeItem SelectedItem() const { return selected_; }
  bool Select(TreeItem item);  // as a program does: no notification
  void Expand(TreeItem item, bool expanded = true);
  bool IsExpanded(TreeItem item) const;

  // The user's actions: select (kSelChange when the selection moves),
  // double click (kDoubleClicked), right click (kRightClick).
  bool Choose(TreeItem item);
  bool DoubleClick(TreeItem item);
  bool RightClick(TreeItem item);

 private:
  struct Node {
    std::string text;
    TreeItem parent = kTreeRoot;
    std::vector<TreeItem> children;
    std::intptr_t data = 0;
    int image = -1;
    int selected_image = -1;
    bool expanded = false;
  };
  // The node of an item; throws std::logic_error when there is none.
  const Node& NodeOf(TreeItem item) const;
  Node& NodeOf(TreeItem item);
  std::vector<TreeItem>& SiblingsOf(TreeItem parent);
  const std::vector<TreeItem>& SiblingsOf(TreeItem parent) const;

  std::map<TreeItem, Node> items_;
  std::vector<TreeItem> roots_;
  TreeItem next_ = 1;
  TreeItem selected_ = 0;
  int image_bitmap_ = 0;
  int image_width_ = 16;
};

}  // namespace platform::ui
