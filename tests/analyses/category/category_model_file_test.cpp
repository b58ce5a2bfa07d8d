// The category MIM window's model files: written, read back with the
// creation method, and refused when they do not fit.

#include "analyses/category/category_model_file.h"
#include "analyses/mim_workbench/mim_model_file.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/two_marker_map.h"

namespace {

// Chromosomes and the pair's QTL are counted from 0, so this model needs a map of at least three
// chromosomes. The effects fit in the file's four decimals and the positions in its one, so
// nothing is lost between writing and reading.
CategoryMimModel TwoQtlModel() {
  CategoryMimModel model;
  model.method = 2;
  model.qtl.resize(2);
  model.qtl[0] = {.chromosome = 0, .position = 12.5, .additive = 0.25, .dominance = -0.5};
  model.qtl[1] = {.chromosome = 2, .position = 40.0, .additive = -1.125, .dominance = 0.0};
  CMimEpistasisRow pair;
  pair.qtl1 = 0;
  pair.qtl2 = 1;
  pair.flagAA = pair.flagDD = 1;
  pair.valueAA = 0.5;
  pair.valueDD = -0.25;
  model.pairs = {pair};
  return model;
}

TEST(CategoryModelFile, WritesTheTextAndReadsItBack) {
  // The file keeps the source's name without its folder and in lower case. That is why it can be
  // read back below for a source of the same name in another folder.
  const std::string text = CategoryModelFileText(TwoQtlModel(), "/data/My Cross.MCD");
  EXPECT_EQ(text,
            "#This file includes parameters of a MIM model for source file -> my cross.mcd\n"
            "-Begin\n2\n    12.5\t    40.0\t\n       0\t       2\t\n  0.2500\t -1.1250\t\n"
            " -0.5000\t  0.0000\t\n\n1\n0  1  1  0  0  1  0.5000  0.0000 0.0000  -0.2500 \n2\n\n"
            "-End\n");
  const CategoryModelRead read = ReadCategoryModelText(text, "m.mds", "/elsewhere/my cross.mcd", *TwoMarkerMap(3));
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.model.method, 2);
  ASSERT_EQ(read.model.qtl.size(), 2u);
  EXPECT_EQ(read.model.qtl[1].chromosome, 2);
  EXPECT_DOUBLE_EQ(read.model.qtl[0].position, 12.5);
  EXPECT_DOUBLE_EQ(read.model.qtl[1].additive, -1.125);
  ASSERT_EQ(read.model.pairs.size(), 1u);
  EXPECT_EQ(read.model.pairs[0].flagDD, 1);
  EXPECT_DOUBLE_EQ(read.model.pairs[0].valueDD, -0.25);
}

TEST(CategoryModelFile, RefusesFilesThatDoNotFit) {
  const std::string good = CategoryModelFileText(TwoQtlModel(), "a.mcd");
  // Changes the first occurrence only. If the text sought is not in the file, std::string::replace
  // throws, so a change of format cannot leave a case silently testing the unaltered file.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    std::string text;
    int chromosomes;
    const char* error;
  };
  for (const Case& c : {
           // The accepted file comes first, so each refusal below is due to its single change: a
           // shorter map, one edited piece of text or another source name.
           Case{good, 3, ""},
           Case{good, 2, kMdsWrongFileMessage},                                  // chromosome 3 missing
           Case{replaced("-Begin", "-Begun"), 3, kMdsWrongFileMessage},          // no "-Begin"
           Case{replaced("-Begin\n", "-End\n-Begin\n"), 3, kMdsWrongFileMessage},  // "-End" first
           Case{replaced("0  1  1", "1  1  1"), 3, kMdsWrongFileMessage},        // a QTL with itself
           Case{replaced("0  1  1", "0  5  1"), 3, kMdsWrongFileMessage},        // a QTL it lacks
           Case{replaced("\n2\n\n-End", "\n\n-End"), 3, kMdsWrongFileMessage},   // no method
           Case{replaced("-Begin\n2", "-Begin\n31"), 3, kMdsWrongFileMessage},   // too many QTL
           Case{replaced("    40.0", "   400.0"), 3, kMdsWrongFileMessage},    // off the map
           Case{replaced("a.mcd", "b.mcd"), 3, kMdsOtherSourceMessage},
       }) {
    // The source is A.mcd here and a.mcd in the file, so the accepted case also shows that upper
    // and lower case do not matter.
    const std::string error =
        ReadCategoryModelText(c.text, "m.mds", "/x/A.mcd", *TwoMarkerMap(c.chromosomes)).error;
    EXPECT_TRUE(error.starts_with(c.error)) << c.text << error;
    // The prefix check alone would let the accepted file pass with any error; this one demands an
    // error exactly where the case names one.
    EXPECT_EQ(error.empty(), c.error[0] == '\0') << c.text;
  }
}

}  // namespace
