/*
 * Turns clicks in the tree and commands from the document into changes of the document's current
 * file. A notification from the control carries an item, which becomes a TreeSlot before OnClick,
 * OnDoubleClick or OnRightClick handles it; each of them stores it in selection_, which the popup
 * menu and its commands read later. In the other direction, OnTreeCommand reads the code in
 * m_treecmd and adds, closes or reselects files. While m_working is nonzero, clicks and
 * reselections leave the document's source path and data set as they are.
 */
#include "app/shell/file_tree_view.h"


#include "app/shell/document.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

// The method commands a source file's popup menu offers, 0 for a separator.
constexpr struct {
  int id;
  const char* text;
} kSourceMethods[] = {
    {resources::cmd::kMethodSingleMarker, "Single Marker Analysis"},
    {0, ""},
    {resources::cmd::kMethodIm, "Interval Mapping"},
    {resources::cmd::kMethodCim, "Composite Interval Mapping"},
    {resources::cmd::kMethodMim, "Multiple Interval Mapping"},
    {0, ""},
    {resources::cmd::kMethodMultiTraits, "Multiple Trait Analysis"},
    {resources::cmd::kMethodCategoryTrait, "Category Trait Analysis"},
    {0, ""},
    {resources::cmd::kMethodBayesian, "Bayesian Interval Mapping"},
};

}  // namespace

CVeltrixpadTreeView::CVeltrixpadTreeView() : tree_(kTreeId) {
  tree_.SetStyle(ui::style::kHasButtons | ui::style::kHasLines | ui::style::kBorder);
  AttachChild(tree_);
  using namespace resources::cmd;
  OnCommandId(kTreeCommandId, [this] { OnTreeCommand(); });
  OnCommandId(kTreeOpenWithNotepad, [this] {
    // The selection may be a root or nothing at all, and Path would throw for either.
    if (files_.Exists(selection_)) Doc().ShowInTextEditor(files_.Path(selection_));
  });
  OnCommandId(kTreeOpenFile, [this] { Doc().OnFileOpen(); });
  // Closing goes through the document and ends in the kTreeCloseSelected case of OnTreeCommand,
  // which decides whether the file may be closed.
  OnCommandId(kTreeCloseFile, [this] { Doc().PostTreeCommand(kTreeCloseSelected); });
  OnCommandId(kTreeRefreshView, [this] { OnRefreshView(); });
  OnCommandId(kTreeOpenWithGraph, [this] {
    if (files_.Exists(selection_)) Doc().ShowResultGraph(files_.Path(selection_));
  });
}

CVeltrixpadDoc& CVeltrixpadTreeView::Doc() const {
  return static_cast<CVeltrixpadDoc&>(*GetDocument());
}

void CVeltrixpadTreeView::OnInitialUpdate() {
  // A second InitTree would empty the tables and lose every listed file, so later calls do
  // nothing.
  if (initialised_) return;
  initialised_ = true;
  files_.InitTree(tree_);
}

void CVeltrixpadTreeView::OnCreate() { tree_.SetRect(ClientRect()); }

void CVeltrixpadTreeView::OnSize(int cx, int cy) { tree_.SetRect({0, 0, cx, cy}); }

void CVeltrixpadTreeView::OnNotify(const ui::Notification& notification) {
  if (notification.id != kTreeId) return View::OnNotify(notification);
  TreeSlot hit = files_.ItemSlot(notification.value);
  switch (notification.code) {
    case ui::Notify::kSelChange:
      OnClick(hit);
      break;
    case ui::Notify::kDoubleClicked:
      // Clearing the flag tells the call posted by AwaitItemClick that an item answered, so the
      // double click is not handled a second time as a click on nothing.
      awaiting_double_click_ = false;
      OnDoubleClick(hit);
      break;
    case ui::Notify::kRightClick:
      awaiting_right_click_ = false;
      OnRightClick(hit);
      break;
    default:
      View::OnNotify(notification);
  }
}

