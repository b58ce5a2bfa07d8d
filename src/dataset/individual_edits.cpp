// Edit operations on the individuals: every per-individual entry of the
// data set moves with its individual.

#include <algorithm>
#include <type_traits>

#include "dataset/dataset_statistics.h"
#include "dataset/edit_cells.h"
#include "dataset/half_sib_grid_edits.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"

// Hands f one vector at a time, whatever its element type, so f has to be a generic callable. A
// new per-individual vector belongs in this list, or deleting and inserting would leave its
// entries beside the wrong names. Genotype columns, m_allTraitValues and the grid are shifted
// separately by the edits.
template <typename F>
void CSourceData::ForEachIndividualArray(F f) {
  f(m_individualNames);
  for (CTraitInfo& trait : m_traits) {
    f(trait.m_rawValues);
    f(trait.m_workingValues);
  }
  for (COtherTraitInfo& other : m_otherTraits) {
    f(other.m_valueStrings);
    f(other.m_categoryCodes);
  }
}

template <typename F>
void CSourceData::ForEachGenotypeColumn(F f) {
  for (int c = 0; c < m_chromosomeCount; ++c) {
    for (int k = 0; k < m_markerCounts[c]; ++k) f(m_markers[c][k].m_genotypes);
  }
}

std::string CSourceData::DefaultIndividualName(int i) { return FormatText("Ind-%d", i + 1); }

// A single differing name makes the data count as named; a sample of none counts as numbered.
int CSourceData::HasDefaultIndividualNames() const {
  for (int i = 0; i < m_sampleSize; ++i) {
    if (m_individualNames[i] != DefaultIndividualName(i)) return 0;
  }
  return 1;
}

void CSourceData::NameIndividualsByNumber() {
  for (int i = 0; i < m_sampleSize; ++i) m_individualNames[i] = DefaultIndividualName(i);
}

// These values depend on the whole sample, so the edits call this last, once the entries and
// m_sampleSize are final.
void CSourceData::UpdateIndividualStatistics() {
  for (int k = 0; k < TraitRecordsInUse(); ++k) m_traits[k].m_stdDev = GetTraitStdDev(*this, k);
  for (int o = 0; o < m_otherTraitCount; ++o) CodeOtherTrait(o);
}

void CSourceData::DeleteIndividual(int i) {
  if (i < 0 || i >= m_sampleSize) return;
  // Data without names of their own keep the reader's numbering.
  const bool numbered = HasDefaultIndividualNames();
  const auto at = static_cast<size_t>(i);
  ForEachIndividualArray([at](auto& entries) {
    if (entries.size() <= at) return;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
    // The blank entry at the end keeps the vector's size, so only m_sampleSize tells how many
    // entries are in use.
    entries.emplace_back();
  });
  ForEachGenotypeColumn([at](GenotypeColumn& column) { column.RemoveKeepingSize(at); });
  for (auto& values : m_allTraitValues) {
    // These vectors do shrink by one, unlike the padded ones above.
    if (values.size() > at) values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
  }
  DeleteGridIndividual(*this, i);
  --m_sampleSize;
  // The question was asked before the shift because deleting the second of Ind-1 to Ind-3 leaves
  // Ind-1 and Ind-3, which no longer look numbered.
  if (numbered) NameIndividualsByNumber();
  UpdateIndividualStatistics();
}

