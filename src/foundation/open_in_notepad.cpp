#include "foundation/open_in_notepad.h"

#include <fstream>

#include "platform/launcher.h"

void OpenInNotepad(const std::string& path) {
  if (!std::ifstream(path)) return;
  platform::OpenInTextEditor(path);
}
