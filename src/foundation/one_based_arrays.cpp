/*
 * Builds and frees arrays whose indexes start at a chosen lower bound, with one offset block per
 * vector and tables of pointers for the higher dimensions. The `i`, `d` and `c` makers go through
 * NewArray or FamilyVector, which set every element in range; the row-pointer matrices go through
 * AllocRowMatrix and keep the zero fill of the block. A failed allocation does not return to the
 * caller but goes to EndProcess with the family's own text. Releasing recomputes the start of each
 * block from its lower bound, so a free call must repeat the bounds used at creation.
 */
#include "foundation/one_based_arrays.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "foundation/process_exit.h"

namespace {

// --- The i1mat family ---

// The allocator a vector of the family comes from: "i1mat" for the element
// vector (level 0), "is2mat" for a vector of pointers to 2-level arrays, ...
std::string FamilyFunctionName(char prefix, int level) {
  // Levels 0 and 1 share the digit 1 and differ only by the `s`: ('d', 0) gives "d1mat", ('d', 1)
  // "ds1mat" and ('d', 2) "ds2mat".
  std::string name(1, prefix);
  if (level > 0) name += 's';
  name += std::to_string(std::max(level, 1));
  return name + "mat";
}

[[noreturn]] void FailFamilyAllocation(char prefix, int level) {
  EndProcess(1, "allocation failure in " + FamilyFunctionName(prefix, level) + "()");
}

template <typename T>
T* FamilyVector(int lo, int hi, char prefix, int level, T fill) {
  T* vector = static_cast<T*>(AllocateOffsetBlock(lo, hi, sizeof(T)));
  if (vector == nullptr) FailFamilyAllocation(prefix, level);
  // Only lo..hi gets the fill value. The block also covers index 0, so after c1mat(1, 5) element 0
  // is a zero byte and 1 to 5 are spaces. Counting in long long keeps hi - lo from overflowing,
  // and the empty range hi = lo - 1 fills nothing.
  std::fill_n(vector + lo, std::max(static_cast<long long>(hi) - lo + 1, 0LL), fill);
  return vector;
}

// The pointer type of an array of `Depth` dimensions of E.
template <typename E, int Depth>
struct Nested {
  using type = typename Nested<E, Depth - 1>::type*;
};
// Ends the recursion: Nested<double, 3>::type unfolds to double***.
template <typename E>
struct Nested<E, 1> {
  using type = E*;
};

// Frees an array whose entries from bounds[0] to `last` of its first index
// were made; `bounds` holds the (lo, hi) pairs of its indexes, first first.
template <typename E, int Depth>
void FreeArray(typename Nested<E, Depth>::type array, const int* bounds, int last) {
  // Sub-arrays go before the table that holds their addresses. Each level steps two ints ahead in
  // `bounds`, and bounds[3] is the upper index of the next dimension.
  if constexpr (Depth > 1) {
    for (int i = last; i >= bounds[0]; --i) {
      FreeArray<E, Depth - 1>(array[i], bounds + 2, bounds[3]);
    }
  }
  free_i1mat(array, bounds[0]);
}

// Makes an array of `Depth` dimensions from the (lo, hi) pairs in `bounds`;
// what was made before a failure is freed again.
template <typename E, int Depth>
typename Nested<E, Depth>::type NewArray(const int* bounds, char prefix, E fill) {
  if constexpr (Depth == 1) {
    return FamilyVector<E>(bounds[0], bounds[1], prefix, 0, fill);
  } else {
    using Sub = typename Nested<E, Depth - 1>::type;
    // Every sub-array is a block of its own, so rows are not contiguous. d3mat(1, 2, 1, 3, 1, 4)
    // makes one table of 2, two tables of 3 and six vectors of 4 doubles.
    Sub* top = FamilyVector<Sub>(bounds[0], bounds[1], prefix, Depth - 1, nullptr);
    for (int i = bounds[0]; i <= bounds[1]; ++i) {
      try {
        top[i] = NewArray<E, Depth - 1>(bounds + 2, prefix, fill);
      } catch (...) {
        // Entry i has already released its own parts, so only those up to i - 1 remain. If the
        // first entry fails, the loop in FreeArray runs zero times and just the table is freed.
        FreeArray<E, Depth>(top, bounds, i - 1);
        throw;
      }
    }
    return top;
  }
}

// --- The row-pointer family ---

[[noreturn]] void FailRowMatrixAllocation(int which) {
  const std::string text = "Allocation failure " + std::to_string(which) + " in CMatrix()";
  // Printed and flushed first, so the text is out before the process ends.
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  EndProcess(1, text);
}

template <typename T>
void FreeRowMatrix(T** matrix, int nrl, int last_row, int ncl) {
  // Reads the table before freeing it, so a null matrix must be filtered out by the caller, as
  // CMatrix::free_matrix does.
  for (int r = last_row; r >= nrl; --r) free_i1mat(matrix[r], ncl);
  free_i1mat(matrix, nrl);
}

template <typename T>
T** AllocRowMatrix(int nrl, int nrh, int ncl, int nch) {
  T** matrix = static_cast<T**>(AllocateOffsetBlock(nrl, nrh, sizeof(T*)));
  if (matrix == nullptr) FailRowMatrixAllocation(1);
  for (int r = nrl; r <= nrh; ++r) {
    // Elements stay as the zero-filled block delivers them, so a char matrix made here holds zero
    // bytes where c2mat gives spaces.
    matrix[r] = static_cast<T*>(AllocateOffsetBlock(ncl, nch, sizeof(T)));
    if (matrix[r] == nullptr) {
      // Must precede the failure call, which does not return. Row r is null, hence r - 1.
      FreeRowMatrix(matrix, nrl, r - 1, ncl);
      FailRowMatrixAllocation(2);
    }
  }
  return matrix;
}

}  // namespace

