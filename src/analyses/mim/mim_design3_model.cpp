/*
 * Holds the state that the likelihood fit of a Design III model works on: effect flags and values,
 * epistasis weights, start values and one coefficient row per distinct QTL configuration. Effects
 * are stored twice, as full arrays by kind and as the packed vector beta of the active ones, and
 * PackEffects and UnpackEffects copy between the two through the index list active. Positions feed
 * qtlprob, qtlprob feeds the configurations, and these feed the coefficients; a change at one
 * stage reaches the next when that stage's function is run again.
 */
#include "analyses/mim/mim_design3_model.h"

#include <cmath>

#include "analyses/mim/ft_genotype_probabilities.h"
#include "analyses/mim/mim_data.h"
#include "foundation/missing_value.h"

namespace {

constexpr double kAdditiveCodes[3] = {1.0, 0.0, -1.0};

// Mean and standard deviation (divisor count - 1) of the present values.
void PresentMeanSd(const std::vector<double>& values, double& mean, double& sd) {
  double sum = 0.0;
  int count = 0;
  for (double v : values) {
    if (!IsPresentTraitValue(v)) continue;
    sum += v;
    ++count;
  }
  mean = sum / count;
  double squares = 0.0;
  for (double v : values) {
    if (IsPresentTraitValue(v)) squares += (v - mean) * (v - mean);
  }
  // A finite result needs at least two present values, since the divisor is count - 1. The values
  // 2 and 4 beside a missing one give mean 3 and sd sqrt(2 / 1), about 1.414.
  sd = std::sqrt(squares / (count - 1));
}

}  // namespace

