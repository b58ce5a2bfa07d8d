// Trait selection for analyses, its marks in the trait names, and the
// permuted working values of permutation tests.

#include <algorithm>
#include <mutex>
#include <vector>

#include "dataset/selection_marks.h"
#include "dataset/source_data.h"
#include "foundation/random_numbers.h"

namespace {

// The generator state that every trait permutation of the process draws
// from: seeded once (from the clock unless a run seeds it) and then kept, so
// permutations made within one second differ.
class PermutationStream {
 public:
  // A seed below 1 does not last: the next draw replaces it with one from the clock.
  void Seed(int32_t seed) {
    std::lock_guard lock(m_mutex);
    m_seed = seed;
    m_seeded = true;
  }

  // The draw advances m_seed, so the lock covers all of it: two threads never start from the same
  // state, and a given seed repeats the same sequence of draws.
  std::vector<int> Draw(int n) {
    std::lock_guard lock(m_mutex);
    SeedOnFirstUse();
    std::vector<int> permutation(static_cast<size_t>(n));
    RandomPermutation(permutation.data(), n, &m_seed);
    return permutation;
  }

  // Takes its number from the same stream, so calling it shifts the permutations drawn afterwards.
  int32_t DrawSeed() {
    std::lock_guard lock(m_mutex);
    SeedOnFirstUse();
    return RandomInteger(&m_seed, kLargestSeed);
  }

 private:
  static constexpr int32_t kLargestSeed = 2147483646;

  void SeedOnFirstUse() {
    if (!m_seeded || m_seed < 1) {
      m_seed = SeedFromClock();
      m_seeded = true;
    }
  }

  std::mutex m_mutex;
  bool m_seeded = false;
  int32_t m_seed = 0;
};

PermutationStream& Stream() {
  static PermutationStream stream;
  return stream;
}

}  // namespace

void SeedTraitPermutations(int32_t seed) { Stream().Seed(seed); }

int32_t DrawPermutationSeed() { return Stream().DrawSeed(); }

void CSourceData::ClearTraitSelection() {
  const int records = TraitsInMemory();
  for (int t = 0; t < records; ++t) m_traits[t].m_selected = 0;
}

int CSourceData::CountSelectedTraits() const {
  const int records = TraitsInMemory();
  return static_cast<int>(std::count_if(m_traits.begin(), m_traits.begin() + records,
                                        [](const CTraitInfo& t) { return t.m_selected == 1; }));
}

// n counts from 0 among the selected records: with records 2 and 5 selected, n = 0 gives 2 and n =
// 1 gives 5. Past the last one the result is 0, which is also a valid index, so n must be checked
// against CountSelectedTraits first.
int CSourceData::GetSelectedTrait(int n) const {
  const int records = TraitsInMemory();
  int seen = 0;
  for (int t = 0; t < records; ++t) {
    if (m_traits[t].m_selected == 1 && ++seen == n + 1) return t;
  }
  return 0;
}

void CSourceData::MarkSelectedTraitNames() {
  const int records = TraitsInMemory();
  for (int t = 0; t < records; ++t) {
    CTraitInfo& trait = m_traits[t];
    SetSelectionMark(trait.m_name, trait.m_markChange, trait.m_selected == 1);
  }
}

// Fills the working values and leaves the raw ones alone. With perTrait 0 one permutation serves
// all traits, so the values of one individual stay together across traits; otherwise each permuted
// trait gets its own.
void CSourceData::PermuteTraitValues(int perTrait, int allTraits) {
  const int n = m_sampleSize;
  if (n < 1) return;
  std::vector<int> permutation;
  if (perTrait == 0) permutation = Stream().Draw(n);
  const int records = TraitsInMemory();
  for (int t = 0; t < records; ++t) {
    CTraitInfo& trait = m_traits[t];
    if (allTraits != 1 && trait.m_selected != 1) {
      // A trait left out gets zeros, so no values of an earlier permutation remain in it.
      std::fill(trait.m_workingValues.begin(), trait.m_workingValues.begin() + n, 0.0);
      continue;
    }
    if (perTrait != 0) permutation = Stream().Draw(n);
    for (int k = 0; k < n; ++k) trait.m_workingValues[k] = trait.m_rawValues[permutation[k]];
  }
}
