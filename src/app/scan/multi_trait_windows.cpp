/*
 * Binds the two multi-trait form slots to factories that build a new window for the document they
 * are given, holding the drivers by reference and not as a copy.
 */
#include "app/scan/multi_trait_windows.h"

#include <memory>

#include "app/scan/multi_trait_composite_interval_mapping_window.h"
#include "app/scan/multi_trait_interval_mapping_window.h"
#include "app/shell/window_registry.h"

void RegisterMultiTraitWindows(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kMultiTraitIm, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm6View>(doc, drivers);
  });
  registry.RegisterForm(FormSlot::kMultiTraitCim, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm7View>(doc, drivers);
  });
}
