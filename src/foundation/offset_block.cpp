#include "foundation/offset_block.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

const BlockStorage kHeapStorage{[](std::size_t bytes) { return std::calloc(1, bytes); },
                                [](void* block) { std::free(block); }};

namespace {

// The lowest index an offset block holds: it always covers index 0 as well.
std::int64_t LowestIndex(int lo) { return std::min<std::int64_t>(lo, 0); }

}  // namespace

void* AllocateOffsetBlock(int lo, int hi, std::size_t element_size, const BlockStorage& storage) {
  if (static_cast<std::int64_t>(hi) < static_cast<std::int64_t>(lo) - 1) return nullptr;
  const std::int64_t lowest = LowestIndex(lo);
  const std::int64_t highest = std::max<std::int64_t>(hi, 0);
  // Indexes and counts are ints: a block of more elements than an int counts
  // is refused like one that memory cannot hold.
  const std::int64_t count = highest - lowest + 1;
  if (count > INT_MAX || static_cast<std::uint64_t>(count) > SIZE_MAX / element_size) return nullptr;
  auto* block = static_cast<char*>(storage.allocate(static_cast<std::size_t>(count) * element_size));
  if (block == nullptr) return nullptr;
  return block + static_cast<std::size_t>(-lowest) * element_size;
}

void ReleaseOffsetBlock(void* handle, int lo, std::size_t element_size,
                        const BlockStorage& storage) {
  if (handle == nullptr) return;
  const auto below = static_cast<std::size_t>(-LowestIndex(lo));
  storage.release(static_cast<char*>(handle) - below * element_size);
}
