/*
 * Links views to their document and enclosing frame, and builds form views from dialog templates.
 * A view registers itself with one document at a time and must unregister before it dies.
 */
#include "platform/ui/view.h"

#include "platform/ui/application.h"
#include "platform/ui/document.h"
#include "platform/ui/frame.h"
#include "platform/ui/resources.h"

namespace platform::ui {

// Destroy runs here while the View part still exists; the later call in Window's destructor then
// finds nothing to do.
View::~View() {
  Destroy();
  SetDocument(nullptr);
}

void View::SetDocument(Document* document) {
  if (document_ != nullptr) document_->RemoveView(*this);
  document_ = document;
  if (document_ != nullptr) document_->AddView(*this);
}

Frame* View::GetParentFrame() const {
  for (Window* window = Parent(); window != nullptr; window = window->Parent())
    if (auto* frame = dynamic_cast<Frame*>(window)) return frame;
  return nullptr;
}

void View::Activate() {
  if (Frame* frame = GetParentFrame()) frame->SetActiveView(this);
}

// The order is the priority: RouteCommand stops at the first target that handles the command.
void View::CommandChain(std::vector<CommandTarget*>& chain) {
  chain.push_back(this);
  if (document_ != nullptr) chain.push_back(document_);
  if (Application* app = Application::Instance()) chain.push_back(app);
}

void FormView::OnCreate() {
  const DialogTemplate& form = AppResources().Dialog(template_id_);
  Rect outer = DialogUnitsToPixels(form.rect);
  content_ = {outer.Width(), outer.Height()};
  // A form placed in a pane before it was created keeps the pane's size.
  const Rect placed = GetRect();
  // Controls survive Destroy as child objects, so creating the form again must not add them twice.
  if (Children().empty()) CreateControls(form);
  if (placed.Width() > 0 && placed.Height() > 0) SetRect(placed);
}

}  // namespace platform::ui
