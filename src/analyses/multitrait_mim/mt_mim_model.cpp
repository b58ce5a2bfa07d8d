// Construction and set-up of the multi-trait MIM models: the effect tables
// per cross kind, the flags, masks, positions and trait values.

#include "analyses/multitrait_mim/mt_mim_model.h"

#include <algorithm>
#include <cmath>

#include "foundation/format_text.h"
#include "foundation/missing_value.h"

namespace {

// Marker genotype codes of the dump's "X" matrix.
int MarkerCode(const std::string& symbol, const std::array<std::string, 6>& symbols) {
  static constexpr int kCodes[5] = {2, 1, 0, -3, -2};
  for (int s = 0; s < 5; ++s) {
    if (symbol == symbols[s]) return kCodes[s];
  }
  // The sixth symbol is not in the loop, so it ends here with every unmatched string.
  return -1;
}

// Multiplies in integers, so the count is exact: Power(3, 4) is 81 and an exponent of 0 gives 1.
// The result must fit in 64 bits, which for base 3 holds up to exponent 39.
int64_t Power(int base, int exponent) {
  int64_t value = 1;
  for (int k = 0; k < exponent; ++k) value *= base;
  return value;
}

}  // namespace

// Takes one QTL count per population. The data pointer is kept and read again by the fits, so the
// data must outlive the model. The cross kind is settled first, because the effect tables of each
// population are sized from it.
CMtMimModelBase::CMtMimModelBase(const int* qtlCounts, const CMtMimData* data, std::string name)
    : m_data(data), m_name(std::move(name)) {
  m_popnum = data->popnum;
  m_chrnum = data->chrnum;
  m_mknum = data->mknum;
  for (int c = 0; c < m_chrnum; ++c) m_tmknum += m_mknum[c];
  m_crogenum = data->generation;
  // Tested before the cross type, so a Design III flag decides the kind whatever crosstype says.
  if (data->d3flag != 0) {
    m_crosstype = 3;  // Design III data are three-class data
    m_croflag = 3;
    m_efftypenum = 4;
    m_kindNames = {"Additive", "Dominant", "AA+DD", "AD+DA"};
  } else if (data->crosstype != 3) {
    m_crosstype = 2;
    m_croflag = 1;
    m_efftypenum = 2;
    m_kindNames = {"Additive", "AA"};
  } else {
    m_crosstype = 3;
    m_croflag = 2;
    m_efftypenum = 6;
    m_kindNames = {"Additive", "Dominant", "AA", "AD", "DA", "DD"};
  }
  if (m_crosstype == 2) {
    // The two classes lie one unit apart, so an additive effect is the full difference between
    // them. With three classes the homozygotes lie two units apart, so it is half their
    // difference, and a dominance effect is the heterozygote's distance from their midpoint.
    m_additive[0] = -0.5;
    m_additive[1] = 0.5;
  } else {
    m_additive[0] = -1.0;
    m_additive[1] = 0.0;
    m_additive[2] = 1.0;
    m_dominance[0] = -0.5;
    m_dominance[1] = 0.5;
    m_dominance[2] = -0.5;
  }

  m_pops.resize(m_popnum);
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    pop.m_indnum = data->indnum[p];
    pop.m_mtnum = data->mtnum[p];
    pop.m_qtlnum = qtlCounts[p];
    // A population without QTL gets one placeholder at position 0 of the first chromosome, so that
    // no table is empty. The flag is shared by the whole model: one such population makes RunEm
    // return after its first E-step, without estimating anything.
    if (pop.m_qtlnum <= 0) {
      pop.m_qtlnum = 1;
      m_noQtl = 1;
    }
    const int m = pop.m_qtlnum;
    pop.qtlchr.assign(m, 0);
    pop.qtlpos.assign(m, 0.0);
    pop.m_epnum = m * (m - 1) / 2;
    pop.m_qtlcomb = Power(m_crosstype, m);
    // Must equal the sum of the kinds' counts below, as fullEffects takes this length and
    // PrepareFit indexes flatFlags over it. For 3 QTL: 6 with two classes (3 main, 3 pairs), 18
    // with three (2 x 3 main, 4 x 3 pairs), 12 for Design III.
    pop.m_teffnum = m_croflag == 1 ? m * (m + 1) / 2 : (m_croflag == 2 ? 2 * m * m : m * (m + 1));
    for (int kind = 0; kind < m_efftypenum; ++kind) {
      const bool main = kind < MainKinds();
      pop.m_qenum.push_back(main ? m : pop.m_epnum);
      // Main effects start included and epistatic ones excluded.
      pop.flags.emplace_back(pop.m_qenum.back(), main ? 1 : 0);
    }
    pop.m_tqenum = pop.m_teffnum;

    // This order gives an epistatic flag its meaning: for 3 QTL, flags 0, 1 and 2 stand for the
    // pairs (0,1), (0,2) and (1,2).
    for (int i = 0; i < m; ++i) {
      for (int j = i + 1; j < m; ++j) pop.pairs.push_back({i, j});
    }
    // Runs kind by kind, as Recount does for flatFlags, so that an entry of includedEffects also
    // indexes the descriptors. A qtl2 of -1 is how DesignValue recognises a main effect.
    for (int kind = 0; kind < m_efftypenum; ++kind) {
      for (int k = 0; k < pop.m_qenum[kind]; ++k) {
        MtMimEffectDescriptor d;
        d.kind = kind;
        d.index = k;
        d.qtl1 = kind < MainKinds() ? k : pop.pairs[k].first;
        d.qtl2 = kind < MainKinds() ? -1 : pop.pairs[k].second;
        pop.descriptors.push_back(d);
      }
    }

    pop.traits.assign(pop.m_mtnum, std::vector<double>(pop.m_indnum));
    for (int i = 0; i < pop.m_indnum; ++i) {
      for (int t = 0; t < pop.m_mtnum; ++t) pop.traits[t][i] = data->traitval[p][i][t];
    }
    pop.markerCodes.reserve(static_cast<size_t>(pop.m_indnum) * m_tmknum);
    for (int i = 0; i < pop.m_indnum; ++i) {
      for (int c = 0; c < m_chrnum; ++c) {
        for (int k = 0; k < m_mknum[c]; ++k) {
          pop.markerCodes.push_back(MarkerCode(data->Genotype(p, c, k, i), data->symbols));
        }
      }
    }
    const int T = pop.m_mtnum;
    pop.fullEffects.assign(T, std::vector<double>(pop.m_teffnum, 0.0));
    pop.mean.assign(T, 0.0);
    pop.var.assign(static_cast<size_t>(T) * T, 0.0);
    pop.qgtt.assign(static_cast<size_t>(T) * T, 0.0);
    pop.rgtt.assign(static_cast<size_t>(T) * T, 0.0);
    pop.phenoPopulationMean.assign(static_cast<size_t>(T) * T, 0.0);
    pop.phenoEstimatedMean.assign(static_cast<size_t>(T) * T, 0.0);
    Recount(pop, true);
  }
  // Needs the traits of every population in place; it supplies the means and covariances from
  // which the first E-step starts.
  ComputeTraitMoments();
}

