/*
 * Probes that the path opens for reading before launching; directories are refused separately,
 * since ifstream can open one on Linux.
 */
#include "foundation/open_in_notepad.h"

#include <filesystem>
#include <fstream>

#include "platform/launcher.h"

bool OpenInNotepad(const std::string& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error) || !std::ifstream(path)) return false;
  return platform::OpenInTextEditor(path);
}
