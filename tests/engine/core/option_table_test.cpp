/*
 * Checks the text tables through which a module's options are shown and edited. make_option_table
 * turns a parameter block into columns of flags, values and descriptions, a test changes the text
 * of a row, and store_options parses the rows into the block while applying limits and defaults.
 * fill_options then writes the block back as text, so a test can see what was accepted. Rows count
 * from 1 and follow the order of the module's flags, which is why the tests address options by
 * plain row numbers. For some modules, storing also changes the shared engine state.
 */
#include "engine/core/option_table.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine_state.h"
#include "engine/core/module_type.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_test_support.h"

namespace engine {
namespace {

// One module's table: flags, the values of a fresh block ("time" stands for
// the clock seed) and descriptions.
struct TableCase {
  // The flags are separated by blanks, the values and descriptions by "|". The position in each
  // list is the table row, so the three lists of an entry must stay in step when an option is
  // added or moved.
  int module_type;
  const char* flags;
  const char* values;
  const char* descriptions;
};

// In the entry for type 7, "-d" is the 11th flag, and the 11th value is 2.000000, the walking
// speed. An empty stretch is an empty value: a leading "|" leaves row 1 blank, and the "||" of
// type 12 leaves row 4 blank. The comparison is exact, so the spelling and the trailing blanks of
// a description count too.
const TableCase kTables[] = {
      {1, "-i -o -e -s -f -p -g -c -m -vm -d -vd -t -M",
       "|veltrix.map|veltrix.log|time|1|0.000000|1|4|16|0.000000|10.000000|0.000000|0.000000|0",
       "Input File|Output File|Error File|Random Number Seed|Map Function [1,8], 1 => Haldane|Map Function Parameter|Ouput (1,2,3) => Text, Graphics, Both|Chromosomes|Markers per Chromosome|Standard Deviation of Markers per Chromosome|Intermarker Distance (cM)|Standard Deviation of Intermarker Distance (cM)|Tails (Flanking DNA, in cM)|Simulation Mode (0,1)"},
      {3, "-i -o -e -m -q -s -g -c -H -r -I -E -n",
       "|veltrix.cro|veltrix.log|veltrix.map|veltrix.qtl|time|0|B1|0.500000|0|0|-1.000000|200",
       "Input File|Output File|Error File|Genetic Linkage Map File|QTL Data File|Random Number Seed|Output format [0,1,2,...,7]|Cross (1,2,3) => (B1,B2,F2)|Heritability|Replications (Not yet active)|Interactive Crosses? (0,1) => (no,yes)|Environmental Variance (used if > 0)|Sample Size"},
      {5, "-i -o -e -m -s",
       "veltrix.cro|veltrix.tly|veltrix.log|veltrix.map|time",
       "Data Input File|Output File|Error File|Genetic Linkage Map File|Random Number Seed"},
      {6, "-i -o -e -m -s -r -t",
       "veltrix.cro|veltrix.lr|veltrix.log|veltrix.map|time|0|1",
       "Data Input File|Output File|Error File|Genetic Linkage Map File|Random Number Seed|Number of Permutations|Trait to Analyze"},
      {7, "-i -o -e -m -l -S -s -M -t -c -d -n -w -r -b",
       "veltrix.cro|veltrix.z|veltrix.log|veltrix.map|veltrix.lr|veltrix.swq|time|3|1|0|2.000000|5|10.000000|0|0",
       "Input File|Output File|Error File|Genetic Linkage Map File|Slopescan Results file (Models 4&5)|Stepscan Results file (Model 6)|Random Number Seed|Model [1-6], 3=>IM|Trait to analyze|Chromosome to analyze (0=>all)|Walking speed in cM|Number of Background Parameters (Model 6)|Window Size in cM (Models 5&6)|Number of Permutations|Number of Bootstraps"},
      {12, "-i -o -e -m -l -s -M -S -L -r -f -p -O",
       "|veltrix.cro|veltrix.log||veltrix.map|time|10|0.010000|0.250000|0|1|0.000000|0",
       "Data Input File|Data Output File|Error File|Map Input File|Map Output File|Random Number Seed|Linkage Map method|Segregation test size|Linkage test size|Permutations: not active|Map Function [1,8], 1 => Haldane|Map Function Parameter|Objective Functions (0=>SAL, 1=>SAR)"},
      {61, "-i -o -e -m -s -M -t -F -B -u",
       "veltrix.cro|veltrix.swq|veltrix.log|veltrix.map|time|2|1|0.050000|0.050000|100",
       "Input File|Output File|Error File|Genetic Linkage Map File|Random Number Seed|FS, BS or FB (0,1,2)?|Trait to analyze|Size: p(Fin) = |Size: p(Fout) = |Hard bound on number of forward steps "},
      {71, "-i -o -e -m -S -E -s -M -t -c -d -n -w -I",
       "veltrix.cro|veltrix.z|veltrix.log|veltrix.map|veltrix.swq|veltrix.eqt|time|3|1|0|2.000000|5|10.000000|10",
       "Input File|Output File|Error File|Genetic Linkage Map File|Stepscan results (Model 6)|Estsum results (Model 7)|Random Number Seed|Model [3,6,7], 3=>IM|Trait to analyze|Chromosome to analyze (0=>all)|Walking speed in cM|Number of Background Parameters (Model 6)|Window Size in cM (Model 6)|Hypothesis test"},
      {2, "-i -o -e -m -s -t -q -b -1 -2 -d -E -M",
       "|veltrix.qtl|veltrix.log|veltrix.map|time|1|9|2.000000|2.000000|2.000000|1|0.000000|0",
       "Input File|Output File|Error File|Genetic Linkage Map File|Random Number Seed|Number of Traits|Number of QTL per Trait|Additive effect parameter beta|Dominance effect parameter beta1|Dominance effect parameter beta2|Dominance (1,2,3,4) => None,A,a,Random|Proportion of non-zero epistatic terms|Simulation Mode (0,1)"},
      {4, "-o -e -m -i -s -I -b -M -t",
       "veltrix|veltrix.log|veltrix.map|veltrix.cro|time|0|0|0.050000|1",
       "Output Filename Stem|Error File|Genetic Linkage Map File|Data File|Random Number Seed|Interactive mode (0,1)=>(no,yes)|B (1), P (2), M (3) or D (4)|Percent missing data to simulate|Trait to process"},
      {8, "-z -e -o -m -s -M -H -a -S -L -I",
       "veltrix.z|veltrix.log|veltrix.eqt|veltrix.map|time|3|10|0.050000|3.840000|0|ZMjbp",
       "(Composite) Interval Mapping Results|Error File|Output File|Genetic Linkage Map File|Random Number Seed|Model from Intscan/Jointscan|Hypothesis Test (10,14,30,31,32,34)|Significance level (alpha)|Significance Threshold|Output LOD scores? (0=no,1=yes)|Work code "},
      {9, "-o -e -m -q -E -M -l -z -S -T -H -L",
       "veltrix|veltrix.log|veltrix.map|veltrix.qtl|veltrix.eqt|veltrix.mim|veltrix.lr|veltrix.z|3.840000|windows|10|0",
       "Gnuplot Control File Name|Error File|Genetic Linkage Map File|Locigen.out  file|Estsum.out  file|Mulscan.mqt file|Slopescan Output File|Intscan Output File|Significance Threshold|Terminal|Hypothesis (30,31,32) for Fx design|Output LOD scores? (0=no,1=yes)"},
      {10, "-i -o -e -m -E -O -s -t -q -k -d -S -L -I -p",
       "veltrix.cro|veltrix.mim|veltrix.log|veltrix.map|veltrixi.mqt|veltrixo.mqt|time|1|19|19|2.000000|1|0.000000|smprtSeC|0",
       "Data File|Output Analysis File|Error File|Genetic Linkage Map File|Input model file |Output model file |Random Number Seed|Trait to analyze|Maximum number of QTL to fit|Maximum number of epistatic interactions|Walking speed in cM|Information criterion [1-6]|IC threshold for adding/dropping parameters|Work code |Phase of analysis "},
      {11, "-i -o -e -m -s -r -t -p1 -p2 -p1s -p1e -p1t -p2s -p2e -p2t -pmode",
       "veltrix.cro|veltrix.lr|veltrix.log|veltrix.map|time|0|1|0.500000|0.500000|0.100000|0.900000|0.100000|0.100000|0.900000|0.100000|0",
       "Data Input File|Output File|Error File|Genetic Linkage Map File|Random Number Seed|Number of Permutations|Trait to Analyze|input probability value of trait for parent 1 |input probability value of trait for parent 2 |start trait prob value for parent 1 |end trait prob value for parent 1 |step size for parent 1 trait prob. |start trait prob value for parent 2 |end trait prob value for parent 2 |step size for parent 2 trait prob|mode 0: input p1,p2, mode 1: range test"},
      {72, "-i -o -e -s -t -c -S -u -w -I",
       "veltrix.zr|veltrix.mr|veltrix.log|time|1|0|0.050000|100|10.000000|10",
       "Input File|Output File|Error File|Random Number Seed|Trait to analyze|Use Categorical Traits [1/0]|Size of the test (alpha)|Hard bound on number of parameters|Window Size in cM |Hypothesis test [10/30]"},
};

// Element 0 of a column is skipped, so the column needs at least n + 1 elements. Empty values
// still get their separators, which keeps the later values at their positions, and n = 0 gives an
// empty string.
std::string joined(const std::vector<std::string>& column, int n, const char* separator) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? separator : "") + column[i];
  return text;
}

