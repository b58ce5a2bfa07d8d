/*
 * Writes a single-marker analysis as a result file: a head taken from the data set, then one block
 * per trait made from the analysis report. ConvertSingleMarkerToQrt pairs report sections with
 * traits, and table rows with markers, purely by order, so the report must follow the data set's
 * order of traits, chromosomes and markers. ReportSections hides whether the report is a text in
 * memory or a file.
 */
#include "analyses/scan/single_marker_result.h"

#include <fstream>
#include <memory>
#include <vector>

#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "results/qrt_format.h"
#include "results/qrt_info_block.h"

namespace {

constexpr int kValuesPerLine = 100;
constexpr int kZeroFields = 15;
constexpr const char* kTableRule = "------------------------------";

// The name and standard deviation of trait t (0-based) of every trait: the
// trait records, or the whole-set tables of a data set of more than 320
// traits.
std::string TraitName(const CSourceData& data, int t) {
  // A trait beyond the end of the whole-set table falls back to its trait record, which is also
  // the source for smaller data sets.
  if (data.m_largeTraitSet != 0 && static_cast<std::size_t>(t) < data.m_allTraitNames.size())
    return data.m_allTraitNames[t];
  return data.m_traits[t].m_name;
}

double TraitStdDev(const CSourceData& data, int t) {
  // The whole-set tables hold values rather than deviations, so the deviation is worked out here
  // on each call; a trait record has it stored.
  if (data.m_largeTraitSet != 0 && static_cast<std::size_t>(t) < data.m_allTraitValues.size()) {
    const std::vector<double>& values = data.m_allTraitValues[t];
    return QrtStdDev(ComputeTraitMoments(values, static_cast<int>(values.size()), false).sd);
  }
  return QrtStdDev(data.m_traits[t].m_stdDev);
}

// The text of each value, a line feed after every 100th.
template <typename Text>
void WriteValues(std::ostream& file, int count, Text text) {
  for (int t = 0; t < count; ++t) {
    file << text(t);
    // Counting from t + 1 puts the break after the 100th value and not after the first; 250 values
    // break after 100 and 200.
    if ((t + 1) % kValuesPerLine == 0) file << "\n";
  }
}

// The trait sections of the report, one after the other: from the text
// (from each "-t" line through the line feed before its "#EndTrait"), or
// line by line from the file.
class ReportSections {
 public:
  // `report` is the text itself, or the file's path when from_file is set. The object keeps a
  // reference to it, so the string must outlive the object.
  ReportSections(const std::string& report, bool from_file) : text_(report) {
    if (from_file) file_ = std::make_unique<std::ifstream>(report);
  }
  std::string Next() {
    if (file_) return NextFromFile();
    const std::size_t start = text_.find("\n-t", position_);
    if (start == std::string::npos) return {};
    const std::size_t end = text_.find("\n#EndTrait", start + 1);
    // The position moves past the line feed, onto "#EndTrait", so the next search starts behind
    // this section. With the "-t" line feed at 10 and the closing one at 50, the section is the 40
    // characters from 11 through 50. A last section without an end mark runs to the end of the
    // text.
    position_ = end == std::string::npos ? text_.size() : end + 1;
    return text_.substr(start + 1, position_ - start - 1);
  }

 private:
  std::string NextFromFile() {
    std::string section;
    std::string line;
    while (std::getline(*file_, line) && !line.starts_with("-t")) {
    }
    // The loop above ends at a "-t" line or when reading fails; this test tells them apart, and
    // the failure gives an empty section as Next does for a text.
    if (!line.starts_with("-t")) return section;
    // The "-t" line is already in hand, so it is added before more is read. The "#EndTrait" line
    // is consumed but left out.
    do {
      section += line + "\n";
    } while (std::getline(*file_, line) && !line.starts_with("#EndTrait"));
    return section;
  }

  const std::string& text_;
  std::size_t position_ = 0;
  std::unique_ptr<std::ifstream> file_;
};

// The words of a table row; missing words are empty.
std::vector<std::string> RowWords(const std::string& row, int count) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string word = GetNextToken(position, row); !word.empty() && words.size() < 5u;
       word = GetNextToken(position, row))
    words.push_back(word);
  // Padding a short or empty row lets the caller index all `count` words; a row of three words
  // gets two empty ones.
  words.resize(static_cast<std::size_t>(count));
  return words;
}

}  // namespace

