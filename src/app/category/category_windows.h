#pragma once
// Registers the category-trait windows with the shell: the method dialog,
// the category MIM form and the multi-location test dialog.

class WindowRegistry;

void RegisterCategoryWindows(WindowRegistry& registry);
