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
  if (toolbar_ != nullptr) RemoveChild(*toolbar_);
  toolbar_ = toolbar.get();
  AddChild(std::move(toolbar));
  return *toolbar_;
}

StatusBar& Frame::CreateStatusBar(const std::vector<int>& indicators) {
  auto status_bar = std::make_unique<StatusBar>();
  status_bar->SetIndicators(indicators);
  status_bar_ = status_bar.get();
  AddChild(std::move(status_bar));
  return *status_bar_;
}

Window& Frame::SetClient(std::unique_ptr<Window> client) {
  if (client_ != nullptr) RemoveChild(*client_);
  client_ = &AddChild(std::move(client));
  client_->SetRect(ClientRect());
  return *client_;
}

Document* Frame::ActiveDocument() const {
  if (active_view_ != nullptr && active_view_->GetDocument() != nullptr)
    return active_view_->GetDocument();
  return document_;
}

bool Frame::ChooseMenuCommand(int command_id) {
  OnMenuOpen();
  UpdateMenu();
  OnMenuClose();
  if (!menu_.IsEnabled(command_id)) return false;
  return RouteCommand(command_id);
}

void Frame::ShowMaximised() {
  maximised_ = true;
  Changed({ChangeKind::kState});
  Show(true);
}

bool Frame::CanClose() {
  Document* document = ActiveDocument();
  return document == nullptr || document->CanCloseFrame(*this);
}

void Frame::OnClose() {
  if (!CanClose()) return;
  if (Document* document = ActiveDocument()) document->OnCloseDocument();
  Destroy();
}

void Frame::CommandChain(std::vector<CommandTarget*>& chain) {
  if (active_view_ != nullptr) chain.push_back(active_view_);
  if (Document* document = ActiveDocument()) chain.push_back(document);
  chain.push_back(this);
  if (Application* app = Application::Instance()) chain.push_back(app);
}

bool Frame::PreTranslateInput(const InputEvent& event) {
  auto command = accelerators_.Translate(event);
  if (!command) return false;
  if (IsCommandEnabled(*command)) RouteCommand(*command);
  return true;
}

void Frame::OnIdleUpdate() {
  if (toolbar_ != nullptr) toolbar_->ApplyCommandStates(*this);
  if (status_bar_ != nullptr) status_bar_->ApplyCommandStates(*this);
}

void Frame::OnSize(int, int) {
  if (client_ != nullptr) client_->SetRect(ClientRect());
}

Splitter::Splitter(int rows, int cols, int id)
    : Window(id), rows_(rows), cols_(cols), panes_(rows * cols, nullptr), widths_(cols, 0),
      heights_(rows, 0) {}

int Splitter::Index(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_)
    throw std::out_of_range("no splitter pane " + std::to_string(row) + "," + std::to_string(col));
  return row * cols_ + col;
}

Window* Splitter::Pane(int row, int col) const { return panes_[Index(row, col)]; }

Window& Splitter::CreateView(int row, int col, std::unique_ptr<Window> view, Size size) {
  int index = Index(row, col);
  if (panes_[index] != nullptr) throw std::logic_error("splitter pane is taken");
  view->SetId(PaneId(row, col));
  widths_[col] = size.cx;
  heights_[row] = size.cy;
  Window& created = AddChild(std::move(view));
  panes_[index] = &created;
  RecalcLayout();
  return created;
}

void Splitter::DeleteView(int row, int col) {
  int index = Index(row, col);
  if (panes_[index] == nullptr) return;
  Window* pane = panes_[index];
  panes_[index] = nullptr;
  RemoveChild(*pane);
}

Window& Splitter::ReplaceView(int row, int col, std::unique_ptr<Window> view, Size size) {
  DeleteView(row, col);
  Window& created = CreateView(row, col, std::move(view), size);
  if (auto* new_view = dynamic_cast<View*>(&created)) new_view->OnInitialUpdate();
  return created;
}

void Splitter::RecalcLayout() {
  Size client = ClientSize();
  int y = 0;
  for (int row = 0; row < rows_; ++row) {
    int height = row + 1 == rows_ ? std::max(client.cy - y, 0) : heights_[row];
    int x = 0;
    for (int col = 0; col < cols_; ++col) {
      int width = col + 1 == cols_ ? std::max(client.cx - x, 0) : widths_[col];
      if (Window* pane = panes_[row * cols_ + col]) pane->SetRect({x, y, x + width, y + height});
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
  return std::clamp(border, start, std::max(client, start)) - start;
}

}  // namespace

void Splitter::MoveColumnBorder(int col, int x) {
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
