#include "analyses/scan/engine_command.h"

#include <string_view>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// One word of the command: where it starts and its length.
struct Word {
  std::size_t start = 0;
  std::size_t length = 0;
};

std::size_t SkipWhitespace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsTokenWhitespace(text[at])) ++at;
  return at;
}

// The word at or behind `at`; length 0 at the end of the text.
Word NextWord(std::string_view text, std::size_t at) {
  Word word;
  word.start = SkipWhitespace(text, at);
  std::size_t end = word.start;
  while (end < text.size() && !IsTokenWhitespace(text[end])) ++end;
  word.length = end - word.start;
  return word;
}

bool EndsWord(std::string_view text, std::size_t end) {
  return end == text.size() || IsTokenWhitespace(text[end]);
}

// The end of the first `extension` from `from` on that closes a word, or npos.
std::size_t FindExtensionEnd(std::string_view text, std::size_t from, std::string_view extension) {
  for (std::size_t at = text.find(extension, from); at != std::string_view::npos;
       at = text.find(extension, at + 1)) {
    if (EndsWord(text, at + extension.size())) return at + extension.size();
  }
  return std::string_view::npos;
}

// A word that starts the next option: a window writes every option as "-x"
// and closes its commands with "> NULL".
bool IsOptionWord(std::string_view word) {
  return !word.empty() && (word.front() == '-' || word == ">");
}

// The end of an output path that starts at `start`: the end of its ".qrt"
// extension, else of its ".txt" extension, else the end of the last word
// before the next option word (or the end of the command).
std::size_t OutputPathEnd(std::string_view text, std::size_t start) {
  for (std::string_view extension : {std::string_view(".qrt"), std::string_view(".txt")}) {
    const std::size_t end = FindExtensionEnd(text, start, extension);
    if (end != std::string_view::npos) return end;
  }
  std::size_t end = start;
  for (Word word = NextWord(text, start); word.length > 0;
       word = NextWord(text, word.start + word.length)) {
    if (word.start > start && IsOptionWord(text.substr(word.start, word.length))) break;
    end = word.start + word.length;
  }
  return end;
}

std::string Refused(const char* reason, const std::string& command) {
  return FormatText("%s: %s", reason, command.c_str());
}

}  // namespace

EngineCommandSplit SplitEngineCommand(const std::string& command, CommandSplitting splitting) {
  const std::string_view text(command);
  EngineCommandSplit split;
  std::size_t at = 0;
  for (Word word = NextWord(text, at); word.length > 0; word = NextWord(text, at)) {
    std::string_view argument = text.substr(word.start, word.length);
    at = word.start + word.length;
    const bool output_path =
        splitting == CommandSplitting::kOutputPath && !split.arguments.empty() && argument == "-o";
    split.arguments.emplace_back(argument);
    if (output_path) {
      const std::size_t start = SkipWhitespace(text, at);
      if (start == text.size()) break;
      at = OutputPathEnd(text, start);
      split.arguments.emplace_back(text.substr(start, at - start));
    }
  }
  if (split.arguments.empty()) {
    split.error = "The engine command is empty";
  } else if (split.arguments.size() > static_cast<std::size_t>(kMaxEngineArguments)) {
    split.error = Refused("The engine command has more than 49 arguments", command);
  } else {
    for (const std::string& argument : split.arguments) {
      if (argument.size() > static_cast<std::size_t>(kMaxEngineArgumentLength)) {
        split.error =
            Refused("An argument of the engine command is longer than 511 bytes", command);
      }
    }
  }
  if (!split.error.empty()) split.arguments.clear();
  return split;
}
