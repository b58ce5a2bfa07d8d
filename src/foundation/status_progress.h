#pragma once
// A progress bar in the first pane of the main window's status bar for as
// long as a piece of work runs: it advances one step at a time up to its
// range and is removed when the object goes, however the work ends. One made
// hidden shows nothing.

class StatusProgress {
 public:
  explicit StatusProgress(int range, bool shown = true) : range_(range), shown_(shown) {}
  ~StatusProgress();
  StatusProgress(const StatusProgress&) = delete;
  StatusProgress& operator=(const StatusProgress&) = delete;

  void Step();

 private:
  int range_;
  bool shown_;
  int position_ = 0;
};
