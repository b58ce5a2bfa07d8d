/*
 * Keeps a document's views without duplicates and passes changes on to them.
 */
#include "platform/ui/document.h"

#include <algorithm>

#include "platform/ui/view.h"

namespace platform::ui {

Document::~Document() {
  // Walks a copy, so a view that calls RemoveView while detaching does not upset the loop.
  for (View* view : std::vector<View*>(views_)) view->SetDocument(nullptr);
}

void Document::AddView(View& view) {
  if (std::find(views_.begin(), views_.end(), &view) == views_.end()) views_.push_back(&view);
}

void Document::RemoveView(View& view) { std::erase(views_, &view); }

void Document::UpdateAllViews(View* sender, std::intptr_t hint) {
  for (View* view : std::vector<View*>(views_))
    if (view != sender) view->OnUpdate(sender, hint);
}

}  // namespace platform::ui