// Rebuilds what is derived from the flags, and so has to follow every change to them. Two QTL of
// two classes with main flags 1, 0 and pair flag 1 give flatFlags 1, 0, 1, includedEffects 0, 2
// and included 2.
void CMtMimModelBase::Recount(CMtMimPopulation& pop, bool pairsChanged) {
  pop.flatFlags.clear();
  pop.includedEffects.clear();
  for (int kind = 0; kind < m_efftypenum; ++kind) {
    for (int flag : pop.flags[kind]) {
      // The size before the push is the flat index of this very flag.
      if (flag == 1) pop.includedEffects.push_back(static_cast<int>(pop.flatFlags.size()));
      pop.flatFlags.push_back(flag);
    }
  }
  pop.included = static_cast<int>(pop.includedEffects.size());
  if (pairsChanged) {
    pop.includedPairs.assign(EpistaticKinds(), {});
    for (int e = 0; e < EpistaticKinds(); ++e) {
      const std::vector<int>& flags = pop.flags[MainKinds() + e];
      for (int k = 0; k < pop.m_epnum; ++k) {
        if (flags[k] == 1) pop.includedPairs[e].push_back(pop.pairs[k]);
      }
    }
  }
  ResizeEffects(pop);
}

// Resizing keeps leading values by place, not by effect. PrepareFit reloads the effects from
// fullEffects, but the masks keep their old places, so set them after the flags.
void CMtMimModelBase::ResizeEffects(CMtMimPopulation& pop) {
  const int T = pop.m_mtnum;
  const auto nE = static_cast<size_t>(pop.included);
  pop.effect.resize(T);
  pop.mask.resize(T);
  pop.v0.resize(T);
  pop.gvcov.resize(T);
  for (int t = 0; t < T; ++t) {
    pop.effect[t].resize(nE, 0.0);
    pop.mask[t].resize(nE, 0.0);
    pop.v0[t].resize(nE, 0.0);
  }
}

