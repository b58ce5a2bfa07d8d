#include "platform/launcher.h"

#include <cstdlib>
#include <sstream>

#include "platform/desktop_services.h"

namespace platform {

bool LaunchProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  return CurrentDesktop().Launch(argv);
}

namespace {

// The words of a command setting such as "emacsclient -n", split on blanks.
std::vector<std::string> BlankSeparatedWords(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::vector<std::string> TextEditorCommand(const std::string& path) {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    const char* editor = std::getenv(variable);
    if (editor == nullptr) continue;
    std::vector<std::string> command = BlankSeparatedWords(editor);
    if (command.empty()) continue;
    command.push_back(path);
    return command;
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
