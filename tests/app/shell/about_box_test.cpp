/*
 * Drives the About box and its link labels without a screen: a script presses buttons, feeds mouse
 * input and answers popup menus, and the expectations read the dialog's texts, the recorded
 * launches, the clipboard and files in a scratch folder. The fixture redirects two XDG variables
 * into that folder before a test and puts them back afterwards. Test bodies run inside the
 * dialog's modal loop, through a callback that RunAbout registers and that ends by pressing OK.
 */
#include "app/shell/about_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../foundation/in_scratch_folder.h"
#include "app/shell/link_properties_sheet.h"
#include "platform/ui/headless_script.h"
#include "resources/register_all.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Blue is expected before any input, red while the pointer is over the link, purple once it was
// clicked and the pointer has left.
constexpr ui::Colour kBlue = ui::Rgb(0, 0, 255);
constexpr ui::Colour kPurple = ui::Rgb(128, 0, 128);
constexpr ui::Colour kRed = ui::Rgb(255, 0, 0);

// Points the desktop's folders at the scratch folder for the test.
class AboutBoxTest : public InScratchFolder {
 protected:
  void SetUp() override {
    InScratchFolder::SetUp();
    resources::RegisterAll();
    SaveAndSet("XDG_DESKTOP_DIR", folder().File("Desktop"));
    SaveAndSet("XDG_CONFIG_HOME", folder().File("config"));
  }
  void TearDown() override {
    // An empty optional means the variable was not set, so it is removed rather than set to an
    // empty text. Entries are restored in the order saved, so a name must be saved only once per
    // test: a second entry would put the scratch value back.
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    InScratchFolder::TearDown();
  }
  void SaveAndSet(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name.c_str(), value.c_str(), 1);
  }
  // Runs the About box with a script for its open dialog.
  void RunAbout(const std::function<void(CAboutDlg&)>& act) {
    CAboutDlg about;
    // Registered before DoModal, which does not return until the dialog ends; without the press of
    // OK the loop would have nothing to end it.
    script.OnModal(resources::kAboutDialog, [&](ui::Dialog&) {
      act(about);
      about.Press(platform::IDOK);
    });
    EXPECT_EQ(about.DoModal(), platform::IDOK);
  }

  ui::test::Script script;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(AboutBoxTest, TheAboutBoxStatesTheSystemsMemoryAndFreeSpace) {
  RunAbout([](CAboutDlg& about) {
    EXPECT_THAT(about.ItemText(CAboutDlg::kMemoryText), MatchesRegex("[0-9]+ KB"));
    EXPECT_THAT(about.ItemText(CAboutDlg::kDiskText), MatchesRegex("[0-9]+ MB Free on /.* Driver"));
    EXPECT_THAT(about.ItemText(CAboutDlg::kVersionText), MatchesRegex("Veltrixpad, version .+"));
    EXPECT_THAT(about.ItemText(CAboutDlg::kBuildText), MatchesRegex("Built .*; running on .+"));
    for (int i = 0; i < CAboutDlg::kLinkCount; ++i)
      EXPECT_THAT(about.Link(i).Address(), MatchesRegex("file:///.+")) << i;
  });
  EXPECT_EQ(FreeSpaceText(folder().File("no such folder")), "Unavailable Driver");
}

TEST_F(AboutBoxTest, ALinkOpensItsAddressAndShowsItsStateInColour) {
  RunAbout([this](CAboutDlg& about) {
    CLinkLabel& link = about.Link(0);
    EXPECT_EQ(*link.TextColour(), kBlue);
    EXPECT_TRUE(link.GetFont().underline);
    EXPECT_EQ(link.GetCursor(), ui::Cursor::kHand);
    // The move must come first: it turns the link red and takes the mouse capture, which the leave
    // event below has to release.
    script.Input(link, {ui::InputKind::kMouseMove, {2, 2}});
    EXPECT_EQ(*link.TextColour(), kRed);
    EXPECT_TRUE(link.HasCapture());
    link.Click();
    script.PumpUntilIdle();
    script.Input(link, {ui::InputKind::kMouseLeave, {-1, -1}});
    EXPECT_EQ(link.GetState(), CLinkLabel::kVisited);
    EXPECT_EQ(*link.TextColour(), kPurple);
    EXPECT_FALSE(link.HasCapture());
    EXPECT_THAT(script.Backend().Launched(),
                ElementsAre(std::vector<std::string>{"xdg-open", link.Address()}));
  });
}

TEST_F(AboutBoxTest, ALinksContextMenuCopiesItAddsShortcutsAndShowsItsProperties) {
  std::filesystem::create_directories(folder().File("Desktop"));
  RunAbout([this](CAboutDlg& about) {
    CLinkLabel& link = about.Link(2);
    const ui::InputEvent context{ui::InputKind::kContextMenu, {-1, -1}};
    // The menu's answer is set before the event that opens it, and for 32773 the page's handler
    // too, since that command opens a modal page.
    for (int command : {32771, 32774, 32775, 32773}) {
      script.AnswerPopupMenu(command);
      if (command == 32773)
        script.OnModal(resources::kLinkPropertiesPage, [&link](ui::Dialog& page) {
          EXPECT_EQ(page.ItemText(CHLinkPage::kTextEdit), link.Text());
          EXPECT_EQ(page.ItemText(CHLinkPage::kAddressEdit), link.Address());
          page.Press(platform::IDOK);
        });
      script.Input(link, context);
    }
    EXPECT_EQ(script.Backend().ClipboardText(), link.Address());
    EXPECT_EQ(folder().Read("Desktop/Examples.desktop"),
              "[Desktop Entry]\nType=Link\nName=Examples\nURL=" + link.Address() + "\n");
    EXPECT_EQ(folder().Read("config/gtk-3.0/bookmarks"), link.Address() + " Examples\n");
    EXPECT_THAT(script.ModalDialogs(), ::testing::Contains(resources::kLinkPropertiesPage));
    // Unlike a click, none of the four menu commands marks the link as visited.
    EXPECT_EQ(link.GetState(), CLinkLabel::kUnvisited);
  });
}

}  // namespace