// Resets the starting point of a fit to a model without effects. The covariance divides by n - 1
// here, while UpdateVariance divides by n: the values 1, 2, 3 give mean 2 and variance 1. With
// fewer than two complete individuals the variances are 0, which EStep rejects.
void CMtMimModelBase::ComputeTraitMoments() {
  for (CMtMimPopulation& pop : m_pops) {
    const int T = pop.m_mtnum;
    UpdateFitIndividuals(pop);
    const int n = static_cast<int>(pop.fitIndividuals.size());
    for (int t = 0; t < T; ++t) {
      double sum = 0.0;
      for (int i : pop.fitIndividuals) sum += pop.traits[t][i];
      pop.mean[t] = n > 0 ? sum / n : 0.0;
    }
    for (int j = 0; j < T; ++j) {
      for (int l = j; l < T; ++l) {
        double sum = 0.0;
        for (int i : pop.fitIndividuals) {
          sum += (pop.traits[j][i] - pop.mean[j]) * (pop.traits[l][i] - pop.mean[l]);
        }
        pop.var[j * T + l] = pop.var[l * T + j] = n > 1 ? sum / (n - 1) : 0.0;
      }
    }
    for (auto& effects : pop.fullEffects) std::fill(effects.begin(), effects.end(), 0.0);
    for (auto& effects : pop.effect) std::fill(effects.begin(), effects.end(), 0.0);
  }
}

// One missing trait drops the individual from the sums of all traits, so each sum runs over the
// same n.
void CMtMimModelBase::UpdateFitIndividuals(CMtMimPopulation& pop) {
  pop.fitIndividuals.clear();
  for (int i = 0; i < pop.m_indnum; ++i) {
    bool present = true;
    for (int t = 0; t < pop.m_mtnum; ++t) present = present && !IsMissingValue(pop.traits[t][i]);
    if (present) pop.fitIndividuals.push_back(i);
  }
}

std::string CMtMimModelBase::LeftOutNote() const {
  std::string note;
  for (int p = 0; p < m_popnum; ++p) {
    const int left = LeftOutIndividuals(p);
    if (left == 0) continue;
    note += FormatText(
        "\n%d individual(s) of population %d left out of the fits: a selected trait is missing\n",
        left, p + 1);
  }
  return note;
}

void CMtMimModelBase::SetAllMainEffects(int value) {
  for (CMtMimPopulation& pop : m_pops) {
    for (int kind = 0; kind < MainKinds(); ++kind) {
      std::fill(pop.flags[kind].begin(), pop.flags[kind].end(), value);
    }
    // The included pairs depend on the epistatic flags alone and can stay.
    Recount(pop, false);
  }
}

void CMtMimModelBase::SetAllEpistasis(int value) {
  for (CMtMimPopulation& pop : m_pops) {
    for (int kind = MainKinds(); kind < m_efftypenum; ++kind) {
      std::fill(pop.flags[kind].begin(), pop.flags[kind].end(), value);
    }
    Recount(pop, true);
  }
}

