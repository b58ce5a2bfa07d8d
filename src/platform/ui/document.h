#pragma once
// A document: the data behind the views of a frame. It keeps its views in
// the order they were attached (the first stays first), tells them of
// changes, takes commands after the active view, and may refuse to let its
// frame close.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/command_target.h"

namespace platform::ui {

class View;
class Frame;

class Document : public CommandTarget {
 public:
  ~Document() override;

  const std::vector<View*>& Views() const { return views_; }
  View* FirstView() const { return views_.empty() ? nullptr : views_.front(); }
  void AddView(View& view);
  void RemoveView(View& view);
  // OnUpdate of every view but `sender`.
  void UpdateAllViews(View* sender, std::intptr_t hint = 0);

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title) { title_ = title; }
  bool IsModified() const { return modified_; }
  void SetModifiedFlag(bool modified = true) { modified_ = modified; }

  // False refuses to close `frame`.
  virtual bool CanCloseFrame(Frame& /*frame*/) { return true; }
  virtual void OnCloseDocument() {}

 private:
  std::vector<View*> views_;
  std::string title_;
  bool modified_ = false;
};

}  // namespace platform::ui
