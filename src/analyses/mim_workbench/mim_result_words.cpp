/*
 * Turns the words of a library answer into checked values, or into nothing when they cannot be
 * used. Both readers take three words through the same helper, convert them to numbers and test
 * these against the map or the model's QTL count. Only the position reader can say why it refused
 * an answer.
 */
#include "analyses/mim_workbench/mim_result_words.h"

#include <vector>

#include "analyses/mim/qtl_map_position.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"

namespace {

// The three words after the first.
std::vector<std::string> WordsAfterFirst(const std::string& words) {
  std::vector<std::string> read;
  int position = 0;
  // The list has three entries however short the text is, so the callers may index it without a
  // size check.
  for (int k = 0; k < 3; ++k) read.push_back(GetNextToken(position, words));
  return read;
}

}  // namespace

std::optional<MimBestPosition> ReadBestPosition(const std::string& words, const CSourceData& data,
                                                std::string* problem) {
  const std::vector<std::string> read = WordsAfterFirst(words);
  // A word that is not a number gives an empty optional, which is unequal to 0, so it passes the
  // "no candidate" test and is reported as a problem below.
  const std::optional<int> chromosome = WholeNumber(read[0]);
  // Chromosome 0 (or no words): the library found no candidate.
  if (chromosome == 0 || read[0].empty()) return std::nullopt;
  const std::optional<int> marker = WholeNumber(read[1]);
  const std::optional<double> distance = FiniteNumber(read[2]);
  std::string wrong;
  // The order of the tests matters: each value is known to exist and lie in range before it is
  // dereferenced or used as an index.
  if (!chromosome || !marker || !distance) {
    wrong = "they are not a chromosome, a marker and a distance";
  } else if (*chromosome < 1 || *chromosome > data.m_chromosomeCount) {
    wrong = FormatText("chromosome %d is not one of the %d chromosomes of the map", *chromosome,
                       data.m_chromosomeCount);
  } else if (*marker < 1 || *marker > data.m_markerCounts[*chromosome - 1]) {
    wrong = FormatText("marker %d is not one of the %d markers of chromosome %d", *marker,
                       data.m_markerCounts[*chromosome - 1], *chromosome);
  } else {
    // The map position is the marker's own plus the distance: a marker at 20 cM with distance 3.5
    // is tested as 23.5.
    wrong = QtlPositionProblem(data, *chromosome - 1,
                               data.m_markers[*chromosome - 1][*marker - 1].m_position + *distance);
  }
  if (!wrong.empty()) {
    if (problem != nullptr) {
      *problem = FormatText("The best position the library gave (\"%s %s %s\") cannot be used: %s. ",
                            read[0].c_str(), read[1].c_str(), read[2].c_str(), wrong.c_str());
    }
    return std::nullopt;
  }
  return MimBestPosition{*chromosome, *marker, *distance};
}

std::optional<MimBestEpistasis> ReadBestEpistasis(const std::string& words, int qtlCount) {
  const std::vector<std::string> read = WordsAfterFirst(words);
  const std::optional<int> first = WholeNumber(read[0]);
  const std::optional<int> second = WholeNumber(read[1]);
  const std::optional<int> typeCode = WholeNumber(read[2]);
  if (!first || !second || !typeCode) return std::nullopt;
  const MimBestEpistasis best{*first, *second, *typeCode};
  // With three QTL the pair 1 3 passes, while 3 1, 2 2 and 2 4 are refused.
  if (best.first < 1 || best.first >= best.second || best.second > qtlCount) return std::nullopt;
  if (best.typeCode < 3 || best.typeCode > 6) return std::nullopt;
  return best;
}
