#include "analyses/mim_workbench/mim_result_words.h"

#include <cstdlib>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/text_scan.h"

namespace {

// The three words after the first.
std::vector<std::string> WordsAfterFirst(const std::string& words) {
  std::vector<std::string> read;
  int position = 0;
  for (int k = 0; k < 3; ++k) read.push_back(GetNextToken(position, words));
  return read;
}

}  // namespace

std::optional<MimBestPosition> ReadBestPosition(const std::string& words,
                                                const CSourceData& data) {
  const std::vector<std::string> read = WordsAfterFirst(words);
  MimBestPosition best;
  best.chromosome = std::atoi(read[0].c_str());
  best.marker = std::atoi(read[1].c_str());
  best.distance = std::atof(read[2].c_str());
  if (best.chromosome < 1 || best.chromosome > data.m_chromosomeCount) return std::nullopt;
  if (best.marker < 1 || best.marker > data.m_markerCounts[best.chromosome - 1]) {
    return std::nullopt;
  }
  return best;
}

std::optional<MimBestEpistasis> ReadBestEpistasis(const std::string& words, int qtlCount) {
  const std::vector<std::string> read = WordsAfterFirst(words);
  MimBestEpistasis best;
  best.first = std::atoi(read[0].c_str());
  best.second = std::atoi(read[1].c_str());
  best.typeCode = std::atoi(read[2].c_str());
  if (best.first < 1 || best.first >= best.second || best.second > qtlCount) return std::nullopt;
  if (best.typeCode < 3 || best.typeCode > 6) return std::nullopt;
  return best;
}