std::vector<double> MarkerPositionsInMorgans(const CSourceData& data, int c) {
  // The data set holds its map in cM (the reader converts maps given in
  // Morgans or recombination fractions).
  std::vector<double> positions;
  // Multiplying by 0.01 turns cM into Morgans: 12.5 becomes 0.125.
  for (int m = 0; m < data.m_markerCounts[c]; ++m)
    positions.push_back(data.m_markers[c][m].m_position * 0.01);
  return positions;
}

void WriteSingleMarkerResultHead(std::ostream& file, const CSourceData& data) {
  const int traits = data.m_traitCount;
  file << kQrtTitleLine1 << "\n" << kQrtTitleLine2 << "\n\n";
  file << FormatText("\n-tnum %d  ", traits);
  for (int t = 0; t < traits; ++t) file << FormatText("%s  ", TraitName(data, t).c_str());
  WriteValues(file, traits, [&data](int t) { return QrtStdDevText(TraitStdDev(data, t)) + "  "; });
  file << FormatText("\n-cnum %d\n\n", data.m_chromosomeCount);
  std::vector<int> chromosomes;
  // The list names all chromosomes in order, for the two writers below that take a selection.
  for (int c = 0; c < data.m_chromosomeCount; ++c) chromosomes.push_back(c);
  WriteQrtChromosomeLines(file, data, chromosomes);
  file << "\n-threshold ";
  WriteValues(file, traits, [](int) { return "11.50 "; });
  file << (data.m_genotypeClassCount == 2 ? "\n-mtraits 110 " : "\n-mtraits 120 ");
  file << FormatText("\n-otrait %d ", data.m_otherTraitCount);
  file << FormatText("\n-cross %s\n", data.m_crossType.c_str());
  WriteQrtOrigin(file, QrtOrigin::kMap);
  WriteQrtSnpPositions(file, data, chromosomes);
  file << "\n";
}

void ConvertSingleMarkerToQrt(std::ostream& file, const CSourceData& data,
                              const std::string& report, bool from_file,
                              const ScanRunControl& control) {
  const std::string cross = data.m_crossType.substr(0, 2);
  // Crosses whose type begins with SF or RF get 14 trailing zeros in a row, others 15.
  const int zero_fields = cross == "SF" || cross == "RF" ? kZeroFields - 1 : kZeroFields;
  std::string zeros;
  for (int k = 0; k < zero_fields; ++k) zeros += " 0";
  ReportSections sections(report, from_file);
  for (int t = 1; t <= data.m_traitCount; ++t) {
    control.status_changed(FormatText("T-%d", t));
    file << "\n\n-s\n";
    // The section is taken by its turn, and the trait number in its "-t" line is not compared with
    // t. When the report has run out, the section is empty and the rows below still carry the
    // marker positions, with blank words.
    const std::string section = sections.Next();
    int position = 0;
    // Skips the section's opening lines up to the rule of dashes; the table's position is found by
    // this rule and not by a line count.
    for (std::string line = GetNextLine(position, section); !line.empty();
         line = GetNextLine(position, section)) {
      if (line.starts_with(kTableRule)) break;
    }
    // Three more lines after the rule are read and dropped, so that the next one read is the first
    // marker's row.
    for (int k = 0; k < 3; ++k) GetNextLine(position, section);
    for (int c = 0; c < data.m_chromosomeCount; ++c) {
      const std::vector<double> positions = MarkerPositionsInMorgans(data, c);
      for (double morgans : positions) {
        // One row is read per marker, so a map with a different number of markers from the report
        // would shift the rows that follow. The output reorders the words: the first two, the
        // position from the data set, then the fifth and the fourth; the third is not written.
        const std::vector<std::string> words = RowWords(GetNextLine(position, section), 5);
        file << words[0] << FormatText("%5s  %7.3f  ", words[1].c_str(), morgans)
             << FormatText("%10s  0 0 %10s", words[4].c_str(), words[3].c_str()) << zeros << "\n"
             << std::flush;
      }
    }
    file << "\n-e\n" << std::flush;
  }
}
