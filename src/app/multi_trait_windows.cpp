/*
 * Registers factories for two multi-trait views; each is built on request from a document. The
 * drivers are captured by reference, so they must outlive the registered factories.
 */
#include "app/multi_trait_windows.h"

#include <memory>

#include "app/veltrixpad_form6_view.h"
#include "app/veltrixpad_form7_view.h"
#include "app/window_registry.h"

void RegisterMultiTraitWindows(WindowRegistry& registry, const EngineDrivers& drivers) {
  registry.RegisterForm(FormSlot::kMultiTraitIm, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm6View>(doc, drivers);
  });
  registry.RegisterForm(FormSlot::kMultiTraitCim, [&drivers](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm7View>(doc, drivers);
  });
}
