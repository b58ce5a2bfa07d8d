#pragma once
// Offset blocks: the storage of a vector addressed from a chosen lower bound
// (v[lo] to v[hi]), shared by the window side's 1-based arrays
// (one_based_arrays.h) and the engine's vectors and matrices
// (engine/core/offset_vector.h), each with its own storage and failure path.

#include <cstddef>

// Where the blocks of offset vectors come from: `allocate` gives a
// zero-filled block of at least one byte (nullptr when memory runs out),
// `release` frees it.
struct BlockStorage {
  void* (*allocate)(std::size_t bytes);
  void (*release)(void* block);
};

// The heap (calloc and free): the storage of the window side's arrays.
extern const BlockStorage kHeapStorage;

// A zero-filled block for the vector [lo..hi] of elements of `element_size`
// bytes, handed out as the address of index 0. The block covers the indexes
// min(lo, 0) to max(hi, 0), so the elements and the handle itself lie in it
// and addressing stays defined. nullptr when memory runs out, when the block
// would hold more elements than an int counts, or when hi < lo - 1.
void* AllocateOffsetBlock(int lo, int hi, std::size_t element_size,
                          const BlockStorage& storage = kHeapStorage);

// Frees a block of AllocateOffsetBlock made with the same lower bound,
// element size and storage (nothing for nullptr).
void ReleaseOffsetBlock(void* handle, int lo, std::size_t element_size,
                        const BlockStorage& storage = kHeapStorage);
