/*
 * Manages the storage of a data set: it allocates with headroom, grows on demand, resets, rescales
 * SNP positions and reads a window of traits from a trait file. The capacities are the shared
 * state: they say how long the arrays are, while the counts say how much of them is filled. Marker
 * arrays, and trait arrays unless every record is asked for, stay empty until they are needed, and
 * growth treats an empty array as not in use. Trait records must therefore be sized before a
 * window is loaded into them.
 */
#include "dataset/source_data.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "foundation/missing_value.h"
#include "foundation/text_scan.h"

namespace {

// Gives a record at least `individuals` entries per individual; entries it
// holds keep their values.
void SizeRecord(CTraitInfo& trait, size_t individuals) {
  if (trait.m_rawValues.size() < individuals) trait.m_rawValues.resize(individuals, 0.0);
  if (trait.m_workingValues.size() < individuals) trait.m_workingValues.resize(individuals, 0.0);
}

void SizeRecord(COtherTraitInfo& other, size_t individuals) {
  if (other.m_valueStrings.size() < individuals) other.m_valueStrings.resize(individuals);
  if (other.m_categoryCodes.size() < individuals) other.m_categoryCodes.resize(individuals, 0);
}

}  // namespace

// The requested sizes are kept beside the larger capacities because ResetToEmpty constructs a new
// object from them; passing capacities there would add the headroom again at each reset.
CSourceData::CSourceData(int individuals, int chromosomes, int markersPerChromosome,
                         RecordArrays arrays)
    : m_recordArrays(arrays),
      m_constructedIndividuals(individuals),
      m_constructedChromosomes(chromosomes),
      m_constructedMarkers(markersPerChromosome) {
  Allocate(IndividualCapacityFor(individuals), ChromosomeCapacityFor(chromosomes),
           MarkerCapacityFor(markersPerChromosome));
}

// A floor plus headroom: 10 individuals give max(10, 50) + 100 = 150, and 200 give 300.
int CSourceData::IndividualCapacityFor(int individuals) {
  return std::max(individuals, 50) + 100;
}

int CSourceData::ChromosomeCapacityFor(int chromosomes) {
  return std::max(chromosomes, 3) + 20;
}

int CSourceData::MarkerCapacityFor(int markersPerChromosome) {
  return std::max(markersPerChromosome, 2) + 30;
}

void CSourceData::Allocate(int individualCapacity, int chromosomeCapacity, int markerCapacity) {
  // A negative capacity would become a huge size in the casts below, so it is raised to 0 first.
  m_individualCapacity = std::max(individualCapacity, 0);
  m_chromosomeCapacity = std::max(chromosomeCapacity, 0);
  m_markerCapacity = std::max(markerCapacity, 0);
  const auto individuals = static_cast<size_t>(m_individualCapacity);
  const auto chromosomes = static_cast<size_t>(m_chromosomeCapacity);

  m_individualNames.assign(individuals, std::string());
  m_chromosomeNames.assign(chromosomes, std::string());
  m_chromosomeLengths.assign(chromosomes, 0.0);
  m_markerCounts.assign(chromosomes, 0);
  m_markerLineCounts.assign(chromosomes, 0);
  // Marker records are cheap until they are used: their genotype and
  // per-trait arrays are sized when a marker is filled (PrepareMarker).
  m_markers.assign(chromosomes, std::vector<CMarkerInfo>(static_cast<size_t>(m_markerCapacity)));

  m_traits.assign(kTraitRecordCount, CTraitInfo());
  m_otherTraits.assign(kOtherTraitRecordCount, COtherTraitInfo());
  // In the other mode the records keep empty arrays until SizeRecordsInUse gives entries to those
  // that the data set uses.
  if (m_recordArrays == RecordArrays::kEveryRecord) {
    for (CTraitInfo& trait : m_traits) SizeRecord(trait, individuals);
    for (COtherTraitInfo& other : m_otherTraits) SizeRecord(other, individuals);
  }

  m_intervalCounts.assign(chromosomes, 0);
  m_intervalTables.assign(chromosomes, {});
  m_squareMatrix.assign(kSquareMatrixSize, {});
}

