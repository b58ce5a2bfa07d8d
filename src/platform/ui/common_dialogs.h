#pragma once
// The common dialogs (file open and save, folder, colour, font, print) as
// calls: a request goes to the backend, which shows the dialog (or answers
// from the test's script) and returns the user's choice, or nothing when the
// user cancelled.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/drawing.h"

namespace platform::ui {

// One filter of a file dialog: its description and its patterns separated by
// ';' ("Mapping Result Files (*.qrt)", "*.qrt").
struct FileFilter {
  std::string description;
  std::string patterns;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The filter of every file, last in most file dialogs.
inline const FileFilter kAllFiles{"All Files (*.*)", "*.*"};

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_extension;  // added to a typed name without an extension
  std::string initial_name;
  std::string initial_folder;
  bool overwrite_prompt = false;   // ask before a chosen file is replaced
  bool hide_read_only = true;      // no "open as read-only" box
  // False: choosing a file makes its folder the process's current
  // directory (done by the layer, whatever the backend).
  bool keep_current_directory = true;
};

struct PrintDialogRequest {
  int min_page = 1;
  int max_page = 1;
  int from_page = 1;
  int to_page = 1;
  bool allow_page_numbers = true;
  bool allow_selection = false;
};

// The chosen printer and pages. Sizes are in device units (dots).
struct PrintSetup {
  std::string printer = "Printer";
  int from_page = 1;
  int to_page = 1;
  bool all_pages = true;
  int copies = 1;
  int dots_per_inch_x = 600;
  int dots_per_inch_y = 600;
  Size page_size{4800, 6600};        // the printable area: 8 x 11 inches at 600 dpi
};

// The path chosen in an open-file dialog, or nothing when cancelled.
std::optional<std::string> ChooseOpenFile(FileDialogRequest request);
// The path chosen in a save-file dialog, or nothing when cancelled.
std::optional<std::string> ChooseSaveFile(FileDialogRequest request);
// A folder, or nothing; `title` is shown above the tree, `root` limits it.
std::optional<std::string> ChooseFolder(const std::string& title, const std::string& root = "");
std::optional<Colour> ChooseColour(Colour initial);
std::optional<Font> ChooseFont(const Font& initial);
// The print dialog; nothing when cancelled.
std::optional<PrintSetup> ChoosePrinter(const PrintDialogRequest& request);

// Appends `extension` to a chosen path whose file name has none, as file
// dialogs do with their default extension.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace platform::ui
