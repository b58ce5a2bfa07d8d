/*
 * Keeps the blocks of all runs in one doubly linked list, so that they can be freed singly, by run
 * or all at once. The caller gets the address just behind a hidden header, and header_of steps
 * back to it, so only pointers from allocate_block may be released. Releases end in destroy, which
 * unlinks, finalizes and then frees.
 */
#include "engine/core/run_memory.h"

#include <cstdlib>

#include "engine/core/engine_state.h"

namespace engine {
namespace {

// The alignment makes the header's size a multiple of it, so the bytes behind the header are
// aligned too.
struct alignas(std::max_align_t) BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  std::uint64_t run;
  void (*finalize)(void*);
};

BlockHeader* live_blocks = nullptr;
std::size_t live_blocks_count = 0;

BlockHeader* header_of(void* block) { return static_cast<BlockHeader*>(block) - 1; }

void unlink(BlockHeader* header) {
  if (header->prev != nullptr) {
    header->prev->next = header->next;
  } else {
    live_blocks = header->next;
  }
  if (header->next != nullptr) header->next->prev = header->prev;
  --live_blocks_count;
}

void destroy(BlockHeader* header) {
  unlink(header);
  if (header->finalize != nullptr) header->finalize(header + 1);
  std::free(header);
}

template <class Predicate>
void release_blocks_where(Predicate matches) {
  BlockHeader* header = live_blocks;
  while (header != nullptr) {
    // Read before destroy frees the header that holds it.
    BlockHeader* next = header->next;
    if (matches(*header)) destroy(header);
    header = next;
  }
}

}  // namespace

void* allocate_block(std::size_t bytes, void (*finalize)(void*)) {
  if (bytes == 0) bytes = 1;
  // Keeps the sum below from wrapping round to a small size.
  if (bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
  if (header == nullptr) return nullptr;
  header->prev = nullptr;
  header->next = live_blocks;
  header->run = engine_state().run;
  header->finalize = finalize;
  if (live_blocks != nullptr) live_blocks->prev = header;
  live_blocks = header;
  ++live_blocks_count;
  return header + 1;
}

void release_block(void* block) {
  if (block != nullptr) destroy(header_of(block));
}

void release_run_blocks(std::uint64_t run) {
  release_blocks_where([run](const BlockHeader& header) { return header.run == run; });
}

void release_all_blocks() {
  release_blocks_where([](const BlockHeader&) { return true; });
}

std::size_t live_block_count() { return live_blocks_count; }

}  // namespace engine
