#pragma once
// The bundled backcross example taken apart into the raw text files a user
// would bring to the new-file wizard.

#include <string>

#include "dataset/source_data.h"
#include "foundation/format_text.h"

// The raw files a user would have for the example's data.
struct RawFiles {
  std::string chromosomes;  // "label count" per chromosome
  std::string marker_labels;
  std::string positions;
  std::string genotypes;  // marker order, each row headed by its marker
  std::string traits;     // individual order with individual and trait labels
};

inline RawFiles RawFilesOf(const CSourceData& data) {
  RawFiles raw;
  for (int c = 0; c < data.m_chromosomeCount; ++c) {
    raw.chromosomes += FormatText("%s\t%d\n", data.m_chromosomeNames[c].c_str(), data.m_markerCounts[c]);
    for (int k = 0; k < data.m_markerCounts[c]; ++k) {
      const CMarkerInfo& marker = data.m_markers[c][k];
      raw.marker_labels += marker.m_name + " ";
      raw.positions += FormatText("%.4f ", marker.m_position);
      raw.genotypes += marker.m_name;
      for (int i = 0; i < data.m_sampleSize; ++i) raw.genotypes += " " + marker.m_genotypes[i];
      raw.genotypes += "\n";
    }
    raw.marker_labels += "\n";
    raw.positions += "\n";
  }
  raw.traits = "Individual";
  for (int t = 0; t < data.m_traitCount; ++t) raw.traits += " " + data.m_traits[t].m_name;
  for (int i = 0; i < data.m_sampleSize; ++i) {
    raw.traits += "\n" + data.m_individualNames[i];
    for (int t = 0; t < data.m_traitCount; ++t)
      raw.traits += FormatText("\t%.6f", data.m_traits[t].m_rawValues[i]);
  }
  return raw;
}
