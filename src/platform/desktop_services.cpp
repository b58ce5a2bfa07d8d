/*
 * Holds the process-wide pointer to the installed desktop; while it is null, callers get the
 * headless one.
 */
#include "platform/desktop_services.h"

#include <atomic>

#include "platform/headless_services.h"

namespace platform {

namespace {
// Not owned: an installed desktop must outlive its use.
std::atomic<DesktopServices*> installed{nullptr};
}  // namespace

DesktopServices& CurrentDesktop() {
  DesktopServices* desktop = installed.load();
  return desktop != nullptr ? *desktop : HeadlessDesktop();
}

void InstallDesktop(DesktopServices* desktop) { installed.store(desktop); }

}  // namespace platform
