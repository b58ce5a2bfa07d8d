/*
 * Hands out vectors and matrices indexed from a caller's lower bound to its upper bound, and takes
 * them back. The typed functions pass an element type and a Family of messages to shared templates
 * that allocate, log and end the run on failure. Matrices have two layouts: one allocation per
 * row, or a single block behind a row vector. Each layout has its own free functions, and callers
 * must repeat the bounds used at allocation, because the blocks are found again from them.
 */
#include "engine/core/offset_vector.h"

#include <climits>
#include <cstdint>

#include "engine/core/fatal_error.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/run_memory.h"
#include "foundation/offset_block.h"

namespace engine {
namespace {

// One vector family: its failure message and its two accounting lines.
struct Family {
  const char* failure;
  // Both log formats are filled with an int count and then a void pointer, so %d must come before
  // %p.
  const char* allocated;
  const char* released;
};

constexpr Family kDoubles{"allocation failure in dvector()",
                          "In dvector(), allocated %d doubles at %p\n",
                          "In free_dvector(), deallocated %d doubles at %p\n"};
constexpr Family kInts{"allocation failure in ivector()", "In ivector(), allocated %d ints at %p\n",
                       "In free_ivector(), deallocated %d ints at %p\n"};
constexpr Family kChars{"allocation failure in cvector()",
                        "In cvector(), allocated %d chars at %p\n",
                        "In free_cvector(), deallocated %d chars at %p\n"};
constexpr Family kDoublePointers{
    "allocation failure 1 in dsvector()",
    "In dsvector(), allocated %d double vector of pointers at %p\n",
    "In free_dsvector(), deallocated %d double vector of pointers %p\n"};
constexpr Family kCharPointers{"allocation failure 1 in csvector()",
                               "In csvector(), allocated %d char vector of pointers at %p\n",
                               "In free_csvector(), deallocated %d char vector of pointers %p\n"};
constexpr Family kIntPointers{"allocation failure 1 in isvector()",
                              "In isvector(), allocated %d int vector of pointers at %p\n",
                              "In free_isvector(), deallocated %d int vector of pointers %p\n"};

// The engine's blocks belong to the module run that made them.
const BlockStorage kRunStorage{[](std::size_t bytes) { return allocate_block(bytes); },
                               release_block};

template <class T>
T* allocate(const Family& family, int lb, int ub) {
  T* v = offset_vector<T>(lb, ub);
  if (v == nullptr) fatal_error(family.failure);
  // The log shows the first usable element, not v itself: ivector(1, 5) logs 5 ints at the address
  // of v[1].
  log_allocation(family.allocated, ub - lb + 1, static_cast<void*>(v + lb));
  return v;
}

// lb must be the one given at allocation, since it leads back to the start of the block; ub only
// feeds the logged count. A null vector is ignored and not logged.
template <class T>
void release(const Family& family, T* v, int lb, int ub) {
  if (v == nullptr) return;
  log_allocation(family.released, ub - lb + 1, static_cast<void*>(v + lb));
  free_offset_vector(v, lb);
}

template <class T>
T** allocate_matrix(const Family& rows, const Family& row, int rl, int rh, int cl, int ch) {
  T** m = allocate<T*>(rows, rl, rh);
  // Each row is its own allocation, so code must not step from the end of one row into the next.
  for (int i = rl; i <= rh; ++i) m[i] = allocate<T>(row, cl, ch);
  return m;
}

template <class T>
void release_matrix(const Family& rows, const Family& row, T** m, int rl, int rh, int cl, int ch) {
  if (m == nullptr) return;
  // The rows go first because their pointers are read from m, which is released last.
  for (int i = rh; i >= rl; --i) release(row, m[i], cl, ch);
  release(rows, m, rl, rh);
}

// The rows of a block matrix start `lead` elements into the block, so that
// the address of each row's index 0 lies inside it as dvector's does.
int block_lead(int cl) { return cl > 0 ? cl : 0; }

// The row vector always holds row rl, even for no rows: its pointer is how
// the block is found again when it is freed.
int block_last_row(int rl, int rh) { return rh > rl ? rh : rl; }

// Counts the lead plus all rows in 64 bits, so that a large product can be checked before it is
// narrowed to int. Rows 1..3 and columns 1..4 need 1 + 3 * 4 = 13 elements; with no rows (1..0)
// one row is still counted, giving 1 + 4 = 5.
std::int64_t block_elements(int rl, int rh, int cl, int ch) {
  const std::int64_t columns = ch >= cl ? ch - cl + 1 : 0;
  return block_lead(cl) + static_cast<std::int64_t>(block_last_row(rl, rh) - rl + 1) * columns;
}

}  // namespace

void* allocate_offset_block(int lb, int ub, std::size_t element_size) {
  return AllocateOffsetBlock(lb, ub, element_size, kRunStorage);
}

void release_offset_block(void* handle, int lb, std::size_t element_size) {
  ReleaseOffsetBlock(handle, lb, element_size, kRunStorage);
}

double* dvector(int lb, int ub) { return allocate<double>(kDoubles, lb, ub); }
int* ivector(int lb, int ub) { return allocate<int>(kInts, lb, ub); }
char* cvector(int lb, int ub) { return allocate<char>(kChars, lb, ub); }
double** dsvector(int lb, int ub) { return allocate<double*>(kDoublePointers, lb, ub); }
char** csvector(int lb, int ub) { return allocate<char*>(kCharPointers, lb, ub); }
int** isvector(int lb, int ub) { return allocate<int*>(kIntPointers, lb, ub); }

void free_dvector(double* v, int lb, int ub) { release(kDoubles, v, lb, ub); }
void free_ivector(int* v, int lb, int ub) { release(kInts, v, lb, ub); }
void free_cvector(char* v, int lb, int ub) { release(kChars, v, lb, ub); }
void free_dsvector(double** v, int lb, int ub) { release(kDoublePointers, v, lb, ub); }
void free_csvector(char** v, int lb, int ub) { release(kCharPointers, v, lb, ub); }
void free_isvector(int** v, int lb, int ub) { release(kIntPointers, v, lb, ub); }

double** dmatrix(int rl, int rh, int cl, int ch) {
  return allocate_matrix<double>(kDoublePointers, kDoubles, rl, rh, cl, ch);
}
double** block_dmatrix(int rl, int rh, int cl, int ch) {
  const std::int64_t elements = block_elements(rl, rh, cl, ch);
  // The last index is cast to int below, so a larger one must end the run here.
  if (elements - 1 > INT_MAX) fatal_error(kDoubles.failure);
  double** m = allocate<double*>(kDoublePointers, rl, block_last_row(rl, rh));
  double* block = allocate<double>(kDoubles, 0, static_cast<int>(elements - 1));
  const std::int64_t columns = ch >= cl ? ch - cl + 1 : 0;
  for (int i = rl; i <= block_last_row(rl, rh); ++i) {
    // Subtracting cl makes m[i][cl] the row's first element. With rows 1..3 and columns 1..4, m[1]
    // is block and m[3] is block + 8, so m[3][4] is block[12], the last of the 13 elements.
    m[i] = block + block_lead(cl) + (i - rl) * columns - cl;
  }
  return m;
}

int** imatrix(int rl, int rh, int cl, int ch) {
  return allocate_matrix<int>(kIntPointers, kInts, rl, rh, cl, ch);
}
char** cmatrix(int rl, int rh, int cl, int ch) {
  return allocate_matrix<char>(kCharPointers, kChars, rl, rh, cl, ch);
}

void free_dmatrix(double** m, int rl, int rh, int cl, int ch) {
  release_matrix(kDoublePointers, kDoubles, m, rl, rh, cl, ch);
}
// Only for matrices from block_dmatrix: free_dmatrix would try to release every row pointer,
// though the rows share one block.
void free_block_dmatrix(double** m, int rl, int rh, int cl, int ch) {
  if (m == nullptr) return;
  const std::int64_t elements = block_elements(rl, rh, cl, ch);
  // Undoes the offset given to row rl, which yields the block's start again. This reads m[rl], so
  // the row vector has to be released afterwards.
  release(kDoubles, m[rl] + cl - block_lead(cl), 0, static_cast<int>(elements - 1));
  release(kDoublePointers, m, rl, block_last_row(rl, rh));
}
void free_imatrix(int** m, int rl, int rh, int cl, int ch) {
  release_matrix(kIntPointers, kInts, m, rl, rh, cl, ch);
}
void free_cmatrix(char** m, int rl, int rh, int cl, int ch) {
  release_matrix(kCharPointers, kChars, m, rl, rh, cl, ch);
}

// The bounds come as rl, cl, rh, ch, unlike the matrix functions above, which take rl, rh, cl, ch.
// destination needs rows cl..ch and columns rl..rh, and must not be source: writing [2][1] from
// [1][2] would destroy a value not yet read. Returns 0 after copying and 1 when nothing was
// copied.
int transpose_block(double** source, double** destination, int rl, int cl, int rh, int ch) {
  if (rl >= rh || cl >= ch) return 1;
  for (int i = rl; i <= rh; ++i) {
    for (int j = cl; j <= ch; ++j) destination[j][i] = source[i][j];
  }
  return 0;
}

}  // namespace engine