// Call this once the trait counts are known, since they decide which records get entries. The list
// of other traits grows if the count exceeds it; trait records are only sized, not added. Values
// already held are kept, so a repeated call does no harm.
void CSourceData::SizeRecordsInUse() {
  const auto individuals = static_cast<size_t>(m_individualCapacity);
  for (int k = 0; k < TraitRecordsInUse(); ++k) SizeRecord(m_traits[k], individuals);
  if (m_otherTraits.size() < static_cast<size_t>(m_otherTraitCount)) {
    m_otherTraits.resize(static_cast<size_t>(m_otherTraitCount));
  }
  for (int o = 0; o < m_otherTraitCount; ++o) SizeRecord(m_otherTraits[o], individuals);
}

// Sizes the arrays of a marker about to be filled. Genotypes get the full individual capacity, not
// the current sample size, so individuals can be added up to that capacity without another resize.
void CSourceData::PrepareMarker(CMarkerInfo& marker) const {
  if (marker.m_genotypes.size() < static_cast<size_t>(m_individualCapacity)) {
    marker.m_genotypes.resize(static_cast<size_t>(m_individualCapacity));
  }
  if (m_recordArrays == RecordArrays::kEveryRecord) SizeMarkerTests(marker);
}

void CSourceData::SizeMarkerTests(CMarkerInfo& marker) {
  if (marker.m_traitValues.size() < static_cast<size_t>(kTraitRecordCount)) {
    marker.m_traitValues.resize(kTraitRecordCount, 0.0);
  }
}

// Grows to exactly the number asked for, without the constructor's headroom, and never shrinks.
// The new capacity is stored first, so markers and records that are still empty get the new size
// when they are prepared later.
void CSourceData::EnsureIndividualCapacity(int individuals) {
  if (individuals <= m_individualCapacity) return;
  m_individualCapacity = individuals;
  const auto size = static_cast<size_t>(individuals);
  m_individualNames.resize(size);
  for (auto& chromosome : m_markers) {
    for (CMarkerInfo& marker : chromosome) {
      // An unfilled marker stays empty; PrepareMarker will size it.
      if (!marker.m_genotypes.empty()) marker.m_genotypes.resize(size);
    }
  }
  // A record without entries is not in use: it stays without.
  for (CTraitInfo& trait : m_traits) {
    if (!trait.m_rawValues.empty()) SizeRecord(trait, size);
  }
  for (COtherTraitInfo& other : m_otherTraits) {
    if (!other.m_valueStrings.empty()) SizeRecord(other, size);
  }
}

void CSourceData::EnsureChromosomeCapacity(int chromosomes) {
  if (chromosomes <= m_chromosomeCapacity) return;
  m_chromosomeCapacity = chromosomes;
  const auto size = static_cast<size_t>(chromosomes);
  m_chromosomeNames.resize(size);
  m_chromosomeLengths.resize(size, 0.0);
  m_markerCounts.resize(size, 0);
  m_markerLineCounts.resize(size, 0);
  // Each added chromosome starts with a full row of blank markers; existing rows keep their own
  // lengths.
  m_markers.resize(size, std::vector<CMarkerInfo>(static_cast<size_t>(m_markerCapacity)));
  m_intervalCounts.resize(size, 0);
  m_intervalTables.resize(size);
}

// Takes a zero-based chromosome index, hence the + 1. The chromosome is made first because adding
// one can move the rows and would leave `table` dangling. Only this row grows: m_markerCapacity
// stays, so rows can differ in length. References to this row's markers do not survive a growth.
void CSourceData::EnsureMarkerCapacity(int chromosome, int markers) {
  EnsureChromosomeCapacity(chromosome + 1);
  auto& table = m_markers[static_cast<size_t>(chromosome)];
  if (table.size() < static_cast<size_t>(markers)) table.resize(static_cast<size_t>(markers));
}

// Replaces the whole object by a newly constructed one, which also gives up any capacity grown
// since. File name, folder, error text and warnings are moved across first; a new member that has
// to outlive a reset must be added to these moves.
void CSourceData::ResetToEmpty() {
  CSourceData empty(m_constructedIndividuals, m_constructedChromosomes, m_constructedMarkers,
                    m_recordArrays);
  empty.m_fileName = std::move(m_fileName);
  empty.m_folder = std::move(m_folder);
  empty.m_errorText = std::move(m_errorText);
  empty.m_warnings = std::move(m_warnings);
  empty.m_lastWarning = std::move(m_lastWarning);
  *this = std::move(empty);
}

