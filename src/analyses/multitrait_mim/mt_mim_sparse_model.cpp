/*
 * Describes each individual's unknown QTL genotypes by a short list of joint configurations with
 * probabilities, instead of by every combination. The genotype probabilities in pop.qq are
 * multiplied QTL by QTL, small products are dropped and the rest normalised. Individuals share
 * configurations through slots: rows gives an individual's range of entries, entrySlot the slot of
 * an entry, slotConfig the code of a slot. The null likelihood fills the same arrays with one
 * configuration each, and the masks and equality groups set here steer the restricted effect
 * steps.
 */
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/user_error.h"

namespace {

// The size of the configuration work list the model would allocate per
// individual for m QTL of a cross kind; kept for callers that show it (the
// list itself grows as needed).
int64_t WorkListCapacity(int croflag, int m) {
  struct Band {
    int upTo;
    int64_t capacity;
  };
  static constexpr Band kTwoClasses[] = {{6, 100}, {11, 500}};
  static constexpr Band kThreeClasses[] = {{4, 100}, {7, 1000}};
  static constexpr Band kDesign3[] = {{3, 100}, {7, 1000}};
  const Band* bands = croflag == 1 ? kTwoClasses : (croflag == 2 ? kThreeClasses : kDesign3);
  // Bands ascend, so the first that reaches m decides: with croflag 1, 6 QTL give 100, 8 give 500
  // and 12 fall through to 3000.
  for (int b = 0; b < 2; ++b) {
    if (m <= bands[b].upTo) return bands[b].capacity;
  }
  return 3000;
}

}  // namespace

CMtMimSparseModel::CMtMimSparseModel(const int* qtlCounts, const CMtMimData* data, std::string name)
    : CMtMimModelBase(qtlCounts, data, std::move(name)) {
  for (CMtMimPopulation& pop : m_pops) pop.m_qtlcomb = WorkListCapacity(m_croflag, pop.m_qtlnum);
}

// Passes the base class a corrected copy; the caller's array stays as it was. With the last marker
// at 80 cM, 85.25 becomes 79, while 80 itself is kept. The negated comparison also catches NaN,
// which becomes 1 like a negative position. An unknown chromosome gets no upper limit.
void CMtMimSparseModel::SetQtlPositions(int population, const int* chromosomes,
                                        const double* positions) {
  if (population < 0 || population >= m_popnum) return;
  const int m = m_pops[population].m_qtlnum;
  std::vector<double> clamped(positions, positions + m);
  for (int q = 0; q < m; ++q) {
    const int c = chromosomes[q];
    if (!(clamped[q] >= 0.0)) {
      clamped[q] = 1.0;
    } else if (c >= 0 && c < m_chrnum && !m_data->mkpos[c].empty() &&
               clamped[q] > m_data->mkpos[c].back()) {
      clamped[q] = m_data->mkpos[c].back() - 1.0;
    }
  }
  CMtMimModelBase::SetQtlPositions(population, chromosomes, clamped.data());
}

void CMtMimSparseModel::SetEqualityConstraints(
    const std::vector<std::vector<MtMimEffectRef>>& groups) {
  // Every member is checked before the stored groups are touched, so a throw leaves the previous
  // constraints in force. Indexes refer to the effects included now, so the model's terms must be
  // chosen first.
  for (std::size_t g = 0; g < groups.size(); ++g) {
    for (const MtMimEffectRef& member : groups[g]) {
      if (!HasIncludedEffect(member)) {
        throw UserError(FormatText(
            "Equality constraint %d names effect %d of trait %d of population %d, which the model "
            "does not have. ",
            static_cast<int>(g) + 1, member.effect + 1, member.trait + 1, member.population + 1));
      }
    }
  }
  m_equalityGroups.clear();
  for (const std::vector<MtMimEffectRef>& group : groups) {
    // A group of one ties nothing, and an empty one must not get through: UpdateTiedEffects reads
    // group.front().
    if (group.size() >= 2) m_equalityGroups.push_back(group);
  }
}

bool CMtMimSparseModel::HasIncludedEffect(const MtMimEffectRef& member) const {
  if (member.population < 0 || member.population >= m_popnum) return false;
  const CMtMimPopulation& pop = m_pops[member.population];
  return member.trait >= 0 && member.trait < pop.m_mtnum && member.effect >= 0 &&
         member.effect < pop.included;
}

// Marks the QTL's main effects and each epistatic effect in which it is either partner.
// StepRestrictedEffect holds effects with mask 1 at 0. Masks already set stay set, so calls add
// up.
void CMtMimSparseModel::MaskQtlEffects(int population, int trait, int qtl) {
  if (population < 0 || population >= m_popnum) return;
  CMtMimPopulation& pop = m_pops[population];
  if (trait < 0 || trait >= pop.m_mtnum) return;
  for (int a = 0; a < pop.included; ++a) {
    const MtMimEffectDescriptor& d = pop.descriptors[pop.includedEffects[a]];
    if (d.qtl1 == qtl || d.qtl2 == qtl) pop.mask[trait][a] = 1.0;
  }
}

