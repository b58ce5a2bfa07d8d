/*
 * Keeps two tables: form factories by slot, and window openers by the C++ type of their request.
 * Windows add themselves, and the shell later looks them up without knowing their classes. The
 * openers are stored behind a void pointer; the cast back is sound because Open looks up the same
 * request type under which the opener was stored.
 */
#include "app/shell/window_registry.h"

#include "foundation/format_text.h"
#include "platform/message_box.h"
#include "platform/ui/view.h"

std::string WindowNotAvailableText(const std::string& window_name) {
  return FormatText("The %s window is not available in this version of Veltrixpad.",
                    window_name.c_str());
}

// Registering a slot again replaces its earlier factory.
void WindowRegistry::RegisterForm(FormSlot slot, FormFactory factory) {
  forms_[slot] = std::move(factory);
}

std::unique_ptr<platform::ui::FormView> WindowRegistry::MakeForm(FormSlot slot,
                                                                 CVeltrixpadDoc& doc) const {
  auto found = forms_.find(slot);
  return found == forms_.end() ? nullptr : found->second(doc);
}

void WindowRegistry::Clear() {
  forms_.clear();
  windows_.clear();
}

// The fixed false lets Open report the missing window and return in one statement.
bool WindowRegistry::ReportNotAvailable(const std::string& window_name) {
  platform::MessageBox(WindowNotAvailableText(window_name));
  return false;
}

WindowRegistry& ShellWindows() {
  // Created on the first call and shared by all later ones.
  static WindowRegistry registry;
  return registry;
}

std::string FormSlotName(FormSlot slot) {
  switch (slot) {
    case FormSlot::kDataSummary:
      return "Data Summary";
    case FormSlot::kSingleMarker:
      return "Single Marker Analysis";
    case FormSlot::kBayesian:
      return "Bayesian Interval Mapping";
    case FormSlot::kCim:
      return "Composite Interval Mapping";
    case FormSlot::kMim:
      return "Multiple Interval Mapping";
    case FormSlot::kIm:
      return "Interval Mapping";
    case FormSlot::kMultiTraitIm:
      return "Multiple Trait IM Analysis";
    case FormSlot::kMultiTraitCim:
      return "Multiple Trait CIM Analysis";
    case FormSlot::kCategoryMim:
      return "Category Trait Analysis";
    case FormSlot::kMultiPopulationMim:
      return "Multi-population MIM";
    case FormSlot::kReducedMim:
      return "MIM Model Estimation";
    case FormSlot::kRegressionTest:
      return "Regression Test";
  }
  // Each FormSlot has its own case above, so this empty name is reached only by a value outside
  // the enumeration.
  return {};
}
