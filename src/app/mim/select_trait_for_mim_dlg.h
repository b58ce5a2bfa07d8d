#pragma once
// Dialog 164 "Select Trait for MIM Analysis": the entry to multiple interval
// mapping. It lists the data set's traits (or, for a category-trait
// analysis, its other traits) and returns the chosen index, the EM precision
// and the w-adjustment of the Design III fit, and whether it was closed with
// one of the branch buttons "MT-MIM..." or "eQTL-MIM..." (both still end it
// with OK). On Design III data the opener shows it twice: for the B1 trait
// (mode 1, with the precision) and for the B2 trait (mode 2).

#include "platform/ui/dialog.h"

class CSourceData;
class WindowRegistry;

class CMimTraitSelectDlg : public platform::ui::Dialog {
 public:
  // Controls of dialog 164.
  static constexpr int kTraitList = 1114;
  static constexpr int kMultiTraitMim = 1178;
  static constexpr int kEqtlMim = 1179;
  static constexpr int kPrecisionGroup = 1127;
  static constexpr int kPrecisionRadios[5] = {1128, 1017, 1129, 1130, 1131};
  static constexpr int kAdjustW = 1152;

  // Modes and kinds as the openers set them.
  static constexpr int kDesignIIIFirstMode = 1;
  static constexpr int kDesignIIISecondMode = 2;
  static constexpr int kQuantitativeKind = 0;
  static constexpr int kCategoryKind = 1;
  static constexpr int kDesignIIIFirstKind = 11;
  static constexpr int kDesignIIISecondKind = 12;
  // The names listed for a quantitative trait at most.
  static constexpr int kMaxListedTraits = 321;

  explicit CMimTraitSelectDlg(platform::ui::Window* owner = nullptr);

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  // Set by the dialog.
  int m_mtMimPressed = 0;
  int m_eqtlMimPressed = 0;
  // Set by the opener.
  int m_mode = 0;
  int m_kind = kQuantitativeKind;
  int m_halfSib = 0;
  const CSourceData* m_pData = nullptr;
  // Set by the opener and the dialog.
  int m_trait = 0;
  int m_listIndex = 0;
  int m_precision = 0;  // 0 .. 4 for 1e-3 .. 1e-7
  int m_adjustW = 1;

 private:
  void EnableBranches(bool multiTrait, bool eqtl);
  void EnablePrecision(bool on);
  void CloseWithBranch(int& pressed);
};

// Registers the dialog for the shell's MIM trait request.
void RegisterMimTraitSelectDialog(WindowRegistry& registry);