// Overwrites the configuration arrays, weights and design of every population, so the
// configuration priors have to be built again before a model with QTL is fitted.
double CMtMimSparseModel::NullLogLikelihood() {
  m_fitFailed = false;
  m_fitMessage.clear();
  // One configuration per individual whose design row is 0: the E-step
  // then sums the multivariate normal log-densities.
  for (CMtMimPopulation& pop : m_pops) {
    UpdateFitIndividuals(pop);
    const int n = pop.m_indnum;
    pop.slotConfig.assign(1, 0);
    pop.design.assign(pop.included, 0.0);
    pop.rows.resize(n);
    for (int i = 0; i < n; ++i) pop.rows[i] = {i, i + 1};
    pop.entrySlot.assign(n, 0);
    pop.prior.assign(n, 1.0);
    pop.post.assign(n, 1.0);
    pop.slotGenetic.assign(pop.m_mtnum, 0.0);
    pop.inverseVar.assign(static_cast<size_t>(pop.m_mtnum) * pop.m_mtnum, 0.0);
  }
  EStep();
  return logLkVal;
}

// A configuration is coded as a number in base c with the first QTL as the leading digit: for c =
// 3, genotypes 2, 0, 1 give 2 * 9 + 0 * 3 + 1 = 19. At least one QTL is needed, since the list
// starts from QTL 0.
void CMtMimSparseModel::BuildConfigurationPriors(int population) {
  CMtMimPopulation& pop = m_pops[population];
  const int c = m_crosstype;
  const int m = pop.m_qtlnum;
  const int n = pop.m_indnum;
  const auto qq = [&](int q, int i, int g) {
    return pop.qq[(static_cast<size_t>(q) * n + i) * c + g];
  };
  std::vector<int64_t> configs;
  std::vector<double> products;
  std::vector<int64_t> nextConfigs;
  std::vector<double> nextProducts;
  std::vector<int64_t> entryConfig;
  pop.rows.resize(n);
  pop.prior.clear();
  for (int i = 0; i < n; ++i) {
    configs.clear();
    products.clear();
    for (int g = 0; g < c; ++g) {
      configs.push_back(g);
      products.push_back(qq(0, i, g));
    }
    for (int q = 1; q < m; ++q) {
      nextConfigs.clear();
      nextProducts.clear();
      for (size_t k = 0; k < configs.size(); ++k) {
        for (int g = 0; g < c; ++g) {
          const double product = products[k] * qq(q, i, g);
          // Pruning at each QTL keeps the list from growing c-fold every time. The factors are
          // probabilities, so a product this small could not rise above the threshold later.
          if (std::fabs(product) <= kMtMimSparseThreshold) continue;
          nextConfigs.push_back(configs[k] * c + g);
          nextProducts.push_back(product);
        }
      }
      configs.swap(nextConfigs);
      products.swap(nextProducts);
    }
    if (configs.empty()) {
      // Every configuration fell below the threshold (many QTL without
      // informative markers): the most probable one stands for them.
      int64_t best = 0;
      double product = 1.0;
      for (int q = 0; q < m; ++q) {
        int top = 0;
        // The strict comparison keeps the lowest genotype on ties.
        for (int g = 1; g < c; ++g) top = qq(q, i, g) > qq(q, i, top) ? g : top;
        best = best * c + top;
        product *= qq(q, i, top);
      }
      configs.push_back(best);
      products.push_back(product);
    }
    double sum = 0.0;
    for (double product : products) sum += product;
    const auto begin = static_cast<int>(pop.prior.size());
    pop.rows[i] = {begin, begin + static_cast<int>(configs.size())};
    for (size_t k = 0; k < configs.size(); ++k) {
      // Pruning removes probability, so the remainder is rescaled to sum to 1: 0.6 and 0.2 become
      // 0.75 and 0.25. Should the products sum to 0, the entries share equally.
      pop.prior.push_back(sum > 0.0 ? products[k] / sum
                                    : 1.0 / static_cast<double>(configs.size()));
      entryConfig.push_back(configs[k]);
    }
  }
  // Slots are the distinct codes in ascending order, which the binary search below relies on:
  // entries 4, 1, 4 give slots (1, 4) and entrySlot 1, 0, 1.
  pop.slotConfig = entryConfig;
  std::sort(pop.slotConfig.begin(), pop.slotConfig.end());
  pop.slotConfig.erase(std::unique(pop.slotConfig.begin(), pop.slotConfig.end()),
                       pop.slotConfig.end());
  pop.entrySlot.resize(entryConfig.size());
  for (size_t e = 0; e < entryConfig.size(); ++e) {
    pop.entrySlot[e] = static_cast<int>(
        std::lower_bound(pop.slotConfig.begin(), pop.slotConfig.end(), entryConfig[e]) -
        pop.slotConfig.begin());
  }
  // Gives the posterior its size and a starting value for readers that come before the first
  // E-step.
  pop.post = pop.prior;
}

// Averages the posterior expected design over the fitted individuals only, although the expected
// rows are indexed by all individuals. At least one fitted individual is needed for the division.
void CMtMimSparseModel::CentringValues(int population, std::vector<double>& centre) const {
  const CMtMimPopulation& pop = m_pops[population];
  const int nE = pop.included;
  std::vector<double> expected;
  ExpectedDesign(pop, pop.post, expected);
  centre.assign(nE, 0.0);
  for (int i : pop.fitIndividuals) {
    for (int a = 0; a < nE; ++a) centre[a] += expected[static_cast<size_t>(i) * nE + a];
  }
  for (double& value : centre) value /= static_cast<double>(pop.fitIndividuals.size());
}