void CMtMimModelBase::SetEpistasis(const std::vector<std::vector<std::vector<int>>>& flags) {
  for (int p = 0; p < m_popnum && p < static_cast<int>(flags.size()); ++p) {
    CMtMimPopulation& pop = m_pops[p];
    for (int e = 0; e < EpistaticKinds() && e < static_cast<int>(flags[p].size()); ++e) {
      const std::vector<int>& given = flags[p][e];
      std::vector<int>& own = pop.flags[MainKinds() + e];
      for (int k = 0; k < pop.m_epnum && k < static_cast<int>(given.size()); ++k) {
        // Any other value keeps the present flag, as does a list that ends early: 1, -1, 0 over 0,
        // 1, 1 gives 1, 1, 0.
        if (given[k] == 0 || given[k] == 1) own[k] = given[k];
      }
    }
    Recount(pop, true);
  }
}

// Both arrays need m_qtlnum entries, which is 1 even for a population given no QTL. Chromosome
// numbers are checked only when the genotype probabilities are computed.
void CMtMimModelBase::SetQtlPositions(int population, const int* chromosomes,
                                      const double* positions) {
  if (population < 0 || population >= m_popnum) return;
  CMtMimPopulation& pop = m_pops[population];
  std::copy(chromosomes, chromosomes + pop.m_qtlnum, pop.qtlchr.begin());
  std::copy(positions, positions + pop.m_qtlnum, pop.qtlpos.begin());
}

// Values go by place among the included effects, not among all effects; places beyond the given
// values become 0.
void CMtMimModelBase::SetEffectMask(int population, int trait, std::span<const int> values) {
  if (population < 0 || population >= m_popnum) return;
  CMtMimPopulation& pop = m_pops[population];
  if (trait < 0 || trait >= pop.m_mtnum) return;
  std::vector<double>& mask = pop.mask[trait];
  for (size_t a = 0; a < mask.size(); ++a) mask[a] = a < values.size() ? values[a] : 0.0;
}

void CMtMimModelBase::ClearEffectMasks() {
  for (CMtMimPopulation& pop : m_pops) {
    for (auto& mask : pop.mask) std::fill(mask.begin(), mask.end(), 0.0);
  }
}

// Replaces values only. RunEm picks the complete individuals anew, but the starting means and
// covariances stay until ComputeTraitMoments is called.
void CMtMimModelBase::SetTraitColumn(int population, int trait, std::span<const double> values) {
  if (population < 0 || population >= m_popnum) return;
  CMtMimPopulation& pop = m_pops[population];
  if (trait < 0 || trait >= pop.m_mtnum) return;
  const size_t n = std::min(values.size(), static_cast<size_t>(pop.m_indnum));
  std::copy(values.begin(), values.begin() + n, pop.traits[trait].begin());
}

CMtMimModel::CMtMimModel(const int* qtlCounts, const CMtMimData* data, std::string name)
    : CMtMimModelBase(qtlCounts, data, std::move(name)) {}

void CMtMimModel::SetTraitValues(const std::vector<std::vector<std::vector<double>>>& table,
                                 int population, int column) {
  if (population < 0 || population >= m_popnum) return;
  std::vector<double> values(m_pops[population].m_indnum);
  for (size_t i = 0; i < values.size(); ++i) values[i] = table[population][i][column];
  SetTraitColumn(population, 0, values);
}

// Individual i receives the trait of individual order[i] while its genotypes stay, which breaks
// the link between the two. The order should cover the whole population, as places beyond its end
// are 0.
void CMtMimModel::SetTraitValuesPermuted(std::span<const int> order,
                                         const std::vector<std::vector<std::vector<double>>>& table,
                                         int population, int column) {
  if (population < 0 || population >= m_popnum) return;
  std::vector<double> values(m_pops[population].m_indnum);
  for (size_t i = 0; i < values.size() && i < order.size(); ++i) {
    values[i] = table[population][order[i]][column];
  }
  SetTraitColumn(population, 0, values);
}

void LoadTraitPair(CMtMimModelBase& model, const CSourceData& source, int a, int b) {
  if (model.m_popnum < 1 || model.Pop(0).m_mtnum < 2) return;
  // The model's first population may have another number in the source, so the source is read
  // through popindex.
  const int p = model.Data().popindex[0];
  const int n = model.Pop(0).m_indnum;
  std::vector<double> values(n);
  for (const auto& [column, trait] : {std::pair{0, a}, {1, b}}) {
    for (int i = 0; i < n; ++i) values[i] = PopulationTraitValue(source, p, trait, i);
    model.SetTraitColumn(0, column, values);
  }
}