// Maps each chromosome linearly onto 0 to 135.6, taking its first and last markers as the ends, so
// markers must be in position order. Positions 1000, 1500 and 3000 have span 2000 and become 0,
// 33.9 and 135.6. Run it once per reading: a second run would store the scaled positions as the
// unscaled ones.
void CSourceData::ScaleSnpPositions() {
  constexpr double kScaledLength = 135.6;
  for (int c = 0; c < m_chromosomeCount; ++c) {
    const int n = m_markerCounts[c];
    if (n < 1) continue;
    auto& markers = m_markers[c];
    for (int k = 0; k < n; ++k) markers[k].m_unscaledPosition = markers[k].m_position;
    const double first = markers[0].m_unscaledPosition;
    const double span = markers[n - 1].m_unscaledPosition - first;
    for (int k = 0; k < n; ++k) {
      // A chromosome whose markers all share one position stays at 0 rather
      // than becoming a row of undefined positions.
      markers[k].m_position =
          span != 0.0 ? (markers[k].m_unscaledPosition - first) * kScaledLength / span : 0.0;
    }
  }
}

namespace {

// A value token of the trait file: "." is missing, anything else a number.
double TraitFileValue(const std::string& token) {
  return token == "." ? kMissingValue : std::strtod(token.c_str(), nullptr);
}

// The whitespace-separated tokens of one line of the trait file.
std::vector<std::string> LineTokens(const std::string& line) {
  std::vector<std::string> tokens;
  SplitTokens(line, &tokens);
  return tokens;
}

}  // namespace

// Fills the trait records from trait `first` on, with names and raw values; working values are not
// touched. The records must already hold m_sampleSize entries. In the trait-major layout reading
// goes on from the stream's current position, so the caller must have placed it at the line of
// trait `first`; the other layout rewinds and picks columns. A negative `first` changes nothing.
void CSourceData::LoadTraitWindow(int first, std::istream& traitFile, int layout) {
  if (first < 0) return;
  m_firstTraitInMemory = first;
  // The last window may be short, and a start at or past the trait count gives 0 rather than a
  // negative count.
  const int count = std::clamp(m_traitCount - first, 0, kTraitWindowSize);
  std::string line;

  if (layout == kTraitMajorLayout) {
    for (int k = 0; k < count && std::getline(traitFile, line); ++k) {
      const std::vector<std::string> tokens = LineTokens(line);
      CTraitInfo& record = m_traits[k];
      record.m_name = tokens.size() > 1 ? tokens[1] : std::string();
      // The name is fresh from the file, so a change remembered for the previous trait must not be
      // applied to it.
      record.m_markChange = 0;
      for (int i = 0; i < m_sampleSize; ++i) {
        // Two tokens precede the values, the second being the name: individual 0 is at token 2. A
        // line that is too short leaves the rest missing.
        const size_t at = static_cast<size_t>(i) + 2;
        record.m_rawValues[i] = at < tokens.size() ? TraitFileValue(tokens[at]) : kMissingValue;
      }
    }
    return;
  }

  // An earlier read may have run into the end of the file, and seekg fails while the fail bit is
  // set.
  traitFile.clear();
  traitFile.seekg(0);
  std::getline(traitFile, line);  // "-start individual traits"
  std::getline(traitFile, line);
  const std::vector<std::string> names = LineTokens(line);
  for (int k = 0; k < count; ++k) {
    const size_t at = static_cast<size_t>(first) + k;
    m_traits[k].m_name = at < names.size() ? names[at] : std::string();
    m_traits[k].m_markChange = 0;
  }
  for (int i = 0; i < m_sampleSize && std::getline(traitFile, line); ++i) {
    const std::vector<std::string> tokens = LineTokens(line);
    for (int k = 0; k < count; ++k) {
      // Each individual's line has one leading token that the line of names lacks: with first = 20
      // and k = 3, the name is token 23 and the value token 24.
      const size_t at = 1 + static_cast<size_t>(first) + k;
      m_traits[k].m_rawValues[i] = at < tokens.size() ? TraitFileValue(tokens[at]) : kMissingValue;
    }
  }
}
