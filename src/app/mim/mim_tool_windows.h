#pragma once
// Registers the MIM tools with the shell: the eQTL MIM dialog, the SOFT
// platform dialog and the MIM QTL search by score test for their requests,
// and the two further MIM forms (multi-population, reduced) for their form
// slots, which no command shows.

class WindowRegistry;

void RegisterMimToolWindows(WindowRegistry& registry);
