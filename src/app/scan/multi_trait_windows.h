#pragma once
// The working windows of multi-trait mapping, registered for the form slots
// that the Method command's setting dialog opens.

class EngineDrivers;
class WindowRegistry;

// The drivers must outlive every window made.
void RegisterMultiTraitWindows(WindowRegistry& registry, const EngineDrivers& drivers);
