#pragma once
// The most bytes that a piece of work held on the heap at once, above what
// the program held when it began. The bytes are counted by hooks of the
// address sanitizer's allocator, so they are known only in a build with
// AddressSanitizer (HeapPeak::Known()); elsewhere a test of them skips.

#include <atomic>
#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                              void (*freed)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}
#endif

class HeapPeak {
 public:
  static bool Known() {
#if defined(__SANITIZE_ADDRESS__)
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed) != 0;
    return installed;
#else
    return false;
#endif
  }

  // The peak of the bytes held while `work` ran, above those held before.
  static long long Of(const std::function<void()>& work) {
    if (!Known()) return 0;
    const long long before = held_.load();
    peak_.store(before);
    work();
    return peak_.load() - before;
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static void Allocated(const volatile void*, std::size_t size) {
    const long long now = held_ += static_cast<long long>(size);
    long long peak = peak_.load();
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
  }
  static void Freed(const volatile void* block) {
    held_ -= static_cast<long long>(__sanitizer_get_allocated_size(block));
  }
#endif

  inline static std::atomic<long long> held_{0};
  inline static std::atomic<long long> peak_{0};
};