bool CVeltrixpadTreeView::PreTranslateInput(const ui::InputEvent& event) {
  switch (event.kind) {
    case ui::InputKind::kLButtonDown:
      Activate();
      break;
    case ui::InputKind::kLButtonDoubleClick:
      AwaitItemClick(&CVeltrixpadTreeView::awaiting_double_click_, &CVeltrixpadTreeView::OnDoubleClick);
      break;
    case ui::InputKind::kRButtonDown:
      Activate();
      // The point is kept because the menu opens later, from the timer.
      right_click_point_ = event.point;
      AwaitItemClick(&CVeltrixpadTreeView::awaiting_right_click_, &CVeltrixpadTreeView::OnRightClick);
      break;
    default:
      break;
  }
  return false;
}

void CVeltrixpadTreeView::AwaitItemClick(bool CVeltrixpadTreeView::*awaiting,
                                         void (CVeltrixpadTreeView::*on_nothing)(TreeSlot)) {
  // The control answers a click on an item with a notification before the
  // queue runs again; the toolkit tells of a click on empty space only here.
  this->*awaiting = true;
  // The call holds the window handle instead of this, since the view may be gone when the queue
  // runs; the cast then gives null and nothing happens. The two member pointers let double and
  // right clicks share this code.
  ui::Loop().PostCall([handle = Handle(), awaiting, on_nothing] {
    auto* view = dynamic_cast<CVeltrixpadTreeView*>(ui::FromHandle(handle));
    if (view == nullptr || !(view->*awaiting)) return;
    view->*awaiting = false;
    (view->*on_nothing)(TreeSlot{});
  });
}

void CVeltrixpadTreeView::OnTreeCommand() {
  CVeltrixpadDoc& doc = Doc();
  switch (doc.m_treecmd) {
    case kTreeAddCurrentFile: {
      if (doc.m_filetype < kSourceGroup || doc.m_filetype > kTextGroup) return;
      selection_ = files_.AddFile(doc.m_filepath, doc.m_filetext, doc.m_filetype,
                                  doc.m_filetype == kSourceGroup ? doc.m_pSrcData : nullptr);
      if (doc.m_working == 0) doc.m_treesel = selection_.slot;
      break;
    }
    case kTreeCloseSelected:
      // The first source file cannot be closed, nor can a root, whose slot is -1. After a close
      // the first source file becomes current, so the document does not stay on the closed one.
      if (selection_.slot >= 0 && selection_ != TreeSlot{kSourceGroup, 0}) {
        files_.RemoveFile(selection_);
        SelectSourceFile(0, true);
      }
      break;
    case kTreeReselectRemembered:
      SelectSourceFile(doc.m_treememo, doc.m_working == 0);
      break;
    case kTreeAddResultList:
      // Each pass overwrites selection_, so the last result added ends up selected. The count is
      // capped at the size of the document's arrays.
      for (int i = 0; i < doc.m_rltnum && i < kResultListSize; ++i)
        selection_ = files_.AddFile(doc.m_rltpath[i], doc.m_rlttext[i], doc.m_rltgroup[i]);
      break;
    default:
      break;
  }
}

void CVeltrixpadTreeView::SelectSourceFile(int slot, bool update_title) {
  TreeSlot source{kSourceGroup, slot};
  // A closed file passes this test because its slot keeps text and data. It still becomes the
  // document's current file, and just the highlighting in the tree is left out.
  if (!files_.Exists(source)) return;
  CVeltrixpadDoc& doc = Doc();
  selection_ = source;
  doc.m_filetext = files_.Text(source);
  doc.m_filetype = kSourceGroup;
  doc.m_treesel = slot;
  // A working window keeps the source it was started on.
  if (doc.m_working == 0) {
    doc.m_srcpath = files_.Path(source);
    doc.m_pSrcData = files_.Data(source);
  }
  if (update_title && doc.m_working == 0) doc.UpdateTitle();
  files_.SelectFile(source);
  // OnClick is called directly so that the working folder is set and the views are updated even
  // when SelectFile had no item to select.
  OnClick(source);
}

