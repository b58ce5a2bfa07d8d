#include "engine/modules/ranking_file.h"

#include <array>

#include "engine/core/file_words.h"
#include "engine/core/number_text.h"

namespace engine {
namespace {

bool is_keyword(const std::string& word) { return !word.empty() && word[0] == '-'; }

// Reads the rows behind a "-start" into the section. Returns false at the end
// of the file; otherwise the reader holds the keyword that ended the rows.
bool read_rows(WordReader& words, RankingSection& section) {
  if (!words.next()) return false;
  if (words.word() == "ranks" && !words.next()) return false;
  while (!is_keyword(words.word())) {
    std::array<std::string, 5> fields;
    fields[0] = words.word();
    for (int k = 1; k < 5; ++k) {
      // A row cut short by a keyword or the end of the file is not a row.
      if (!words.next()) return false;
      if (is_keyword(words.word())) return true;
      fields[k] = words.word();
    }
    section.rows.push_back({to_int32(fields[0]), to_int32(fields[1]), to_int32(fields[2]),
                            to_double(fields[3]), to_int32(fields[4])});
    if (!words.next()) return false;
  }
  return true;
}

}  // namespace

int ranking_title_method(const std::string& word) {
  static const std::array<const char*, 5> titles = {"-Forward", "-Backward", "-FB", "-Intscan",
                                                    "-Jointscan"};
  for (std::size_t method = 0; method < titles.size(); ++method) {
    if (word == titles[method]) return static_cast<int>(method);
  }
  return -1;
}

bool read_ranking_sections(const std::string& path, std::vector<RankingSection>& sections) {
  sections.clear();
  InputFile file(path);
  if (!file) return false;
  WordReader words(file.get());
  int method = -1;
  int trait = 0;
  bool have_word = words.next();
  while (have_word) {
    const std::string& word = words.word();
    if (ranking_title_method(word) >= 0) {
      method = ranking_title_method(word);
    } else if (word == "-trait") {
      if (!words.next()) break;
      trait = to_int32(words.word());
    } else if (word == "-start") {
      sections.push_back({method, trait, {}});
      // The keyword that ended the rows is looked at again as a word.
      if (!read_rows(words, sections.back())) break;
      continue;
    }
    have_word = words.next();
  }
  return true;
}

}  // namespace engine
