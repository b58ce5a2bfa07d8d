#pragma once
// How an import step ended. The steps never show a message themselves: a
// step that fails hands the one message the window shows back to its caller.

#include <string>

#include "foundation/whole_file.h"  // CannotCreateFileMessage

struct ImportOutcome {
  std::string message;  // empty when the step succeeded
  std::string warning;  // what the user should know about a step that succeeded

  bool ok() const { return message.empty(); }
  static ImportOutcome Done(std::string warning = {}) { return {{}, std::move(warning)}; }
  static ImportOutcome Failed(std::string message) { return {std::move(message), {}}; }
};

// Text made by a converter. An empty text means that the input is not in the
// format the converter reads (the caller shows its own format message), unless
// `error` says what else went wrong; `warning` holds what the user should
// know about a text that was made.
struct ConvertedText {
  std::string text;
  std::string error;
  std::string warning;

  static ConvertedText Made(std::string text) { return {std::move(text), {}, {}}; }
  static ConvertedText WrongFormat() { return {}; }
  static ConvertedText Failed(std::string error) { return {{}, std::move(error), {}}; }
};
