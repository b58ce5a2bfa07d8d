/*
 * Asks for the trait of a MIM analysis and for which kind of analysis to continue with. A request
 * handler copies the request into the dialog, runs it and copies the answers back, so callers deal
 * only with the request. The mode decides the buttons and the precision group, while the kind
 * decides the title and which traits are listed. The two branch buttons close the dialog as OK
 * does but leave a flag that the handler turns into the ending.
 */
#include "app/mim/select_trait_for_mim_dlg.h"

#include <algorithm>

#include "app/shell/shell_requests.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CMimTraitSelectDlg::CMimTraitSelectDlg(ui::Window* owner)
    : Dialog(resources::kMimTraitSelectDialog, owner) {
  // The trait follows the list position directly, so the entries must be added in the order of the
  // array they stand for.
  OnNotification(kTraitList, ui::Notify::kSelChange,
                 [this] { m_trait = m_listIndex = Combo(kTraitList).GetCurSel(); });
  OnNotification(kMultiTraitMim, ui::Notify::kClicked, [this] { CloseWithBranch(m_mtMimPressed); });
  OnNotification(kEqtlMim, ui::Notify::kClicked, [this] { CloseWithBranch(m_eqtlMimPressed); });
}

void CMimTraitSelectDlg::DoDataExchange(ui::DataExchange& exchange) {
  exchange.ComboIndex(kTraitList, m_listIndex);
  exchange.Radio(kPrecisionRadios[0], m_precision);
  exchange.Check(kAdjustW, m_adjustW);
}

void CMimTraitSelectDlg::EnableBranches(bool multiTrait, bool eqtl) {
  EnableItem(kMultiTraitMim, multiTrait);
  EnableItem(kEqtlMim, eqtl);
}

void CMimTraitSelectDlg::EnablePrecision(bool on) {
  EnableItem(kPrecisionGroup, on);
  for (int id : kPrecisionRadios) EnableItem(id, on);
}

bool CMimTraitSelectDlg::OnInitDialog() {
  m_mtMimPressed = m_eqtlMimPressed = 0;
  // The box starts ticked. Where it is disabled below, the user cannot change it and the request
  // gets 1 back.
  m_adjustW = 1;
  const int traits = m_pData != nullptr ? m_pData->m_traitCount : 0;
  if (m_mode == kDesignIIIFirstMode) {
    EnablePrecision(true);
    EnableBranches(false, false);
    SetItemText(platform::IDOK, "OK");
  } else if (m_mode == kDesignIIISecondMode) {
    EnablePrecision(false);
    EnableBranches(false, false);
    SetItemText(platform::IDOK, "DIII MIM");
  } else {
    EnablePrecision(false);
    // Half-sib data is tested first and gets the multi-trait branch whatever the number of traits.
    // Otherwise category traits get neither branch, and quantitative ones get both from two traits
    // on.
    if (m_halfSib == 1) EnableBranches(true, false);
    else if (m_kind == kCategoryKind) EnableBranches(false, false);
    else EnableBranches(traits > 1, traits > 1);
  }
  // An index past the end falls back to the first trait: with four traits, 4 becomes 0. Without a
  // data set the count is 0, so an index of 0 or more ends at 0 and the trait loops do not run.
  if (m_listIndex >= traits) m_listIndex = m_trait = 0;

  ui::ComboBox& list = Combo(kTraitList);
  list.ResetContent();
  if (m_kind == kDesignIIIFirstKind || m_kind == kDesignIIISecondKind) {
    SetText(m_kind == kDesignIIIFirstKind ? "Select a Trait as B1 of Design III for MIM Analysis"
                                          : "Select a Trait as B2 of Design III for MIM Analysis");
    if (m_kind == kDesignIIISecondKind) EnableItem(kAdjustW, false);
    for (int t = 0; t < traits; ++t) list.AddString(m_pData->TraitName(t));
  } else {
    EnableItem(kAdjustW, false);
    // The trait passed in by the request is kept only for Design III; the other kinds open on
    // their first entry.
    m_listIndex = m_trait = 0;
    if (m_kind == kQuantitativeKind) {
      SetText("Select a Quantitative Trait for MIM Analysis");
      for (int t = 0; t < std::min(traits, kMaxListedTraits); ++t) list.AddString(m_pData->TraitName(t));
    } else {
      SetText("Select a Category Trait for MIM Analysis");
      const int others = m_pData != nullptr ? m_pData->m_otherTraitCount : 0;
      // Category traits come from a separate array, so m_trait is then an index into m_otherTraits
      // and not into the quantitative traits.
      for (int o = 0; o < others; ++o) list.AddString(m_pData->m_otherTraits[o].m_name);
    }
  }
  UpdateData(false);
  return true;
}

// Takes the flag by reference so that both branch buttons share one way out; the flag must be set
// before OnOK closes the dialog.
void CMimTraitSelectDlg::CloseWithBranch(int& pressed) {
  pressed = 1;
  OnOK();
}

void RegisterMimTraitSelectDialog(WindowRegistry& registry) {
  registry.RegisterWindow<MimTraitSelectRequest>([](MimTraitSelectRequest& request) {
    using Request = MimTraitSelectRequest;
    CMimTraitSelectDlg dialog;
    dialog.m_pData = request.data;
    dialog.m_halfSib = request.half_sib;
    dialog.m_trait = dialog.m_listIndex = request.trait;
    // Only the Design III cases set m_mode; the other two keep the dialog's default and differ by
    // m_kind.
    switch (request.mode) {
      case Request::kNormal:
        dialog.m_kind = CMimTraitSelectDlg::kQuantitativeKind;
        break;
      case Request::kCategory:
        dialog.m_kind = CMimTraitSelectDlg::kCategoryKind;
        break;
      case Request::kDesignIIIFirst:
        dialog.m_mode = CMimTraitSelectDlg::kDesignIIIFirstMode;
        dialog.m_kind = CMimTraitSelectDlg::kDesignIIIFirstKind;
        break;
      case Request::kDesignIIISecond:
        dialog.m_mode = CMimTraitSelectDlg::kDesignIIISecondMode;
        dialog.m_kind = CMimTraitSelectDlg::kDesignIIISecondKind;
        break;
    }
    if (dialog.DoModal() != platform::IDOK) {
      // Cancelling changes only the ending, so the trait and the options in the request keep the
      // caller's values.
      request.ending = Request::kCancelled;
      return;
    }
    request.trait = dialog.m_trait;
    request.precision = dialog.m_precision;
    request.adjust_w = dialog.m_adjustW;
    // OnInitDialog clears both flags and a branch button sets just its own, so at most one is 1;
    // plain OK leaves both at 0 and gives kMim.
    request.ending = dialog.m_eqtlMimPressed == 1   ? Request::kEqtlMim
                     : dialog.m_mtMimPressed == 1 ? Request::kMultiTraitMim
                                                  : Request::kMim;
  });
}
