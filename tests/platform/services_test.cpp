#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "../foundation/programs_on_path.h"
#include "platform/headless_services.h"
#include "platform/launcher.h"
#include "platform/settings.h"
#include "platform/shared_page.h"
#include "platform/wait_cursor.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessDesktop().Reset();
    folder = std::filesystem::temp_directory_path() /
             ("veltrix-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
  }
  void TearDown() override {
    UseSettingsFile(DefaultSettingsPath());
    std::filesystem::remove_all(folder);
    HeadlessDesktop().Reset();
  }
  std::filesystem::path folder;
};

TEST_F(ServicesTest, SettingsSurviveARestartAndKeepSixRecentFiles) {
  std::string path = (folder / "veltrixpad" / "settings.ini").string();
  {
    Settings settings(path);
    EXPECT_EQ(settings.GetInt("bbf", "CX"), 0);
    EXPECT_TRUE(settings.WriteInt("bbf", "CX", 640));
    EXPECT_TRUE(settings.WriteInt("bbf", "CY", -1));
    RecentFileList recent(settings);
    for (int i = 1; i <= 7; ++i) recent.Add("/data/f" + std::to_string(i) + ".mcd");
    recent.Add("/data/f3.mcd");  // listed already: moves to the front
  }
  Settings reread(path);
  EXPECT_EQ(reread.GetInt("bbf", "CX"), 640);
  EXPECT_EQ(reread.GetInt("bbf", "CY"), -1);
  EXPECT_EQ(reread.GetString("bbf", "missing", "none"), "none");
  RecentFileList recent(reread);
  EXPECT_THAT(recent.Files(), ElementsAre("/data/f3.mcd", "/data/f7.mcd", "/data/f6.mcd",
                                          "/data/f5.mcd", "/data/f4.mcd", "/data/f2.mcd"));
}

// A number kept as a setting is read whole: "800px" was read as 800 and
// "99999999999" as 1215752191.
TEST_F(ServicesTest, ASettingThatIsNotWhollyAWholeNumberReadsAsTheFallback) {
  Settings settings((folder / "settings.ini").string());
  const struct {
    const char* kept;
    int read;
  } cases[] = {{"800px", 7}, {"99999999999", 7}, {"1.5", 7}, {"", 7}, {" -12 ", -12}};
  for (const auto& c : cases) {
    settings.WriteString("bbf", "CX", c.kept);
    EXPECT_EQ(settings.GetInt("bbf", "CX", 7), c.read) << c.kept;
  }
}

// A recent file is named in the menu by its name in the current folder,
// else by its path, whose middle folders give way to "..." past 30
// characters.
TEST_F(ServicesTest, RecentFilesAreNamedShortInTheMenu) {
  Settings settings((folder / "settings.ini").string());
  RecentFileList recent(settings);
  struct Case {
    std::string path;
    std::string current;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{
           {"/data/f1.mcd", "/data", "f1.mcd"},
           {"/data/f1.mcd", "/data/", "f1.mcd"},
           {"/data/sub/f1.mcd", "/data", "/data/sub/f1.mcd"},
           {"/home/user/projects/mice/2024/cross.mcd", "/tmp",
            "/home/.../mice/2024/cross.mcd"},
           {"/home/user/projects/mice/2024/a-long-file-name.mcd", "/tmp",
            "/home/.../a-long-file-name.mcd"},
           {"/home/user/projects/mice/an-even-longer-file-name-of-a-cross.mcd", "/tmp",
            "/home/.../an-even-longer-file-name-of-a-cross.mcd"}}) {
    recent.Add(c.path);
    EXPECT_EQ(recent.DisplayName(0, c.current), c.shown) << c.path;
  }
}

TEST_F(ServicesTest, TheDefaultSettingsFileLivesUnderTheConfigFolder) {
  const char* home = std::getenv("HOME");
  std::string saved_home = home != nullptr ? home : "";
  ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/u/.cfg/veltrixpad/settings.ini");
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DefaultSettingsPath(), "/home/u/.config/veltrixpad/settings.ini");
  ::setenv("HOME", saved_home.c_str(), 1);
}