class OptionTableTest : public testing::EngineTest {
 protected:
  // Passes the current block back with a 0 before P is overwritten; at the first call in a test P
  // is still null. The module type is set ahead of the second create_params call, so the new block
  // is made under the module being tested.
  params* fresh_block(int module_type) {
    create_params(P, 0, nullptr);
    engine_state().module_type = module_type;
    P = create_params(nullptr, 1, nullptr);
    // The data-set and map-estimation modules start their format at 0.
    if (module_type == kPopugen || module_type == kOrderer) P->gout = 0;
    return P;
  }
  // Takes one value through the full round trip: block to table, edited row to block, block back
  // to table. The returned row therefore shows what the block accepted and not the text passed in.
  // The other rows come from the block as it stands, so what one call stores is the starting point
  // of the next call on the same block.
  OptionTable stored(int module_type, int row, const std::string& value) {
    OptionTable table = make_option_table(module_type, *P);
    table.values[row] = value;
    store_options(module_type, table, *P);
    fill_options(module_type, table, *P, 1);
    return table;
  }
  void TearDown() override {
    create_params(P, 0, nullptr);
    EngineTest::TearDown();
  }
  params* P = nullptr;
};

TEST_F(OptionTableTest, EveryModuleTypeHasItsTable) {
  // The seed of a fresh block is half the reading of the fixed test clock, so the expected text
  // can be worked out here.
  const std::string seed = std::to_string(fixed_time() / 2);
  for (const TableCase& one : kTables) {
    SCOPED_TRACE(one.module_type);
    fresh_block(one.module_type);
    const OptionTable table = make_option_table(one.module_type, *P);
    std::string values = one.values;
    const auto time = values.find("time");
    // Type 9 has no seed option and so no "time" in its values. Without the check, replace would
    // be given npos and throw.
    if (time != std::string::npos) values.replace(time, 4, seed);
    EXPECT_EQ(joined(table.flags, table.n, " "), one.flags);
    EXPECT_EQ(joined(table.values, table.n, "|"), values);
    EXPECT_EQ(joined(table.descriptions, table.n, "|"), one.descriptions);
  }
  // An unknown module type is no error: it has zero options and a null specification.
  EXPECT_EQ(option_count(99), 0);
  EXPECT_EQ(option_table_spec(99), nullptr);
}

