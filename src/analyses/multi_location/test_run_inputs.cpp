/*
 * Turns the test run's text files into checked numbers and records, stopping at the first word
 * that does not fit. WordReader loads a whole file, hands out its words in order and remembers the
 * line of the last one, which its error messages name. ReadNumberFile and ReadCrossDataFile each
 * drive one reader from start to end and convert every number through the same strict parser. Line
 * breaks only serve the line count; the layout rests on word order alone.
 */
#include "analyses/multi_location/test_run_inputs.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace multi_location {

namespace {

// The whitespace-separated words of a file with their line numbers.
class WordReader {
 public:
  explicit WordReader(const std::string& path) : path_(path) {
    try {
      text_ = ReadWholeFile(path);
    } catch (const FileError&) {
      // Rethrown as InputError so that callers meet one error type; no line is named because
      // nothing was read.
      throw InputError(FormatText("%s: the file cannot be opened", path.c_str()));
    }
  }

  // The next word, or empty at the end of the file.
  std::string_view Next() {
    while (position_ < text_.size() && IsTokenWhitespace(text_[position_])) {
      if (text_[position_] == '\n') ++line_;
      ++position_;
    }
    const size_t start = position_;
    while (position_ < text_.size() && !IsTokenWhitespace(text_[position_])) ++position_;
    // At the end of the file wordLine_ keeps its value, so a complaint about missing words names
    // the line of the last word present.
    if (position_ > start) wordLine_ = line_;
    // The view points into text_, so it is valid only while this reader lives.
    return std::string_view(text_).substr(start, position_ - start);
  }

  // The next word, which must be there (`what` says what it is).
  std::string_view Expect(const std::string& what) {
    const std::string_view word = Next();
    if (word.empty()) Fail(FormatText("the file ends before %s", what.c_str()));
    return word;
  }

  // A word of at most `width` characters.
  std::string_view Field(const std::string& what, size_t width) {
    const std::string_view word = Expect(what);
    if (word.size() > width) {
      Fail(FormatText("\"%s\" (%s) is longer than %d characters", std::string(word).c_str(),
                      what.c_str(), static_cast<int>(width)));
    }
    return word;
  }

  double Decimal(std::string_view word) {
    double value = 0.0;
    // from_chars accepts "inf" and "nan", which the finiteness test turns away.
    if (!Parse(word, value) || !std::isfinite(value)) {
      Fail(FormatText("\"%s\" is not a number", std::string(word).c_str()));
    }
    return value;
  }

  int Integer(std::string_view word) {
    int value = 0;
    if (!Parse(word, value))
      Fail(FormatText("\"%s\" is not an integer", std::string(word).c_str()));
    return value;
  }

  // Refuses the file at the line of the last word read.
  [[noreturn]] void Fail(const std::string& problem) const {
    throw InputError(FormatText("%s, line %d: %s", path_.c_str(), wordLine_, problem.c_str()));
  }

  int line() const { return wordLine_; }

 private:
  // The whole word as a number, with the sign the C library allows.
  template <typename T>
  static bool Parse(std::string_view word, T& value) {
    // from_chars takes no leading plus, so "+5" is read as "5"; "+-5" keeps its plus and is
    // refused.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Requiring the end of the word refuses partial matches: "3.5" as an integer stops at the
    // point and fails. Values out of range fail through `error`.
    return error == std::errc() && end == word.data() + word.size();
  }

  std::string path_;
  std::string text_;
  size_t position_ = 0;
  int line_ = 1;
  int wordLine_ = 1;
};

}  // namespace

NumberFile ReadNumberFile(const std::string& path, bool integers, int needed, int capacity) {
  WordReader reader(path);
  NumberFile file{path, {}, {}};
  for (std::string_view word = reader.Next(); !word.empty(); word = reader.Next()) {
    // Checked before the word is parsed, so a file of exactly `capacity` numbers passes and the
    // next word is refused on its own line.
    if (static_cast<int>(file.values.size()) == capacity) {
      reader.Fail(FormatText("the file holds more than %d numbers", capacity));
    }
    file.values.push_back(integers ? reader.Integer(word) : reader.Decimal(word));
    file.lines.push_back(reader.line());
  }
  if (static_cast<int>(file.values.size()) < needed) {
    reader.Fail(FormatText("the file ends after %d numbers; %d are needed",
                           static_cast<int>(file.values.size()), needed));
  }
  return file;
}

CrossRecords ReadCrossDataFile(const std::string& path, bool header) {
  WordReader reader(path);
  if (header) {
    // The header is 5 + 4 + 105 = 114 words, checked for length and then dropped.
    for (int w = 1; w <= 5; ++w) reader.Field(FormatText("header word %d", w), 11);
    for (int l = 1; l <= kDataLocations; ++l) reader.Field(FormatText("location name %d", l), 20);
    for (int m = 1; m <= kDataMarkers; ++m) reader.Field(FormatText("marker name %d", m), 20);
  }
  CrossRecords records;
  records.trait.assign(kDataIndividuals + 1, std::vector<double>(kDataLocations + 1, 0.0));
  records.codes.assign(kDataIndividuals + 1, std::vector<int>(kDataMarkers + 1, 0));
  for (int i = 1; i <= kDataIndividuals; ++i) {
    for (int replicate = 1; replicate <= kReplicates; ++replicate) {
      for (int l = 1; l <= kDataLocations; ++l) {
        const std::string record =
            FormatText("the record of individual %d, replicate %d, location %d", i, replicate, l);
        // Each record is 114 words: five leading fields, the trait, three decimals and 105 marker
        // codes. Fields that are not kept are still read and checked, which holds the reader in
        // step with the layout.
        reader.Integer(reader.Expect(record));
        reader.Field(record, 1);
        reader.Field(record, 11);
        reader.Integer(reader.Expect(record));
        reader.Field(record, 4);
        const double trait = reader.Decimal(reader.Expect(record));
        // The second replicate's trait is parsed but not stored.
        if (replicate == 1) records.trait[static_cast<size_t>(i)][static_cast<size_t>(l)] = trait;
        for (int k = 0; k < 3; ++k) reader.Decimal(reader.Expect(record));
        for (int m = 1; m <= kDataMarkers; ++m) {
          const std::string_view word = reader.Expect(record);
          const int code = reader.Integer(word);
          if (code < 0 || code > 3) {
            reader.Fail(
                FormatText("marker code \"%s\" is not 0, 1, 2 or 3", std::string(word).c_str()));
          }
          // Each record of the individual overwrites the codes of the one before, so those of
          // replicate 2, location 4 remain.
          records.codes[static_cast<size_t>(i)][static_cast<size_t>(m)] = code;
        }
      }
    }
  }
  // A record written twice moves every later one by one place and leaves
  // the last one's words behind.
  if (!reader.Next().empty()) {
    reader.Fail(
        FormatText("the file goes on after its %d records (%d individuals, %d replicate "
                   "blocks of %d locations)",
                   kDataIndividuals * kReplicates * kDataLocations, kDataIndividuals, kReplicates,
                   kDataLocations));
  }
  return records;
}

}  // namespace multi_location
