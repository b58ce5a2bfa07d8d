#pragma once
// The text view: the lower right pane of the main window, a rich text
// control filling the pane. Whenever the document updates its views it
// shows the current file's text (or, while a tree group's root is selected,
// that group's message) formatted by file type, or prints it when the
// document asks for a print. It offers Select All and Copy.

#include "platform/ui/rich_edit.h"
#include "platform/ui/view.h"

class CVeltrixpadDoc;

class CVeltrixpadView : public platform::ui::View {
 public:
  static constexpr int kRichEditId = 1;
  // Data sets with more traits than this are shown without formatting.
  static constexpr int kFormattedTraitLimit = 320;

  CVeltrixpadView();

  platform::ui::RichEdit& Text() { return rich_; }

  void OnCreate() override;
  void OnSize(int cx, int cy) override;
  void OnUpdate(platform::ui::View* sender, std::intptr_t hint) override;
  bool PreTranslateInput(const platform::ui::InputEvent& event) override;

 private:
  CVeltrixpadDoc& Doc() const;
  // The text of the current file, or the selected group's message.
  const std::string& CurrentText() const;
  void ShowCurrentText();
  bool IsLargeDataSet() const;

  platform::ui::RichEdit rich_;
};
