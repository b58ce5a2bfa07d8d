#include "app/workbench_windows.h"

#include "app/window_registry.h"

// Each window family adds its registrations here, e.g.
//   ShellWindows().RegisterForm(FormSlot::kCim, [](CVeltrixpadDoc& doc) { ... });
//   ShellWindows().RegisterWindow<ResultGraphRequest>([](ResultGraphRequest& request) { ... });
void RegisterWorkbenchWindows() {}