// A null model (data.qtlnum 0) is still built with one QTL, so that the per-QTL arrays have a
// slot, and nullflag marks it. Main effects start active and epistatic ones inactive, with values
// of zero. Members are initialised in their declared order, so pairnum and the arrays must stay
// declared after qtlnum.
CMimDesign3Model::CMimDesign3Model(CD3Data data)
    : qtlnum(data.qtlnum < 1 ? 1 : data.qtlnum),
      pairnum(qtlnum * (qtlnum - 1) / 2),
      generation(data.generation),
      b1trait(data.b1trait),
      b2trait(data.b2trait),
      indnum(data.indnum),
      mapfunc(data.mapfunc),
      name(std::move(data.name)),
      precision(data.precision),
      adjustw(data.adjustw),
      markers(data.markers),
      b1values(std::move(data.b1values)),
      b2values(std::move(data.b2values)),
      nullflag(data.qtlnum == 0 ? 1 : 0),
      capacity(MimConfigurationCapacity(3, qtlnum)),
      qtlchrom(qtlnum, 0),
      qtlpos(qtlnum, 0.0),
      additiveflag(qtlnum, 1),
      dominanceflag(qtlnum, 1),
      aaddflag(pairnum, 0),
      addaflag(pairnum, 0),
      additive(qtlnum, 0.0),
      dominance(qtlnum, 0.0),
      aadd(pairnum, 0.0),
      adda(pairnum, 0.0),
      pairs_(MimQtlPairs(qtlnum)) {
  // Short trait vectors are padded with the missing value and long ones cut, so later loops can
  // index both by individual up to indnum.
  b1values.resize(indnum, kMissingValue);
  b2values.resize(indnum, kMissingValue);
  // The order of these pushes is the full parameter numbering and must agree with BuildActiveList
  // and EffectValue. With m = 3 the additive effects are 0-2, dominance 3-5, AA+DD 6-8 and AD+DA
  // 9-11.
  for (int kind = 0; kind < 2; ++kind) {
    for (int q = 0; q < qtlnum; ++q) parameters_.push_back({D3ParameterKind(kind), q, -1});
  }
  for (int kind = 2; kind < 4; ++kind) {
    for (const MimQtlPair& pair : pairs_) {
      parameters_.push_back({D3ParameterKind(kind), pair.first, pair.second});
    }
  }
  // From generation 6 on, w is half the product of the two additive codes; up to generation 5 the
  // other table applies.
  const bool late = generation > 5;
  const double wide[3][3] = {{0.5, 0.0, -0.5}, {0.0, 0.0, 0.0}, {-0.5, 0.0, 0.5}};
  const double early[3][3] = {
      {5.0 / 6, 1.0 / 3, -1.0 / 6}, {1.0 / 3, -8.0 / 3, 1.0 / 3}, {-1.0 / 6, 1.0 / 3, 5.0 / 6}};
  const double adjustment[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  for (int g = 0; g < 3; ++g) {
    for (int h = 0; h < 3; ++h) {
      w_[g][h] = late ? wide[g][h] : early[g][h];
      // The adjustment touches the early table alone: w[1][1] goes from -8/3 to -2/3, and w[0][1]
      // from 1/3 to 1/6.
      if (!late && adjustw == 1) w_[g][h] /= adjustment[g][h];
    }
  }
  for (int i = 0; i < indnum; ++i) everyone_.push_back(i);
  qtlprob.assign(static_cast<size_t>(qtlnum) * indnum * 3, 0.0);
  g1.assign(indnum, 0.0);
  g2.assign(indnum, 0.0);
  effcount[0] = qtlnum;
  effcount[1] = qtlnum;
  BuildActiveList();
  ComputeStartValues();
}

void CMimDesign3Model::ComputeStartValues() {
  PresentMeanSd(b1values, mu1, s1);
  PresentMeanSd(b2values, mu2, s2);
}

// A position past the end moves back to 0.1 before the last marker, so 120 on a chromosome ending
// at 100 becomes 99.9. A chromosome number outside the map is stored with no upper limit on its
// position. qtlprob is not refilled here.
void CMimDesign3Model::SetQtlPositions(const int* chromosome, const double* position) {
  for (int q = 0; q < qtlnum; ++q) {
    const int c = chromosome[q];
    double x = position[q];
    if (x < 0.0) x = 0.0;
    if (c >= 0 && c < markers->chrnum && markers->mknum[c] > 0) {
      const double last = markers->mkpos[c][markers->mknum[c] - 1];
      if (x > last - 0.1) x = last - 0.1;
    }
    qtlchrom[q] = c;
    qtlpos[q] = x;
  }
}

// Updates the flags and counts but not active, paramnum or beta, which keep their old contents
// until PackEffects runs.
void CMimDesign3Model::SetMainEffects(const int* additiveFlags, const int* dominanceFlags) {
  additiveflag.assign(additiveFlags, additiveFlags + qtlnum);
  dominanceflag.assign(dominanceFlags, dominanceFlags + qtlnum);
  effcount[0] = CountActiveFlags(additiveflag);
  effcount[1] = CountActiveFlags(dominanceflag);
}

void CMimDesign3Model::SetEpistasis(const int* aaddFlags, const int* addaFlags) {
  aaddflag.assign(aaddFlags, aaddFlags + pairnum);
  addaflag.assign(addaFlags, addaFlags + pairnum);
  effcount[2] = CountActiveFlags(aaddflag);
  effcount[3] = CountActiveFlags(addaflag);
}

// Walks the four flag arrays in the full numbering and keeps the numbers whose flag is exactly 1.
// For m = 2 with additive {1, 0}, dominance {1, 1}, AA+DD {1} and AD+DA {0}, active becomes 0, 2,
// 3, 4.
void CMimDesign3Model::BuildActiveList() {
  active.clear();
  const std::vector<int>* flags[4] = {&additiveflag, &dominanceflag, &aaddflag, &addaflag};
  int number = 0;
  for (const std::vector<int>* kind : flags) {
    for (int flag : *kind) {
      if (flag == 1) active.push_back(number);
      ++number;
    }
  }
  paramnum = static_cast<int>(active.size());
  // The resize keeps old entries by place, not by effect, so beta has no meaning after a flag
  // change until PackEffects fills it.
  beta.resize(paramnum);
}

// Subtracts the sizes of the preceding kinds to reach the right array: with m = 3, k = 7 is
// aadd[1] and k = 10 is adda[1]. It returns a reference, so the same lookup serves reading and
// writing.
double& CMimDesign3Model::EffectValue(int k) {
  const int m = qtlnum;
  if (k < m) return additive[k];
  if (k < 2 * m) return dominance[k - m];
  if (k < 2 * m + pairnum) return aadd[k - 2 * m];
  return adda[k - 2 * m - pairnum];
}

void CMimDesign3Model::PackEffects() {
  BuildActiveList();
  for (int k = 0; k < paramnum; ++k) beta[k] = EffectValue(active[k]);
}

// Inactive effects keep the values they had in the full arrays. active must be the list that beta
// was packed with.
void CMimDesign3Model::UnpackEffects() {
  for (int k = 0; k < paramnum; ++k) EffectValue(active[k]) = beta[k];
}

void CMimDesign3Model::SetAllEffects(double value) {
  for (std::vector<double>* values : {&additive, &dominance, &aadd, &adda}) {
    std::fill(values->begin(), values->end(), value);
  }
  PackEffects();
  ComputeStartValues();
}

// Unlike SetAllEffects, this leaves the means and standard deviations as they are.
void CMimDesign3Model::SetEffects(const double* additiveValues, const double* dominanceValues,
                                  const double* aaddValues, const double* addaValues) {
  additive.assign(additiveValues, additiveValues + qtlnum);
  dominance.assign(dominanceValues, dominanceValues + qtlnum);
  aadd.assign(aaddValues, aaddValues + pairnum);
  adda.assign(addaValues, addaValues + pairnum);
  PackEffects();
}

// Writes c1 only; c2 follows from secondSign_. For codes {0, 2} the additive entries are 1 and -1,
// and the pair entry is w[0][2], which is -1/6 in the early table without adjustment and -0.5 in
// the late one.
void CMimDesign3Model::FillCoefficients(const uint8_t* codes, double* c1) const {
  for (int k = 0; k < paramnum; ++k) {
    const Parameter& parameter = parameters_[active[k]];
    c1[k] = parameter.second < 0 ? kAdditiveCodes[codes[parameter.first]]
                                 : w_[codes[parameter.first]][codes[parameter.second]];
  }
}

void CMimDesign3Model::FillQtlGenotypeProbabilities() {
  FillFtQtlGenotypeProbabilities(*markers, generation, mapfunc, qtlnum, qtlchrom.data(),
                                 qtlpos.data(), everyone_, qtlprob.data());
}

void CMimDesign3Model::EnumerateConfigurations() {
  configurations_.Enumerate(qtlnum, 3, indnum, qtlprob.data(), precision, capacity);
}

// Needs qtlprob filled and the active list up to date, because each buffer is sized by the number
// of distinct configurations or by paramnum. Coefficients are stored once per distinct
// configuration, so individuals who share one also share its row.
void CMimDesign3Model::PrepareConfigurations() {
  EnumerateConfigurations();
  const int distinct = configurations_.Distinct();
  coefficients_.resize(static_cast<size_t>(distinct) * paramnum);
  for (int d = 0; d < distinct; ++d) {
    FillCoefficients(configurations_.Codes(d),
                     coefficients_.data() + static_cast<size_t>(d) * paramnum);
  }
  for (std::vector<double>* perConfiguration :
       {&value1_, &value2_, &weight1_, &weight2_, &residual1_, &residual2_}) {
    perConfiguration->resize(distinct);
  }
  for (std::vector<double>* matrix : {&s1mat_, &s2mat_}) {
    matrix->resize(static_cast<size_t>(paramnum) * paramnum);
  }
  r1_.resize(paramnum);
  r2_.resize(paramnum);
  secondSign_.resize(paramnum);
  for (int k = 0; k < paramnum; ++k) {
    const D3ParameterKind kind = parameters_[active[k]].kind;
    // Dominance and AD+DA effects change sign between the two backcrosses, so one sign per
    // parameter replaces a second coefficient table.
    secondSign_[k] = kind == kD3Dominance || kind == kD3AdDa ? -1.0 : 1.0;
  }
}
