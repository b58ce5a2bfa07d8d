/*
 * Writes status lines to the shared page while a watcher thread polls the page for the cancel
 * text. Either path can set the cancelled flag, which is not cleared again.
 */
#include "analyses/mim_library/job_progress.h"

#include <chrono>
#include <cstdarg>

#include "foundation/format_text.h"
#include "platform/shared_page.h"

namespace mim_library {
namespace {

constexpr std::chrono::milliseconds kWatchPeriod{20};

}  // namespace

JobProgress::JobProgress(const std::string& first_line)
    : page_(platform::OpenSharedPage(platform::kProgressPageName)) {
  // This must come before the watcher starts, or the watcher could take a leftover cancel text for
  // a new one.
  page_.WriteText(first_line);
  watcher_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
}

JobProgress::~JobProgress() {
  watcher_.request_stop();
  wake_.notify_all();
}

void JobProgress::Status(const std::string& line) {
  if (!page_.WriteTextUnless(prefix_ + line, platform::kProgressPageCancelText)) cancelled_ = true;
}

void JobProgress::Status(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string line = FormatTextV(format, arguments);
  va_end(arguments);
  Status(line);
}

void JobProgress::Watch(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (!stop.stop_requested()) {
    if (page_.ReadText() == platform::kProgressPageCancelText) {
      cancelled_ = true;
      return;
    }
    // The predicate is never true, so the wait ends after the period or at a stop request.
    wake_.wait_for(lock, stop, kWatchPeriod, [] { return false; });
  }
}

}  // namespace mim_library
