/*
 * Hands dialog requests to the current backend and returns its answer, empty on cancel. Opening
 * and saving share one helper, which completes the chosen path with the default extension before
 * it looks at the folder to make current.
 */
#include "platform/ui/common_dialogs.h"

#include <filesystem>
#include <utility>

#include "platform/current_directory.h"
#include "platform/ui/backend.h"

namespace platform::ui {

namespace {

std::optional<std::string> ChooseFile(FileDialogRequest request, bool save) {
  request.save = save;
  auto path = CurrentBackend().ChooseFile(request);
  if (!path) return path;
  *path = WithDefaultExtension(*path, request.default_extension);
  if (!request.keep_current_directory) {
    // A bare file name has no parent path; the current directory then stays as it is.
    std::string folder = std::filesystem::path(*path).parent_path().string();
    if (!folder.empty()) ChangeCurrentDirectory(folder);
  }
  return path;
}

}  // namespace

std::optional<std::string> ChooseOpenFile(FileDialogRequest request) {
  return ChooseFile(std::move(request), false);
}

std::optional<std::string> ChooseSaveFile(FileDialogRequest request) {
  return ChooseFile(std::move(request), true);
}

std::optional<std::string> ChooseFolder(const std::string& title, const std::string& root) {
  return CurrentBackend().ChooseFolder(title, root);
}

std::optional<Colour> ChooseColour(Colour initial) {
  return CurrentBackend().ChooseColour(initial);
}

std::optional<Font> ChooseFont(const Font& initial) { return CurrentBackend().ChooseFont(initial); }

std::optional<PrintSetup> ChoosePrinter(const PrintDialogRequest& request) {
  return CurrentBackend().ChoosePrinter(request);
}

// Only the part after the last '/' is searched for a dot: "run.1/out" with "qrt" becomes
// "run.1/out.qrt", while "out.txt" and a path ending in '/' come back unchanged.
std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty() || path.empty()) return path;
  auto name_start = path.find_last_of('/');
  std::string name = path.substr(name_start == std::string::npos ? 0 : name_start + 1);
  if (name.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

}  // namespace platform::ui
