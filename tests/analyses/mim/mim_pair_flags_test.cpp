/*
 * Checks the flag arrays that mark which QTL pairs interact. Pairs (i, j) with i < j lie row by
 * row in one flat array, and the tests cover finding a pair's place, counting set flags, re-laying
 * the array for more QTL and filling it from a pair list. Plain lookups report a bad pair as -1,
 * while the Require forms end the job.
 */
#include "analyses/mim/mim_pair_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/process_exit.h"
#include "platform/headless_services.h"

namespace {

TEST(PairFlagsTest, PairPlacesAndActivePairsBefore) {
  // Pairs of 4 QTL: (0,1) (0,2) (0,3) (1,2) (1,3) (2,3).
  const struct {
    int i, j, place;
  } places[] = {{0, 1, 0},  {0, 3, 2},  {1, 2, 3},  {2, 3, 5},
                {1, 1, -1}, {2, 1, -1}, {0, 4, -1}, {-1, 2, -1}};
  for (const auto& c : places) EXPECT_EQ(GetEqpos(4, c.i, c.j), c.place) << c.i << c.j;
  const int flags[] = {1, 0, 1, 1, 0, 1};
  const int before[] = {0, 1, 1, 2, 3, 3};
  // The count leaves out place k itself: at k = 3 the flags 1, 0, 1 before it give 2, though flag
  // 3 is set too.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(GetZEqpos(4, flags, k), before[k]) << k;
  EXPECT_EQ(GetZEqpos(4, flags, 6), -1);
  EXPECT_EQ(GetZEqpos(4, flags, -1), -1);
  // One QTL has no pairs, so even place 0 is out of range.
  EXPECT_EQ(GetZEqpos(1, flags, 0), -1);
}

TEST(PairFlagsTest, FailedLookupEndsTheJobWithItsMessage) {
  platform::HeadlessDesktop().Reset();
  const int flags[] = {1};
  // Turns the exit exception into a comparable pair; a lookup that returns normally yields code 0,
  // which matches neither expected ending.
  const auto ending = [](const auto& lookup) -> std::pair<int, std::string> {
    try {
      lookup();
    } catch (const ProcessExit& exit) {
      return {exit.code(), exit.message()};
    }
    return {0, "no ending"};
  };
  EXPECT_EQ(ending([&] { RequireZEqpos(2, flags, 1); }),
            std::make_pair(1, std::string("Error on excute GetZEqpos function ")));
  EXPECT_EQ(ending([] { RequireEqpos(3, 2, 1); }),
            std::make_pair(1, std::string("Error on excute GetEqpos function ")));
  // Nothing is shown from the search's thread; the window shows the message.
  EXPECT_TRUE(platform::HeadlessDesktop().MessageBoxes().empty());
  EXPECT_EQ(RequireEqpos(3, 1, 2), 2);
}

TEST(PairFlagsTest, RelayKeepsOldPairsAndClearsNewOnes) {
  // Pairs of 3 QTL (0,1) (0,2) (1,2) flagged 1, 0, 1; for 5 QTL the pairs
  // keep their flags at their new places and every pair with QTL 3 or 4 is 0.
  std::vector<int> flags(10, 7);
  flags[0] = 1;
  flags[1] = 0;
  flags[2] = 1;
  // The array is rewritten in place, so it must already have room for the 10 pairs of 5 QTL. Pair
  // (1,2) moves from place 2 to 4, and the leftover 7s must become 0.
  RelayPairFlags(3, flags.data(), 5);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  std::vector<int> one = {9};
  RelayPairFlags(1, one.data(), 2);
  EXPECT_EQ(one[0], 0);
}

TEST(PairFlagsTest, PairListGivesFlagsAndKindIndexes) {
  std::vector<int> flags(6, 9);
  // The reversed pair {3, 1} sets nothing: place 4, which is (1,3), stays 0.
  PairListToFlags({{2, 3}, {0, 1}, {3, 1}}, flags.data(), 4);
  EXPECT_EQ(flags, (std::vector<int>{1, 0, 0, 0, 0, 1}));
  // Three QTL, kinds counted AA, AD, DA, DD: AA (0,1), (1,2); DA (0,2).
  const int aa[] = {1, 0, 1};
  const int ad[] = {0, 0, 0};
  const int da[] = {0, 1, 0};
  const int dd[] = {0, 0, 0};
  const int* kinds[] = {aa, ad, da, dd};
  EXPECT_EQ(EpistasisIndex3G(3, kinds, 0, 0), 0);
  EXPECT_EQ(EpistasisIndex3G(3, kinds, 0, 2), 1);
  // Set flags are numbered across the kinds in order, so the two AA pairs take 0 and 1 before this
  // DA pair.
  EXPECT_EQ(EpistasisIndex3G(3, kinds, 2, 1), 2);
  // A pair whose flag is unset has no index.
  EXPECT_EQ(EpistasisIndex3G(3, kinds, 1, 1), -1);
}

}  // namespace
