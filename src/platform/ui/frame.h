#pragma once
// The frame window: menu bar, accelerators, toolbar, status bar, a client
// (usually splitters holding views), the active view and its document.
// Commands route active view -> document -> frame -> application; the menu,
// the toolbar and the status panes take their states from that chain
// (entries nobody handles are disabled). The frame translates accelerators
// before a key reaches a window, accepts dropped files, and asks the
// document before it closes.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bars.h"
#include "platform/ui/menu.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Frame : public Window {
 public:
  explicit Frame(int id = 0) : Window(id) {}

  Menu& MenuBar() { return menu_; }
  void LoadMenu(int menu_id);
  void LoadAccelerators(int table_id);
  Toolbar& CreateToolbar(int toolbar_id);
  // Uses a toolbar of a derived class (a labelled toolbar, already loaded).
  Toolbar& SetToolbar(std::unique_ptr<Toolbar> toolbar);
  StatusBar& CreateStatusBar(const std::vector<int>& indicators);
  Toolbar* GetToolbar() { return OwnChild(toolbar_); }
  StatusBar* GetStatusBar() { return OwnChild(status_bar_); }

  // The client area's window (a splitter or a view); owned.
  Window& SetClient(std::unique_ptr<Window> client);
  Window* Client() { return OwnChild(client_); }

  // The active view: a view inside this frame, else nullptr (a view that
  // was replaced or deleted is no longer active).
  View* ActiveView() const;
  void SetActiveView(View* view) { active_view_ = view; }
  // The document of the active view, else the one set with SetDocument
  // (nullptr once that document is gone).
  Document* ActiveDocument() const;
  void SetDocument(Document* document);

  // Update-UI of the menu, as when it opens.
  void UpdateMenu() { menu_.ApplyCommandStates(*this, true); }
  // A menu of the menu bar opened or closed (a backend calls these; the
  // frame may use them for its status-bar prompts).
  virtual void OnMenuOpen() {}
  virtual void OnMenuClose() {}
  // The user opened the menu and chose a command (nothing when disabled).
  bool ChooseMenuCommand(int command_id);
  // The user dropped files on the frame.
  void DropFiles(const std::vector<std::string>& paths) { OnDropFiles(paths); }
  virtual void OnDropFiles(const std::vector<std::string>& /*paths*/) {}

  // Shows the frame maximised (the main window at start-up).
  void ShowMaximised();
  bool IsMaximised() const { return maximised_; }

  // Closing: the document may refuse.
  virtual bool CanClose();
  void OnClose() override;

  void CommandChain(std::vector<CommandTarget*>& chain) override;
  bool PreTranslateInput(const InputEvent& event) override;
  void OnIdleUpdate() override;
  void OnSize(int cx, int cy) override;

 private:
  // A window made by this frame while it is still its child.
  template <typename T>
  T* OwnChild(const WeakLink<T>& link) const {
    T* child = link.Get();
    return child != nullptr && child->Parent() == this ? child : nullptr;
  }

  Menu menu_;
  AcceleratorTable accelerators_;
  WeakLink<Toolbar> toolbar_;
  WeakLink<StatusBar> status_bar_;
  WeakLink<Window> client_;
  WeakLink<View> active_view_;
  WeakLink<Document> document_;
  bool maximised_ = false;
};

// A static splitter: a grid of panes, each holding one window (a view or a
// nested splitter). Column widths and row heights are the sizes the panes
// were created with; the last column and row take what is left.
class Splitter : public Window {
 public:
  Splitter(int rows, int cols, int id = 0);
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // The id of a pane's window (as the platform numbers them).
  static int PaneId(int row, int col) { return 0xE900 + row * 16 + col; }

  Window& CreateView(int row, int col, std::unique_ptr<Window> view, Size size);
  Window* Pane(int row, int col) const;
  void DeleteView(int row, int col);
  // Deletes the pane's window, creates the new one at `size`, lays the
  // panes out and calls the new view's OnInitialUpdate.
  Window& ReplaceView(int row, int col, std::unique_ptr<Window> view, Size size);
  void RecalcLayout();
  void OnSize(int cx, int cy) override;
  // The user dragged the border on the right of column `col` to `x`, or the
  // border below row `row` to `y` (client coordinates): the panes before it
  // take the new size, the last pane what is left, and the panes are laid out.
  void MoveColumnBorder(int col, int x);
  void MoveRowBorder(int row, int y);

 private:
  int Index(int row, int col) const;
  int rows_;
  int cols_;
  std::vector<WeakLink<Window>> panes_;
  std::vector<int> widths_;
  std::vector<int> heights_;
};

}  // namespace platform::ui
