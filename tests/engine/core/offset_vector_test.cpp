/*
 * Checks allocators whose arrays run from a lower bound picked by the caller to an inclusive upper
 * bound. The free functions take the same bounds as the allocation, and a live block count of zero
 * afterwards shows that nothing was left behind. Allocations and frees are also logged to
 * memacct.txt once the debug level in the shared engine state is 3, so a test that reads the log
 * sets the level before it allocates. A request that cannot be met arrives here as a ProcessExit
 * exception, with its message in the captured error text.
 */
#include "engine/core/offset_vector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/engine_state.h"
#include "engine/core/fatal_error.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "foundation/process_exit.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class OffsetVectorTest : public testing::EngineTest {
 protected:
  // Reads the log from its start on each call, so a later call returns the earlier lines again,
  // followed by the new ones.
  std::vector<std::string> accounting_lines() {
    std::istringstream text(read_file("memacct.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(OffsetVectorTest, VectorsStartAtZeroAndCoverTheirBounds) {
  int* ints = ivector(1, 3);
  EXPECT_EQ(ints[1], 0);
  EXPECT_EQ(ints[2], 0);
  EXPECT_EQ(ints[3], 0);
  ints[3] = 7;
  free_ivector(ints, 1, 3);

  // Index 0 falls inside -3..2, so the pointer handed out addresses the middle of the six elements
  // and not their start.
  double* below_zero = dvector(-3, 2);
  for (int i = -3; i <= 2; ++i) EXPECT_EQ(below_zero[i], 0.0);
  below_zero[-3] = 1.5;
  below_zero[2] = 2.5;
  free_dvector(below_zero, -3, 2);

  char** texts = csvector(1, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(texts[i], nullptr);
  free_csvector(texts, 1, 4);

  double** m = dmatrix(1, 2, 0, 3);
  m[2][3] = 4.0;
  EXPECT_EQ(m[1][0], 0.0);
  free_dmatrix(m, 1, 2, 0, 3);
  EXPECT_EQ(live_block_count(), 0u);
}

TEST_F(OffsetVectorTest, BlockMatrixRowsFollowOneAnotherAndAreFreedWhole) {
  struct Bounds {
    int rl, rh, cl, ch;
  };
  // The last two cases are empty in one direction: 1..0 has no rows, and 1..3 x 1..0 has three
  // rows without columns. Both must still allocate and free normally.
  for (const Bounds b : {Bounds{1, 3, 1, 4}, Bounds{0, 2, 0, 2}, Bounds{1, 2, -2, 1},
                         Bounds{2, 2, 3, 5}, Bounds{1, 0, 1, 4}, Bounds{1, 3, 1, 0}}) {
    SCOPED_TRACE(::testing::Message() << b.rl << ".." << b.rh << " x " << b.cl << ".." << b.ch);
    double** m = block_dmatrix(b.rl, b.rh, b.cl, b.ch);
    double value = 0.0;
    for (int i = b.rl; i <= b.rh; ++i) {
      if (i > b.rl) {
        // For 1..3 x 1..4, the start of row 2 (m[2] + 1) must equal m[1] + 5, one past m[1][4].
        // With columns 1..0 the rule makes the rows start at the same address.
        EXPECT_EQ(m[i] + b.cl, m[i - 1] + b.ch + 1);
      }
      for (int j = b.cl; j <= b.ch; ++j) {
        EXPECT_EQ(m[i][j], 0.0);
        m[i][j] = ++value;
      }
    }
    // Reading back only after the last write exposes overlapping rows, because a later row would
    // have overwritten an earlier one.
    value = 0.0;
    for (int i = b.rl; i <= b.rh; ++i) {
      for (int j = b.cl; j <= b.ch; ++j) EXPECT_EQ(m[i][j], ++value);
    }
    free_block_dmatrix(m, b.rl, b.rh, b.cl, b.ch);
    EXPECT_EQ(live_block_count(), 0u);
  }
}

TEST_F(OffsetVectorTest, EmptyVectorIsValidAndLogsACountOfZero) {
  engine_state().debug_level = 3;
  double* empty = dvector(1, 0);
  ASSERT_NE(empty, nullptr);
  free_dvector(empty, 1, 0);
  const auto lines = accounting_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], MatchesRegex("In dvector\\(\\), allocated 0 doubles at 0x[0-9a-f]+"));
  EXPECT_THAT(lines[1],
              MatchesRegex("In free_dvector\\(\\), deallocated 0 doubles at 0x[0-9a-f]+"));
}

TEST_F(OffsetVectorTest, CharMatrixLogsItsRowVectorThenEachRow) {
  engine_state().debug_level = 3;
  char** m = cmatrix(1, 2, 0, 255);
  auto lines = accounting_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[0], HasSubstr("In csvector(), allocated 2 char vector of pointers at 0x"));
  EXPECT_THAT(lines[1], HasSubstr("In cvector(), allocated 256 chars at 0x"));
  EXPECT_THAT(lines[2], HasSubstr("In cvector(), allocated 256 chars at 0x"));
  free_cmatrix(m, 1, 2, 0, 255);
  lines = accounting_lines();
  ASSERT_EQ(lines.size(), 6u);
  // Rows go from the last to the first, then the row vector.
  EXPECT_EQ(lines[3].substr(lines[3].find(" at ")), lines[2].substr(lines[2].find(" at ")));
  EXPECT_THAT(lines[5], HasSubstr("In free_csvector(), deallocated 2 char vector of pointers 0x"));
}

