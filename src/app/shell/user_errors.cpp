/*
 * Turns a thrown UserError into a message box and a plain result, so commands can go on without
 * their own try blocks. Other exception types pass through to the caller.
 */
#include "app/shell/user_errors.h"

#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"

bool ShowingUserErrors(const std::function<void()>& piece) {
  try {
    piece();
    return true;
  } catch (const UserError& error) {
    platform::MessageBox(error.what());
    return false;
  }
}

std::string ReadTextFileShowingErrors(const std::string& path) {
  std::string text;
  // When ReadTextFile throws, the assignment never happens and the text stays empty.
  ShowingUserErrors([&] { text = ReadTextFile(path); });
  return text;
}

bool MayReplaceFiles(const std::function<std::vector<std::string>()>& replaced) {
  std::vector<std::string> files;
  // An empty list asks nothing and gives true; the first answer other than Yes ends the questions.
  if (!ShowingUserErrors([&] { files = replaced(); })) return false;
  for (const std::string& file : files) {
    if (platform::MessageBox(file + " exists already. Replace it?", "Veltrixpad",
                             platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return false;
  }
  return true;
}
