#include "engine/core/cross_type.h"

#include <gtest/gtest.h>

#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "engine_io_test_support.h"

namespace engine {
namespace {

class CrossTypeTest : public testing::ParameterBlockTest {};

// A cross name and the fields it must give.
struct CrossCase {
  const char* name;
  int code;
  int crossgen;
  int testcross;
  int testgen;
  int crosspattern;
  int nclasses;
  const char* thecross;
};

const CrossCase kCrossCases[] = {
    {"B1", 1, 1, 0, 0, 1, 2, "B1"},
    {"b2", 2, 1, 0, 0, 2, 2, "b2"},
    {"B15", 1, 5, 0, 0, 1, 2, "B15"},
    {"1", 1, 1, 0, 0, 1, 2, "1"},
    {"2", 2, 1, 0, 0, 2, 2, "2"},
    {"3", 3, 2, 0, 0, 3, 3, "3"},
    {"SF3", 3, 3, 0, 0, 3, 3, "SF3"},
    {"sf2", 3, 2, 0, 0, 3, 3, "sf2"},
    {"SW2", 6, 2, 2, 0, 6, 2, "SW2"},
    {"SZ4", 0, 0, 0, 0, 1, 2, "SZ4"},
    {"RF2", 4, 2, 0, 0, 4, 3, "RF2"},
    {"RI8", 5, 8, 0, 0, 5, 2, "RI8"},
    {"ri1", 5, 1, 0, 0, 5, 2, "ri1"},
    {"X", 1, 1, 0, 0, 1, 2, "B1"},
    {"VZ3", 1, 1, 0, 0, 1, 2, "B1"},
    {"T(B1)SF3", 3, 3, 1, 1, 1, 2, "T(B1)SF3"},
    {"T(B2)SF3", 3, 3, 2, 1, 2, 2, "T(B2)SF3"},
    {"T(D3)SF3", 3, 3, 12, 4, 1, 2, "T(D3)SF3"},
    {"T(SF5)SF3", 3, 3, 3, 5, 3, 3, "T(SF5)SF3"},
    {"T(B1)RF2", 4, 2, 1, 0, 1, 2, "T(B1)RF2"},
    {"T(B2)RF2", 4, 2, 2, 0, 2, 2, "T(B2)RF2"},
    // The tail is read without regard to case, like every other part.
    {"t(b1)sf3", 3, 3, 1, 1, 1, 2, "t(b1)sf3"},
    {"T(B1", 4, 0, 1, 0, 1, 2, "T(B1"},
};

// The name's code and fields in the block.
void ExpectCrossFields(const params* P, const CrossCase& one) {
  EXPECT_EQ(P->cross, one.code);
  EXPECT_EQ(P->crossgen, one.crossgen);
  EXPECT_EQ(P->testcross, one.testcross);
  EXPECT_EQ(P->testgen, one.testgen);
  EXPECT_EQ(P->crosspattern, one.crosspattern);
  EXPECT_EQ(P->nclasses, one.nclasses);
  EXPECT_EQ(P->Thecross, one.thecross);
}

TEST_F(CrossTypeTest, CrossNamesGiveTheirCodesAndFields) {
  for (const CrossCase& one : kCrossCases) {
    SCOPED_TRACE(one.name);
    create_params(P, 0, nullptr);
    P = create_params(nullptr, 1, nullptr);
    std::string text = one.name;
    EXPECT_EQ(parse_cross_type(P, text), one.code);
    ExpectCrossFields(P, one);
  }
}

// A name read into a block that holds another cross (the cross of an
// earlier run, read from the resource file) gives the fields it gives
// alone: nothing of the cross before stays, a tester least of all.
TEST_F(CrossTypeTest, ACrossNameGivesItsFieldsWhateverCrossWasReadBefore) {
  for (const char* before : {"T(B1)SF3", "T(B2)RF2", "T(D3)SF3", "T(SF5)SF3", "SW2", "RF4"}) {
    for (const CrossCase& one : kCrossCases) {
      SCOPED_TRACE(std::string(one.name) + " after " + before);
      std::string earlier = before;
      parse_cross_type(P, earlier);
      std::string text = one.name;
      EXPECT_EQ(parse_cross_type(P, text), one.code);
      ExpectCrossFields(P, one);
    }
  }
}

TEST_F(CrossTypeTest, TwoLetterFormsShiftTheCallersText) {
  std::string text = "SF3";
  parse_cross_type(P, text);
  EXPECT_EQ(text, "3");
  text = "B2";
  parse_cross_type(P, text);
  EXPECT_EQ(text, "B2");
}

TEST_F(CrossTypeTest, CrossLineOfADataFile) {
  write_file("data.txt", "#bycross\n-SampleSize 10\n-Cross SF3 is the cross\n-traits 1\n");
  EXPECT_EQ(read_cross_type_from_file("data.txt", P), -1);  // "-SampleSize" is not a "-c" line
  write_file("data.txt", "#popugen\n-n 10\n-cross   RI4   is the type of cross\n");
  EXPECT_EQ(read_cross_type_from_file("data.txt", P), 5);
  EXPECT_EQ(P->crossgen, 4);
  write_file("data.txt", "-chromosomes 2\n-cross B1\n");
  EXPECT_EQ(read_cross_type_from_file("data.txt", P), 2);  // any "-c" line counts
  clear_output();
  write_file("data.txt", "-n 5\n-quit\n-cross B1\n");
  EXPECT_EQ(read_cross_type_from_file("data.txt", P), -1);
  EXPECT_EQ(output(), "\nYou did not specify the type of cross...\n");
  clear_output();
  write_file("data.txt", "-n 5\n");
  EXPECT_EQ(read_cross_type_from_file("data.txt", P), -1);
  EXPECT_EQ(output(), "\nTime to close the input file after an EOF...\n");
  EXPECT_EQ(read_cross_type_from_file("none.txt", P), -1);
}

}  // namespace
}  // namespace engine
