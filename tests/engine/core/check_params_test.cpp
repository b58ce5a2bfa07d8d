/*
 * Tests check_params, which puts unusable values of a parameter block back to usable ones, prints
 * a line for each reset it counts and returns the count. The tests spoil fields of the block P,
 * run the check with a kind number and an optional marker map, and compare the return value, the
 * printed text and the fields afterwards. Some state lies outside the block: the map function code
 * sits in engine_state(), which the check both reads and corrects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/console.h"
#include "engine/core/engine_state.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

class CheckParamsTest : public testing::ParameterBlockTest {};

// Builds the complete text expected from a check without a map. Each message starts with its own
// line break and has none at its end, so several can be joined in the order they are printed.
// Comparing the whole text, and not a part of it, makes an additional or misplaced message fail
// the test.
std::string frame(const std::string& messages, int count) {
  return "\n" + std::string(70, '+') + "\n\tParameter checking..." + messages +
         "\n\tFinished checking parameters.  Found " + std::to_string(count) +
         " bad parameter values\n" + std::string(70, '+') + "\n";
}

// A newly created block must satisfy the check as it stands, because the reset cases rely on their
// one spoiled value being the sole complaint. The frame is printed even when the count is 0.
TEST_F(CheckParamsTest, FreshBlockWithoutMapPasses) {
  EXPECT_EQ(check_params(P, nullptr, 2), 0);
  EXPECT_EQ(output(), frame("", 0));
}

// A bad value, the check kind, the message and the value it is reset to.
struct ResetCase {
  // Takes the block by reference and may touch shared engine state as well, which the map function
  // case needs.
  std::function<void(params&)> spoil;
  int kind;
  const char* message;
  std::function<void(const params&)> check;
};

TEST_F(CheckParamsTest, EveryBadValueIsResetWithItsMessage) {
  // The kind matters for the output flag: 4 is refused under kind 1 and reset to 1, while 8 is
  // refused under kind 3 and reset to 0. Some cases sit right at a limit: chromosome 5 where a
  // fresh block has 4, 20 QTL where 19 are allowed, and 191 interaction terms where 190 are
  // allowed.
  const ResetCase cases[] = {
      // A map file may have set the global code out of range.
      {[](params& p) {
         p.mapfunc = 9;
         // The check copies a valid shared code into the block without counting it, as
         // SilentCorrections shows, so the field alone would not be enough to bring about this
         // reset. Both places have to be 1 afterwards.
         engine_state().map_function = 9;
       },
       2, "\n\t\tReset map function to Haldane",
       [](const params& p) {
         EXPECT_EQ(p.mapfunc, 1);
         EXPECT_EQ(engine_state().map_function, 1);
       }},
      {[](params& p) { p.gout = 4; }, 1, "\n\t\tReset Output flag to 1",
       [](const params& p) { EXPECT_EQ(p.gout, 1); }},
      {[](params& p) { p.gout = 8; }, 3, "\n\t\tReset Output flag to 0",
       [](const params& p) { EXPECT_EQ(p.gout, 0); }},
      {[](params& p) { p.Hypothesis = 0; }, 2, "\n\t\tReset hypothesis test flag to 10",
       [](const params& p) { EXPECT_EQ(p.Hypothesis, 10); }},
      {[](params& p) { p.chrom = 0; }, 2, "\n\t\tReset chromosome number to 4",
       [](const params& p) { EXPECT_EQ(p.chrom, 4); }},
      {[](params& p) { p.mark = 0; }, 2, "\n\t\tReset average marker number to 16",
       [](const params& p) { EXPECT_EQ(p.mark, 16); }},
      {[](params& p) { p.vmark = -1; }, 2, "\n\t\tReset marker variance to 0.000000",
       [](const params& p) { EXPECT_EQ(p.vmark, 0.0); }},
      {[](params& p) { p.dist = 0; }, 2, "\n\t\tReset intermarker distance to 10.000000",
       [](const params& p) { EXPECT_EQ(p.dist, 10.0); }},
      {[](params& p) { p.vdist = -1; }, 2,
       "\n\t\tReset variance of intermarker distance to 0.000000",
       [](const params& p) { EXPECT_EQ(p.vdist, 0.0); }},
      {[](params& p) { p.tail = -1; }, 2, "\n\t\tReset flanking DNA to 0.000000",
       [](const params& p) { EXPECT_EQ(p.tail, 0.0); }},
      {[](params& p) { p.wchrom = 5; }, 2,
       "\n\t\tReset which chromosome to analyze to 0 (meaning all of them)",
       [](const params& p) { EXPECT_EQ(p.wchrom, 0); }},
      {[](params& p) { p.qnum = -1; }, 2, "\n\t\tReset average number of QTL per trait to 9",
       [](const params& p) { EXPECT_EQ(p.qnum, 9); }},
      {[](params& p) { p.dom = 5; }, 2, "\n\t\tReset dominance to 1 (no dominance at QTL)",
       [](const params& p) { EXPECT_EQ(p.dom, 1); }},
      {[](params& p) { p.beta = 0; }, 2, "\n\t\tReset additive parameter beta to 2.000000",
       [](const params& p) { EXPECT_EQ(p.beta, 2.0); }},
      {[](params& p) { p.beta1 = -1; }, 2, "\n\t\tReset dominance parameter beta1 to 2.000000",
       [](const params& p) { EXPECT_EQ(p.beta1, 2.0); }},
      {[](params& p) { p.beta2 = 0; }, 2, "\n\t\tReset dominance parameter beta2 to 2.000000",
       [](const params& p) { EXPECT_EQ(p.beta2, 2.0); }},
      {[](params& p) { p.traits = 0; }, 2, "\n\t\tReset the number of traits to 1",
       [](const params& p) { EXPECT_EQ(p.traits, 1); }},
      {[](params& p) { p.reps = -1; }, 2, "\n\t\tReset repetitions to 0",
       [](const params& p) { EXPECT_EQ(p.reps, 0); }},
      {[](params& p) { p.bootstrap = -1; }, 2, "\n\t\tReset bootstraps to 0",
       [](const params& p) { EXPECT_EQ(p.bootstrap, 0); }},
      {[](params& p) { p.permutations = -2; }, 2, "\n\t\tReset permutations to 0",
       [](const params& p) { EXPECT_EQ(p.permutations, 0); }},
      {[](params& p) { p.Herit = 1.5; }, 2, "\n\t\tReset heritability to 0.500000",
       [](const params& p) { EXPECT_EQ(p.Herit, 0.5); }},
      {[](params& p) {
         // The design is spread over five fields. They have to be reset together, or generation
         // numbers of the former design would remain beside the name B1.
         p.cross = 7;
         p.crossgen = 3;
         p.testcross = 2;
         p.testgen = 2;
         p.Thecross = "XY";
       },
       2, "\n\t\tReset the type of cross to B1 (Backcross to P1)",
       [](const params& p) {
         EXPECT_EQ(p.cross, 1);
         EXPECT_EQ(p.crossgen, 0);
         EXPECT_EQ(p.testcross, 0);
         EXPECT_EQ(p.testgen, 0);
         EXPECT_EQ(p.Thecross, "B1");
       }},
      {[](params& p) { p.nn = 0; }, 2, "\n\t\tReset sample size for simulations to 200",
       [](const params& p) { EXPECT_EQ(p.nn, 200); }},
      {[](params& p) { p.Model = 11; }, 2, "\n\t\tReset analysis model to 3 (Interval Mapping)",
       [](const params& p) { EXPECT_EQ(p.Model, 3); }},
      {[](params& p) { p.walk = 0; }, 2,
       "\n\t\tReset chromosome walking jump distance to 2.000000 centimorgans",
       [](const params& p) { EXPECT_EQ(p.walk, 2.0); }},
      {[](params& p) { p.prunemode = -1; }, 2, "\n\t\tReset number of bootstraps to 0",
       [](const params& p) { EXPECT_EQ(p.prunemode, 0); }},
      {[](params& p) { p.siglevel = -1; }, 2, "\n\t\tReset significance level to 3.840000",
       [](const params& p) { EXPECT_EQ(p.siglevel, 3.84); }},
      {[](params& p) { p.nbp = -1; }, 2, "\n\t\tReset number of background markers to 5",
       [](const params& p) { EXPECT_EQ(p.nbp, 5); }},
      {[](params& p) { p.window = -1; }, 2, "\n\t\tReset window size to 10.000000",
       [](const params& p) { EXPECT_EQ(p.window, 10.0); }},
      {[](params& p) { p.maxqtl = 20; }, 2,
       "\n\t\tReset maximal number of QTL to fit in Mulscan to 19",
       [](const params& p) { EXPECT_EQ(p.maxqtl, 19); }},
      {[](params& p) { p.maxepis = 191; }, 2,
       "\n\t\tReset maximal number of interaction terms to fit in Mulscan to 190",
       [](const params& p) { EXPECT_EQ(p.maxepis, 190); }},
  };
  for (const ResetCase& one : cases) {
    SCOPED_TRACE(one.message);
    // Frees the old block and makes a new one with default values, so that no case inherits what
    // an earlier one left behind. The shared map function code needs no such step, as the check
    // itself returns it to 1.
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    one.spoil(*P);
    // Drops text printed so far, since the comparison below is with the whole output.
    clear_output();
    // Exactly 1 also shows that the spoiled value sets off no second check.
    EXPECT_EQ(check_params(P, nullptr, one.kind), 1);
    EXPECT_EQ(output(), frame(one.message, 1));
    one.check(*P);
  }
}

TEST_F(CheckParamsTest, WalksThatAreNoFiniteNumbersOrTooShortForAScanToEndAreReset) {
  const char* const message = "\n\t\tReset chromosome walking jump distance to 2.000000 centimorgans";
  struct Case {
    double walk;
    bool reset;
  };
  // The limit lies at 0.01, which is kept, while 0.009 is reset. A NaN makes each ordered
  // comparison false, so a plain test for "too small" would let it through, and positive infinity
  // is not too small either. A step of 1e-300 is above zero but vanishes when added to a position
  // such as 1.0, so a walk would never advance. There is no upper limit at 1e6.
  const Case cases[] = {{std::nan(""), true}, {HUGE_VAL, true}, {-HUGE_VAL, true},
                        {1e-300, true},       {0.009, true},    {0.01, false},
                        {2.5, false},         {1e6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk);
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    P->walk = c.walk;
    clear_output();
    EXPECT_EQ(check_params(P, nullptr, 2), c.reset ? 1 : 0);
    // A walk that is kept must leave the frame without a message and with the count 0.
    EXPECT_EQ(output(), frame(c.reset ? message : "", c.reset ? 1 : 0));
    if (c.reset) {
      EXPECT_EQ(P->walk, 2.0);
    }
  }
}

TEST_F(CheckParamsTest, NegativeSeedIsReplacedByAClockSeed) {
  P->seed = -5;
  // The test clock stands still, so the seed taken from it, half the time value, can be predicted
  // exactly.
  const long clock_seed = static_cast<long>(fixed_time() / 2);
  // Replacing the seed counts as a bad value and is reported, unlike the corrections in the next
  // test.
  EXPECT_EQ(check_params(P, nullptr, 2), 1);
  EXPECT_EQ(P->seed, clock_seed);
  EXPECT_EQ(output(), frame("\n\t\tReset random number seed to " + std::to_string(clock_seed), 1));
}

TEST_F(CheckParamsTest, SilentCorrections) {
  // The block takes over this code without a message or a count, since 2 is a valid map function.
  engine_state().map_function = 2;
  P->lodflag = 3;
  P->gout = 5;  // no output-flag check for kind 2
  // With Verbosity 0 even the frame is left out, so the output is empty although lodflag has been
  // corrected.
  P->Verbosity = 0;
  EXPECT_EQ(check_params(P, nullptr, 2), 0);
  EXPECT_EQ(P->mapfunc, 2);
  // The flag goes from 3 back to 0, but the return value stays 0: callers cannot conclude from a
  // count of 0 that the block is unchanged.
  EXPECT_EQ(P->lodflag, 0);
  EXPECT_EQ(P->gout, 5);
  EXPECT_EQ(output(), "");
}

TEST_F(CheckParamsTest, ResetsAreCountedInOrder) {
  // The fields are spoiled in another order than the messages come in: the check goes through
  // dominance, heritability and sample size in its own fixed sequence.
  P->dom = 0;
  P->nn = -1;
  P->Herit = -0.1;
  EXPECT_EQ(check_params(P, nullptr, 2), 3);
  EXPECT_EQ(output(), frame("\n\t\tReset dominance to 1 (no dominance at QTL)"
                            "\n\t\tReset heritability to 0.500000"
                            "\n\t\tReset sample size for simulations to 200",
                            3));
}

TEST_F(CheckParamsTest, MapParametersComeFromTheMap) {
  // The braces set the members not assigned below to zero or null, so nothing in the map is left
  // undefined.
  markermap map{};
  map.chromosomes = 3;
  map.mean_markers = 7;
  map.sd_markers = 1.5;
  map.mean_interval = 12.5;
  map.sd_interval = 2.5;
  map.mean_telomere = 4.0;
  P->mark = -3;  // not checked when a map is given
  // 3 is the last chromosome of this map and so still a valid choice.
  P->wchrom = 3;
  // The -3 in mark is neither counted nor reported; the map's mean simply replaces it.
  EXPECT_EQ(check_params(P, &map, 2), 0);
  // With a map the output has an additional line that frame() does not build, hence the search for
  // a part of the text.
  EXPECT_THAT(output(), HasSubstr("\n\tChecking map parameters found in veltrix.map"));
  // The block now describes the map: the counts, means and deviations are copied over the
  // simulation settings.
  EXPECT_EQ(P->chrom, 3);
  EXPECT_EQ(P->mark, 7);
  EXPECT_EQ(P->vmark, 1.5);
  EXPECT_EQ(P->dist, 12.5);
  EXPECT_EQ(P->vdist, 2.5);
  EXPECT_EQ(P->tail, 4.0);
  EXPECT_EQ(P->wchrom, 3);
}

}  // namespace
}  // namespace engine
