#pragma once
// The application object of the workbench. It starts the program in a fixed
// order (locale, command line, recent-file list, document, main window,
// the files of the command line), feeds user input to the splash window
// first, and handles the commands of the application: About, Exit and the
// recent-file entries. One exists while the workbench runs.

#include <memory>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/drawing.h"

class CMainFrame;
class CVeltrixpadDoc;

// What the command line asks for.
struct StartOptions {
  std::vector<std::string> files;  // opened as source data, in order
  bool show_splash = true;
};

// Reads the command line after the program's name: paths to open, and the
// flags "/Embedding" and "/Automation" (also with "-", in any case), which
// start without the splash window.
StartOptions ParseStartOptions(const std::vector<std::string>& arguments);

class CVeltrixpadApp : public platform::ui::Application {
 public:
  static constexpr int kRecentFileCount = 6;

  // `window_size` is the main window's client size before it is maximised.
  CVeltrixpadApp(StartOptions options, platform::ui::Size window_size);
  ~CVeltrixpadApp() override;

  // The living application object, or nullptr.
  static CVeltrixpadApp* Instance();

  // Start-up; false when the main window cannot be made or a file of the
  // command line cannot be opened (the user has been told).
  bool InitInstance() override;
  bool PreTranslateMessage(platform::ui::Window& target,
                           const platform::ui::InputEvent& event) override;

  // Opens a file as source data as the command line, a dropped file and the
  // recent-file list do: a file that cannot be opened is reported; one that
  // loads enters the recent-file list and is listed in the file tree before
  // the call returns (so several files in a row are all listed). False when
  // it did not load.
  bool OpenDocumentFile(const std::string& path);
  void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& RecentFiles() const { return recent_.Files(); }

  CMainFrame* MainFrame() const { return frame_.get(); }
  // The files of the command line, as absolute paths once started.
  const std::vector<std::string>& StartFiles() const { return options_.files; }

  // The document, set by the main frame when it makes its panes.
  CVeltrixpadDoc* m_pDoc = nullptr;

 private:
  void OnRecentFile(int command_id);
  void UpdateRecentFileMenu();

  StartOptions options_;
  platform::ui::Size window_size_;
  platform::RecentFileList recent_;
  std::unique_ptr<CVeltrixpadDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
};
