/*
 * Checks allocators for vectors and nested arrays that are indexed from a lower bound chosen by
 * the caller, together with the calls that free them. The bounds are inclusive, and freeing needs
 * the lower bounds again. Multi-dimensional arrays are built from vectors of pointers, which is
 * why some tests free them level by level, innermost first. Failed allocations end the run through
 * an exception that the fixture turns into an exit code and a message.
 */
#include "foundation/one_based_arrays.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/process_exit.h"
#include "headless_test.h"
#include "platform/headless_services.h"

namespace {

using ::testing::ElementsAre;

// Adds a way to observe a call that ends the run. The exit arrives as an exception, so the test
// process itself goes on.
class OneBasedArraysTest : public HeadlessTest {
 protected:

  // The exit code of the call and the message it ended with.
  template <typename Call>
  std::pair<int, std::vector<std::string>> ExitOf(Call call) {
    // Stays at -1, with no text collected, when the call returns normally, so a missing exit
    // cannot pass for exit code 1.
    int code = -1;
    std::vector<std::string> texts;
    try {
      call();
    } catch (const ProcessExit& exit) {
      code = exit.code();
      texts.push_back(exit.message());
    }
    // The run ends with its message; no box is shown below the windows.
    EXPECT_TRUE(MessageTexts().empty());
    return {code, texts};
  }
};

TEST_F(OneBasedArraysTest, VectorsAreAddressedFromTheirLowerBoundAndFilled) {
  // Elements 1 to 3 are valid. The address of element 4 serves only as the end of the range.
  int* ints = i1mat(1, 3);
  EXPECT_THAT(std::vector<int>(&ints[1], &ints[4]), ElementsAre(0, 0, 0));
  ints[3] = 7;
  free_i1mat(ints, 1);

  double* doubles = d1mat(-2, 2);
  for (int i = -2; i <= 2; ++i) EXPECT_EQ(doubles[i], 0.0);
  free_d1mat(doubles, -2);

  char* chars = c1mat(0, 4);
  EXPECT_EQ(std::string(chars, 5), "     ");
  free_i1mat(chars, 0);

  double** pointers = ds1mat(1, 2);
  EXPECT_EQ(pointers[1], nullptr);
  EXPECT_EQ(pointers[2], nullptr);
  free_i1mat(pointers, 1);

  // An upper bound one below the lower one means zero elements and is accepted. The failure test
  // uses 3 to 1, a count of -1, which is refused.
  int* empty = i1mat(5, 4);
  free_i1mat(empty, 5);
}

TEST_F(OneBasedArraysTest, ArraysOfSeveralDimensionsHaveTheirOwnBoundsPerIndex) {
  double*** cube = d3mat(1, 2, 1, 3, 0, 4);
  int cells = 0;
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 3; ++b)
      for (int c = 0; c <= 4; ++c) {
        // Every value written is at least 110, so a cell that shared memory with an earlier one
        // would no longer read 0 here. The 2 * 3 * 5 cells give the 30 counted.
        EXPECT_EQ(cube[a][b][c], 0.0);
        cube[a][b][c] = 100 * a + 10 * b + c;
        ++cells;
      }
  EXPECT_EQ(cells, 30);
  EXPECT_EQ(cube[2][3][4], 234.0);
  EXPECT_EQ(cube[1][1][0], 110.0);
  free_d3mat(cube, 1, 2, 1, 3, 0);

  int** matrix = i2mat(0, 1, 1, 2);
  matrix[1][2] = 5;
  EXPECT_EQ(matrix[0][2], 0);
  free_i2mat(matrix, 0, 1, 1);

  double** d2 = d2mat(1, 2, 1, 2);
  d2[2][2] = 1;
  free_d2mat(d2, 1, 2, 1);

  double**** d4 = d4mat(1, 2, 0, 1, 1, 1, 1, 3);
  d4[2][1][1][3] = 4;
  EXPECT_EQ(d4[1][0][1][1], 0.0);
  free_d4mat(d4, 1, 2, 0, 1, 1, 1, 1);

  // An empty top range makes only the top vector.
  double*** none = d3mat(1, 0, 1, 5, 1, 5);
  // One call is enough because no lower levels were made.
  free_i1mat(none, 1);
}