int* i1mat(int lo, int hi) { return FamilyVector<int>(lo, hi, 'i', 0, 0); }
// The pointer vectors start out all null; the caller attaches the sub-arrays.
int** is1mat(int lo, int hi) { return FamilyVector<int*>(lo, hi, 'i', 1, nullptr); }
int*** is2mat(int lo, int hi) { return FamilyVector<int**>(lo, hi, 'i', 2, nullptr); }
int**** is3mat(int lo, int hi) { return FamilyVector<int***>(lo, hi, 'i', 3, nullptr); }

int** i2mat(int r0, int r1, int c0, int c1) {
  const int bounds[] = {r0, r1, c0, c1};
  return NewArray<int, 2>(bounds, 'i', 0);
}

int*** i3mat(int a0, int a1, int b0, int b1, int c0, int c1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1};
  return NewArray<int, 3>(bounds, 'i', 0);
}

int**** i4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1, d0, d1};
  return NewArray<int, 4>(bounds, 'i', 0);
}

double* d1mat(int lo, int hi) { return FamilyVector<double>(lo, hi, 'd', 0, 0.0); }
double** ds1mat(int lo, int hi) { return FamilyVector<double*>(lo, hi, 'd', 1, nullptr); }
double*** ds2mat(int lo, int hi) { return FamilyVector<double**>(lo, hi, 'd', 2, nullptr); }
double**** ds3mat(int lo, int hi) { return FamilyVector<double***>(lo, hi, 'd', 3, nullptr); }
double***** ds4mat(int lo, int hi) { return FamilyVector<double****>(lo, hi, 'd', 4, nullptr); }

double** d2mat(int r0, int r1, int c0, int c1) {
  const int bounds[] = {r0, r1, c0, c1};
  return NewArray<double, 2>(bounds, 'd', 0.0);
}

double*** d3mat(int a0, int a1, int b0, int b1, int c0, int c1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1};
  return NewArray<double, 3>(bounds, 'd', 0.0);
}

double**** d4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1, d0, d1};
  return NewArray<double, 4>(bounds, 'd', 0.0);
}

double***** d5mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1, int e0, int e1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1, d0, d1, e0, e1};
  return NewArray<double, 5>(bounds, 'd', 0.0);
}

char* c1mat(int lo, int hi) { return FamilyVector<char>(lo, hi, 'c', 0, ' '); }
char** cs1mat(int lo, int hi) { return FamilyVector<char*>(lo, hi, 'c', 1, nullptr); }
char*** cs2mat(int lo, int hi) { return FamilyVector<char**>(lo, hi, 'c', 2, nullptr); }
char**** cs3mat(int lo, int hi) { return FamilyVector<char***>(lo, hi, 'c', 3, nullptr); }

char** c2mat(int r0, int r1, int c0, int c1) {
  const int bounds[] = {r0, r1, c0, c1};
  return NewArray<char, 2>(bounds, 'c', ' ');
}

char**** c4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1) {
  const int bounds[] = {a0, a1, b0, b1, c0, c1, d0, d1};
  return NewArray<char, 4>(bounds, 'c', ' ');
}

void free_i2mat(int** matrix, int r0, int r1, int c0) {
  // The innermost upper bound is never read when freeing, so c0 stands in for it.
  const int bounds[] = {r0, r1, c0, c0};
  FreeArray<int, 2>(matrix, bounds, r1);
}

void free_d1mat(double* vector, int lo) { free_i1mat(vector, lo); }

void free_d2mat(double** matrix, int r0, int r1, int c0) {
  const int bounds[] = {r0, r1, c0, c0};
  FreeArray<double, 2>(matrix, bounds, r1);
}

void free_d3mat(double*** array, int a0, int a1, int b0, int b1, int c0) {
  const int bounds[] = {a0, a1, b0, b1, c0, c0};
  FreeArray<double, 3>(array, bounds, a1);
}

void free_d4mat(double**** array, int a0, int a1, int b0, int b1, int c0, int c1, int d0) {
  // Upper bounds of the outer three dimensions are needed, since they tell how many sub-arrays to
  // free at each level.
  const int bounds[] = {a0, a1, b0, b1, c0, c1, d0, d0};
  FreeArray<double, 4>(array, bounds, a1);
}

double** AllocDoubleMatrix(int nrl, int nrh, int ncl, int nch) {
  return AllocRowMatrix<double>(nrl, nrh, ncl, nch);
}
int** AllocIntMatrix(int nrl, int nrh, int ncl, int nch) {
  return AllocRowMatrix<int>(nrl, nrh, ncl, nch);
}
char** AllocCharMatrix(int nrl, int nrh, int ncl, int nch) {
  return AllocRowMatrix<char>(nrl, nrh, ncl, nch);
}

void FreeDoubleMatrix(double** matrix, int nrl, int nrh, int ncl) {
  FreeRowMatrix(matrix, nrl, nrh, ncl);
}
void FreeIntMatrix(int** matrix, int nrl, int nrh, int ncl) {
  FreeRowMatrix(matrix, nrl, nrh, ncl);
}
void FreeCharMatrix(char** matrix, int nrl, int nrh, int ncl) {
  FreeRowMatrix(matrix, nrl, nrh, ncl);
}

// Unlike the offset arrays above, this table is 0-based and released with delete[], so the table
// and its rows must come from new[]. A null row is harmless.
void FreeCStringTable(std::string** table, int rows) {
  if (table == nullptr) return;
  for (int r = 0; r < rows; ++r) delete[] table[r];
  delete[] table;
}
