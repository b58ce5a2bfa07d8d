/*
 * Hosts caller-owned pages in one dialog and moves between them. Moves go through the active
 * page's OnKillActive, which can refuse, and then Activate, which builds the target if needed,
 * asks its OnSetActive and swaps visibility. Button clicks arrive in OnNotify; the wizard ones are
 * handled here and the rest go on to Dialog.
 */
#include "platform/ui/property_sheet.h"

#include <stdexcept>

#include "platform/ui/controls.h"
#include "platform/ui/resources.h"

namespace platform::ui {

bool PropertyPage::OnSetActive() {
  if (activated_before_) UpdateData(false);
  activated_before_ = true;
  return true;
}

PropertySheet::PropertySheet(std::string caption, Window* owner)
    : Dialog(0, owner), caption_(std::move(caption)) {
  // A window of its own, with the title bar that shows its caption.
  SetStyle(style::kPopup | style::kCaption | style::kSysMenu);
}

void PropertySheet::AddPage(PropertyPage& page) {
  page.sheet_ = this;
  // Only the pointer is kept, so the page must outlive its use by the sheet.
  pages_.push_back(&page);
}

int PropertySheet::ScriptId() const {
  if (pages_.empty()) throw std::logic_error("a property sheet without pages");
  return pages_.front()->TemplateId();
}

void PropertySheet::BuildWindow() {
  if (pages_.empty()) throw std::logic_error("a property sheet without pages");
  RemoveChildren();
  SetText(caption_);
  active_ = -1;
  auto add_button = [this](int id, const std::string& text) {
    auto button = std::make_unique<ButtonControl>(ControlKind::kPushButton, id);
    button->SetText(text);
    AddChild(std::move(button));
  };
  if (wizard_) {
    add_button(ID_WIZBACK, "< &Back");
    add_button(ID_WIZNEXT, "&Next >");
    add_button(ID_WIZFINISH, "Finish");
    add_button(IDCANCEL, "Cancel");
    SetWizardButtons(kWizardBack | kWizardNext);
  } else {
    add_button(IDOK, "OK");
    add_button(IDCANCEL, "Cancel");
  }
  // Cleared on every build, so the first activation relies on OnInitDialog rather than loading the
  // controls twice. Activate(0) comes last, letting the first page's OnSetActive override the
  // default wizard buttons.
  for (PropertyPage* page : pages_) page->activated_before_ = false;
  Create();
  Activate(0);
}

bool PropertySheet::Activate(int index) {
  PropertyPage& page = *pages_.at(index);
  if (!page.IsCreated()) {
    const DialogTemplate& page_template = AppResources().Dialog(page.TemplateId());
    page.RemoveChildren();
    page.CreateControls(page_template);
    page.SetText(page_template.caption);
    AttachChild(page);
    page.OnInitDialog();
  }
  // On refusal active_ and the visible page stay as they were, although the old page's
  // OnKillActive has already run.
  if (!page.OnSetActive()) return false;
  // A wizard's title is its active page's caption.
  if (wizard_ && !page.Text().empty()) SetText(page.Text());
  // On the first activation active_ is -1, so there is nothing to hide.
  if (active_ >= 0 && active_ != index) pages_[active_]->Show(false);
  page.Show(true);
  active_ = index;
  Changed({ChangeKind::kSelection, index});
  return true;
}

int PropertySheet::IndexOfTemplate(int template_id) const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[i]->TemplateId() == template_id) return i;
  throw std::logic_error("no page of template " + std::to_string(template_id));
}

bool PropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= PageCount() || index == active_) return false;
  if (!ActivePage().OnKillActive()) return false;
  return Activate(index);
}

void PropertySheet::SetWizardButtons(unsigned flags) {
  wizard_buttons_ = flags;
  if (!wizard_ || FindChild(ID_WIZNEXT) == nullptr) return;
  // Next and Finish replace each other. Flags 1|4 show Finish enabled; 1|8 show it greyed; 1|2
  // show Next.
  bool finish_shown = (flags & (kWizardFinish | kWizardDisabledFinish)) != 0;
  Button(ID_WIZBACK).Enable((flags & kWizardBack) != 0);
  Button(ID_WIZNEXT).Enable((flags & kWizardNext) != 0);
  Button(ID_WIZNEXT).Show(!finish_shown);
  Button(ID_WIZFINISH).Show(finish_shown);
  Button(ID_WIZFINISH).Enable((flags & kWizardFinish) != 0);
}

void PropertySheet::WizardMove(int direction) {
  PropertyPage& page = ActivePage();
  // The page is asked before OnKillActive, so by default its fields do not yet hold the latest
  // input here.
  int target = direction > 0 ? page.OnWizardNext() : page.OnWizardBack();
  if (target == -1) return;
  // From page 1, a result of 0 on Next gives index 2; a template id is looked up and throws if no
  // page has it. Stepping past either end does nothing.
  int index = target == 0 ? active_ + direction : IndexOfTemplate(target);
  if (index < 0 || index >= PageCount()) return;
  if (!page.OnKillActive()) return;
  Activate(index);
}

void PropertySheet::WizardFinish() {
  PropertyPage& page = ActivePage();
  // Data exchange comes first, so OnWizardFinish sees current fields.
  if (!page.OnKillActive()) return;
  if (!page.OnWizardFinish()) return;
  EndDialog(ID_WIZFINISH);
}

void PropertySheet::OnOK() {
  // Only the active page is checked here, since the others were checked when they were left. Pages
  // never built are skipped below.
  if (!ActivePage().OnKillActive()) return;
  for (PropertyPage* page : pages_)
    if (page->IsCreated()) page->OnOK();
  EndDialog(IDOK);
}

void PropertySheet::OnCancel() {
  for (PropertyPage* page : pages_)
    if (page->IsCreated()) page->OnCancel();
  EndDialog(IDCANCEL);
}

void PropertySheet::OnNotify(const Notification& notification) {
  if (notification.code == Notify::kClicked) {
    switch (notification.id) {
      case ID_WIZBACK:
        WizardMove(-1);
        return;
      case ID_WIZNEXT:
        WizardMove(+1);
        return;
      case ID_WIZFINISH:
        WizardFinish();
        return;
      default:
        break;
    }
  }
  Dialog::OnNotify(notification);
}

}  // namespace platform::ui
