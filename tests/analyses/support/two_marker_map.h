#pragma once
// A data set that is only a map: `chromosomes` chromosomes, each with two
// markers, at 0 and `length` cM. Readers of QTL positions are tested
// against it.

#include <memory>

#include "dataset/source_data.h"

inline std::unique_ptr<CSourceData> TwoMarkerMap(int chromosomes, double length = 100.0) {
  auto data = std::make_unique<CSourceData>(10, chromosomes, 2);
  data->m_chromosomeCount = chromosomes;
  for (int c = 0; c < chromosomes; ++c) {
    data->m_markerCounts[c] = 2;
    data->m_markers[c][0].m_position = 0.0;
    data->m_markers[c][1].m_position = length;
    data->m_chromosomeLengths[c] = length;
  }
  return data;
}
