/*
 * Checks the text form of the parameter block in both directions: write_resource_file turns fields
 * into lines of a key, a value and a remark, and read_resource_file sets fields from such lines.
 * WrittenValuesReadBack joins the two through create_params, which picks up veltrix.rc from the
 * current directory. Lines take effect in file order, so a later key can replace what an earlier
 * one set.
 */
#include "engine/core/resource_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ResourceFileTest : public testing::ParameterBlockTest {
 protected:
  // Uses the name test.rc, not veltrix.rc, because create_params reads an existing veltrix.rc on
  // its own and would carry one text into the next fresh block.
  void read(const std::string& text) {
    write_file("test.rc", text);
    read_resource_file(P, "test.rc");
  }
};

TEST_F(ResourceFileTest, FreshBlockIsWrittenExactly) {
  write_resource_file(P, "veltrix.rc");
  EXPECT_EQ(read_file("veltrix.rc"), read_file(VELTRIX_TEST_DATA "/engine/fresh_veltrix.rc"));
}

// A zero alone does not decide whether a line is written: nn at 0 drops its line, while Rmode at 0
// still gets one.
TEST_F(ResourceFileTest, LinesAreWrittenByTheirConditions) {
  P->reps = 3;
  P->Environ = 0.25;
  P->wchrom = 2;
  P->nn = 0;
  P->Rmode = 0;
  P->mapin = "temp.00m";
  P->workdir = "/data/run/";
  write_resource_file(P, "veltrix.rc");
  const std::string text = read_file("veltrix.rc");
  EXPECT_THAT(text, HasSubstr("\n-reps                3  # (Number of replications in simulation: Popugen)"));
  EXPECT_THAT(text, HasSubstr("\n-Environ        0.2500  # (Environmental Variance: Popugen)"));
  EXPECT_THAT(text, HasSubstr("\n-wchrom               2  # (Chromosome to analyze)"));
  EXPECT_THAT(text, Not(HasSubstr("-nn ")));
  EXPECT_THAT(text, HasSubstr("\n-Rmode               0  # (Simulation Mode: Linkgen)"));
  EXPECT_THAT(text, HasSubstr("\n-mapin                      temp.00m  # (Linkgen input file)"));
  // The value is set flush right: 41 blanks and the 10 characters of the path fill 51 columns
  // after the key.
  EXPECT_THAT(text, HasSubstr("\n-workdir" + std::string(41, ' ') + "/data/run/  # (The working directory)"));
}

TEST_F(ResourceFileTest, EmptyPathWritesNothingAndAnUnwritableFileIsReported) {
  write_resource_file(P, "");
  write_resource_file(P, "no/such/dir/veltrix.rc");
  // The whole output is this one message, so the call with the empty path must have stayed silent.
  EXPECT_EQ(output(), "Can't open no/such/dir/veltrix.rc for writing\n");
}

TEST_F(ResourceFileTest, WrittenValuesReadBack) {
  P->chrom = 7;
  // The fractions set here, such as 1.5 and 0.125, are exact in binary and have few decimals, so
  // they survive the trip through text and can be compared with EXPECT_EQ.
  P->vmark = 1.5;
  P->beta1 = 3.25;
  P->whichtrait = 4;
  P->Hypothesis = 30;
  P->siglevel = 11.5;
  P->swqM = 1;
  P->ordererobj = 1;
  P->ordererlink = 0.125;
  P->lodflag = 1;
  P->Effectmax = 2.5;
  P->maxepis = 40;
  P->Thecross = "SF3";
  P->cross = 3;
  P->ifile = "tmp.00c";
  P->qtlin = "model.inp";
  P->iinfile = "temp.00c";
  P->error = "run.log";
  write_resource_file(P, "veltrix.rc");
  params* Q = create_params(nullptr, 1, nullptr);
  EXPECT_EQ(Q->chrom, 7);
  EXPECT_EQ(Q->vmark, 1.5);
  EXPECT_EQ(Q->beta1, 3.25);
  EXPECT_EQ(Q->beta, 2.0);
  EXPECT_EQ(Q->whichtrait, 4);
  EXPECT_EQ(Q->Hypothesis, 30);
  EXPECT_EQ(Q->siglevel, 11.5);
  EXPECT_EQ(Q->swqM, 1);
  EXPECT_EQ(Q->ordererobj, 1);
  EXPECT_EQ(Q->ordererlink, 0.125);
  EXPECT_EQ(Q->lodflag, 1);
  EXPECT_EQ(Q->Effectmax, 2.5);
  EXPECT_EQ(Q->maxepis, 40);
  EXPECT_EQ(Q->Thecross, "SF3");
  EXPECT_EQ(Q->cross, 3);
  // The test sets no crossgen on P; the 3 follows from the name SF3.
  EXPECT_EQ(Q->crossgen, 3);
  EXPECT_EQ(Q->ifile, "tmp.00c");
  EXPECT_EQ(Q->qtlin, "model.inp");
  EXPECT_EQ(Q->iinfile, "temp.00c");
  EXPECT_EQ(Q->error, "run.log");
  // Q is a second block besides the fixture's P, so it has to be released here.
  create_params(Q, 0, nullptr);
}

// One resource-file text and what it must leave in the block.
struct KeyCase {
  const char* text;
  std::function<void(const params&)> check;
};