TEST_F(OneBasedArraysTest, CharacterArraysAreBlankStringsWithoutTerminator) {
  char** rows = c2mat(1, 2, 1, 10);
  // The length is passed explicitly, since there is no terminating zero to stop at.
  EXPECT_EQ(std::string(&rows[1][1], 10), std::string(10, ' '));
  EXPECT_EQ(std::string(&rows[2][1], 10), std::string(10, ' '));
  for (int r = 1; r <= 2; ++r) free_i1mat(rows[r], 1);
  free_i1mat(rows, 1);

  char**** strings = c4mat(1, 1, 1, 2, 0, 0, 1, 3);
  EXPECT_EQ(std::string(&strings[1][2][0][1], 3), "   ");
  // The pointers to the inner vectors are stored in the outer ones, so the characters go first and
  // the top vector last. Each level is freed with its own lower bound, which is 0 for the third
  // index.
  for (int b = 1; b <= 2; ++b) {
    free_i1mat(strings[1][b][0], 1);
    free_i1mat(strings[1][b], 0);
  }
  free_i1mat(strings[1], 1);
  free_i1mat(strings, 1);

  int**** ints = i4mat(1, 1, 1, 1, 1, 1, 1, 2);
  EXPECT_EQ(ints[1][1][1][2], 0);
  free_i1mat(ints[1][1][1], 1);
  free_i1mat(ints[1][1], 1);
  free_i1mat(ints[1], 1);
  free_i1mat(ints, 1);
}

TEST_F(OneBasedArraysTest, FamilyFailureNamesThePartThatFailedAndEndsTheRun) {
  EXPECT_EQ(ExitOf([] { d1mat(3, 1); }),
            std::make_pair(1, std::vector<std::string>{"allocation failure in d1mat()"}));
  EXPECT_EQ(ExitOf([] { is2mat(3, 1); }),
            std::make_pair(1, std::vector<std::string>{"allocation failure in is2mat()"}));
  // A composed allocator fails in its element vectors; what it made is freed
  // again (the leak checker would report it otherwise).
  EXPECT_EQ(ExitOf([] { d3mat(1, 2, 1, 2, 5, 3); }),
            std::make_pair(1, std::vector<std::string>{"allocation failure in d1mat()"}));
  // The third range, 3 to 1, is the impossible one, so the failure comes from the vector of string
  // pointers and not from the characters below it.
  EXPECT_EQ(ExitOf([] { c4mat(1, 2, 1, 2, 3, 1, 1, 2); }),
            std::make_pair(1, std::vector<std::string>{"allocation failure in cs1mat()"}));
}

TEST_F(OneBasedArraysTest, RowPointerMatrices) {
  double** matrix = AllocDoubleMatrix(1, 2, 0, 2);
  for (int r = 1; r <= 2; ++r)
    for (int c = 0; c <= 2; ++c) matrix[r][c] = 10 * r + c;
  EXPECT_EQ(matrix[2][0], 20.0);
  EXPECT_EQ(matrix[1][2], 12.0);
  FreeDoubleMatrix(matrix, 1, 2, 0);

  int** ints = AllocIntMatrix(1, 2, 1, 2);
  // The last cell of both ranges is written, the one that a wrong size or offset would put outside
  // the allocation.
  ints[2][2] = 4;
  FreeIntMatrix(ints, 1, 2, 1);
  char** chars = AllocCharMatrix(0, 0, 1, 1);
  chars[0][1] = 'x';
  FreeCharMatrix(chars, 0, 0, 1);
}

TEST_F(OneBasedArraysTest, RowPointerFailurePrintsWhichPartFailed) {
  // The first call has an impossible row range and fails on the row pointers (1). The second has
  // valid rows but columns 3 to 1 and fails on the elements (2).
  for (auto [call, text] :
       {std::pair<void (*)(), const char*>{[] { AllocIntMatrix(3, 1, 1, 1); },
                                           "Allocation failure 1 in CMatrix()\n"},
        {[] { AllocDoubleMatrix(1, 2, 3, 1); }, "Allocation failure 2 in CMatrix()\n"}}) {
    ::testing::internal::CaptureStdout();
    const auto [code, messages] = ExitOf(call);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, text);
    EXPECT_EQ(code, 1);
    // The run ends with the printed line as its message.
    EXPECT_EQ(messages, std::vector<std::string>{printed.substr(0, printed.size() - 1)});
  }
}

TEST_F(OneBasedArraysTest, FreeCStringTableSkipsNullRows) {
  auto** table = new std::string*[3];
  table[0] = new std::string[2]{"a", "b"};
  table[1] = nullptr;
  table[2] = new std::string[1]{"c"};
  // The call frees the rows and the table itself, so the test releases nothing afterwards. A null
  // table with no rows is accepted too.
  FreeCStringTable(table, 3);
  FreeCStringTable(nullptr, 0);
}

}  // namespace
