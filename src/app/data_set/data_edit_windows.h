#pragma once
// Registers the data set's views and edits with the shell's window registry:
// the source-data grid and the chromosome and marker, individuals, traits and
// other-traits editing dialogs, which the data-summary form opens.

class WindowRegistry;

void RegisterDataEditWindows(WindowRegistry& registry);
