#pragma once
// Memory owned by the module run that allocated it.
//
// Every vector, matrix and record of the engine is one block from
// allocate_block. The blocks are linked into one list and tagged with the run
// that made them, so that a run which ends early (an engine error, "-h", the
// option menu's Quit) or forgets a release hands its memory back when its
// module entry returns: the workbench runs many modules in one process.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace engine {

// A zero-filled block of `bytes` bytes (at least one), aligned for any
// fundamental type; nullptr when memory runs out. `finalize`, when given, is
// called on the block before it is freed.
void* allocate_block(std::size_t bytes, void (*finalize)(void*) = nullptr);

// Frees a block of allocate_block (nothing for nullptr).
void release_block(void* block);

// Frees every block that the run with this serial number left allocated.
void release_run_blocks(std::uint64_t run);

// Frees every block (for tests; see reset_engine_state).
void release_all_blocks();

// Number of blocks allocated and not yet released.
std::size_t live_block_count();

// A value-initialised record in a block of its own; nullptr when memory runs out.
template <class T>
T* new_record() {
  void (*finalize)(void*) = nullptr;
  if constexpr (!std::is_trivially_destructible_v<T>) {
    finalize = [](void* block) { static_cast<T*>(block)->~T(); };
  }
  void* block = allocate_block(sizeof(T), finalize);
  return block != nullptr ? new (block) T() : nullptr;
}

// Destroys and frees a record of new_record (nothing for nullptr).
template <class T>
void delete_record(T* record) {
  release_block(record);
}

}  // namespace engine
