/*
 * Collects a document's pages as recorded pictures and passes them to the backend in one go when
 * the document ends. Only one page is open at a time, and starting another or ending the document
 * closes it.
 */
#include "platform/ui/printing.h"

#include "platform/ui/backend.h"
#include "platform/ui/window.h"

namespace platform::ui {

PrintJob::PrintJob(const PrintSetup& setup, std::string document_name)
    : setup_(setup), name_(std::move(document_name)) {}

PrintJob::~PrintJob() {
  if (!ended_) EndDocument();
}

Canvas& PrintJob::StartPage() {
  EndPage();
  page_ = std::make_unique<RecordingCanvas>(setup_.page_size, setup_.dots_per_inch_x,
                                            setup_.dots_per_inch_y);
  return *page_;
}

void PrintJob::EndPage() {
  if (!page_) return;
  pages_.push_back(page_->TakePicture());
  page_.reset();
}

bool PrintJob::EndDocument() {
  // A repeated call returns the first result and does not print twice.
  if (ended_) return failure_.empty();
  EndPage();
  ended_ = true;
  failure_ = CurrentBackend().PrintDocument(setup_, name_, pages_);
  return failure_.empty();
}

void PrintJob::Abort() {
  // Marking the job ended also keeps the destructor from printing it.
  ended_ = true;
  page_.reset();
  pages_.clear();
}

Picture RenderWindow(Window& window) {
  RecordingCanvas canvas(window.ClientSize());
  window.Paint(canvas);
  return canvas.TakePicture();
}

bool CopyWindowToClipboard(Window& window) { return CopyPictureToClipboard(RenderWindow(window)); }

bool CopyPictureToClipboard(const Picture& picture) {
  return CurrentBackend().SetClipboardPicture(picture);
}

}  // namespace platform::ui
