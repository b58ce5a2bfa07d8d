#pragma once
// The wait cursor for the lifetime of a scope; nested scopes keep it until
// the outermost one ends.

namespace platform {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace platform
