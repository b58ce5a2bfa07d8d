/*
 * Keeps one process-wide, non-owning backend pointer in an atomic and falls back to Headless()
 * while it is null.
 */
#include "platform/backend.h"

#include <atomic>

#include "platform/headless_backend.h"

namespace platform {

namespace {
std::atomic<Backend*> installed{nullptr};
}  // namespace

Backend& CurrentBackend() {
  Backend* backend = installed.load();
  return backend != nullptr ? *backend : Headless();
}

void InstallBackend(Backend* backend) { installed.store(backend); }

}  // namespace platform
