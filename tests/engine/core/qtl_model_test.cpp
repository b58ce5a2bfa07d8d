/*
 * Checks how QTL models are read from two text formats, named by the "-filetype" tag in a file's
 * first line. read_qtl_model stores the records in the parameter block and the trait counts in its
 * marker map, so a map must exist before a model is read. The records form one array counted from
 * 1 that runs on across the traits, and the records of a trait share a pair of epistasis matrices
 * indexed within that trait. Positions given as distances become a marker interval with
 * recombination fractions to its two ends.
 */
#include "engine/core/qtl_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/run_memory.h"
#include "engine_test_support.h"
#include "foundation/format_text.h"
#include "foundation/process_exit.h"
#include "map_fixture.h"

namespace engine {
namespace {

// Haldane's map function takes Morgans, not centimorgans: 10 cM is passed as 0.1 and gives about
// 0.0906.
double haldane_of(double morgans) { return 0.5 * (1.0 - std::exp(-2.0 * morgans)); }

class QtlModelTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    testing::EngineTest::SetUp();
    // Chromosome 1: intervals of 10 and 20 cM; chromosome 2: one of 30 cM.
    P_.markermap = testing::make_map(
        {{0.0, haldane_of(0.1), haldane_of(0.2), 0.0}, {0.0, haldane_of(0.3), 0.0}});
    // Read failures are logged under this name, and the test of a file without a model looks for
    // its message there.
    P_.error = "veltrix.log";
  }
  // The records go first because freeing them still needs the map. The count then proves that the
  // test's allocations were all returned, also where no records were read and qtls is null.
  void TearDown() override {
    free_qtlvector(P_.qtls, P_.markermap);
    deallocate_markermap(P_.markermap);
    EXPECT_EQ(live_block_count(), 0u);
    testing::EngineTest::TearDown();
  }

  markermap& map() { return *P_.markermap; }

  params P_;
};

// An "-l" line gives the number within the trait, chromosome, marker, two fractions, additive
// effect and dominance effect. Some lines go past the declared sizes on purpose: QTL 4 in a trait
// of three, and a second "-l" under "-k 1".
constexpr const char* kTwoTraitModel =
    "#        1234567   -filetype Locigen.out \n"
    "#\n"
    "-start model\n"
    "-t     2   is the number of traits\n"
    "-k     3\n"
    "# for trait -named weight which is -number  1\n"
    "-l\t 1\t 1\t 2\t 0.024385\t 0.110600\t    0.4000\t    0.1000\n"
    "-l\t 2\t 1\t 3\t 0.010000\t 0.020000\t   -0.2500\t    0.0000\n"
    "-l\t 3\t 2\t 1\t 0.047581\t 0.129591\t    0.3000\t    0.0500\n"
    "#   QTL1   QTL2   Type       Value\n"
    "-i     1      2     AA\t \t 0.1500\n"
    "-i     1      2     DD\t \t 0.3000\n"
    "-i     1      3     AD\t \t 0.0700\n"
    "-i     2      3     ??\t \t 0.0900\n"
    "-i     2      3     DA\t \t 0.0800\n"
    "-i     1      4     AA\t \t 9.0000\n"
    "-k     1\n"
    "# for trait -named height which is -number  2\n"
    "-l\t 1\t 2\t 1\t 0.100000\t 0.200000\t    1.0000\t    0.0000\n"
    "-l\t 9\t 2\t 1\t 0.100000\t 0.200000\t    9.0000\t    9.0000\n"
    "-end model\n";

