#include "import_export/soft_platform_traits.h"

#include <cstdlib>
#include <fstream>

#include "foundation/format_text.h"
#include "foundation/whole_file.h"

namespace {

// Reads words up to and including `key`; false at the end of the words.
bool SkipPast(std::istream& in, const std::string& key) {
  for (std::string word; in >> word;) {
    if (word == key) return true;
  }
  return false;
}

// The next word of the platform table; false at the end of the words, at
// the table's end line and at the line of the next entity ("^SAMPLE = ..."),
// whose words are no rows of the table.
bool ReadTableWord(std::istream& in, std::string& word) {
  return in >> word && word != "!platform_table_end" && !word.starts_with("^");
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
  std::string first;
  std::string second;
  for (int row = 0; row < rows && ReadTableWord(platform, first) && ReadTableWord(platform, second); ++row) {
    traits << FormatText("%s       %s\n", first.c_str(), second.c_str());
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
