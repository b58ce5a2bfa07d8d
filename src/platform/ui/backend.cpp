/*
 * Selects the process's backend through an atomic pointer in which null stands for the headless
 * one, so callers get a backend before any is installed.
 */
#include "platform/ui/backend.h"

#include <atomic>

#include "platform/ui/headless_backend.h"

namespace platform {

namespace {
std::atomic<Backend*> installed{nullptr};
}  // namespace

Backend& CurrentBackend() {
  Backend* backend = installed.load();
  return backend != nullptr ? *backend : Headless();
}

void InstallBackend(Backend* backend) {
  installed.store(backend);
  InstallDesktop(backend);
}

}  // namespace platform