TEST_F(QtlModelTest, ModelBlockFillsTheRecordsAndTheEpistasisMatricesOfEachTrait) {
  write_file("model.qtl", kTwoTraitModel);
  read_qtl_model(&P_, "model.qtl");
  ASSERT_NE(P_.qtls, nullptr);
  EXPECT_EQ(map().traits, 2);
  EXPECT_EQ(map().qtls_per_trait[1], 3);
  EXPECT_EQ(map().qtls_per_trait[2], 1);

  const qtl_record* q = P_.qtls;
  EXPECT_EQ(q[1].chromosome, 1);
  EXPECT_EQ(q[1].marker, 2);
  EXPECT_DOUBLE_EQ(q[1].c1, 0.024385);
  EXPECT_DOUBLE_EQ(q[1].c2, 0.1106);
  EXPECT_DOUBLE_EQ(q[1].additive, 0.4);
  EXPECT_DOUBLE_EQ(q[1].dominance, 0.1);
  EXPECT_EQ(q[1].trait, 1);
  // The first trait fills records 1 to 3, so the only QTL of the second trait is record 4.
  EXPECT_EQ(q[3].chromosome, 2);
  EXPECT_EQ(q[4].trait, 2);
  EXPECT_DOUBLE_EQ(q[4].additive, 1.0);  // the uncounted fifth "-l" line is not stored
  EXPECT_EQ(q[4].markermap, P_.markermap);
  EXPECT_EQ(q[4].further_flag, 1);

  // The trait's records share one pair of matrices; the second trait has its own.
  EXPECT_EQ(q[1].aa_dd, q[3].aa_dd);
  EXPECT_EQ(q[1].ad_da, q[2].ad_da);
  EXPECT_NE(q[4].aa_dd, q[1].aa_dd);
  // A matrix holds two types, one on each side of the diagonal. For the pair 1 2, AA goes to
  // [2][1] and DD to [1][2]; in the other matrix AD has the larger index first and DA the smaller.
  EXPECT_EQ(q[1].aa_dd[2][1], 0.15);
  EXPECT_EQ(q[1].aa_dd[1][2], 0.3);
  EXPECT_EQ(q[1].ad_da[3][1], 0.07);
  EXPECT_EQ(q[1].ad_da[3][2], 0.09);  // an unknown type repeats the type before it
  EXPECT_EQ(q[1].ad_da[2][3], 0.08);
  EXPECT_EQ(q[4].aa_dd[1][1], 0.0);
}

TEST_F(QtlModelTest, ModelFileWithoutAModelEndsTheRunWithALogLine) {
  write_file("broken.qtl", "#   1   -filetype Locigen.out \n-t 1\n-k 1\n");
  try {
    read_qtl_model(&P_, "broken.qtl");
    FAIL() << "no ProcessExit";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code(), 1);
  }
  EXPECT_THAT(read_file("veltrix.log"),
              ::testing::HasSubstr("Had trouble reading the QTL data from broken.qtl\n"));
}

TEST_F(QtlModelTest, UntaggedFilesReadNothing) {
  // The model itself is complete; just the tagged first line is absent. The call returns normally
  // and does not end the run as a broken tagged file does.
  write_file("plain.txt", "-start model\n-t 1\n-k 1\n-number 1\n-l 1 1 1 0.1 0.1 1 0\n-end model\n");
  read_qtl_model(&P_, "plain.txt");
  EXPECT_EQ(P_.qtls, nullptr);
}

// The part between "-skip" and "-unskip" has a "-start" and a trait count of its own, which must
// not be taken for the real model. The pair after "-stop" likewise lies outside the interactions.
constexpr const char* kQtlsInp =
    "#   1234567   -filetype qtls.inp \n"
    "-Units cM\n"
    "-named yes\n"
    "-skip\n"
    "-start\n-traits 1\nignored 1\n  1  5.0  9.0  9.0\n"
    "-unskip\n"
    "-start\n"
    "-traits 2\n"
    "weight  4\n"
    "   1   15.0    0.40   0.10\n"
    "   1    0.0    0.20   0.00\n"
    "   1   45.0   -0.25   0.00\n"
    "   3   10.0    0.50   0.50\n"
    "height  1\n"
    "   2   30.0    0.30   0.00\n"
    "-interactions\n"
    "   1   2   AA   0.99\n"
    "-trait 1\n"
    "   1   2   AA   0.15\n"
    "   1   2   DD   0.30\n"
    "   2   3   XX   0.35\n"
    "   1   5   AA   9.00\n"
    "-trait 2\n"
    "   1   1   AD   0.40\n"
    "-stop\n"
    "   1   3   AA   9.00\n"
    "-end\n";

