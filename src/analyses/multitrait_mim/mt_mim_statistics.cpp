// The statistics of a fitted multi-trait MIM model: genetic variances and
// covariances of the traits and of the effects, phenotypic variances, and
// the explained variance of the one-QTL model.

#include <algorithm>
#include <cmath>

#include "analyses/multitrait_mim/mt_mim_model.h"
#include "foundation/missing_value.h"

// Runs on the results of a fit: it reads the posteriors, the design rows and the effects, and
// centres the design with the values CentringValues gives. Individuals share design rows, so their
// posteriors are first summed per row; the quadratic work in the number of effects is then done
// once per row, not once per individual.
void CMtMimModelBase::ComputeGeneticVariances() {
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    const int T = pop.m_mtnum;
    const int nE = pop.included;
    const double n = static_cast<double>(pop.fitIndividuals.size());
    std::vector<double> centre;
    CentringValues(p, centre);
    std::fill(pop.slotWeight.begin(), pop.slotWeight.end(), 0.0);
    for (int i : pop.fitIndividuals) {
      // An individual's entries are the half-open range begin to end, and entrySlot names the
      // design row of each.
      for (int e = pop.rows[i].begin; e < pop.rows[i].end; ++e)
        pop.slotWeight[pop.entrySlot[e]] += pop.post[e];
    }
    // C(a, b) = (1/n) sum_i sum_k post(i, k) x_a(k) x_b(k), x the centred design.
    std::vector<double> cross(static_cast<size_t>(nE) * nE, 0.0);
    std::vector<double> x(nE);
    for (int k = 0; k < pop.SlotCount(); ++k) {
      const double w = pop.slotWeight[k];
      if (w == 0.0) continue;
      for (int a = 0; a < nE; ++a) x[a] = pop.design[static_cast<size_t>(k) * nE + a] - centre[a];
      for (int a = 0; a < nE; ++a) {
        for (int b = 0; b < nE; ++b) cross[a * nE + b] += w * x[a] * x[b];
      }
    }
    for (double& value : cross) value /= n;
    for (int j = 0; j < T; ++j) {
      const std::vector<double>& bj = pop.effect[j];
      // The entries of this matrix add up to the trait's own variance in qgtt, so each one is the
      // share of an effect or a pair of effects.
      pop.gvcov[j].assign(static_cast<size_t>(nE) * nE, 0.0);
      for (int a = 0; a < nE; ++a) {
        for (int b = 0; b < nE; ++b) pop.gvcov[j][a * nE + b] = bj[a] * cross[a * nE + b] * bj[b];
      }
      for (int l = j; l < T; ++l) {
        // q is the product b_j' C b_l. With b_j = (1, 2), b_l = (2, 1) and C diagonal (0.5, 0.25),
        // q = 1*0.5*2 + 2*0.25*1 = 1.5. Only l >= j is computed and then mirrored.
        double q = 0.0;
        for (int a = 0; a < nE; ++a) {
          for (int b = 0; b < nE; ++b) q += bj[a] * cross[a * nE + b] * pop.effect[l][b];
        }
        pop.qgtt[j * T + l] = pop.qgtt[l * T + j] = q;
      }
    }
    // A trait without genetic variance has no genetic correlation: 0.
    for (int j = 0; j < T; ++j) {
      // Needs a loop of its own: a correlation divides by the variances of both traits, which are
      // all known only after the loop above.
      for (int l = 0; l < T; ++l) {
        const double scale = std::sqrt(pop.qgtt[l * T + l] * pop.qgtt[j * T + j]);
        pop.rgtt[j * T + l] = j == l ? 1.0 : (scale > 0.0 ? pop.qgtt[j * T + l] / scale : 0.0);
      }
    }
  }
}

// Fills two matrices that differ in their centre: the plain average of the observed values, and
// the model's estimated mean. For the values 1 and 3 with an estimated mean of 1.5, the variance
// is 1 around the average 2 and (0.25 + 2.25) / 2 = 1.25 around the estimate.
void CMtMimModelBase::ComputePhenotypicVariances() {
  for (CMtMimPopulation& pop : m_pops) {
    const int T = pop.m_mtnum;
    std::vector<double> populationMean(T, 0.0);
    for (int t = 0; t < T; ++t) {
      int count = 0;
      for (double y : pop.traits[t]) {
        if (IsMissingValue(y)) continue;
        populationMean[t] += y;
        ++count;
      }
      if (count > 0) populationMean[t] /= count;
    }
    for (int j = 0; j < T; ++j) {
      for (int l = j; l < T; ++l) {
        double aroundPopulation = 0.0;
        double aroundEstimate = 0.0;
        int count = 0;
        for (int i = 0; i < pop.m_indnum; ++i) {
          const double yj = pop.traits[j][i];
          const double yl = pop.traits[l][i];
          // An individual counts for a pair only when both traits are present, so n may differ
          // from pair to pair, while each average uses every observed value of its trait.
          if (IsMissingValue(yj) || IsMissingValue(yl)) continue;
          aroundPopulation += (yj - populationMean[j]) * (yl - populationMean[l]);
          aroundEstimate += (yj - pop.mean[j]) * (yl - pop.mean[l]);
          ++count;
        }
        // With no complete pair both sums are 0, and dividing by 1 stores 0 instead of NaN.
        const double n = count > 0 ? count : 1.0;
        pop.phenoPopulationMean[j * T + l] = pop.phenoPopulationMean[l * T + j] =
            aroundPopulation / n;
        pop.phenoEstimatedMean[j * T + l] = pop.phenoEstimatedMean[l * T + j] = aroundEstimate / n;
      }
    }
  }
}

// Looks only at the first population, its first trait and its first included effect. The result
// stays 0 when there is no such effect or there are fewer than two design rows.
void CMtMimModel::ExplainedVariance() {
  m_explained = 0.0;
  if (m_popnum < 1) return;
  const CMtMimPopulation& pop = m_pops[0];
  if (pop.m_mtnum < 1 || pop.included < 1 || pop.SlotCount() < 2) return;
  const int nE = pop.included;
  const double beta = pop.effect[0][0];
  double explained = 0.0;
  double total = 0.0;
  for (int i : pop.fitIndividuals) {
    for (int k = 0; k < 2; ++k) {
      const double g = beta * pop.design[static_cast<size_t>(k) * nE];
      // Entry k is paired with design row k without a look at entrySlot, so this relies on each
      // individual's first two entries being rows 0 and 1 in that order.
      explained += pop.post[pop.rows[i].begin + k] * g * g;
    }
    const double r = pop.traits[0][i] - pop.mean[0];
    total += r * r;
  }
  m_explained = total > 0.0 ? explained / total : 0.0;
}
