#include "app/shell/application.h"

#include <clocale>
#include <filesystem>
#include <strings.h>

#include "app/shell/about_dlg.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "app/shell/splash_window.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/message_loop.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

namespace {

bool IsNoSplashFlag(const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return false;
  const char* flag = argument.c_str() + 1;
  return strcasecmp(flag, "Embedding") == 0 || strcasecmp(flag, "Automation") == 0;
}

}  // namespace

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
  StartOptions options;
  for (const std::string& argument : arguments) {
    if (IsNoSplashFlag(argument)) options.show_splash = false;
    else options.files.push_back(argument);
  }
  return options;
}

CVeltrixpadApp::CVeltrixpadApp(StartOptions options, ui::Size window_size)
    : options_(std::move(options)),
      window_size_(window_size),
      recent_(platform::AppSettings(), kRecentFileCount) {
  using namespace resources::cmd;
  OnCommandRange(kFileMruFirst, kFileMruLast, [this](int id) { OnRecentFile(id); });
  OnUpdateCommand(kFileMruFirst, [this](ui::CommandState& state) {
    state.Enable(!recent_.Files().empty());
  });
  OnCommandId(kAppAbout, [this] {
    CAboutDlg about(frame_.get());
    about.DoModal();
  });
  OnCommandId(kAppExit, [this] {
    if (frame_ != nullptr && frame_->IsCreated()) frame_->OnClose();
  });
}

CVeltrixpadApp::~CVeltrixpadApp() {
  CSplashWindow::DestroySplash();
  // The views leave the document before it goes.
  frame_.reset();
  doc_.reset();
}

CVeltrixpadApp* CVeltrixpadApp::Instance() {
  return dynamic_cast<CVeltrixpadApp*>(Application::Instance());
}

bool CVeltrixpadApp::InitInstance() {
  // Dates and names follow the user's locale; numbers keep the "C" format
  // that files and engine runs rely on.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  CSplashWindow::SetSplashEnabled(options_.show_splash);
  doc_ = std::make_unique<CVeltrixpadDoc>();
  doc_->OnNewDocument();
  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->CreateMainWindow(window_size_, *doc_)) return false;
  SetMainWindow(frame_.get());
  UpdateRecentFileMenu();
  // Each file's path is taken from the folder the program started in, before
  // opening one moves the current directory.
  for (std::string& path : options_.files) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (!error) path = absolute.lexically_normal().string();
  }
  for (const std::string& path : options_.files) {
    if (!CanReadFile(path)) {
      platform::MessageBox("Veltrixpad cannot open the file <" + path + ">. ");
      return false;
    }
    OpenDocumentFile(path);
  }
  frame_->ShowMaximised();
  return true;
}

bool CVeltrixpadApp::PreTranslateMessage(ui::Window& /*target*/, const ui::InputEvent& event) {
  return CSplashWindow::FilterSplashMessage(event);
}

bool CVeltrixpadApp::OpenDocumentFile(const std::string& path) {
  if (!CanReadFile(path)) {
    platform::MessageBox("Veltrixpad cannot open the file <" + path + ">. ");
    return false;
  }
  if (!doc_->OnOpenDocument(path)) return false;
  AddToRecentFileList(doc_->m_filepath);
  // The file tree lists the current file when it handles the document's
  // posted command: it does so now, before another file becomes current.
  while (ui::Loop().DispatchOne()) {
  }
  return true;
}

void CVeltrixpadApp::AddToRecentFileList(const std::string& path) {
  recent_.Add(path);
  UpdateRecentFileMenu();
}

void CVeltrixpadApp::OnRecentFile(int command_id) {
  const int index = command_id - resources::cmd::kFileMruFirst;
  if (index < 0 || index >= static_cast<int>(recent_.Files().size())) return;
  const std::string path = recent_.Files()[index];
  if (!CanReadFile(path)) {
    platform::MessageBox("Veltrixpad cannot open the file <" + path + ">. ");
    recent_.Remove(index);
    UpdateRecentFileMenu();
    return;
  }
  OpenDocumentFile(path);
}

// The File menu lists the recent files in place of its "Recent File" entry,
// which shows (disabled) while the list is empty; each is named short (its
// name in the current folder), an '&' of its name shown as it is.
void CVeltrixpadApp::UpdateRecentFileMenu() {
  using namespace resources::cmd;
  if (frame_ == nullptr || frame_->MenuBar().Count() == 0) return;
  ui::Menu* file_menu = frame_->MenuBar().SubMenu(0);
  if (file_menu == nullptr) return;
  int place = -1;
  for (int position = file_menu->Count() - 1; position >= 0; --position) {
    const int id = file_menu->At(position).id;
    if (id < kFileMruFirst || id > kFileMruLast) continue;
    file_menu->RemoveAt(position);
    place = position;
  }
  if (place < 0) return;
  const std::vector<std::string>& files = recent_.Files();
  if (files.empty()) file_menu->Insert(place, kFileMruFirst, "Recent File");
  const std::string folder = platform::CurrentDirectory();
  for (int i = static_cast<int>(files.size()) - 1; i >= 0; --i) {
    std::string name = recent_.DisplayName(i, folder);
    for (std::size_t at = name.find('&'); at != std::string::npos; at = name.find('&', at + 2))
      name.insert(at, "&");
    file_menu->Insert(place, kFileMruFirst + i, "&" + std::to_string(i + 1) + " " + name);
  }
}