void CSourceData::AddIndividuals(const std::vector<std::string>& names,
                                 const std::vector<std::string>& genotypeLines,
                                 const std::vector<std::string>& traitLines,
                                 const std::vector<std::string>& otherTraitLines, int k) {
  if (k <= 0) return;
  const int n = m_sampleSize;
  // Room comes first, as the loop below writes by index up to n + k - 1.
  EnsureIndividualCapacity(n + k);
  m_sampleSize = n + k;
  for (int j = 0; j < k; ++j) {
    const int i = n + j;
    const std::string& name = EditCell(names, j);
    m_individualNames[i] = name.empty() ? DefaultIndividualName(i) : name;
    // One token reader serves all chromosomes: with three markers on the first, the fourth token
    // goes to the first marker of the second.
    EditLineTokens genotypes(EditCell(genotypeLines, j));
    for (int c = 0; c < m_chromosomeCount; ++c) {
      for (int m = 0; m < m_markerCounts[c]; ++m) m_markers[c][m].m_genotypes.Set(i, genotypes.Next());
    }
    EditLineTokens values(EditCell(traitLines, j));
    for (int t = 0; t < m_traitCount; ++t) SetTraitValue(t, i, CellTraitValue(values.Next()));
    EditLineTokens others(EditCell(otherTraitLines, j));
    for (int o = 0; o < m_otherTraitCount; ++o) m_otherTraits[o].m_valueStrings[i] = others.Next();
  }
  UpdateIndividualStatistics();
}

void CSourceData::InsertIndividuals(int s, int after, const std::vector<std::string>& genotypeCells,
                                    const std::vector<std::string>& traitCells,
                                    const std::vector<std::string>& otherTraitCells, int k) {
  if (s < 0 || s >= m_sampleSize || k <= 0) return;
  const bool numbered = HasDefaultIndividualNames();
  // With s = 2, k = 2 and after = 1, the new individuals take indices 3 and 4, and the old index 3
  // moves to 5. Any other value of after puts them before s.
  const int first = after == 1 ? s + 1 : s;
  // This has to precede the shifts: they cut each array back to its size, and without k spare
  // entries at the end the last individuals would be lost.
  EnsureIndividualCapacity(m_sampleSize + k);
  const auto at = static_cast<std::ptrdiff_t>(first);
  ForEachIndividualArray([at, k](auto& entries) {
    if (static_cast<std::ptrdiff_t>(entries.size()) < at) return;
    const size_t size = entries.size();
    entries.insert(entries.begin() + at, static_cast<size_t>(k),
                   typename std::decay_t<decltype(entries)>::value_type{});
    entries.resize(size);
  });
  ForEachGenotypeColumn([at, k](GenotypeColumn& column) {
    column.InsertKeepingSize(static_cast<size_t>(at), static_cast<size_t>(k));
  });
  for (auto& values : m_allTraitValues) {
    // Equality is allowed here, unlike in deleting, because inserting right behind the last value
    // is valid.
    if (static_cast<std::ptrdiff_t>(values.size()) >= at) {
      values.insert(values.begin() + at, static_cast<size_t>(k), kMissingValue);
    }
  }
  m_sampleSize += k;

  const long long markers = GetTotalMarkerCount();
  for (int r = 0; r < k; ++r) {
    const int i = first + r;
    m_individualNames[i] = DefaultIndividualName(i);
    long long g = 0;
    for (int c = 0; c < m_chromosomeCount; ++c) {
      for (int m = 0; m < m_markerCounts[c]; ++m) {
        // The cells lie flat, one individual after the other, and g runs on across chromosomes:
        // with 5 markers in all, the third marker of the second new individual is cell 1 * 5 + 2 =
        // 7.
        m_markers[c][m].m_genotypes.Set(i, EditCell(genotypeCells, r * markers + g++));
      }
    }
    for (int t = 0; t < m_traitCount; ++t) {
      // Widening r first keeps the product from overflowing int.
      SetTraitValue(t, i, CellTraitValue(EditCell(traitCells, static_cast<long long>(r) * m_traitCount + t)));
    }
    for (int o = 0; o < m_otherTraitCount; ++o) {
      m_otherTraits[o].m_valueStrings[i] =
          EditCell(otherTraitCells, static_cast<long long>(r) * m_otherTraitCount + o);
    }
  }
  // The individuals behind the new ones still carry their old numbers: one inserted at index 1
  // gives Ind-1, Ind-2, Ind-2 until this runs.
  if (numbered) NameIndividualsByNumber();
  UpdateIndividualStatistics();
}
