#include "platform/launcher.h"

#include <cstdlib>

#include "platform/backend.h"

namespace platform {

bool LaunchProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  return CurrentBackend().Launch(argv);
}

std::vector<std::string> TextEditorCommand(const std::string& path) {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* editor = std::getenv(variable);
    if (editor != nullptr && *editor != '\0') return {editor, path};
  }
  return {"xdg-open", path};
}

bool OpenInTextEditor(const std::string& path) {
  return LaunchProgram(TextEditorCommand(path));
}

bool OpenUrl(const std::string& address) {
  if (address.empty()) return false;
  return LaunchProgram({"xdg-open", address});
}

}  // namespace platform
