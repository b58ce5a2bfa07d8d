#pragma once
// Registers the simulation windows with the shell's registry: File >
// Simulation and the two replicate tools of the Tools commands that the
// menu does not offer (the QTL summary over replicates and the score-test
// simulation).

class WindowRegistry;

void RegisterSimulationWindows(WindowRegistry& registry);
