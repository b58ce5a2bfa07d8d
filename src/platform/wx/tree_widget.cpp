// The tree control: the model's items with their texts, nesting, expanded
// branches and selection; the user's selection, double clicks, right clicks
// and expanding reach the model.

#include <algorithm>
#include <map>
#include <memory>

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "platform/ui/resources.h"
#include "platform/ui/tree_control.h"
#include "platform/wx/conversions.h"
#include "platform/wx/mirror.h"

namespace platform::wx {

namespace {

// Each toolkit item carries the model's item handle.
class ItemHandle : public wxTreeItemData {
 public:
  explicit ItemHandle(ui::TreeItem item) : item_(item) {}
  ui::TreeItem Item() const { return item_; }

 private:
  ui::TreeItem item_;
};

// Gives 0, which the selection and expansion handlers take as no item, for an invalid id and for
// an item without data such as the hidden root. The static_cast holds because AddChildren attaches
// only ItemHandle objects.
ui::TreeItem ModelItem(wxTreeCtrl* widget, const wxTreeItemId& id) {
  if (!id.IsOk()) return 0;
  auto* handle = static_cast<ItemHandle*>(widget->GetItemData(id));
  return handle != nullptr ? handle->Item() : 0;
}

}  // namespace

// Changes of the model's items rebuild the whole widget tree, while the user's events are
// translated back to model handles through ItemHandle. syncing_ keeps the two directions from
// feeding each other.
class TreeBinding : public Binding {
 public:
  TreeBinding(ui::TreeControl& model, wxTreeCtrl* widget) : Binding(model, widget), tree_(model) {
    widget->Bind(wxEVT_TREE_SEL_CHANGED, [this, widget](wxTreeEvent& event) {
      // Rebuilding and selecting from code can raise the same events as the user's actions;
      // without the syncing_ test they would be reported to the model as choices.
      if (LiveModel<ui::TreeControl>(widget) == nullptr || syncing_) return;
      ui::TreeItem item = ModelItem(widget, event.GetItem());
      if (item != 0 && item != tree_.SelectedItem()) tree_.Choose(item);
    });
    widget->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this, widget](wxTreeEvent& event) {
      if (LiveModel<ui::TreeControl>(widget) != nullptr)
        tree_.DoubleClick(ModelItem(widget, event.GetItem()));
    });
    widget->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, [this, widget](wxTreeEvent& event) {
      if (LiveModel<ui::TreeControl>(widget) != nullptr)
        tree_.RightClick(ModelItem(widget, event.GetItem()));
    });
    // Shared by the two handlers below. The model is told only when its state differs, so an item
    // that it already holds as expanded is not expanded again.
    auto expanded = [this, widget](wxTreeEvent& event, bool on) {
      if (LiveModel<ui::TreeControl>(widget) == nullptr || syncing_) return;
      ui::TreeItem item = ModelItem(widget, event.GetItem());
      if (item != 0 && tree_.IsExpanded(item) != on) tree_.Expand(item, on);
    };
    widget->Bind(wxEVT_TREE_ITEM_EXPANDED, [expanded](wxTreeEvent& e) { expanded(e, true); });
    widget->Bind(wxEVT_TREE_ITEM_COLLAPSED, [expanded](wxTreeEvent& e) { expanded(e, false); });
    BindInput(widget);
    // The tree takes every key for itself; Tab still moves on to the next
    // control (Shift+Tab to the one before), as in every other control.
    widget->Bind(wxEVT_KEY_DOWN, [widget](wxKeyEvent& event) {
      if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown()) {
        event.Skip();
        return;
      }
      widget->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                         : wxNavigationKeyEvent::IsForward);
    });
  }

 protected:
  wxTreeCtrl* Tree() const { return static_cast<wxTreeCtrl*>(Widget()); }
  void SyncText() override {}

  // The images come first because AddChildren checks image indexes against the list.
  // DeleteAllItems makes the stored ids invalid, so ids_ is emptied with it. SyncSelection runs
  // last, as it needs the new ids and clears syncing_ itself.
  void SyncItems() override {
    syncing_ = true;
    SyncImages();
    Tree()->DeleteAllItems();
    ids_.clear();
    wxTreeItemId root = Tree()->AddRoot(wxString());
    AddChildren(root, ui::kTreeRoot);
    syncing_ = false;
    SyncSelection();
  }

  void SyncState() override {
    Binding::SyncState();
    if (const ui::Colour* colour = Model().BackgroundColour())
      Tree()->SetBackgroundColour(wx::ToWx(*colour));
  }

  // A selected handle with no entry in ids_, for example when nothing is selected, clears the
  // widget's selection.
  void SyncSelection() override {
    syncing_ = true;
    auto found = ids_.find(tree_.SelectedItem());
    if (found != ids_.end()) Tree()->SelectItem(found->second);
    else Tree()->UnselectAll();
    syncing_ = false;
  }

 private:
  // The image list cut from the tree's bitmap, made again when the tree
  // names another bitmap.
  void SyncImages() {
    int bitmap = tree_.ImageListBitmap();
    if (bitmap == images_bitmap_) return;
    images_bitmap_ = bitmap;
    if (bitmap == 0 || !ui::AppResources().HasBitmap(bitmap)) {
      Tree()->SetImageList(nullptr);
      return;
    }
    const ui::BitmapResource& strip = ui::AppResources().Bitmap(bitmap);
    // At least 1, since a width of 0 would keep the loop below from advancing.
    int width = std::max(tree_.ImageWidth(), 1);
    auto* images = new wxImageList(width, strip.size.cy, true);
    // Only whole images are cut: a strip 50 pixels wide with width 16 gives images at 0, 16 and
    // 32, and the last 2 pixels are left out.
    for (int x = 0; x + width <= strip.size.cx; x += width)
      images->Add(ToWxBitmap(strip, {x, 0, x + width, strip.size.cy}));
    // Assigning hands the list to the control, which deletes it; SetImageList would leave that to
    // the caller.
    Tree()->AssignImageList(images);
  }

  // The images of an item, -1 for those the image list lacks.
  int ImageIndex(int image) const {
    wxImageList* images = Tree()->GetImageList();
    return images != nullptr && image >= 0 && image < images->GetImageCount() ? image : -1;
  }

  // Adds the branch depth first; the toolkit item owns its ItemHandle.
  void AddChildren(const wxTreeItemId& parent, ui::TreeItem item) {
    for (ui::TreeItem child : tree_.Children(item)) {
      auto [image, selected_image] = tree_.ItemImages(child);
      wxTreeItemId id = Tree()->AppendItem(parent, ToWx(tree_.ItemText(child)), ImageIndex(image),
                                           ImageIndex(selected_image), new ItemHandle(child));
      ids_[child] = id;
      AddChildren(id, child);
      // Expanded only after its children are added, because an item without children cannot be
      // opened.
      if (tree_.IsExpanded(child) && Tree()->ItemHasChildren(id)) Tree()->Expand(id);
    }
  }

  ui::TreeControl& tree_;
  // Toolkit ids by model handle, valid until the next SyncItems.
  std::map<ui::TreeItem, wxTreeItemId> ids_;
  int images_bitmap_ = 0;
  bool syncing_ = false;
};

std::unique_ptr<Binding> MakeTreeBinding(ui::TreeControl& tree, wxWindow* parent) {
  long style = wxTR_HIDE_ROOT | wxTR_SINGLE | wxTR_LINES_AT_ROOT;
  if ((tree.Style() & ui::style::kHasButtons) != 0) style |= wxTR_HAS_BUTTONS;
  // The toolkit draws lines unless told not to, so the model's missing style becomes a flag.
  if ((tree.Style() & ui::style::kHasLines) == 0) style |= wxTR_NO_LINES;
  auto* widget = new wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
  return std::make_unique<TreeBinding>(tree, widget);
}

}  // namespace platform::wx
