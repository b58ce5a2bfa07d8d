#pragma once
// Non-owning links between objects of the window model: a frame's active view
// and document, a splitter's panes, a spin button's buddy, a dialog's owner,
// the application's main window. Every window, document and application
// object is Linkable: it carries a token that dies with it, and a WeakLink to it
// resolves to nullptr from then on, so a link never dangles (even when the
// object's memory is reused). Links are read on the UI thread.

#include <memory>

namespace platform::ui {

class Linkable {
 public:
  Linkable() = default;
  // A copy is another object, with a token of its own.
  Linkable(const Linkable&) {}
  Linkable& operator=(const Linkable&) { return *this; }
  virtual ~Linkable() = default;

 private:
  template <typename T>
  friend class WeakLink;
  std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

template <typename T>
class WeakLink {
 public:
  WeakLink() = default;
  WeakLink(T* target) : target_(target) {  // NOLINT: a link is made from a pointer
    if (target != nullptr) token_ = static_cast<const Linkable*>(target)->token_;
  }
  // The target, or nullptr when there is none or it is gone.
  T* Get() const { return token_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const bool> token_;
};

}  // namespace platform::ui
