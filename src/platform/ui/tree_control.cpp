/*
 * Stores nodes in a map keyed by handle, while the order of siblings lives in the parent's child
 * list, or in a separate list for root items. Each item must therefore be in the map and in
 * exactly one sibling list, which insertion and deletion keep in step. Program-side setters report
 * changes through Changed; the user actions at the end also notify the parent window.
 */
#include "platform/ui/tree_control.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace platform::ui {

const TreeControl::Node& TreeControl::NodeOf(TreeItem item) const {
  auto found = items_.find(item);
  if (found == items_.end())
    throw std::logic_error("tree " + std::to_string(Id()) + " has no item " + std::to_string(item));
  return found->second;
}

TreeControl::Node& TreeControl::NodeOf(TreeItem item) {
  // The cast is sound because this overload runs only on a non-const tree, so the node found is
  // not const either.
  return const_cast<Node&>(std::as_const(*this).NodeOf(item));
}

// The root level has no node of its own, so handle 0 is mapped to the root list here and callers
// need no special case.
std::vector<TreeItem>& TreeControl::SiblingsOf(TreeItem parent) {
  return parent == kTreeRoot ? roots_ : NodeOf(parent).children;
}

const std::vector<TreeItem>& TreeControl::SiblingsOf(TreeItem parent) const {
  return parent == kTreeRoot ? roots_ : NodeOf(parent).children;
}

TreeItem TreeControl::InsertItem(const std::string& text, TreeItem parent, TreeItem after,
                                 int image, int selected_image) {
  // Throws before anything is stored, so a bad parent leaves the tree unchanged.
  if (parent != kTreeRoot) NodeOf(parent);  // must exist
  // Handles count up from 1 and are not reused, even after DeleteAllItems, so an old handle does
  // not come to mean a newer item.
  TreeItem item = next_++;
  items_[item] = Node{text, parent, {}, 0, image, selected_image, false};
  auto& siblings = SiblingsOf(parent);
  if (after == kTreeFirst) {
    siblings.insert(siblings.begin(), item);
  } else {
    // kTreeLast is found by no search, so it appends, as does a handle that is not among these
    // siblings. With siblings 5 and 7, inserting after 5 puts the item between them.
    auto place = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(place == siblings.end() ? siblings.end() : place + 1, item);
  }
  Changed({ChangeKind::kItems});
  return item;
}

bool TreeControl::DeleteItem(TreeItem item) {
  if (!Exists(item)) return false;
  // Iterates over a copy, because each recursive call erases the child from the original list.
  for (TreeItem child : std::vector<TreeItem>(NodeOf(item).children)) DeleteItem(child);
  // The item must leave its sibling list while its node still exists, since the parent is read
  // from that node.
  std::erase(SiblingsOf(NodeOf(item).parent), item);
  items_.erase(item);
  if (selected_ == item) selected_ = 0;
  Changed({ChangeKind::kItems});
  return true;
}

void TreeControl::DeleteAllItems() {
  items_.clear();
  roots_.clear();
  selected_ = 0;
  Changed({ChangeKind::kItems});
}

std::string TreeControl::ItemText(TreeItem item) const { return NodeOf(item).text; }

void TreeControl::SetItemText(TreeItem item, const std::string& text) {
  NodeOf(item).text = text;
  Changed({ChangeKind::kItems});
}

std::intptr_t TreeControl::ItemData(TreeItem item) const { return NodeOf(item).data; }

void TreeControl::SetItemData(TreeItem item, std::intptr_t data) {
  NodeOf(item).data = data;
}

std::pair<int, int> TreeControl::ItemImages(TreeItem item) const {
  const Node& node = NodeOf(item);
  return {node.image, node.selected_image};
}

void TreeControl::SetItemImages(TreeItem item, int image, int selected_image) {
  Node& node = NodeOf(item);
  node.image = image;
  node.selected_image = selected_image;
  Changed({ChangeKind::kItems});
}

TreeItem TreeControl::ParentItem(TreeItem item) const { return NodeOf(item).parent; }

TreeItem TreeControl::ChildItem(TreeItem item) const {
  const auto& children = SiblingsOf(item);
  return children.empty() ? 0 : children.front();
}

TreeItem TreeControl::NextSibling(TreeItem item) const {
  const auto& siblings = SiblingsOf(NodeOf(item).parent);
  auto place = std::find(siblings.begin(), siblings.end(), item);
  // The search succeeds because the item is in its parent's list; an unknown handle has already
  // thrown in NodeOf. The last sibling yields 0.
  return place + 1 == siblings.end() ? 0 : *(place + 1);
}

TreeItem TreeControl::PreviousSibling(TreeItem item) const {
  const auto& siblings = SiblingsOf(NodeOf(item).parent);
  auto place = std::find(siblings.begin(), siblings.end(), item);
  return place == siblings.begin() ? 0 : *(place - 1);
}

std::vector<TreeItem> TreeControl::Children(TreeItem item) const { return SiblingsOf(item); }

void TreeControl::SetImageList(int bitmap_id, int image_width) {
  image_bitmap_ = bitmap_id;
  image_width_ = image_width;
  Changed({ChangeKind::kItems});
}

bool TreeControl::Select(TreeItem item) {
  // Handle 0 is accepted and clears the selection.
  if (item != 0 && !Exists(item)) return false;
  selected_ = item;
  Changed({ChangeKind::kSelection});
  return true;
}

void TreeControl::Expand(TreeItem item, bool expanded) {
  NodeOf(item).expanded = expanded;
  Changed({ChangeKind::kItems});
}

bool TreeControl::IsExpanded(TreeItem item) const { return NodeOf(item).expanded; }

bool TreeControl::Choose(TreeItem item) {
  if (!Usable() || !Exists(item)) return false;
  // Choosing the item already selected succeeds without a second kSelChange.
  if (selected_ != item) {
    Select(item);
    NotifyParent(Notify::kSelChange, item);
  }
  return true;
}

bool TreeControl::DoubleClick(TreeItem item) {
  // Selection comes first, so the parent receives any kSelChange before kDoubleClicked.
  if (!Choose(item)) return false;
  NotifyParent(Notify::kDoubleClicked, item);
  return true;
}

// Leaves the selection where it is; the handler learns the clicked item from the notification.
bool TreeControl::RightClick(TreeItem item) {
  if (!Usable() || !Exists(item)) return false;
  NotifyParent(Notify::kRightClick, item);
  return true;
}

}  // namespace platform::ui
