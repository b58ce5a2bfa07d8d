#pragma once
// The program's settings, kept where a Windows program keeps them in the
// registry: an INI-style file under the user's configuration folder
// ($XDG_CONFIG_HOME/veltrixpad/settings.ini, else ~/.config/veltrixpad/...).
// Sections hold keys with text values; integers are stored as decimal text.
// Every write saves the file at once.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class Settings {
 public:
  // Settings kept in `path`; an existing file is read.
  explicit Settings(std::string path);

  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& fallback = "") const;
  // The value as a whole number (IntegerText); the fallback when the key is
  // missing or its value is not wholly one ("800px", "99999999999").
  int GetInt(const std::string& section, const std::string& key, int fallback = 0) const;
  // Writes return false when the file cannot be saved.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInt(const std::string& section, const std::string& key, int value);
  // Writes several keys of a section and saves the file once.
  bool WriteStrings(const std::string& section,
                    const std::vector<std::pair<std::string, std::string>>& values);

  const std::string& Path() const { return path_; }

 private:
  void Load();
  bool Save() const;

  std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::map<std::string, std::string>> sections_;
};

// The default settings file's path.
std::string DefaultSettingsPath();

// The process's settings (the default file unless UseSettingsFile chose
// another, as tests do).
Settings& AppSettings();
void UseSettingsFile(const std::string& path);

// The recent-file list: at most `capacity` paths, most recent first, kept in
// the section "Recent File List" as "File1", "File2", ...
class RecentFileList {
 public:
  explicit RecentFileList(Settings& settings, int capacity = 6);
  const std::vector<std::string>& Files() const { return files_; }
  // Puts a path first (moving it when listed already) and saves the list.
  void Add(const std::string& path);
  void Remove(int index);
  // The text that names entry `index` in a menu: the file's name when it
  // lies in `current_directory`, else its path, shortened to
  // kDisplayLength characters by putting "..." for the folders after the
  // first that do not fit (never shorter than "/first/.../name").
  std::string DisplayName(int index, const std::string& current_directory) const;
  static constexpr std::size_t kDisplayLength = 30;

 private:
  void Save();
  Settings& settings_;
  int capacity_;
  std::vector<std::string> files_;
};

}  // namespace platform
