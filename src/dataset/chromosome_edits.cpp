// Edit operations on the map: chromosomes and markers.

#include <algorithm>
#include <cstdlib>

#include "dataset/edit_cells.h"
#include "dataset/half_sib_grid_edits.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// Moves entry `from` of the table to `to`, shifting the entries between.
template <typename Table>
void MoveEntry(Table& table, int from, int to) {
  const auto first = table.begin();
  if (from < to) {
    // Rotating left by one moves the entry up: in A B C D, moving 1 to 3 gives A C D B.
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else if (to < from) {
    std::rotate(first + to, first + from, first + from + 1);
  }
}

// Moves entry `at` of the table to its end, where it is out of use.
template <typename Table>
void RemoveEntry(Table& table, int at) {
  // The table keeps its size, so the counts kept beside it, not size(), tell how many entries are
  // in use.
  MoveEntry(table, at, static_cast<int>(table.size()) - 1);
}

}  // namespace

int CSourceData::GetTotalMarkerCount() const {
  int total = 0;
  for (int c = 0; c < m_chromosomeCount; ++c) total += m_markerCounts[c];
  return total;
}

int CSourceData::GetMaxMarkerCount() const {
  int largest = 0;
  for (int c = 0; c < m_chromosomeCount; ++c) largest = std::max(largest, m_markerCounts[c]);
  return largest;
}

void CSourceData::UpdateChromosomeLength(int c) {
  const int n = m_markerCounts[c];
  const auto& markers = m_markers[c];
  // The length is the span between the end markers, not the last position: markers at 5, 12 and 30
  // give 25. A single marker gives 0.
  m_chromosomeLengths[c] = n > 0 ? markers[n - 1].m_position - markers[0].m_position : 0.0;
}

void CSourceData::UpdateMarkerTotals() {
  for (int c = 0; c < m_chromosomeCount; ++c) m_markerLineCounts[c] = m_markerCounts[c];
  m_totalMarkers = GetTotalMarkerCount();
}

// Maps x linearly from the positions of the chromosome's end markers to their unscaled positions.
// With positions 10..60 and unscaled 100..200 the scale is 2, so x = 30 gives 140; an x outside
// the markers is extrapolated along the same line.
double CSourceData::UnscaledPositionFor(int c, double x) const {
  const int n = m_markerCounts[c];
  if (!m_snpFlag || n < 1) return x;
  const CMarkerInfo& first = m_markers[c][0];
  const CMarkerInfo& last = m_markers[c][n - 1];
  const double span = last.m_position - first.m_position;
  // One marker, or end markers at the same position, leave no span to divide by, so x is then only
  // shifted.
  const double scale = span != 0.0 ? (last.m_unscaledPosition - first.m_unscaledPosition) / span : 1.0;
  return first.m_unscaledPosition + (x - first.m_position) * scale;
}

// Index c ties the per-chromosome tables together, so each of them has to lose the same entry for
// the later chromosomes to stay matched.
void CSourceData::DeleteChromosome(int c) {
  if (c < 0 || c >= m_chromosomeCount) return;
  RemoveEntry(m_chromosomeNames, c);
  RemoveEntry(m_chromosomeLengths, c);
  RemoveEntry(m_markerCounts, c);
  RemoveEntry(m_markerLineCounts, c);
  RemoveEntry(m_markers, c);
  RemoveEntry(m_intervalCounts, c);
  RemoveEntry(m_intervalTables, c);
  DeleteGridChromosome(*this, c);
  --m_chromosomeCount;
  // The X chromosome's index follows the shift: with X at 3, deleting 1 makes it 2, deleting 3
  // makes it -1 (none), and deleting 5 leaves it.
  if (m_xChromosome == c) {
    m_xChromosome = -1;
  } else if (m_xChromosome > c) {
    --m_xChromosome;
  }
  // Both totals loop up to m_chromosomeCount, so they are taken after the count has dropped.
  m_maxMarkers = GetMaxMarkerCount();
  UpdateMarkerTotals();
}

