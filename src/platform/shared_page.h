#pragma once
// Named shared pages: the 4096-byte page "MMFDEMO" through which long runs
// report a status line and receive a cancel text. Everything runs in one
// process, so a page is a process-wide buffer behind a lock: zero-filled when
// first opened, never cleared afterwards, the same page for every opener.

#include <array>
#include <mutex>
#include <string>

namespace platform {

class SharedPage {
 public:
  static constexpr std::size_t kSize = 4096;

  // Writes a zero-terminated text at offset 0 (cut to 4095 bytes).
  void WriteText(const std::string& text);
  // Writes the text unless the page holds `kept` (a cancel text that must
  // not be overwritten before its reader saw it); true when it wrote.
  bool WriteTextUnless(const std::string& text, const std::string& kept);
  // The bytes from offset 0 up to the first zero byte.
  std::string ReadText() const;

 private:
  void Store(const std::string& text);
  std::string Load() const;

  mutable std::mutex mutex_;
  std::array<char, kSize> bytes_{};
};

// Opens (creating on first use) the page of this name.
SharedPage& OpenSharedPage(const std::string& name);

// The name of the page of progress and cancel texts.
inline constexpr const char* kProgressPageName = "MMFDEMO";

// The text a window writes on the progress page to ask the library that is
// running to end its run.
inline constexpr const char* kProgressPageCancelText = "* Cancel... *";

}  // namespace platform
