/*
 * Runs a frame window with its menu, accelerators, bars and client, and a splitter that arranges
 * windows in rows and columns. Menu choices and accelerator keys both end in RouteCommand, and
 * CommandChain lists the targets from the active view outwards to the application. Bars, client
 * and panes are owned as children, while the frame and splitter hold only links to them, so
 * replacing one means removing the old child first. The splitter derives every pane's rectangle
 * from stored column widths and row heights.
 */
#include "platform/ui/frame.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/resources.h"

namespace platform::ui {

void Frame::LoadMenu(int menu_id) {
  menu_ = Menu(AppResources().Menu(menu_id));
  menu_.SetOwnerWindow(this);
  Changed({ChangeKind::kItems});
}

void Frame::LoadAccelerators(int table_id) {
  accelerators_ = AcceleratorTable(AppResources().Accelerators(table_id));
}

Toolbar& Frame::CreateToolbar(int toolbar_id) {
  auto toolbar = std::make_unique<Toolbar>(toolbar_id);
  toolbar->Load(AppResources().Toolbar(toolbar_id));
  return SetToolbar(std::move(toolbar));
}

Toolbar& Frame::SetToolbar(std::unique_ptr<Toolbar> toolbar) {
  if (Toolbar* old = GetToolbar()) RemoveChild(*old);
  Toolbar& added = *toolbar;
  toolbar_ = &added;
  AddChild(std::move(toolbar));
  return added;
}

StatusBar& Frame::CreateStatusBar(const std::vector<int>& indicators) {
  if (StatusBar* old = GetStatusBar()) RemoveChild(*old);
  auto status_bar = std::make_unique<StatusBar>();
  status_bar->SetIndicators(indicators);
  StatusBar& added = *status_bar;
  status_bar_ = &added;
  AddChild(std::move(status_bar));
  return added;
}

Window& Frame::SetClient(std::unique_ptr<Window> client) {
  if (Window* old = Client()) RemoveChild(*old);
  Window& added = AddChild(std::move(client));
  client_ = &added;
  added.SetRect(ClientRect());
  return added;
}

View* Frame::ActiveView() const {
  View* view = active_view_.Get();
  // A view that has since moved to another frame, or to none, no longer counts as active here.
  return view != nullptr && view->GetParentFrame() == this ? view : nullptr;
}

void Frame::SetDocument(Document* document) { document_ = document; }

Document* Frame::ActiveDocument() const {
  // The active view's document wins; the one given to SetDocument serves only when there is no
  // active view or it has no document.
  if (View* view = ActiveView(); view != nullptr && view->GetDocument() != nullptr)
    return view->GetDocument();
  return document_.Get();
}

bool Frame::ChooseMenuCommand(int command_id) {
  // Goes through the steps of opening the menu, so that IsEnabled below sees fresh command states.
  OnMenuOpen();
  UpdateMenu();
  OnMenuClose();
  if (!menu_.IsEnabled(command_id)) return false;
  return RouteCommand(command_id);
}

void Frame::ShowMaximised() {
  maximised_ = true;
  // Reported before Show, so the backend knows the state by the time the window appears.
  Changed({ChangeKind::kState});
  Show(true);
}

bool Frame::CanClose() {
  Document* document = ActiveDocument();
  return document == nullptr || document->CanCloseFrame(*this);
}

void Frame::OnClose() {
  if (!CanClose()) return;
  // Told before Destroy(), while the frame still exists.
  if (Document* document = ActiveDocument()) document->OnCloseDocument();
  Destroy();
}

void Frame::CommandChain(std::vector<CommandTarget*>& chain) {
  if (View* view = ActiveView()) chain.push_back(view);
  if (Document* document = ActiveDocument()) chain.push_back(document);
  // The order is the priority: view, document, frame, application.
  chain.push_back(this);
  if (Application* app = Application::Instance()) chain.push_back(app);
}

bool Frame::PreTranslateInput(const InputEvent& event) {
  auto command = accelerators_.Translate(event);
  if (!command) return false;
  // A key that matches an accelerator is used up even when its command is disabled, so true is
  // returned either way.
  if (IsCommandEnabled(*command)) RouteCommand(*command);
  return true;
}

void Frame::OnIdleUpdate() {
  if (Toolbar* toolbar = GetToolbar()) toolbar->ApplyCommandStates(*this);
  if (StatusBar* status_bar = GetStatusBar()) status_bar->ApplyCommandStates(*this);
}

void Frame::OnSize(int, int) {
  if (Window* client = Client()) client->SetRect(ClientRect());
}

Splitter::Splitter(int rows, int cols, int id)
    : Window(id), rows_(rows), cols_(cols), panes_(rows * cols), widths_(cols, 0),
      heights_(rows, 0) {}

int Splitter::Index(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
    throw std::out_of_range("no splitter pane " + std::to_string(row) + "," + std::to_string(col));
  // Row-major: in a splitter of 2 rows and 3 columns, pane (1,2) has index 5.
  return row * cols_ + col;
}

Window* Splitter::Pane(int row, int col) const {
  Window* pane = panes_[Index(row, col)].Get();
  // A window that was given another parent leaves its pane empty.
  return pane != nullptr && pane->Parent() == this ? pane : nullptr;
}

Window& Splitter::CreateView(int row, int col, std::unique_ptr<Window> view, Size size) {
  // Both checks come before any change, so a bad position or a taken pane throws with the layout
  // untouched.
  int index = Index(row, col);
  if (Pane(row, col) != nullptr) throw std::logic_error("splitter pane is taken");
  view->SetId(PaneId(row, col));
  // Sizes belong to the whole column and row, so the view created last in a column sets its width
  // for all panes there.
  widths_[col] = size.cx;
  heights_[row] = size.cy;
  Window& created = AddChild(std::move(view));
  panes_[index] = &created;
  RecalcLayout();
  return created;
}

void Splitter::DeleteView(int row, int col) {
  Window* pane = Pane(row, col);
  // The link is cleared first, so Pane() already reports the place as empty during the removal.
  panes_[Index(row, col)] = nullptr;
  if (pane != nullptr) RemoveChild(*pane);
}

Window& Splitter::ReplaceView(int row, int col, std::unique_ptr<Window> view, Size size) {
  // The old view must go first, as CreateView throws on a taken pane.
  DeleteView(row, col);
  Window& created = CreateView(row, col, std::move(view), size);
  // CreateView does not call OnInitialUpdate; only a replacement gets it here, once it has its
  // place and size.
  if (auto* new_view = dynamic_cast<View*>(&created)) new_view->OnInitialUpdate();
  return created;
}

void Splitter::RecalcLayout() {
  Size client = ClientSize();
  int y = 0;
  for (int row = 0; row < rows_; ++row) {
    // The last row and column ignore their stored size and take what is left. In a client 300
    // wide, columns of 100 and 80 leave 120 for the third; in one 150 wide they leave 0.
    int height = row + 1 == rows_ ? std::max(client.cy - y, 0) : heights_[row];
    int x = 0;
    for (int col = 0; col < cols_; ++col) {
      int width = col + 1 == cols_ ? std::max(client.cx - x, 0) : widths_[col];
      if (Window* pane = Pane(row, col)) pane->SetRect({x, y, x + width, y + height});
      x += width;
    }
    y += height;
  }
}

void Splitter::OnSize(int, int) { RecalcLayout(); }

namespace {

// The size of the pane `index` when its far border moves to `border`, the
// panes before it keeping theirs; never below 0 nor past the client.
int SizeBeforeBorder(const std::vector<int>& sizes, int index, int border, int client) {
  int start = 0;
  for (int i = 0; i < index; ++i) start += sizes[i];
  // With sizes 100 and 80, index 1 and a client of 300, a border at 150 gives 50, at 60 gives 0
  // and at 400 gives 200. The inner max keeps the bounds in order when the earlier panes already
  // exceed the client.
  return std::clamp(border, start, std::max(client, start)) - start;
}

}  // namespace

void Splitter::MoveColumnBorder(int col, int x) {
  // The last column has no border to move. For the others only this column's stored width changes:
  // later ones shift and the last absorbs the difference.
  if (col < 0 || col + 1 >= cols_) return;
  widths_[col] = SizeBeforeBorder(widths_, col, x, ClientSize().cx);
  RecalcLayout();
}

void Splitter::MoveRowBorder(int row, int y) {
  if (row < 0 || row + 1 >= rows_) return;
  heights_[row] = SizeBeforeBorder(heights_, row, y, ClientSize().cy);
  RecalcLayout();
}

}  // namespace platform::ui