TEST_F(ServicesTest, TheProgressPageIsSharedZeroFilledAndNeverCleared) {
  SharedPage& page = OpenSharedPage(kProgressPageName);
  EXPECT_EQ(&page, &OpenSharedPage("MMFDEMO"));
  EXPECT_EQ(OpenSharedPage("another page").ReadText(), "");
  std::thread writer([] { OpenSharedPage("MMFDEMO").WriteText("Trait 3: 45 %"); });
  writer.join();
  EXPECT_EQ(page.ReadText(), "Trait 3: 45 %");
  page.WriteText("* Cancel... *");
  EXPECT_EQ(page.ReadText(), "* Cancel... *");
  // A status line never replaces a cancel text its run has not seen yet.
  EXPECT_FALSE(page.WriteTextUnless("QTL-01", kProgressPageCancelText));
  EXPECT_EQ(page.ReadText(), "* Cancel... *");
  EXPECT_TRUE(page.WriteTextUnless("QTL-02", "another text"));
  EXPECT_EQ(page.ReadText(), "QTL-02");
  page.WriteText(std::string(5000, 'x'));  // cut to the page
  EXPECT_EQ(page.ReadText().size(), SharedPage::kSize - 1);
}

TEST_F(ServicesTest, TheTextEditorIsADesktopEditorThatIsInstalled) {
  UseSettingsFile((folder / "settings.ini").string());
  ProgramsOnPath programs;
  const std::string odd = "/tmp/a b;rm x.txt";
  // No desktop editor installed: nothing starts, whatever $VISUAL names (a
  // terminal editor would have no terminal to show in).
  ::setenv("VISUAL", "vi", 1);
  programs.Install("vi");
  EXPECT_TRUE(DesktopEditorCommand(odd).empty());
  EXPECT_FALSE(OpenInTextEditor(odd));
  ::unsetenv("VISUAL");
  // The first common desktop editor installed, by its path.
  const std::string mousepad = programs.Install("mousepad");
  const std::string gedit = programs.Install("gedit");
  EXPECT_THAT(DesktopEditorCommand(odd), ElementsAre(gedit, odd));
  EXPECT_THAT(DesktopEditorCommand(""), ElementsAre(gedit));
  // The editor the settings name, split on blanks and never given to a
  // shell; one that is not installed counts as none.
  const std::string mine = programs.Install("my-edit");
  AppSettings().WriteString(kProgramsSection, kTextEditorKey, "  my-edit\t--new $(rm x)  ");
  EXPECT_THAT(DesktopEditorCommand(odd), ElementsAre(mine, "--new", "$(rm", "x)", odd));
  AppSettings().WriteString(kProgramsSection, kTextEditorKey, mine);
  EXPECT_THAT(DesktopEditorCommand(odd), ElementsAre(mine, odd));
  AppSettings().WriteString(kProgramsSection, kTextEditorKey, "missing-edit -n");
  EXPECT_THAT(DesktopEditorCommand(odd), ElementsAre(gedit, odd));
  EXPECT_TRUE(OpenInTextEditor(odd));
  EXPECT_THAT(HeadlessDesktop().Launched(), ElementsAre(ElementsAre(gedit, odd)));
  EXPECT_FALSE(LaunchProgram({}));
  // A path names the program itself; a folder or a plain file is none.
  EXPECT_EQ(FindProgram(mousepad), mousepad);
  EXPECT_EQ(FindProgram((folder / "none").string()), "");
  EXPECT_EQ(FindProgram("/tmp"), "");
  EXPECT_EQ(FindProgram(""), "");
}

TEST_F(ServicesTest, UrlsOpenAsOneArgumentAndTheWaitCursorNests) {
  EXPECT_TRUE(OpenUrl("http://example.org/a b;rm -rf x"));
  EXPECT_FALSE(OpenUrl(""));
  EXPECT_THAT(HeadlessDesktop().Launched(),
              ElementsAre(ElementsAre("xdg-open", "http://example.org/a b;rm -rf x")));
  {
    WaitCursor outer;
    {
      WaitCursor inner;
      EXPECT_EQ(HeadlessDesktop().WaitCursorDepth(), 2);
    }
    EXPECT_EQ(HeadlessDesktop().WaitCursorDepth(), 1);
  }
  EXPECT_EQ(HeadlessDesktop().WaitCursorDepth(), 0);
}

}  // namespace
}  // namespace platform