TEST_F(OffsetVectorTest, NoAccountingBelowDebugLevelThree) {
  engine_state().debug_level = 2;
  free_ivector(ivector(1, 5), 1, 5);
  EXPECT_FALSE(std::filesystem::exists("memacct.txt"));
}

TEST_F(OffsetVectorTest, ImpossibleBoundsEndTheRunWithTheFamilyMessage) {
  // Reversed bounds, and blocks of more elements than an int counts (their
  // counts must not overflow on the way).
  const std::pair<int, int> bounds[] = {{5, 2}, {1, INT_MAX}, {-2, INT_MAX - 1}, {INT_MIN, 0}};
  // The bounds 5..2 give a count of 2 - 5 + 1 = -2, while -2..INT_MAX - 1 gives INT_MAX + 2, which
  // does not fit an int.
  for (const auto& [lb, ub] : bounds) {
    SCOPED_TRACE(::testing::Message() << lb << ".." << ub);
    // The error text grows over the loop, so only the part added by this case is compared.
    const std::size_t before = errors().size();
    try {
      ivector(lb, ub);
      FAIL() << "no ProcessExit";
    } catch (const ProcessExit& exit) {
      EXPECT_EQ(exit.code(), 1);
    }
    EXPECT_EQ(errors().substr(before),
              "Numerical Recipes run-time error...\nallocation failure in ivector()\n"
              "...now exiting to system...\n");
  }
}

TEST_F(OffsetVectorTest, TransposeCopiesAcrossTheDiagonalAndRefusesASingleRow) {
  double** a = dmatrix(1, 2, 1, 3);
  double** b = dmatrix(1, 3, 1, 2);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) a[i][j] = 10 * i + j;
  }
  // The value 10 * i + j names its own source: a[2][3] is 23 and must turn up in b[3][2].
  EXPECT_EQ(transpose_block(a, b, 1, 1, 2, 3), 0);
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(b[j][i], 10 * i + j);
  }
  // The marker -1 shows that the refused call wrote nothing, since a copy would have put 11 here.
  b[1][1] = -1;
  EXPECT_EQ(transpose_block(a, b, 1, 1, 1, 3), 1);
  EXPECT_EQ(b[1][1], -1);
  free_dmatrix(a, 1, 2, 1, 3);
  free_dmatrix(b, 1, 3, 1, 2);
}

}  // namespace
}  // namespace engine
