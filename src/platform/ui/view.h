#pragma once
// Views show a document inside a frame's pane: OnInitialUpdate when first
// shown, OnUpdate when the document changed, OnDraw to paint. Their commands
// go to the view, then the document. A form view is a view whose controls
// come from a dialog template (a working form in a pane), with the data
// exchange of dialogs.

#include <cstdint>

#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Document;
class Frame;

class View : public Window {
 public:
  explicit View(int id = 0) : Window(id) {}
  ~View() override;

  Document* GetDocument() const { return document_; }
  // Attaches the view to a document (detaching it from the previous one).
  void SetDocument(Document* document);
  // The frame around this view, or nullptr.
  Frame* GetParentFrame() const;

  virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }
  virtual void OnUpdate(View* /*sender*/, std::intptr_t /*hint*/) { Invalidate(); }
  virtual void OnDraw(Canvas& /*canvas*/) {}
  void OnPaint(Canvas& canvas) override { OnDraw(canvas); }
  void CommandChain(std::vector<CommandTarget*>& chain) override;
  // The view became the frame's active view.
  void Activate();

 private:
  Document* document_ = nullptr;
};

class FormView : public View {
 public:
  explicit FormView(int template_id) : View(template_id), template_id_(template_id) {}
  int TemplateId() const { return template_id_; }
  // Loads the controls from the fields.
  void OnInitialUpdate() override { UpdateData(false); }
  void OnCreate() override;

  // The template's size in pixels. A form whose pane is smaller scrolls:
  // a screen shows it in a scrolled pane of this virtual size.
  Size ContentSize() const { return content_; }
  bool Scrolls() const {
    return content_.cx > ClientSize().cx || content_.cy > ClientSize().cy;
  }

 private:
  int template_id_;
  Size content_;
};

}  // namespace platform::ui
