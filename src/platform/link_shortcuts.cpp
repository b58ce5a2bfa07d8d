/*
 * Writes links as plain text files in the user's desktop and configuration folders. The
 * environment picks each folder, with a default under the home folder, and both functions report
 * success only after the stream has been flushed.
 */
#include "platform/link_shortcuts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? fs::path(home) : fs::path();
}

// The XDG desktop folder: $XDG_DESKTOP_DIR, else ~/Desktop.
fs::path DesktopFolder() {
  const char* desktop = std::getenv("XDG_DESKTOP_DIR");
  if (desktop != nullptr && *desktop != '\0') return desktop;
  return Home() / "Desktop";
}

fs::path ConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config != '\0') return config;
  return Home() / ".config";
}

// A name as a file name: no folder separators.
std::string FileNameOf(std::string name) {
  for (char& c : name)
    if (c == '/') c = '_';
  // "a/b" becomes "a_b", and an empty name still yields a usable file name.
  return name.empty() ? "link" : name;
}

}  // namespace

bool AddDesktopShortcut(const std::string& name, const std::string& address) {
  std::error_code error;
  const fs::path folder = DesktopFolder();
  // The desktop folder is not created when absent, unlike the bookmarks folder below.
  if (folder.empty() || !fs::is_directory(folder, error)) return false;
  // Opening truncates, so a shortcut with the same file name is replaced.
  std::ofstream file(folder / (FileNameOf(name) + ".desktop"));
  file << "[Desktop Entry]\nType=Link\nName=" << name << "\nURL=" << address << "\n";
  // Flushing first brings out errors from buffered writes before the state is tested.
  return static_cast<bool>(file.flush());
}

bool AddFavoriteShortcut(const std::string& name, const std::string& address) {
  const fs::path folder = ConfigFolder() / "gtk-3.0";
  std::error_code error;
  // An existing folder is not an error here.
  fs::create_directories(folder, error);
  if (error) return false;
  // Append mode keeps the user's other bookmarks; adding the same address twice gives two lines.
  std::ofstream file(folder / "bookmarks", std::ios::app);
  file << address << " " << name << "\n";
  return static_cast<bool>(file.flush());
}

}  // namespace platform
