#pragma once
// The error a layer below the windows throws when the user must be told
// something and the work cannot go on (a file that cannot be created or
// opened, a file that is not understood): what() is the message, word for
// word. Only the window side shows it, on the UI thread; a run on the worker
// helper that throws it fails with it as its message.

#include <stdexcept>
#include <string>

class UserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
