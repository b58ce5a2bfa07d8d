#include "import_export/soft_platform_traits.h"

#include <fstream>
#include <sstream>

#include "foundation/format_text.h"
#include "foundation/text_line_file.h"
#include "foundation/whole_file.h"
#include "import_export/soft_platform_rows.h"

namespace {

// The words of a text line by line, with the number of the line they stand
// on.
class NumberedWords {
 public:
  explicit NumberedWords(std::istream& in) : in_(in) {}

  // The next word of the current line; false at its end.
  bool NextOnLine(std::string& word) { return static_cast<bool>(words_ >> word); }
  // Moves to the next line; false at the end of the text.
  bool NextLine() {
    if (!ReadTextLine(in_, line_)) return false;
    ++number_;
    words_.clear();
    words_.str(line_);
    return true;
  }
  // The next word, on this line or a later one; false at the end of the
  // text.
  bool Next(std::string& word) {
    while (!NextOnLine(word)) {
      if (!NextLine()) return false;
    }
    return true;
  }
  const std::string& line() const { return line_; }
  int number() const { return number_; }

 private:
  std::istream& in_;
  std::istringstream words_;
  std::string line_;
  int number_ = 0;
};

// Reads words up to and including `key`; false at the end of the words.
bool SkipPast(NumberedWords& words, const std::string& key) {
  for (std::string word; words.Next(word);) {
    if (word == key) return true;
  }
  return false;
}

}  // namespace

std::string WriteSoftPlatformTraits(std::istream& platform, std::ostream& traits, const std::string& name) {
  NumberedWords words(platform);
  int rows = 0;
  if (SkipPast(words, "!Platform_data_row_count")) {
    std::string equals;
    std::string count;
    words.Next(equals);
    words.Next(count);
    std::string why;
    const std::optional<int> K = PlatformRowCount(count, name, words.number(), why);
    if (!K) return why;
    rows = *K;
  }
  if (!SkipPast(words, "SPOT_ID")) return {};
  // The words behind "SPOT_ID" on its line, then each line's, are taken in
  // pairs. A line whose last word has no second (a row whose annotation is
  // empty) pairs it with itself: a row keeps its line, and the rows behind
  // it keep theirs. A blank line is no row.
  for (int row = 0; row < rows;) {
    std::string first;
    if (words.NextOnLine(first)) {
      std::string second;
      if (!words.NextOnLine(second)) second = first;
      traits << FormatText("%s       %s\n", first.c_str(), second.c_str());
      ++row;
    } else if (!words.NextLine()) {
      return PlatformTableCutShort(name, rows, row);
    } else if (IsSoftFileLine(words.line())) {
      return PlatformTableEndsEarly(name, words.number(), words.line(), rows, row);
    }
  }
  return {};
}

std::string ConvertSoftPlatformToTraits(const std::string& platform_path,
                                        const std::string& traits_path) {
  std::ifstream platform(platform_path, std::ios::binary);
  if (!platform) return "Veltrixpad cannot open the file <" + platform_path + ">. ";
  // The list is written only when the platform's table is whole.
  std::ostringstream list;
  if (std::string problem = WriteSoftPlatformTraits(platform, list, platform_path); !problem.empty())
    return problem;
  std::ofstream traits(traits_path, std::ios::binary | std::ios::trunc);
  if (!traits) return CannotCreateFileMessage(traits_path);
  traits << list.str();
  traits.close();
  if (!traits) return CannotCreateFileMessage(traits_path);
  return {};
}
