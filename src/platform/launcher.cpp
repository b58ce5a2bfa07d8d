/*
 * Finds programs and hands argument vectors to the current desktop to start. Opening a file in an
 * editor first builds a command from the settings or the built-in list, resolves its program to an
 * executable, then launches it.
 */
#include "platform/launcher.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "platform/desktop_services.h"
#include "platform/settings.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Desktop text editors in the order they are tried when the settings name
// none that is installed.
constexpr const char* kDesktopEditors[] = {
    "gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
    "pluma",             "xed",   "featherpad", "geany",
};

// Requires a regular file because folders usually carry execute permission too; the error code
// makes a missing path simply false.
bool IsExecutableFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool LaunchProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv.front().empty()) return false;
  return CurrentDesktop().Launch(argv);
}

std::vector<std::string> CommandWords(const std::string& setting) {
  std::vector<std::string> words;
  std::istringstream in(setting);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string FindProgram(const std::string& name) {
  if (name.empty()) return "";
  // Returned as given, without a search, so a relative path stays relative to the current
  // directory.
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : "";
  const char* search = std::getenv("PATH");
  std::istringstream folders(search != nullptr ? search : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / name;
    if (IsExecutableFile(candidate)) return candidate.string();
  }
  return "";
}

std::vector<std::string> DesktopEditorCommand(const std::string& path) {
  std::vector<std::string> command =
      CommandWords(AppSettings().GetString(kProgramsSection, kTextEditorKey, ""));
  std::string program = command.empty() ? "" : FindProgram(command.front());
  for (const char* editor : kDesktopEditors) {
    if (!program.empty()) break;
    // Drops the configured options along with the editor that was not found, as they may mean
    // nothing to another one.
    command = {editor};
    program = FindProgram(editor);
  }
  if (program.empty()) return {};
  // With "gedit --new-window" set, gedit found in /usr/bin and path "a.txt", the result is
  // "/usr/bin/gedit", "--new-window", "a.txt".
  command.front() = program;
  if (!path.empty()) command.push_back(path);
  return command;
}

bool OpenInTextEditor(const std::string& path) {
  const std::vector<std::string> command = DesktopEditorCommand(path);
  return !command.empty() && LaunchProgram(command);
}

bool OpenUrl(const std::string& address) {
  if (address.empty()) return false;
  // True means that xdg-open was started, not that the address was opened.
  return LaunchProgram({"xdg-open", address});
}

}  // namespace platform
