#pragma once
// Property sheets and wizards: pages built from templates inside one modal
// window. A tabbed sheet has OK and Cancel; a wizard has Back, Next, Finish
// and Cancel, which ask the active page (OnWizardBack, OnWizardNext,
// OnWizardFinish) and check it (OnKillActive, by default its data exchange)
// before moving. A page is built the first time it becomes active.
// DoModal returns IDOK (tabbed), ID_WIZFINISH (a finished wizard) or
// IDCANCEL. A wizard's title is the caption of its active page (the sheet's
// own caption when the page has none). A headless script answers a sheet
// under its first page's template id.

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace platform::ui {

inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

// Wizard button flags for SetWizardButtons.
inline constexpr unsigned kWizardBack = 1;
inline constexpr unsigned kWizardNext = 2;
inline constexpr unsigned kWizardFinish = 4;
inline constexpr unsigned kWizardDisabledFinish = 8;

class PropertySheet;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int template_id) : Dialog(template_id) {}
  PropertySheet* Sheet() const { return sheet_; }

  // The page becomes active; false keeps the sheet from showing it. By
  // default the controls are loaded from the fields again (after the first
  // time, when OnInitDialog did it).
  virtual bool OnSetActive();
  // The page is left; false keeps it active. By default its data exchange.
  virtual bool OnKillActive() { return UpdateData(true); }
  // Wizard moves: 0 goes to the neighbouring page, -1 stays, a template id
  // goes to that page.
  virtual int OnWizardBack() { return 0; }
  virtual int OnWizardNext() { return 0; }
  // False keeps the wizard open.
  virtual bool OnWizardFinish() { return true; }
  // A tabbed sheet's OK, for every page built.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
  bool activated_before_ = false;
};

class PropertySheet : public Dialog {
 public:
  explicit PropertySheet(std::string caption, Window* owner = nullptr);

  // Pages are owned by the caller and shown in the order added.
  void AddPage(PropertyPage& page);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage& Page(int index) { return *pages_.at(index); }
  void SetWizardMode() { wizard_ = true; }
  bool IsWizard() const { return wizard_; }

  int ActiveIndex() const { return active_; }
  PropertyPage& ActivePage() { return *pages_.at(active_); }
  // The user picked a tab: the active page is checked first.
  bool SetActivePage(int index);

  void SetWizardButtons(unsigned flags);
  unsigned WizardButtons() const { return wizard_buttons_; }

  void OnOK() override;
  void OnCancel() override;
  void OnNotify(const Notification& notification) override;

 protected:
  void BuildWindow() override;
  int ScriptId() const override;

 private:
  bool Activate(int index);
  int IndexOfTemplate(int template_id) const;
  void WizardMove(int direction);
  void WizardFinish();

  std::string caption_;
  std::vector<PropertyPage*> pages_;
  bool wizard_ = false;
  int active_ = -1;
  unsigned wizard_buttons_ = kWizardBack | kWizardNext;
};

}  // namespace platform::ui
