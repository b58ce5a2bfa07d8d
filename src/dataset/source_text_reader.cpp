/*
 * Turns a source-data text into a data set that stands on its own, and says how two data sets
 * differ in map or cross. The header check comes first, because the three counts it fills in size
 * the data set that the reader then fills. A refusal from either step leaves the result without
 * data, but with its message in two forms. The comparisons return at the first difference, and the
 * empty text means agreement.
 */
#include "dataset/source_text_reader.h"

#include <ostream>
#include <tuple>
#include <utility>

#include "dataset/mcd_reader.h"
#include "dataset/mcd_text.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/text_case.h"

namespace {

// The header check's message without the verdict that ends it for the
// opener (", Wrong source file format, operation failed. ").
std::string WithoutVerdict(std::string message) {
  // The search runs in a lowered copy and its position cuts the original message, so the verdict
  // is found in any case while the kept part keeps its own. rfind takes the last mention.
  const std::size_t verdict = LowerCased(message).rfind(", wrong source file format");
  if (verdict != std::string::npos) message.erase(verdict);
  return message;
}

// Two cross names of one design: the same form, parent, tester, line and
// generations as a source-data file reads them ("SF2", "sf2" and "SF02" are
// one cross).
bool NameOneCross(const std::string& one, const std::string& other) {
  const auto meaning = [](const std::string& name) {
    const CrossName cross = ReadCrossName(name, CrossNameRules::kSourceData);
    return std::tuple(cross.form, cross.parent, cross.tester, cross.randomMatedLine, cross.numbered,
                      cross.generation, cross.testerGeneration, cross.designIII);
  };
  return meaning(one) == meaning(other);
}

}  // namespace

SourceText ReadSourceText(const std::string& text, const std::string& name) {
  SourceText source;
  int sampleSize = 0;
  int chromosomes = 0;
  int maxMarkers = 0;
  const std::string header = CheckSourceHeader(text, sampleSize, chromosomes, maxMarkers);
  if (!header.empty()) {
    source.problem = WithoutVerdict(header);
    source.refusal = source.problem + ", in " + name;
    return source;
  }
  auto data = std::make_unique<CSourceData>(sampleSize, chromosomes, maxMarkers,
                                            RecordArrays::kRecordsRead);
  std::ostream noTraitFile(nullptr);  // what the reader writes there goes nowhere
  // The data set is handed to the result only after a successful read. On a refusal its message is
  // copied out first, since the half-filled data set is destroyed on return.
  const McdTextRead read =
      McdReader::ReadText(*data, noTraitFile, text, LoadProgress::kHidden, McdReach::kTextOnly);
  if (!read.read) {
    source.problem = data->m_errorText;
    source.refusal = source.problem + ", in " + name;
    return source;
  }
  source.warnings = data->m_warnings;
  source.traitsByIndividual = read.traitsByIndividual;
  source.firstRowOfNoMarker = read.firstRowOfNoMarker;
  source.data = std::move(data);
  return source;
}

std::string MapDifference(const CSourceData& data, const CSourceData& other) {
  if (other.m_chromosomeCount != data.m_chromosomeCount) {
    return FormatText("it has %d chromosomes, the data set %d", other.m_chromosomeCount,
                      data.m_chromosomeCount);
  }
  // Equal chromosome counts, checked above, let one index serve both data sets here; equal marker
  // counts, checked in this loop, do the same for the name comparison below.
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    if (other.m_markerCounts[c] != data.m_markerCounts[c]) {
      return FormatText("its chromosome %d (%s) has %d markers, the data set's %d", c + 1,
                        other.m_chromosomeNames[c].c_str(), other.m_markerCounts[c],
                        data.m_markerCounts[c]);
    }
  }
  // Only the case rule of `data` decides: where it ignores case, "M1" and "m1" agree, whatever
  // `other` states for itself.
  const auto key = [&](const std::string& name) {
    return data.m_caseSensitive ? name : LowerCased(name);
  };
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    for (int k = 0; k < data.m_markerCounts[c]; ++k) {
      const std::string& theirs = other.m_markers[c][k].m_name;
      const std::string& ours = data.m_markers[c][k].m_name;
      if (key(theirs) != key(ours)) {
        return FormatText("its marker %d of chromosome %d is %s, the data set's %s", k + 1, c + 1,
                          theirs.c_str(), ours.c_str());
      }
    }
  }
  return {};
}

std::string CrossDifference(const CSourceData& data, const CSourceData& other) {
  if (NameOneCross(other.m_crossType, data.m_crossType)) return {};
  return FormatText("its cross is %s, the data set's %s", other.m_crossType.c_str(),
                    data.m_crossType.c_str());
}