TEST_F(ResourceFileTest, KeysSetTheirFields) {
  // A bare key still acts: -rwd gives 1 and -nn gives 0. Lines that start with #, lack the dash or
  // hold an unknown key change nothing, so nn keeps its default of 200.
  const KeyCase cases[] = {
      {"-chromosomes 5\n", [](const params& p) { EXPECT_EQ(p.chrom, 5); }},
      {"-mapfunc 2\n",
       [](const params& p) {
         EXPECT_EQ(p.mapfunc, 2);
         // The default name stays: -mapfunc must not be taken for -map with a longer tail. The
         // next case checks the reverse.
         EXPECT_EQ(p.map, "veltrix.map");
       }},
      {"-map x\n",
       [](const params& p) {
         EXPECT_EQ(p.map, "x");
         EXPECT_EQ(p.mapfunc, 1);
       }},
      {"-mapin in.map\n", [](const params& p) { EXPECT_EQ(p.mapin, "in.map"); }},
      {"-beta1 3\n",
       [](const params& p) {
         EXPECT_EQ(p.beta1, 3.0);
         EXPECT_EQ(p.beta, 2.0);
         EXPECT_EQ(p.beta2, 2.0);
       }},
      {"-beta 4.5\n-beta2 1\n",
       [](const params& p) {
         EXPECT_EQ(p.beta, 4.5);
         EXPECT_EQ(p.beta2, 1.0);
       }},
      {"-qtlin q.inp\n-qtl q.out\n",
       [](const params& p) {
         EXPECT_EQ(p.qtlin, "q.inp");
         EXPECT_EQ(p.qtl, "q.out");
       }},
      {"-ordererseg 0.02\n-orderermeth 3\n",
       [](const params& p) {
         EXPECT_EQ(p.ordererseg, 0.02);
         EXPECT_EQ(p.orderermeth, 3);
       }},
      {"-rwd\n", [](const params& p) { EXPECT_EQ(p.rwd, 1); }},
      {"-seed 1234\n-Verbosity 11\n",
       [](const params& p) {
         EXPECT_EQ(p.seed, 1234);
         EXPECT_EQ(p.Verbosity, 11);
       }},
      {"-nn\n", [](const params& p) { EXPECT_EQ(p.nn, 0); }},
      {"# -nn 5\n nn 6\n-unknown 3\n", [](const params& p) { EXPECT_EQ(p.nn, 200); }},
      {"-workdir /tmp/w\n-phasemim 2\n",
       [](const params& p) {
         EXPECT_EQ(p.workdir, "/tmp/w");
         EXPECT_EQ(p.phasemim, 2);
       }},
      {"-Thecross RF2\n",
       [](const params& p) {
         EXPECT_EQ(p.cross, 4);
         EXPECT_EQ(p.Thecross, "RF2");
         EXPECT_EQ(p.crossgen, 2);
       }},
      // The name sets the cross fields, then the integer reading of the
      // value replaces the code.
      {"-cross B2\n",
       [](const params& p) {
         EXPECT_EQ(p.cross, 0);
         EXPECT_EQ(p.Thecross, "B2");
         EXPECT_EQ(p.crosspattern, 2);
       }},
      {"-cross 3\n",
       [](const params& p) {
         EXPECT_EQ(p.cross, 3);
         EXPECT_EQ(p.nclasses, 3);
       }},
      // A two-letter name loses its letters before the integer reading.
      {"-cross SF3\n", [](const params& p) { EXPECT_EQ(p.cross, 3); }},
      {"-cross 2\n-Thecross SF4\n", [](const params& p) { EXPECT_EQ(p.cross, 3); }},
      {"-Thecross SF4\n-cross 2\n",
       [](const params& p) {
         EXPECT_EQ(p.cross, 2);
         // The later -cross overwrites the name too, with the text of its value. In the case
         // before, the order is reversed and SF4 wins with code 3.
         EXPECT_EQ(p.Thecross, "2");
       }},
      {"-Herit 0.3\r\n-walk 1.5\r\n",
       [](const params& p) {
         EXPECT_EQ(p.Herit, 0.3);
         EXPECT_EQ(p.walk, 1.5);
       }},
      // Lines ended by CR alone (older Mac text).
      {"# settings\r-Herit 0.3\r-walk 1.5",
       [](const params& p) {
         // Were CR not taken as a line end, the whole text would be one line starting with # and
         // both fields would keep their defaults. The last line also has no ending at all.
         EXPECT_EQ(p.Herit, 0.3);
         EXPECT_EQ(p.walk, 1.5);
       }},
  };
  for (const KeyCase& one : cases) {
    SCOPED_TRACE(one.text);
    // Each case needs a fresh block, or fields set by the case before would still hold their
    // values.
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    read(one.text);
    one.check(*P);
  }
}

TEST_F(ResourceFileTest, StemReplacesEarlierNamesAndLaterNamesWin) {
  read("-map x.map\n-stem run1\n-zfile out.z\n");
  // The stem comes after -map and replaces x.map, but before -zfile, so out.z stays.
  EXPECT_EQ(P->map, "run1.map");
  EXPECT_EQ(P->error, "run1.log");
  EXPECT_EQ(P->zfile, "out.z");
  EXPECT_EQ(P->stem, "run1");
}

TEST_F(ResourceFileTest, MissingFileIsReportedAndChangesNothing) {
  read_resource_file(P, "none.rc");
  EXPECT_EQ(output(), "Can't open none.rc for reading\n");
  EXPECT_EQ(P->nn, 200);
}

}  // namespace
}  // namespace engine