// The cells hold the name, the position, then one genotype per individual from cell 2 on.
void CSourceData::InsertMarker(int c, const std::vector<std::string>& cells) {
  if (c < 0 || c >= m_chromosomeCount) return;
  const double x = std::atof(EditCell(cells, 1).c_str());
  const int n = m_markerCounts[c];
  // Stops at the first marker that is not before x, so a new marker at an occupied position goes
  // in front of the one already there.
  int at = 0;
  while (at < n && m_markers[c][at].m_position < x) ++at;

  CMarkerInfo marker;
  PrepareMarker(marker);
  marker.m_name = EditCell(cells, 0);
  marker.m_position = x;
  // Worked out before the insertion, so the scale comes from the existing end markers.
  marker.m_unscaledPosition = UnscaledPositionFor(c, x);
  for (int i = 0; i < m_sampleSize; ++i) marker.m_genotypes.Set(i, EditCell(cells, 2 + i));

  EnsureMarkerCapacity(c, n + 1);
  auto& markers = m_markers[c];
  // The marker goes into the first unused slot and is then rotated into place: with markers at 0,
  // 10 and 20 and x = 15, it is written to slot 3 and moved to 2.
  markers[n] = std::move(marker);
  MoveEntry(markers, n, at);
  ++m_markerCounts[c];
  m_maxMarkers = GetMaxMarkerCount();
  UpdateChromosomeLength(c);
  UpdateMarkerTotals();
}

void CSourceData::DeleteMarker(int c, int m) {
  if (c < 0 || c >= m_chromosomeCount || m < 0 || m >= m_markerCounts[c]) return;
  // Moves the marker to the last slot in use, which the lower count then leaves out; the order of
  // the others is kept.
  MoveEntry(m_markers[c], m, m_markerCounts[c] - 1);
  --m_markerCounts[c];
  UpdateChromosomeLength(c);
  UpdateMarkerTotals();
}

// Shared by both ways of adding a chromosome, which differ in the name and in how
// `genotypes(marker, individual)` finds a symbol. An m of 0 adds a chromosome without markers.
void CSourceData::AppendChromosomeWith(int m, const std::string& name,
                                       const std::vector<std::string>& names,
                                       const std::vector<std::string>& positions,
                                       const GenotypeSource& genotypes) {
  if (m < 0) return;
  const int c = m_chromosomeCount;
  EnsureChromosomeCapacity(c + 1);
  EnsureMarkerCapacity(c, m);
  auto& markers = m_markers[c];
  for (int j = 0; j < m; ++j) {
    CMarkerInfo& marker = markers[j];
    // The slot may still hold a marker removed earlier, so it is reset before it is filled.
    marker = CMarkerInfo();
    PrepareMarker(marker);
    marker.m_name = EditCell(names, j);
    marker.m_position = std::atof(EditCell(positions, j).c_str());
    marker.m_unscaledPosition = marker.m_position;
    // Asks for each genotype once, marker by marker with individuals ascending; AppendChromosome
    // depends on this order.
    for (int i = 0; i < m_sampleSize; ++i) marker.m_genotypes.Set(i, genotypes(j, i));
  }
  m_chromosomeNames[c] = name;
  m_markerCounts[c] = m;
  m_intervalCounts[c] = 0;
  // Raised before the totals below, which would otherwise miss the new chromosome.
  ++m_chromosomeCount;
  UpdateChromosomeLength(c);
  m_maxMarkers = GetMaxMarkerCount();
  UpdateMarkerTotals();
}

void CSourceData::AppendChromosome(int m, const std::string& name,
                                   const std::vector<std::string>& names,
                                   const std::vector<std::string>& positions,
                                   const std::vector<std::string>& genotypeLines) {
  // Each marker's line is read token by token, one per individual in order.
  std::vector<EditLineTokens> lines;
  for (int j = 0; j < m; ++j) lines.emplace_back(EditCell(genotypeLines, j));
  // The individual's index is ignored: each call takes the next token of marker j's line, so the
  // calls must come in individual order.
  AppendChromosomeWith(m, name, names, positions,
                       [&](int j, int) { return lines[static_cast<size_t>(j)].Next(); });
}

void CSourceData::InsertChromosome(int m, const std::vector<std::string>& names,
                                   const std::vector<std::string>& positions,
                                   const std::vector<std::string>& genotypeCells) {
  // Wide type so that j * n + i is not computed in int. The cells run marker by marker: with 100
  // individuals, marker 2 and individual 5 are at cell 205.
  const long long n = m_sampleSize;
  AppendChromosomeWith(m, FormatText("C-%d", m_chromosomeCount + 1), names, positions,
                       [&](int j, int i) { return EditCell(genotypeCells, j * n + i); });
}