void CVeltrixpadTreeView::OnClick(TreeSlot hit) {
  selection_ = hit;
  // A click on nothing clears the selection but leaves the document's current file alone.
  if (hit.group < 0) return;
  CVeltrixpadDoc& doc = Doc();
  // A root stands for a message page, not a file: a click on the root of group 2 gives m_filetype
  // 0, m_msgindex 2 and m_treesel -1.
  if (hit.slot < 0) {
    doc.m_filetype = 0;
    doc.m_msgindex = hit.group;
    doc.m_treesel = -1;
  } else {
    doc.m_filetype = hit.group;
    doc.m_treesel = hit.slot;
    doc.m_filetext = files_.Text(hit);
    // With a working window active, a source file's text is still shown, but the source path,
    // folder, title and data set stay with the file the work began on.
    if (hit.group == kSourceGroup && doc.m_working == 0) {
      doc.m_srcpath = files_.Path(hit);
      doc.m_workdir = GetPathPart(doc.m_srcpath, 0);
      doc.UpdateTitle();
      doc.m_pSrcData = files_.Data(hit);
    }
  }
  doc.UpdateAllViews(nullptr);
}

void CVeltrixpadTreeView::OnDoubleClick(TreeSlot hit) {
  selection_ = hit;
  CVeltrixpadDoc& doc = Doc();
  doc.m_filetype = hit.group;
  doc.m_treesel = hit.slot;
  if (hit.slot >= 0) {
    if (hit.group == kResultGroup) doc.ShowResultGraph(files_.Path(hit));
    else doc.ShowInTextEditor(files_.Path(hit));
  } else if (hit.group != kMessagesGroup) {
    doc.OnFileOpen();
  }
}

void CVeltrixpadTreeView::OnRightClick(TreeSlot hit) {
  selection_ = hit;
  Doc().m_filetype = hit.group;
  // The menu is built when the timer fires, from selection_ as it stands then, and not from the
  // slot hit here.
  SetTimer(kPopupTimer, kPopupDelayMs);
}

void CVeltrixpadTreeView::OnTimer(int timer_id) {
  if (timer_id != kPopupTimer) return;
  // The timer is stopped before the menu opens, so one right click brings up one menu.
  KillTimer(kPopupTimer);
  ShowPopupMenu();
}

ui::Menu CVeltrixpadTreeView::PopupMenu() {
  using namespace resources::cmd;
  ui::Menu menu(ui::AppResources().Menu(resources::kFileTreePopup));
  ui::Menu& popup = *menu.SubMenu(0);
  // Roots and empty space both have slot -1, and neither has a file for these three commands to
  // act on.
  if (selection_.slot < 0) {
    for (int id : {kTreeOpenWithNotepad, kTreeCloseFile, kTreeRefreshView}) popup.Remove(id);
  } else {
    // This matches OnTreeCommand, which refuses to close the first source file.
    if (selection_ == TreeSlot{kSourceGroup, 0}) popup.Remove(kTreeCloseFile);
    if (selection_.group == kSourceGroup) {
      popup.AppendSeparator();
      for (const auto& method : kSourceMethods) {
        if (method.id == 0) popup.AppendSeparator();
        else popup.Append(method.id, method.text);
      }
    } else if (selection_.group == kResultGroup) {
      popup.AppendSeparator();
      popup.Append(kTreeOpenWithGraph, "Open with Graph");
    }
  }
  // The method commands act and are enabled as the document's commands.
  for (int id : popup.Commands()) popup.Enable(id, IsCommandEnabled(id));
  return menu;
}

void CVeltrixpadTreeView::ShowPopupMenu() {
  // The root of Messages gets no menu, but a right click on empty space does, because its group is
  // -1.
  if (selection_ == TreeSlot{kMessagesGroup, -1}) return;
  ui::Menu menu = PopupMenu();
  menu.SubMenu(0)->TrackPopup(*this, right_click_point_);
}

void CVeltrixpadTreeView::OnRefreshView() {
  if (!files_.Exists(selection_)) return;
  // The path is copied because opening a file can add a slot, and the reference from Path would
  // not survive the table's growth.
  const std::string path = files_.Path(selection_);
  if (!CanReadFile(path)) return;
  if (!Doc().OpenFileOfType(path, GetFileKind(path), LoadProgress::kShown))
    files_.SelectFile(selection_);
}
