#include "app/scan/bim_params_dlg.h"

#include <optional>
#include <span>
#include <vector>

#include "analyses/bayesian/bim_parameters.h"
#include "app/shell/number_boxes.h"
#include "app/shell/user_errors.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

namespace {

// The boxes take what the Bayesian library reads in their places of the
// parameter file (bim_parameters.h): a value that it would replace by its
// default is refused here, naming the box, before anything runs.
constexpr NumberBoxRule kRevjumpBox{"revjump", 0, 33, true};  // the spin's positions
constexpr NumberBoxRule kBurninBox{"burn-in", 0.0, 1.0};
constexpr NumberBoxRule kPreburnBox{"preburn", 0.0, 1.0};
constexpr NumberBoxRule kNiterBox{"niter", 1, bayesian::kMaxIterations, true};
constexpr NumberBoxRule kNqtlBox{"nqtl", 0, bayesian::kMaxQtl, true};
constexpr NumberBoxRule kChromosomesBox{"chrom.i", 1, kNoLimit, true};
constexpr NumberBoxRule kLociBox{"locus.i", 0.0};
constexpr NumberBoxRule kSigsqPriorABox{"sigsq.prior.a", 0.0, kNoLimit, false, true};

bool IsHexadecimalText(const std::string& text) {
  return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

// The revjump box: a position of its spin, 0 to 33, or option bits typed in
// hexadecimal ("0x300"), which the file receives as typed and which the
// library must read as a prior of 0 to 4 in the last digit.
void ExchangeRevjump(platform::ui::DataExchange& exchange, int id, std::string& text) {
  const std::string typed = TrimWhitespace(exchange.Owner().ItemText(id));
  if (!exchange.Saving() || !IsHexadecimalText(typed)) {
    ExchangeNumberBox(exchange, id, kRevjumpBox, text);
    return;
  }
  std::vector<std::string> notes;
  bayesian::ReadBimParameters(typed + "\n", &notes);
  if (!notes.empty()) {
    exchange.Refuse(id, FormatText("revjump: \"%s\" is not a whole number from 0 to 33, nor "
                                   "option bits \"0x...\" whose last digit is 0 to 4.",
                                   typed.c_str()));
  }
  text = typed;
}

}  // namespace

CBimParamsDlg::CBimParamsDlg(platform::ui::Window* owner)
    : Dialog(resources::kBimParamsDialog, owner) {
  OnNotification(kRevjumpSpin, platform::ui::Notify::kScroll,
                 [this] { OnRevjumpScrolled(Spin(kRevjumpSpin).GetPos()); });
}

void CBimParamsDlg::DoDataExchange(platform::ui::DataExchange& exchange) {
  BimParameterTexts& t = m_texts;
  ExchangeRevjump(exchange, kRevjump, t.revjump);
  exchange.Text(kRevjumpText, m_revjumpText);
  ExchangeNumberBox(exchange, kBurnin, kBurninBox, t.burnin);
  ExchangeNumberBox(exchange, kPreburn, kPreburnBox, t.preburn);
  ExchangeNumberBox(exchange, kNiter, kNiterBox, t.niter);
  // Every nby-th iteration is recorded: at most niter.
  const NumberBoxRule nby{"nby", 1,
                          static_cast<double>(WholeNumber(t.niter).value_or(bayesian::kMaxIterations)),
                          true};
  ExchangeNumberBox(exchange, kNby, nby, t.nby);
  ExchangeNumberBox(exchange, kNqtl, kNqtlBox, t.nqtl);
  ExchangeNumberListBox(exchange, kChromosomes, kChromosomesBox, t.chromosomes);
  ExchangeNumberListBox(exchange, kLoci, kLociBox, t.loci);
  ExchangeNumberBox(exchange, kMu, {"mu"}, t.mu);
  ExchangeNumberBox(exchange, kSigmasq, {"sigmasq"}, t.sigmasq);
  ExchangeNumberBox(exchange, kMuPriorMn, {"mu.prior.mn"}, t.mu_prior_mn);
  ExchangeNumberBox(exchange, kMuPriorSd, {"mu.prior.sd"}, t.mu_prior_sd);
  ExchangeNumberBox(exchange, kSigsqPriorA, kSigsqPriorABox, t.sigsq_prior_a);
  ExchangeNumberBox(exchange, kSigsqPriorB, {"sigsq.prior.b"}, t.sigsq_prior_b);
  ExchangeNumberBox(exchange, kAddPriorMn, {"add.prior.mn"}, t.add_prior_mn);
  ExchangeNumberBox(exchange, kAddPriorSd, {"add.prior.sd"}, t.add_prior_sd);
  ExchangeNumberBox(exchange, kDomPriorMn, {"dom.prior.mn"}, t.dom_prior_mn);
  ExchangeNumberBox(exchange, kDomPriorSd, {"dom.prior.sd"}, t.dom_prior_sd);
  // The mean of the prior on the number of QTL: above 1 for the geometric
  // prior (its ratio 1 - 1/a must be a probability), above 0 otherwise.
  const bool geometric =
      bayesian::ReadBimParameters(RevjumpLine(t.revjump), nullptr).count_prior ==
      bayesian::CountPrior::kGeometric;
  const NumberBoxRule qtl_prior{"qtl.prior.mn", geometric ? 1.0 : 0.0, kNoLimit, false, true};
  ExchangeNumberBox(exchange, kQtlPriorMn, qtl_prior, t.qtl_prior_mn);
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