TEST_F(OptionTableTest, StoredValuesReachTheirFields) {
  fresh_block(kIntscan);
  OptionTable table = make_option_table(kIntscan, *P);
  table.values[2] = "out.z";
  table.values[7] = "4321";
  table.values[11] = "2.5";
  // There is no number in "x", so the trait becomes 0 and does not keep the 1 that a fresh block
  // has.
  table.values[9] = "x";
  store_options(kIntscan, table, *P);
  EXPECT_EQ(P->zfile, "out.z");
  EXPECT_EQ(P->seed, 4321);
  EXPECT_EQ(P->walk, 2.5);
  EXPECT_EQ(P->whichtrait, 0);
  // Refilling replaces the typed text by the block's own form, so "2.5" comes back with six
  // decimals.
  fill_options(kIntscan, table, *P, 0);
  EXPECT_EQ(table.values[11], "2.500000");
}

TEST_F(OptionTableTest, MapModulesSetTheGlobalMapFunction) {
  for (int module_type : {kLinkgen, kOrderer}) {
    SCOPED_TRACE(module_type);
    fresh_block(module_type);
    // The function sits in row 5 of one module and row 11 of the other, and its parameter is in
    // the row that follows in both.
    const int function_row = module_type == kLinkgen ? 5 : 11;
    OptionTable table = make_option_table(module_type, *P);
    table.values[function_row] = "2";
    table.values[function_row + 1] = "0.75";
    store_options(module_type, table, *P);
    EXPECT_EQ(P->mapfunc, 2);
    EXPECT_EQ(engine_state().map_function, 2);
    EXPECT_EQ(engine_state().map_parameter, 0.75);
    // The parameter check must accept the stored function and also leave it alone, hence the
    // second look at mapfunc.
    EXPECT_EQ(check_params(P, nullptr, 2), 0);
    EXPECT_EQ(P->mapfunc, 2);
  }
}

