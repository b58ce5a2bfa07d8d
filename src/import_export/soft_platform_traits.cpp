#include "import_export/soft_platform_traits.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "foundation/format_text.h"
#include "foundation/text_line_file.h"
#include "foundation/whole_file.h"

namespace {

// Reads words up to and including `key`; false at the end of the words.
bool SkipPast(std::istream& in, const std::string& key) {
  for (std::string word; in >> word;) {
    if (word == key) return true;
  }
  return false;
}

// A word of the platform table: not its end line nor the line of the next
// entity ("^SAMPLE = ..."), whose words are no rows of the table.
bool IsTableWord(const std::string& word) {
  return word != "!platform_table_end" && !word.starts_with("^");
}

}  // namespace

void WriteSoftPlatformTraits(std::istream& platform, std::ostream& traits) {
  int rows = 0;
  if (SkipPast(platform, "!Platform_data_row_count")) {
    std::string equals;
    std::string count;
    platform >> equals >> count;
    rows = std::atoi(count.c_str());
  }
  if (!SkipPast(platform, "SPOT_ID")) return;
  // The words behind "SPOT_ID" on its line, then each line's, are taken in
  // pairs. A line whose last word has no second (a row whose annotation is
  // empty) pairs it with itself: a row keeps its line, and the rows behind
  // it keep theirs.
  int row = 0;
  for (std::string line; row < rows && ReadTextLine(platform, line);) {
    std::istringstream words(line);
    for (std::string first; row < rows && words >> first; ++row) {
      if (!IsTableWord(first)) return;
      std::string second;
      if (!(words >> second)) second = first;
      if (!IsTableWord(second)) return;
      traits << FormatText("%s       %s\n", first.c_str(), second.c_str());
    }
  }
}

std::string ConvertSoftPlatformToTraits(const std::string& platform_path,
                                        const std::string& traits_path) {
  std::ifstream platform(platform_path, std::ios::binary);
  if (!platform) return "Veltrixpad cannot open the file <" + platform_path + ">. ";
  std::ofstream traits(traits_path, std::ios::binary | std::ios::trunc);
  if (!traits) return CannotCreateFileMessage(traits_path);
  WriteSoftPlatformTraits(platform, traits);
  traits.close();
  if (!traits) return CannotCreateFileMessage(traits_path);
  return {};
}
