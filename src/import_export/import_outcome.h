#pragma once
// How an import step ended. The steps never show a message themselves: a
// step that fails hands the one message the window shows back to its caller.

#include <string>
#include <vector>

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

// A new source-data file: where it goes and its text.
struct NewSourceText {
  std::string path;
  std::string text;
};

// Writes new source-data files so that none appears unless every one reads
// as the document reads a file it opens: each text goes to a file beside
// its target (the path and "~") and is read back from there; when all read,
// they replace the files of their targets' names, in order. Otherwise the
// files written are removed and nothing is replaced. Fails with the
// reader's message (the header check's, or "<reason>, Wrong source file
// format, operation failed. "; with several files preceded by "The file
// <path> would not read: "), or with CannotCreateFileMessage.
ImportOutcome WriteReadSourceFiles(const std::vector<NewSourceText>& files);
ImportOutcome WriteReadSourceFile(const std::string& path, const std::string& text);
