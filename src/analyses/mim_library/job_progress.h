#pragma once
// The progress of a library call on the shared page "MMFDEMO": the status
// line that the MIM window and the eQTL dialog show, and the cancel text
// "* Cancel... *" that the MIM window writes there to end the call.
//
// The first line replaces whatever the page holds, so a cancel text left on
// the page by an earlier run does not end this one; from then on a status
// line never replaces a cancel text, and the page is watched for it, so that
// the call sees a cancel also while the engine's searches write the page.
// The call reads the cancel flag between candidates and ends with the model
// it started from.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace platform {
class SharedPage;
}

namespace mim_library {

class JobProgress {
 public:
  explicit JobProgress(const std::string& first_line);
  ~JobProgress();
  JobProgress(const JobProgress&) = delete;
  JobProgress& operator=(const JobProgress&) = delete;

  // Writes the status line (behind the prefix) unless the page holds the
  // cancel text.
  void Status(const std::string& line);
  void Status(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Text put before every later line (set between scans, not during one).
  void SetPrefix(const std::string& prefix) { prefix_ = prefix; }

  const std::atomic<bool>* CancelFlag() const { return &cancelled_; }
  bool Cancelled() const { return cancelled_.load(); }

 private:
  void Watch(std::stop_token stop);

  platform::SharedPage& page_;
  std::string prefix_;
  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread watcher_;  // last: started after the members it uses
};

}  // namespace mim_library
