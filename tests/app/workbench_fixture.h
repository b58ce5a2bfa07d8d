#pragma once
// The workbench started headless in a scratch folder, without its splash
// window: the application object with its document, main window (1000 x
// 700), file tree and text view, the settings kept in the scratch folder,
// a desktop text editor installed (the only program on $PATH), and
// source-data texts made from the reader's backcross fixture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../foundation/in_scratch_folder.h"
#include "../foundation/programs_on_path.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/file_tree_view.h"
#include "app/shell/main_frame.h"
#include "app/shell/text_view.h"
#include "app/shell/window_registry.h"
#include "foundation/whole_file.h"
#include "platform/settings.h"
#include "platform/ui/controls.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"

class WorkbenchTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    platform::UseSettingsFile(folder().File("settings.ini"));
    editor = programs.Install("gedit");
    resources::RegisterAll();
    Start(ParseStartOptions({"/Embedding"}));
  }
  void Start(StartOptions options) {
    app.reset();
    app = std::make_unique<CVeltrixpadApp>(std::move(options), platform::ui::Size{1000, 700});
    ASSERT_TRUE(app->InitInstance());
    script.PumpUntilIdle();
  }
  void TearDown() override {
    app.reset();
    ShellWindows().Clear();
    InScratchFolder::TearDown();
  }

  CVeltrixpadDoc& doc() { return *app->m_pDoc; }
  CMainFrame& frame() { return *app->MainFrame(); }
  CVeltrixpadTreeView& tree() { return frame().TreeView(); }
  CVeltrixpadView& text() { return frame().TextView(); }
  // The entries of a window's list, top to bottom.
  static std::vector<std::string> Entries(platform::ui::ComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.push_back(list.ItemText(i));
    return entries;
  }

  // The reader's backcross fixture (10 individuals, 2 traits, 1 other trait).
  static std::string BackcrossText() {
    return ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/dataset/backcross.mcd");
  }
  // Writes a file into a subfolder of the scratch folder (made when
  // missing) and returns its path.
  std::string WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::path path = folder().File(relative);
    std::filesystem::create_directories(path.parent_path());
    return folder().Write(relative, text);
  }
  // Opens a file through the document's routine and lets the tree add it.
  bool Open(const std::string& path, int type) {
    bool opened = doc().OpenFileOfType(path, type, LoadProgress::kHidden);
    script.PumpUntilIdle();
    return opened;
  }

  ProgramsOnPath programs;
  std::string editor;  // the text editor's path
  platform::ui::test::Script script;
  std::unique_ptr<CVeltrixpadApp> app;
};
