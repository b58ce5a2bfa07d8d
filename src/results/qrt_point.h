#pragma once
// One profile point of a mapping result: the statistics of one analysis
// position, in 23 numbered slots.
//
//   0       position on the chromosome's map, cM
//   1       marker number from the point line (an integer)
//   2       LR of the main test: H0:H1 in two-genotype crosses, H0:H3 in
//           F2-type crosses
//   3, 4    LR of H1:H3 and of H2:H3
//   5, 6    not used
//   7       LR of the genotype-by-environment test (GxE)
//   8, 9    LR of H0:H1 and of H0:H2 in F2-type crosses
//   10, 11  additive effect under H1 and under H3
//   12, 13  dominance effect under H2 and under H3
//   14-16   R2 of the three tests, 17-19 TR2, 20-22 S1 to S3
//
// A slot that the point line does not fill is 0. The columns of the
// engine's result rows (foundation/result_row.h) go to the slots that
// F2ColumnSlot and TwoGenotypeColumnSlot give.

#include <array>
#include <cstdint>

#include "foundation/result_row.h"

inline constexpr int kQrtSlotCount = 23;

// The likelihood ratio of a failed fit, as the engine's scans write it in a
// point line (with effects of 666).
inline constexpr double kFailedFitLr = -666.0;

// The slot of a result-row column of an F2-type cross.
constexpr int F2ColumnSlot(int column) {
  switch (column) {
    case kLrH0H3:
      return 2;
    case kLrH1H3:
      return 3;
    case kLrH2H3:
      return 4;
    case kAdditiveH1:
      return 10;
    case kAdditiveH3:
      return 11;
    case kDominanceH2:
      return 12;
    case kDominanceH3:
      return 13;
    case kLrH0H1:
      return 8;
    case kLrH0H2:
      return 9;
    default:
      return column + 4;  // R2, TR2 and S1 to S3: slots 14 to 22
  }
}

// The slot of a result-row column of a two-genotype cross.
constexpr int TwoGenotypeColumnSlot(int column) {
  switch (column) {
    case kTwoGenotypeLr:
      return 2;
    case kTwoGenotypeR2:
      return 14;
    case kTwoGenotypeTr2:
      return 17;
    case kTwoGenotypeAdditive:
      return 10;
    default:
      return 20;  // the normality statistic S1
  }
}

// The slots of the first `N` columns of a result row, in column order.
template <int N>
constexpr std::array<int, N> ColumnSlots(int (*slot_of)(int)) {
  std::array<int, N> slots{};
  for (int column = 1; column <= N; ++column) slots[column - 1] = slot_of(column);
  return slots;
}

// A point line of the engine's result rows: all columns of an F2-type cross,
// the five of a two-genotype cross.
inline constexpr std::array<int, kResultColumns> kF2RowSlots =
    ColumnSlots<kResultColumns>(F2ColumnSlot);
inline constexpr std::array<int, kTwoGenotypeResultColumns> kTwoGenotypeRowSlots =
    ColumnSlots<kTwoGenotypeResultColumns>(TwoGenotypeColumnSlot);

struct QrtPoint {
  std::array<double, kQrtSlotCount> slot{};

  double Position() const { return slot[0]; }
  std::int32_t Marker() const { return static_cast<std::int32_t>(slot[1]); }
};

// The slot of a test index of the graph windows and the peak report: 0 the
// main test (slot 2), 1 H1:H3 (3), 2 H2:H3 (4), 3 H0:H1 (8), 4 H0:H2 (9),
// 5 GxE (7); any other index reads slot 2.
inline int TestSlot(int test_index) {
  constexpr int kSlots[] = {2, 3, 4, 8, 9, 7};
  return test_index >= 0 && test_index < 6 ? kSlots[test_index] : 2;
}
