#pragma once
// The workbench on a real (virtual) screen for the windows' screen tests:
// it starts on a source file, or on an example whose traits are copied so
// that a run lasts a few ticks, and closes with its result graphs.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../../foundation/scratch_directory.h"
#include "../../screen_test_support.h"
#include "app/graphs/result_graph_windows.h"
#include "app/shell/application.h"
#include "app/shell/document.h"
#include "app/shell/main_frame.h"
#include "foundation/whole_file.h"
#include "platform/settings.h"
#include "platform/wx/gui_session.h"

namespace screen_test {

// The example with each trait copied: "weight1", "height1", "weight2" ...;
// copy k takes the values of the individuals k - 1 places on, so that no two
// traits are the same (a joint test of equal traits has no answer).
inline std::string WithCopiedTraits(const std::string& example, int copies) {
  const std::string start = "-start traits \n";
  const std::size_t first = example.find(start) + start.size();
  const std::size_t end = example.find("-stop traits");
  std::istringstream words(example.substr(first, end - first));
  std::vector<std::pair<std::string, std::vector<std::string>>> traits;
  for (std::string word; words >> word;) {
    if (word == "weight" || word == "height")
      traits.push_back({word, {}});
    else
      traits.back().second.push_back(word);
  }
  std::string copied;
  for (int copy = 1; copy <= copies; ++copy) {
    for (const auto& [name, values] : traits) {
      copied += name + std::to_string(copy);
      for (std::size_t i = 0; i < values.size(); ++i) {
        copied += (i % 10 == 0 ? "\n " : " ");
        copied += values[(i + static_cast<std::size_t>(copy) - 1) % values.size()];
      }
      copied += "\n";
    }
  }
  std::string text = example.substr(0, first) + copied + example.substr(end);
  const std::string count = "-traits     2";
  text.replace(text.find(count), count.size(), "-traits     " + std::to_string(2 * copies));
  return text;
}

class WorkbenchOnScreen : public ::testing::Test {
 protected:
  // Starts the workbench on the example ("backcross", "intercross") with
  // its traits copied.
  void Start(const std::string& example_name, int copies) {
    const std::string example =
        ReadWholeFile(std::string(VELTRIX_SOURCE_DIR) + "/examples/" + example_name + ".mcd");
    const std::string path = folder_.Write(example_name + ".mcd", WithCopiedTraits(example, copies));
    ASSERT_TRUE(StartOn(path));
  }
  // Starts the workbench on the source file, with its settings in this
  // test's folder, and lets it settle; false when it did not start.
  bool StartOn(const std::string& source) {
    platform::UseSettingsFile(folder_.File("settings.ini"));
    StartOptions options = ParseStartOptions({source});
    options.show_splash = false;
    app_ = std::make_unique<CVeltrixpadApp>(options, platform::wx::DisplayWorkArea());
    if (!app_->InitInstance()) return false;
    PumpFor(std::chrono::milliseconds(1500));
    return true;
  }
  void TearDown() override {
    CloseResultGraphWindows();
    if (!app_) return;
    app_->MainFrame()->Destroy();
    session->ProcessPendingEvents();
    app_.reset();
  }

  CMainFrame& Frame() { return *app_->MainFrame(); }
  CVeltrixpadDoc& Doc() { return *app_->m_pDoc; }

  ScratchDirectory folder_;
  std::unique_ptr<CVeltrixpadApp> app_;
};

}  // namespace screen_test
