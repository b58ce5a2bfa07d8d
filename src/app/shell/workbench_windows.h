#pragma once
// Registers with the shell's window registry (window_registry.h) every
// working form, result window and dialog that the workbench provides beyond
// the shell. The workbench calls it once at start-up; tests register fakes
// of their own instead.

void RegisterWorkbenchWindows();

class EngineDrivers;
class WindowRegistry;

// The engine's basic statistics of View > Data Summary, run on the drivers.
void RegisterBasicStatistics(WindowRegistry& registry, const EngineDrivers& drivers);
