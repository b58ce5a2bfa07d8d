#include "app/scan/bim_params_dlg.h"

#include <span>

#include "app/shell/user_errors.h"
#include "platform/ui/controls.h"
#include "resources/resource_ids.h"

CBimParamsDlg::CBimParamsDlg(platform::ui::Window* owner)
    : Dialog(resources::kBimParamsDialog, owner) {
  OnNotification(kRevjumpSpin, platform::ui::Notify::kScroll,
                 [this] { OnRevjumpScrolled(Spin(kRevjumpSpin).GetPos()); });
}

void CBimParamsDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  BimParameterTexts& t = m_texts;
  exchange.Text(kRevjump, t.revjump);
  exchange.Text(kRevjumpText, m_revjumpText);
  exchange.Text(kBurnin, t.burnin);
  exchange.Text(kPreburn, t.preburn);
  exchange.Text(kNiter, t.niter);
  exchange.Text(kNby, t.nby);
  exchange.Text(kNqtl, t.nqtl);
  exchange.Text(kChromosomes, t.chromosomes);
  exchange.Text(kLoci, t.loci);
  exchange.Text(kMu, t.mu);
  exchange.Text(kSigmasq, t.sigmasq);
  exchange.Text(kMuPriorMn, t.mu_prior_mn);
  exchange.Text(kMuPriorSd, t.mu_prior_sd);
  exchange.Text(kSigsqPriorA, t.sigsq_prior_a);
  exchange.Text(kSigsqPriorB, t.sigsq_prior_b);
  exchange.Text(kAddPriorMn, t.add_prior_mn);
  exchange.Text(kAddPriorSd, t.add_prior_sd);
  exchange.Text(kDomPriorMn, t.dom_prior_mn);
  exchange.Text(kDomPriorSd, t.dom_prior_sd);
  exchange.Text(kQtlPriorMn, t.qtl_prior_mn);
}

bool CBimParamsDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  const std::span<const RevjumpChoice> choices = RevjumpChoices();
  Spin(kRevjumpSpin).SetRange(0, static_cast<int>(choices.size()) - 1);
  Spin(kRevjumpSpin).SetPos(kDefaultRevjump);
  m_revjumpText = choices[kDefaultRevjump].text;
  SetItemText(kRevjumpText, m_revjumpText);
  return true;
}

void CBimParamsDlg::OnRevjumpScrolled(int position) {
  m_texts.revjump = std::to_string(position);
  m_revjumpText = RevjumpChoices()[static_cast<std::size_t>(position)].text;
  SetItemText(kRevjump, m_texts.revjump);
  SetItemText(kRevjumpText, m_revjumpText);
}

void CBimParamsDlg::OnOK() {
  if (!UpdateData(true)) return;
  if (!ShowingUserErrors([this] { WriteBimParameterFile(BimParameterFileText(m_texts)); }))
    return;
  EndDialog(platform::IDOK);
}
