#pragma once
// The file tree: the left pane of the main window. Every file the document
// opens is listed under the group of its type; clicking a listed file makes
// it the document's current file (a source file also makes its data set
// current, unless a working window is active); a double click opens it (in
// the text editor, or a result in a graph window); a right click offers a
// popup menu. The document reaches the tree through its private command
// (kTreeCommandId) with a code in m_treecmd.

#include "app/shell/file_tree_ctrl.h"
#include "platform/ui/menu.h"
#include "platform/ui/tree_control.h"
#include "platform/ui/view.h"

class CVeltrixpadDoc;

class CVeltrixpadTreeView : public platform::ui::View {
 public:
  // The tree control's id within the view; the popup timer's id.
  static constexpr int kTreeId = 1;
  static constexpr int kPopupTimer = 1;
  static constexpr int kPopupDelayMs = 200;

  CVeltrixpadTreeView();

  CFileTreeCtrl& Files() { return files_; }
  platform::ui::TreeControl& Tree() { return tree_; }
  // The group and slot of the last click.
  TreeSlot Selection() const { return selection_; }
  // The popup menu for the last click (its first submenu is shown).
  platform::ui::Menu PopupMenu();

  void OnInitialUpdate() override;
  void OnCreate() override;
  void OnSize(int cx, int cy) override;
  void OnNotify(const platform::ui::Notification& notification) override;
  bool PreTranslateInput(const platform::ui::InputEvent& event) override;
  void OnTimer(int timer_id) override;

 private:
  CVeltrixpadDoc& Doc() const;
  void OnTreeCommand();
  // Selects a source slot (the first, or the remembered one) and makes it
  // the document's current file.
  void SelectSourceFile(int slot, bool update_title);
  // What a left click, a double click and a right click on a slot do.
  void OnClick(TreeSlot hit);
  void OnDoubleClick(TreeSlot hit);
  void OnRightClick(TreeSlot hit);
  void ShowPopupMenu();
  void OnRefreshView();
  // After a double or right click on the control: when no item answered it
  // by the time the queue runs, the click hit nothing.
  void AwaitItemClick(bool CVeltrixpadTreeView::*awaiting,
                      void (CVeltrixpadTreeView::*on_nothing)(TreeSlot));

  platform::ui::TreeControl tree_;
  CFileTreeCtrl files_;
  bool initialised_ = false;
  TreeSlot selection_;
  platform::ui::Point right_click_point_;
  bool awaiting_double_click_ = false;
  bool awaiting_right_click_ = false;
};
