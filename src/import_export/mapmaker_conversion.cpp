#include "import_export/mapmaker_conversion.h"

#include <cctype>

#include "analyses/scan/engine_drivers.h"
#include "engine/core/cross_readers.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "import_export/import_layouts.h"

namespace {

// The route's message for a module that made nothing of the input: its
// words, what the engine said about the input, and the layout expected.
std::string ModuleFailure(const char* message, const std::string& engine_said) {
  const std::string said = TrimWhitespace(engine_said);
  return std::string(message) + " " + (said.empty() ? std::string() : said + " ") + kMapMakerLayoutHint;
}

// The next white-space separated word of the text from `at` on, with its
// start; the empty word at the end of the text.
std::string NextRawWord(const std::string& text, std::size_t& at, std::size_t& start) {
  const auto blank = [&](std::size_t i) { return std::isspace(static_cast<unsigned char>(text[i])) != 0; };
  while (at < text.size() && blank(at)) ++at;
  start = at;
  while (at < text.size() && !blank(at)) ++at;
  return text.substr(start, at - start);
}

// Why the raw file's data type (the two words behind the word "type", as the
// engine reads them) makes no cross: the engine would read any type it does
// not know as a backcross. The empty text for a type it knows, and for a
// file it cannot read or that has no "type" (the engine then says why).
std::string DataTypeProblem(const std::string& raw_path) {
  std::string text;
  try {
    text = ReadWholeFile(raw_path);
  } catch (const FileError&) {
    return {};
  }
  std::size_t at = 0;
  std::size_t start = 0;
  for (std::string word = NextRawWord(text, at, start); !word.empty(); word = NextRawWord(text, at, start)) {
    if (word != "type") continue;
    const std::string first = NextRawWord(text, at, start);
    const int line = LineNumberAt(text, start);
    const std::string second = NextRawWord(text, at, start);
    if (engine::mapmaker_cross_text(LowerCased(first), LowerCased(second)) != "1") return {};
    return FormatText("Wrong cross file format! The data type '%s %s' on line %d of %s is none of f2 "
                      "intercross, f2 backcross, f2 self, f3 self, ri self and ri sib. ",
                      first.c_str(), second.c_str(), line, raw_path.c_str()) +
           kMapMakerLayoutHint;
  }
  return {};
}

// The 1-based line of the text's first word "*<name>", compared without
// letter case; 0 when there is none.
int StarNameLine(const std::string& text, const std::string& name) {
  const std::string wanted = LowerCased("*" + name);
  std::size_t at = 0;
  std::size_t start = 0;
  for (std::string word = NextRawWord(text, at, start); !word.empty(); word = NextRawWord(text, at, start)) {
    if (word.size() == wanted.size() && LowerCased(word) == wanted) return LineNumberAt(text, start);
  }
  return 0;
}

}  // namespace

SuiteTextSource MapMakerTextSource(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    // The engine read the file a moment ago; without it the messages name
    // the file alone.
  }
  return SuiteTextSource{path, [text = std::move(text)](const std::string& name) { return StarNameLine(text, name); }};
}

ImportOutcome ConvertMapMakerFiles(const EngineDrivers& drivers, const std::string& map_path,
                                   const std::string& cross_path) {
  const EngineRun map = drivers.RunLinkgen(map_path, kMapMakerMapOutput);
  if (!map.RanToEnd() || map.code == 0)
    return ImportOutcome::Failed(ModuleFailure("Wrong map file format!", map.message));
  // What the map reader notes it left out of the maps file (markers of the
  // order list that no chromosome line places) would be left out of the
  // data set too.
  if (!map.notes.empty()) return ImportOutcome::Failed(ModuleFailure("Wrong map file format!", map.notes));
  if (std::string problem = DataTypeProblem(cross_path); !problem.empty()) {
    return ImportOutcome::Failed(std::move(problem));
  }
  const EngineRun cross = drivers.RunPopugen(cross_path, kMapMakerCrossOutput);
  if (!cross.RanToEnd() || cross.code == 0)
    return ImportOutcome::Failed(ModuleFailure("Wrong cross file format!", cross.message));
  return ImportOutcome::Done(TrimWhitespace(cross.notes));
}
