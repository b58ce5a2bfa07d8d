#include "analyses/scan/x_chromosome_scan.h"

#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

#include "analyses/scan/engine_work_files.h"
#include "dataset/source_data.h"
#include "dataset/x_chromosome_cross.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"

namespace {

// A missing marker value in the engine's cross data (the classes: 2 AA, 1 Aa, 0 aa).
constexpr int kMissingValue = -1;

// A word's whole number as the engine writes it; 0 for none.
int WholeValue(std::string_view word) {
  int value = 0;
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

// The number behind a keyword line's keyword ("-traits    2   is ..."); 0
// without one.
int KeywordCount(std::string_view line) {
  const std::vector<std::string_view> words = SplitWords(line);
  return words.size() > 1 ? WholeValue(words[1]) : 0;
}

// A chromosome's line of marker values with the values of the classes that
// the cross does not produce written as missing, in the layout Popugen
// writes ("    " and "%3d " per marker).
std::string WithoutUnproducedClasses(std::string_view line, const GenotypeClasses& produced) {
  std::string kept = "    ";
  for (std::string_view word : SplitWords(line)) {
    int value = WholeValue(word);
    const int klass = 2 - value;  // AA 0, Aa 1, aa 2
    if (klass >= 0 && klass <= 2 && !produced[static_cast<std::size_t>(klass)])
      value = kMissingValue;
    kept += FormatText("%3d ", value);
  }
  return kept;
}

}  // namespace

void WriteXChromosomeCross(const CSourceData& data) {
  const std::string source = ReadTextFileChars(kEngineCrossFile);
  const GenotypeClasses produced = XChromosomeClasses(data);
  // Each individual's record in the data block: its number and group, a
  // line of marker values per chromosome, a line per trait and other trait.
  int record_lines = 1 + data.m_chromosomeCount;
  const int x_line = 1 + data.m_xChromosome;
  int in_record = -1;  // the line's place in its record; -1 before the block
  std::string copy;
  bool cross_replaced = false;
  for (std::string_view line : SplitLines(source)) {
    if (cross_replaced && (line == "-e" || line == "-q")) break;
    if (!cross_replaced && line.starts_with("-cross")) {
      copy += FormatText("-cross   %s   is the type of cross\n", data.m_xChromosomeWord.c_str());
      cross_replaced = true;
      continue;
    }
    if (line.starts_with("-traits") || line.starts_with("-otraits")) {
      record_lines += KeywordCount(line);
    }
    if (in_record >= 0 && in_record++ % record_lines == x_line) {
      copy += WithoutUnproducedClasses(line, produced) + "\n";
      continue;
    }
    if (line == "-s") in_record = 0;
    copy.append(line).push_back('\n');
  }
  WriteTextFile(copy + "-e\n-q\n", kXChromosomeCrossFile);
}

void UseXChromosomeCross(std::string& command) {
  const std::string input = std::string("-i ") + kEngineCrossFile;
  const std::size_t at = command.find(input);
  if (at != std::string::npos)
    command.replace(at, input.size(), std::string("-i ") + kXChromosomeCrossFile);
}

bool XChromosomeLeftOut(const CSourceData& data) {
  return !XChromosomeCrossProblem(data).empty();
}

void AppendLeftOutXChromosomeBlock(const std::string& result_path) {
  std::ofstream file(result_path, std::ios::binary | std::ios::app);
  if (!file) throw FileError(result_path, CannotCreateFileMessage(result_path));
  file << "\n#  The X chromosome is left out: it has no cross to be scanned with.\n-s\n-e\n";
}
