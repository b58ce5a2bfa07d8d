#pragma once
// Arrays addressed from chosen lower bounds (usually 1): the one home of the
// window side's and the engine's 1-based arrays.
//
// A vector [lo..hi] is one offset block (offset_block.h): its elements are addressed
// v[lo] to v[hi]. An array of several dimensions is a vector of pointers for
// its first index whose entries are the arrays of the remaining indexes.
//
// The i1mat family (ints, doubles and chars in one to five dimensions) fills
// numbers and pointers with zeros and chars with blanks (no terminating NUL).
// When memory runs out it shows "allocation failure in <function>()" for the
// vector that failed and ends the run with exit code 1.
//
// The row-pointer family (AllocDoubleMatrix and its twins) leaves its
// elements at zero; when memory runs out it prints "Allocation failure 1 in
// CMatrix()" (row vector) or "Allocation failure 2 in CMatrix()" (a row) on
// the standard output and ends the run with exit code 1.
//
// Neither family checks bounds beyond this: an empty range (hi = lo - 1)
// gives an empty vector, and a range below that counts as exhausted memory.
// The engine's vectors and matrices (engine/core/offset_vector.h) are offset
// blocks from the engine's run memory with the engine's failure path.

#include <cstddef>
#include <string>

#include "foundation/offset_block.h"

// --- The i1mat family ---

int* i1mat(int lo, int hi);
int** is1mat(int lo, int hi);
int** i2mat(int r0, int r1, int c0, int c1);
int*** is2mat(int lo, int hi);
int*** i3mat(int a0, int a1, int b0, int b1, int c0, int c1);
int**** is3mat(int lo, int hi);
int**** i4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1);

double* d1mat(int lo, int hi);
double** ds1mat(int lo, int hi);
double** d2mat(int r0, int r1, int c0, int c1);
double*** ds2mat(int lo, int hi);
double*** d3mat(int a0, int a1, int b0, int b1, int c0, int c1);
double**** ds3mat(int lo, int hi);
double**** d4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1);
double***** ds4mat(int lo, int hi);
double***** d5mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1, int e0, int e1);

char* c1mat(int lo, int hi);
char** cs1mat(int lo, int hi);
// r1 - r0 + 1 blank-filled rows of c1 - c0 + 1 characters.
char** c2mat(int r0, int r1, int c0, int c1);
char*** cs2mat(int lo, int hi);
char**** cs3mat(int lo, int hi);
// An array [a][b][c] of blank-filled strings [d].
char**** c4mat(int a0, int a1, int b0, int b1, int c0, int c1, int d0, int d1);

// Frees any one vector of the family: an element vector or a pointer vector.
template <typename T>
void free_i1mat(T* vector, int lo) {
  ReleaseOffsetBlock(vector, lo, sizeof(T));
}
void free_i2mat(int** matrix, int r0, int r1, int c0);
void free_d1mat(double* vector, int lo);
void free_d2mat(double** matrix, int r0, int r1, int c0);
void free_d3mat(double*** array, int a0, int a1, int b0, int b1, int c0);
void free_d4mat(double**** array, int a0, int a1, int b0, int b1, int c0, int c1, int d0);

// --- The row-pointer family ---

double** AllocDoubleMatrix(int nrl, int nrh, int ncl, int nch);
int** AllocIntMatrix(int nrl, int nrh, int ncl, int nch);
char** AllocCharMatrix(int nrl, int nrh, int ncl, int nch);
void FreeDoubleMatrix(double** matrix, int nrl, int nrh, int ncl);
void FreeIntMatrix(int** matrix, int nrl, int nrh, int ncl);
void FreeCharMatrix(char** matrix, int nrl, int nrh, int ncl);

// --- Text tables ---

// A table of text rows: `new std::string*[rows]` whose entries are null or
// rows made with `new std::string[cells]`. Frees the rows that are not null,
// then the table.
void FreeCStringTable(std::string** table, int rows);
