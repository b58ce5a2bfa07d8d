#include "platform/message_box.h"

#include "platform/backend.h"

namespace platform {

int MessageBox(const std::string& text, const std::string& caption, unsigned style) {
  return CurrentBackend().ShowMessageBox(text, caption, style);
}

}  // namespace platform
