/*
 * Keeps text values by section and key in memory, reads them from the file once at construction
 * and rewrites the whole file on each write. Calls on one Settings object share its mutex, while a
 * second, process-wide mutex guards which object AppSettings hands out. The recent-file list fills
 * its own vector from a Settings when built; after that the vector leads, and each change is
 * written back through WriteStrings.
 */
#include "platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/integer_text.h"

namespace platform {

namespace {

std::string Trim(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r");
  // A text of blanks alone has no first character to keep. "\r" is in the set so that lines ending
  // in "\r\n" lose the part getline leaves.
  if (first == std::string::npos) return "";
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

Settings::Settings(std::string path) : path_(std::move(path)) { Load(); }

// A file that cannot be opened leaves the map empty, since the first getline fails. Keys ahead of
// any header land in section "", which Save writes as "[]" and this loop reads back as "".
// Comments and lines without '=' are not stored, so the next save drops them.
void Settings::Load() {
  std::ifstream in(path_);
  std::string line;
  std::string section;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    // Only the first '=' splits, so "a = b=c" gives key "a" and value "b=c". A repeated key keeps
    // its last value.
    sections_[section][Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
}

// Takes no lock: WriteStrings already holds mutex_, which is not recursive, so locking again here
// would deadlock.
bool Settings::Save() const {
  std::error_code error;
  auto folder = std::filesystem::path(path_).parent_path();
  // The error is not checked here; without the folder the open below fails and false is returned.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::ofstream out(path_, std::ios::trunc);
  if (!out) return false;
  for (const auto& [section, keys] : sections_) {
    out << '[' << section << "]\n";
    for (const auto& [key, value] : keys) out << key << '=' << value << '\n';
    out << '\n';
  }
  return static_cast<bool>(out);
}

// Looks up with find, as operator[] would add empty sections. A key stored with an empty value
// returns "", not the fallback.
std::string Settings::GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
  std::lock_guard lock(mutex_);
  auto found = sections_.find(section);
  if (found == sections_.end()) return fallback;
  auto value = found->second.find(key);
  return value == found->second.end() ? fallback : value->second;
}

int Settings::GetInt(const std::string& section, const std::string& key, int fallback) const {
  return IntegerText(GetString(section, key)).value_or(fallback);
}

bool Settings::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  return WriteStrings(section, {{key, value}});
}

bool Settings::WriteStrings(const std::string& section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  std::lock_guard lock(mutex_);
  // Creates the section when it is new. Memory is updated before the save, so the new values are
  // readable even when false is returned.
  auto& keys = sections_[section];
  for (const auto& [key, value] : values) keys[key] = value;
  return Save();
}

bool Settings::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, std::to_string(value));
}

std::string DefaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path folder;
  // An empty variable counts as unset. With neither variable set the path becomes
  // "./.config/veltrixpad/settings.ini".
  if (config != nullptr && *config != '\0') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::filesystem::path(home != nullptr ? home : ".") / ".config";
  }
  return (folder / "veltrixpad" / "settings.ini").string();
}

namespace {

std::mutex settings_mutex;
// The caller must hold settings_mutex while it uses the slot.
std::unique_ptr<Settings>& SettingsSlot() {
  static std::unique_ptr<Settings> settings;
  return settings;
}

}  // namespace

Settings& AppSettings() {
  std::lock_guard lock(settings_mutex);
  auto& slot = SettingsSlot();
  if (!slot) slot = std::make_unique<Settings>(DefaultSettingsPath());
  return *slot;
}

void UseSettingsFile(const std::string& path) {
  std::lock_guard lock(settings_mutex);
  // Destroys the previous Settings, so references from AppSettings, and recent-file lists built on
  // them, must not be used afterwards.
  SettingsSlot() = std::make_unique<Settings>(path);
}

namespace {
const char* const kRecentSection = "Recent File List";
std::string RecentKey(int index) { return "File" + std::to_string(index + 1); }
}  // namespace

RecentFileList::RecentFileList(Settings& settings, int capacity)
    : settings_(settings), capacity_(capacity) {
  for (int i = 0; i < capacity_; ++i) {
    std::string path = settings_.GetString(kRecentSection, RecentKey(i));
    // Empty slots are skipped, so the list closes up: with only File1 and File3 filled it has two
    // entries.
    if (!path.empty()) files_.push_back(path);
  }
}

void RecentFileList::Add(const std::string& path) {
  // Erasing before inserting keeps a path from being listed twice. At capacity 6, a seventh path
  // pushes out the last one.
  std::erase(files_, path);
  files_.insert(files_.begin(), path);
  if (static_cast<int>(files_.size()) > capacity_) files_.resize(capacity_);
  Save();
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(files_.size())) return;
  files_.erase(files_.begin() + index);
  Save();
}

std::string RecentFileList::DisplayName(int index, const std::string& current_directory) const {
  // at() throws for a bad index, whereas Remove ignores one.
  const std::filesystem::path path(files_.at(static_cast<std::size_t>(index)));
  const std::string name = path.filename().string();
  const std::filesystem::path folder = std::filesystem::path(current_directory).lexically_normal();
  // Appending "" ends both sides in a slash, so "/a/b" equals "/a/b/". Only the texts are
  // compared, not the folders on disk.
  if (path.parent_path().lexically_normal() / "" == folder / "") return name;
  const std::string& full = files_[static_cast<std::size_t>(index)];
  if (full.size() <= kDisplayLength) return full;
  // The first folder stands as a drive does; whole folders after it are
  // left out until the rest fits.
  const std::size_t first_end = full.find('/', 1);
  if (first_end == std::string::npos) return full;
  const std::string first = full.substr(0, first_end);
  std::string rest = full.substr(first_end);
  // The 4 counts "/...". For "/home/user/projects/alpha/notes.txt" (35 characters) the sum is
  // 5+4+30=39, then 34 without "/user", then 25 without "/projects", giving
  // "/home/.../alpha/notes.txt". The loop also stops once only the name is left, however long it
  // is.
  while (first.size() + 4 + rest.size() > kDisplayLength) {
    const std::size_t next = rest.find('/', 1);
    if (next == std::string::npos) break;
    rest.erase(0, next);
  }
  return first + "/..." + rest;
}

void RecentFileList::Save() {
  std::vector<std::pair<std::string, std::string>> entries;
  // Writes all slots, the unused ones as empty text, so that a shortened list overwrites its old
  // last entries; the constructor skips them.
  for (int i = 0; i < capacity_; ++i)
    entries.emplace_back(RecentKey(i), i < static_cast<int>(files_.size()) ? files_[i] : "");
  settings_.WriteStrings(kRecentSection, entries);
}

}  // namespace platform
