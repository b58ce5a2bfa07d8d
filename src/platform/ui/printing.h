#pragma once
// Printing: a document of pages, each drawn on a canvas of the printer's
// resolution and page size. The pages are recorded and handed to the
// backend when the document ends, which prints them (or, headless, keeps
// them for the test).

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/common_dialogs.h"
#include "platform/ui/recording_canvas.h"

namespace platform::ui {

class PrintJob {
 public:
  PrintJob(const PrintSetup& setup, std::string document_name);
  ~PrintJob();  // ends the document when the caller did not
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  const PrintSetup& Setup() const { return setup_; }
  // A new page's canvas (ending the previous page).
  Canvas& StartPage();
  void EndPage();
  // Sends the pages to the printer (or its file); false when that failed,
  // and Failure() says why.
  bool EndDocument();
  const std::string& Failure() const { return failure_; }
  // Drops the document unprinted.
  void Abort();

 private:
  PrintSetup setup_;
  std::string name_;
  std::unique_ptr<RecordingCanvas> page_;
  std::vector<Picture> pages_;
  bool ended_ = false;
  std::string failure_;
};

class Window;

// A window's drawing at its client size.
Picture RenderWindow(Window& window);
// Puts a window's drawing (or a picture) on the clipboard as a bitmap;
// false when the clipboard did not take it.
bool CopyWindowToClipboard(Window& window);
bool CopyPictureToClipboard(const Picture& picture);

}  // namespace platform::ui
