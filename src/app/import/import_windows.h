#pragma once
// Registers the data files' windows with the shell: the import wizard, the
// new-file wizard, the export dialog, the Excel export of Save As and the
// copy dialog of traits and other traits.

class EngineDrivers;
class WindowRegistry;

// The drivers run the engine's conversions of the import and the export;
// they must outlive the registry's entries.
void RegisterImportWindows(WindowRegistry& registry, const EngineDrivers& drivers);
