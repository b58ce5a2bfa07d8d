#pragma once
// Offset vectors and matrices: the engine's 1-based (or any-based) arrays,
// the offset blocks of foundation/offset_block.h taken from the engine's
// run memory.
//
// A vector made for [lb..ub] is addressed v[lb] to v[ub]; every element starts
// at zero (pointer vectors hold null pointers). A vector with ub = lb - 1 is a
// valid empty vector. A matrix is a pointer vector over its rows [rl..rh], each
// row a vector [cl..ch] of its own. Everything is released with the bounds it
// was made with. Running out of memory ends the run through fatal_error. Above
// debug level 2 every allocation and release logs one line to "memacct.txt".

#include <cstddef>

namespace engine {

// A zero-filled block addressed [lb..ub] with elements of `element_size`
// bytes; nullptr when memory runs out, when the block would hold more elements
// than an int counts, or when ub < lb - 1. For the record vectors.
void* allocate_offset_block(int lb, int ub, std::size_t element_size);
void release_offset_block(void* handle, int lb, std::size_t element_size);

template <class T>
T* offset_vector(int lb, int ub) {
  return static_cast<T*>(allocate_offset_block(lb, ub, sizeof(T)));
}
template <class T>
void free_offset_vector(T* handle, int lb) {
  release_offset_block(handle, lb, sizeof(T));
}

double* dvector(int lb, int ub);
int* ivector(int lb, int ub);
char* cvector(int lb, int ub);
double** dsvector(int lb, int ub);
char** csvector(int lb, int ub);
int** isvector(int lb, int ub);

void free_dvector(double* v, int lb, int ub);
void free_ivector(int* v, int lb, int ub);
void free_cvector(char* v, int lb, int ub);
void free_dsvector(double** v, int lb, int ub);
void free_csvector(char** v, int lb, int ub);
void free_isvector(int** v, int lb, int ub);

double** dmatrix(int rl, int rh, int cl, int ch);
int** imatrix(int rl, int rh, int cl, int ch);
char** cmatrix(int rl, int rh, int cl, int ch);

void free_dmatrix(double** m, int rl, int rh, int cl, int ch);

// A matrix addressed as dmatrix's whose rows lie one after another in one
// block: a large matrix costs one allocation instead of one per row. Freed
// only with free_block_dmatrix and the same bounds.
double** block_dmatrix(int rl, int rh, int cl, int ch);
void free_block_dmatrix(double** m, int rl, int rh, int cl, int ch);
void free_imatrix(int** m, int rl, int rh, int cl, int ch);
void free_cmatrix(char** m, int rl, int rh, int cl, int ch);

// Copies source[i][j] to destination[j][i] for i = rl..rh, j = cl..ch and
// returns 0; returns 1 and copies nothing when rl >= rh or cl >= ch.
int transpose_block(double** source, double** destination, int rl, int cl, int rh, int ch);

}  // namespace engine