TEST_F(QtlModelTest, QtlsInpPlacesEachQtlInTheIntervalThatHoldsIt) {
  write_file("qtls.inp", kQtlsInp);
  read_qtl_model(&P_, "qtls.inp");
  ASSERT_NE(P_.qtls, nullptr);
  // A count of 1 here would mean that the skipped block had been read.
  ASSERT_EQ(map().traits, 2);
  EXPECT_STREQ(map().trait_names[1], "weight");
  EXPECT_STREQ(map().trait_names[2], "height");
  EXPECT_EQ(map().qtls_per_trait[1], 4);
  EXPECT_EQ(map().qtls_per_trait[2], 1);

  struct Expected {
    int chromosome;
    int marker;
    double c1;
    double c2;
    double additive;
    int trait;
  };
  // Chromosome 1 has markers at 0, 10 and 30 cM. A QTL at 15 cM lies in the interval that starts
  // at marker 2, 5 cM from its left end and 15 cM from its right. One on the last marker belongs
  // to the interval before it, with a right fraction of 0.
  const Expected expected[] = {
      {1, 2, haldane_of(0.05), haldane_of(0.15), 0.40, 1},
      {1, 1, 0.0, haldane_of(0.1), 0.20, 1},
      {1, 3, 0.00001, 0.00001, -0.25, 1},  // beyond the chromosome's end
      {3, 0, 0.00001, 0.00001, 0.50, 1},   // a chromosome the map does not hold
      {2, 1, haldane_of(0.3), 0.0, 0.30, 2},  // on the last marker
  };
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const qtl_record& q = P_.qtls[k];
    const Expected& e = expected[k - 1];
    EXPECT_EQ(q.chromosome, e.chromosome);
    EXPECT_EQ(q.marker, e.marker);
    // The fractions are computed from map distances and need a tolerance, while the effects are
    // read straight from the text and compare exactly.
    EXPECT_NEAR(q.c1, e.c1, 1e-10);
    EXPECT_NEAR(q.c2, e.c2, 1e-10);
    EXPECT_EQ(q.additive, e.additive);
    EXPECT_EQ(q.trait, e.trait);
  }
  double** aa_dd = P_.qtls[1].aa_dd;
  double** ad_da = P_.qtls[1].ad_da;
  EXPECT_EQ(aa_dd[2][1], 0.15);
  EXPECT_EQ(aa_dd[1][2], 0.30);
  EXPECT_EQ(aa_dd[3][2], 0.0);
  EXPECT_EQ(aa_dd[2][3], 0.35);  // an unknown type repeats DD
  // A QTL paired with itself lands on the diagonal. The zero at the same place for trait 1 shows
  // that the pair went to the trait named by "-trait".
  EXPECT_EQ(P_.qtls[5].ad_da[1][1], 0.40);
  EXPECT_EQ(ad_da[1][1], 0.0);
}

TEST_F(QtlModelTest, QtlsInpInMorgansWithoutNames) {
  write_file("m.inp",
             "#  1  -filetype qtls.inp \n-named no\n-start\n-traits 1\n  1\n  1 0.25 1.0 0.0\n");
  // Without a "-Units" line the position counts as Morgans: 0.25 is 25 cM, 15 cM past marker 2.
  read_qtl_model(&P_, "m.inp");
  ASSERT_NE(P_.qtls, nullptr);
  EXPECT_EQ(map().trait_names, nullptr);
  EXPECT_EQ(P_.qtls[1].marker, 2);
  EXPECT_NEAR(P_.qtls[1].c1, haldane_of(0.15), 1e-10);
}

// Called directly, the reader reports a file it cannot open by returning null and does not end the
// run.
TEST_F(QtlModelTest, QtlsInpThatDoesNotOpenGivesNoRecords) {
  EXPECT_EQ(read_qtls_inp(P_.markermap, "missing.inp"), nullptr);
}

// The records a model file gives, written out: each QTL's place, trait and
// effects, and the epistatic effects among the QTL of its trait.
std::string model_records(params& P, const std::string& path) {
  read_qtl_model(&P, path);
  std::string out;
  if (P.qtls == nullptr) return out;
  // first is the record number at which the current trait begins. Matrix rows start again at 1 for
  // each trait, hence i - first + 1: record 5 of the second model is row 1 of its trait.
  int first = 1;
  for (int t = 1; t <= P.markermap->traits; ++t) {
    const int n = P.markermap->qtls_per_trait[t];
    for (int i = first; i < first + n; ++i) {
      const qtl_record& q = P.qtls[i];
      out += FormatText("%d %d %d %g %g %g %g:", q.chromosome, q.marker, q.trait, q.c1, q.c2, q.additive,
                        q.dominance);
      for (int j = 1; j <= n; ++j) out += FormatText(" %g %g", q.aa_dd[i - first + 1][j], q.ad_da[i - first + 1][j]);
      out += "\n";
    }
    first += n;
  }
  free_qtlvector(P.qtls, P.markermap);
  // Clearing the pointer keeps the fixture's teardown from freeing the same records again.
  P.qtls = nullptr;
  return out;
}

// Model files whose lines end in CR alone (older Mac text) give the records
// they give with LF.
TEST_F(QtlModelTest, ModelFilesWithLinesEndedByCrAloneReadAsWithLf) {
  // The model is a copy because its line ends are rewritten in place after the first reading.
  for (std::string model : {std::string(kTwoTraitModel), std::string(kQtlsInp)}) {
    write_file("lf.qtl", model);
    const std::string lf = model_records(P_, "lf.qtl");
    std::replace(model.begin(), model.end(), '\n', '\r');
    write_file("cr.qtl", model);
    EXPECT_EQ(model_records(P_, "cr.qtl"), lf);
    // Two failed readings would also compare equal, as empty strings, so the result must hold
    // something.
    EXPECT_NE(lf, "");
  }
}

}  // namespace
}  // namespace engine
