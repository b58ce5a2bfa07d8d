/*
 * Tries a text in two stages, the header check and then a full read into a local data set sized by
 * the header's numbers.
 */
#include "dataset/mcd_read_check.h"

#include <ostream>

#include "dataset/mcd_text.h"
#include "dataset/source_data.h"

std::string McdReadProblem(const std::string& text, const std::string& folder) {
  int sampleSize = 0;
  int chromosomes = 0;
  int maxMarkers = 0;
  std::string message = CheckSourceHeader(text, sampleSize, chromosomes, maxMarkers);
  if (!message.empty()) return message;
  CSourceData data(sampleSize, chromosomes, maxMarkers, RecordArrays::kRecordsRead);
  data.m_folder = folder;
  // A stream without a buffer drops whatever is written to it.
  std::ostream discarded(nullptr);  // the trait file is not needed
  if (data.ReadMcd(discarded, text, LoadProgress::kHidden) != 0) return {};
  return data.m_errorText + ", Wrong source file format, operation failed. ";
}
