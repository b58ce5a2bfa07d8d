/*
 * Asks for a folder and changes m_path only if the answer is an existing directory; cancelling
 * leaves it untouched.
 */
#include "app/shell/folder_picker.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ui/common_dialogs.h"

int CFolderPicker::Browse() {
  std::optional<std::string> chosen =
      platform::ui::ChooseFolder(m_prompt.empty() ? "Open" : m_prompt, m_root);
  std::error_code error;
  if (!chosen || !std::filesystem::is_directory(*chosen, error)) return 0;
  m_path = *chosen;
  return 1;
}