TEST_F(OptionTableTest, StoreRulesClampAndDerive) {
  fresh_block(kIntscan);
  // Too many permutations are cut to the limit, 20000 to 10000. The bootstrap row does not clamp
  // in that way: 5 falls back to 1, not to the nearest accepted value, while 2 is kept.
  EXPECT_EQ(stored(kIntscan, 14, "20000").values[14], "10000");
  EXPECT_EQ(stored(kIntscan, 15, "5").values[15], "1");
  EXPECT_EQ(stored(kIntscan, 15, "2").values[15], "2");
  // A negative count of background parameters or a negative window returns to the default of a
  // fresh block, 5 or 10.
  EXPECT_EQ(stored(kIntscan, 12, "-3").values[12], "5");
  EXPECT_EQ(stored(kIntscan, 13, "-1").values[13], "10.000000");
  // NaN makes every ordered comparison false, so a bare test for "less than zero" would let it
  // through. It has to end at the default just as -1 does.
  EXPECT_EQ(stored(kIntscan, 13, "nan").values[13], "10.000000");

  fresh_block(kJointscan);
  EXPECT_EQ(stored(kJointscan, 13, "-1").values[13], "10.000000");
  EXPECT_EQ(stored(kJointscan, 12, "-3").values[12], "5");

  fresh_block(kLocigen);
  // A proportion above 1 becomes 0 and is not capped at 1, while one inside the range is kept.
  EXPECT_EQ(stored(kLocigen, 12, "1.5").values[12], "0.000000");
  EXPECT_EQ(stored(kLocigen, 12, "0.5").values[12], "0.500000");

  fresh_block(kEstsum);
  EXPECT_EQ(stored(kEstsum, 9, "-2").values[9], "3.840000");
  // The work code holds eight characters; the ninth and tenth are dropped.
  EXPECT_EQ(stored(kEstsum, 11, "ABCDEFGHIJ").values[11], "ABCDEFGH");

  fresh_block(kPopugen);
  // The cross stays as typed in the table, while the block holds it taken apart into a cross
  // number and a generation, both 3 for "SF3".
  EXPECT_EQ(stored(kPopugen, 8, "SF3").values[8], "SF3");
  EXPECT_EQ(P->cross, 3);
  EXPECT_EQ(P->crossgen, 3);

  fresh_block(kPrune);
  // Storing a new stem must not rename the map file, which has its own row.
  stored(kPrune, 1, "x");
  EXPECT_EQ(P->stem, "x");
  EXPECT_EQ(P->map, "veltrix.map");
}

TEST_F(OptionTableTest, MultipleIntervalTableFollowsThePhase) {
  fresh_block(kMulscan);
  OptionTable table = make_option_table(kMulscan, *P);
  table.values[12] = "9";
  store_options(kMulscan, table, *P);
  EXPECT_EQ(P->ic, 1);
  // The criterion 9 is outside 1 to 6 and falls back to 1. No fill_options call comes between, so
  // store_options itself has corrected the text in the table.
  EXPECT_EQ(table.values[12], "1");

  P->stem = "m";
  // A phase other than 0 derives the file names from the stem. With stem "m" and phase 2, the
  // model is read from the output of phase 1, mPhase1.mqt, and the results go to mPhase2 names, so
  // the name typed in row 2 is overridden.
  table.values[15] = "2";
  table.values[2] = "typed.mim";
  store_options(kMulscan, table, *P);
  EXPECT_EQ(P->mimfile, "mPhase2.mim");
  EXPECT_EQ(P->mqtfile, "mPhase1.mqt");
  EXPECT_EQ(P->mqtout, "mPhase2.mqt");
  // Changing the field behind the table's back shows that fill_options derives the phase names
  // anew and does not copy this one.
  P->mimfile = "other.mim";
  fill_options(kMulscan, table, *P, 1);
  EXPECT_EQ(table.values[2], "mPhase2.mim");
  EXPECT_EQ(table.values[5], "mPhase1.mqt");
  EXPECT_EQ(table.values[6], "mPhase2.mqt");

  // In phase 0 nothing is derived, and the typed name is used as it stands.
  table.values[15] = "0";
  table.values[2] = "typed.mim";
  store_options(kMulscan, table, *P);
  EXPECT_EQ(P->mimfile, "typed.mim");
}

}  // namespace
}  // namespace engine
