// QTL genotype probabilities of the multi-trait MIM models: each QTL's
// class probabilities given the individual's marker genotypes on its
// chromosome (or, for half-sib data, the data set's probability grid).
//
// A QTL at x between flanking markers L and R: the right-hand likelihood v
// walks from x to R and on to the first informative marker, multiplying the
// transition matrix of each interval by the emission matrix (a 0/1 diagonal)
// of the marker's genotype code; the left-hand u walks to the start of the
// chromosome the same way. The probability of class g is proportional to
// prior(g) u(g) v(g). A side without a marker contributes no information,
// and a score outside the cross's classes none either.
// Three-class data take the transitions and frequencies of their F_t line,
// selfed or random-mated (FtLineCross); two-class test crosses those of
// their own population (TwoClassCross), which also reads which two classes
// a cross holds.

#include <algorithm>
#include <array>
#include <cmath>

#include "analyses/mim/ft_line_cross.h"
#include "analyses/mim/genotype_code.h"
#include "analyses/mim/mim_data.h"
#include "analyses/mim/two_class_cross.h"
#include "analyses/multitrait_mim/mt_mim_model.h"
#include "dataset/genotype_probabilities.h"
#include "foundation/format_text.h"
#include "foundation/map_functions.h"
#include "foundation/matrix.h"

namespace {

using Matrix3 = std::array<double, 9>;  // row-major, c x c in the leading part

// Markers closer than this to the previous one are skipped by the walks.
constexpr double kCoincidentMarkers = 1e-8;

// Cross code of the shared transition matrices of two classes: the repeated
// backcross.
constexpr int kBackcrossCode = 6;

// The genotype names that a marker's codes refer to (GenotypeCode): for two
// classes by the cross's side, three names or none; for three classes the
// six symbols. Two classes put the heterozygote first.
struct GenotypeNames {
  std::array<std::string, 6> names;
  bool known = false;
};

GenotypeNames NamesFor(const CMtMimData& data, int classes, TwoClassSide side) {
  GenotypeNames result;
  const auto& s = data.symbols;
  if (classes == 3) {
    result.names = s;
    result.known = true;
    return result;
  }
  switch (side) {
    case TwoClassSide::kFirstParent:
      result.names = {s[1], s[0], s[3], "", "", ""};
      break;
    case TwoClassSide::kSecondParent:
      result.names = {s[1], s[2], s[4], "", "", ""};
      break;
    case TwoClassSide::kHomozygotes:
      result.names = {s[2], s[0], s[5], "", "", ""};
      break;
    case TwoClassSide::kUnknown:
      return result;
  }
  result.known = true;
  return result;
}

// The interval mapping classes (0 QQ, 1 Qq, 2 qq) of a two-class test
// cross's classes 0 (the heterozygote) and 1 (the tester's homozygote).
std::array<int, 2> TestCrossClasses(TwoClassSide side) {
  return {1, side == TwoClassSide::kFirstParent ? 0 : 2};
}

// The classes a genotype code allows (the emission diagonal).
void Emission(int code, int classes, double* allowed) {
  static constexpr double kTwo[3][2] = {{1, 0}, {0, 1}, {1, 1}};
  static constexpr double kThree[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          {1, 1, 0}, {0, 1, 1}, {1, 1, 1}};
  for (int g = 0; g < classes; ++g) allowed[g] = classes == 2 ? kTwo[code][g] : kThree[code][g];
}

// The crosses whose transitions the walks take: three classes their F_t
// line; two classes a test cross's own population, every other cross the
// repeated backcross of the generation.
struct WalkCrosses {
  const FtLineCross& line;
  const TwoClassCross& twoClass;
};

// The walks of one QTL: the transition matrices of its chromosome's marker
// intervals and from the QTL to its flanking markers, computed once and
// used for every individual.
class MarkerWalk {
 public:
  MarkerWalk(const CMtMimData& data, int population, int chromosome, double x, int left, int right,
             int classes, int generation, const WalkCrosses& crosses)
      : data_(data),
        population_(population),
        chromosome_(chromosome),
        left_(left),
        right_(right),
        classes_(classes),
        names_(NamesFor(data, classes, crosses.twoClass.Side())) {
    CMatrix work(classes, classes, 0.0);
    const auto transition = [&](double cM) {
      const double r = RecombinationFraction(0.01 * cM, data.mapfunc == 1);
      Matrix3 m{};
      if (classes == 3) {
        const GenotypeMatrix T = crosses.line.Transition(r);
        for (int g = 0; g < 3; ++g) {
          for (int h = 0; h < 3; ++h) m[g * 3 + h] = T[g][h];
        }
        return m;
      }
      if (crosses.twoClass.TestCross()) {
        const GenotypeMatrix T = crosses.twoClass.Transition(r);
        const std::array<int, 2> at = TestCrossClasses(crosses.twoClass.Side());
        for (int g = 0; g < 2; ++g) {
          for (int h = 0; h < 2; ++h) m[g * 3 + h] = T[at[g]][at[h]];
        }
        return m;
      }
      FillTransitionMatrices(work, kBackcrossCode, generation, r);
      for (int g = 0; g < classes; ++g) {
        for (int h = 0; h < classes; ++h) m[g * 3 + h] = work(g, h);
      }
      return m;
    };
    if (right < 0) return;  // no marker to walk from
    const std::vector<double>& pos = data.mkpos[chromosome];
    for (size_t j = 0; j + 1 < pos.size(); ++j)
      interval_.push_back(transition(pos[j + 1] - pos[j]));
    if (right >= 0) toRight_ = transition(pos[right] - x);
    if (left >= 0) toLeft_ = transition(x - pos[left]);
  }

  // The likelihood of the markers on one side of the QTL (step -1 to the
  // left, +1 to the right) for each class at the QTL.
  void SideLikelihood(int individual, int step, double* out) const {
    std::fill(out, out + classes_, 1.0);
    const int first = step > 0 ? right_ : left_;
    if (first < 0) return;
    const std::vector<double>& pos = data_.mkpos[chromosome_];
    const int n = static_cast<int>(pos.size());
    Matrix3 walk = step > 0 ? toRight_ : toLeft_;
    bool informative = Emit(walk, individual, first);
    for (int j = first; !informative && j + step >= 0 && j + step < n; j += step) {
      if (std::fabs(pos[j + step] - pos[j]) < kCoincidentMarkers) continue;
      Matrix3 next = interval_[step > 0 ? j : j - 1];
      informative = Emit(next, individual, j + step);
      walk = Multiply(walk, next);
    }
    for (int g = 0; g < classes_; ++g) {
      out[g] = 0.0;
      for (int h = 0; h < classes_; ++h) out[g] += walk[g * 3 + h];
    }
  }

 private:
  // Multiplies the columns of m by the marker's emission; true when the
  // marker is informative.
  bool Emit(Matrix3& m, int individual, int marker) const {
    int informative = 0;
    int code = classes_ == 2 ? 2 : 5;
    if (names_.known) {
      code = GenotypeCode(informative, data_.Genotype(population_, chromosome_, marker, individual),
                          names_.names.data(), classes_ == 2 ? 1 : 2);
    }
    double allowed[3];
    Emission(code, classes_, allowed);
    for (int g = 0; g < classes_; ++g) {
      for (int h = 0; h < classes_; ++h) m[g * 3 + h] *= allowed[h];
    }
    return informative == 1;
  }

  Matrix3 Multiply(const Matrix3& a, const Matrix3& b) const {
    Matrix3 c{};
    for (int g = 0; g < classes_; ++g) {
      for (int h = 0; h < classes_; ++h) {
        for (int k = 0; k < classes_; ++k) c[g * 3 + h] += a[g * 3 + k] * b[k * 3 + h];
      }
    }
    return c;
  }

  const CMtMimData& data_;
  int population_;
  int chromosome_;
  int left_;
  int right_;
  int classes_;
  GenotypeNames names_;
  std::vector<Matrix3> interval_;  // interval j: markers j and j + 1
  Matrix3 toRight_{};
  Matrix3 toLeft_{};
};

}  // namespace

void CMtMimModelBase::ClassPrior(double* prior) const {
  const TwoClassCross twoClass(m_data->crossname, std::max(m_crogenum, 1));
  if (m_crosstype == 2 && twoClass.TestCross()) {
    const std::array<int, 2> at = TestCrossClasses(twoClass.Side());
    prior[0] = twoClass.Frequencies()[at[0]];
    prior[1] = twoClass.Frequencies()[at[1]];
    return;
  }
  if (m_crosstype == 2) {
    const double het = std::ldexp(1.0, -std::max(m_crogenum, 1));
    prior[0] = het;
    prior[1] = 1.0 - het;
    return;
  }
  const GenotypeVector frequencies =
      FtLineCross(m_data->crossname, std::max(m_crogenum, 2)).Frequencies();
  std::copy(frequencies.begin(), frequencies.end(), prior);
}

bool CMtMimModelBase::ComputeQtlProbabilities() {
  const int c = m_crosstype;
  double prior[3];
  ClassPrior(prior);
  const int generation = std::max(m_crogenum, c == 2 ? 1 : 2);
  const FtLineCross line(m_data->crossname, generation);
  const TwoClassCross twoClass(m_data->crossname, generation);
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    const int n = pop.m_indnum;
    pop.qq.assign(static_cast<size_t>(pop.m_qtlnum) * n * c, 0.0);
    for (int q = 0; q < pop.m_qtlnum; ++q) {
      const int chromosome = pop.qtlchr[q];
      const double x = pop.qtlpos[q];
      if (chromosome < 0 || chromosome >= m_chrnum) {
        Fail(FormatText("QTL %d of population %d is on chromosome %d, which the map does not have",
                        q + 1, p + 1, chromosome + 1));
        return false;
      }
      int left = -1;
      int right = -1;
      FindFlankingMarkersAt(m_data->mkpos[chromosome], x, left, right);
      // Without a marker on its right the QTL lies off the map: its genotype
      // could only be the prior, so the model cannot be fitted there.
      if (right < 0) {
        const std::vector<double>& markers = m_data->mkpos[chromosome];
        Fail(FormatText("QTL %d of population %d at %g cM is not on chromosome %d (%g to %g cM)",
                        q + 1, p + 1, x, chromosome + 1, markers.empty() ? 0.0 : markers.front(),
                        markers.empty() ? 0.0 : markers.back()));
        return false;
      }
      const MarkerWalk walk(*m_data, p, chromosome, x, left, right, c, generation,
                            {line, twoClass});
      for (int i = 0; i < n; ++i) {
        double u[3];
        double v[3];
        walk.SideLikelihood(i, +1, v);
        walk.SideLikelihood(i, -1, u);
        double* row = &pop.qq[(static_cast<size_t>(q) * n + i) * c];
        double sum = 0.0;
        for (int g = 0; g < c; ++g) sum += row[g] = prior[g] * u[g] * v[g];
        for (int g = 0; g < c; ++g) row[g] = sum > 0.0 ? row[g] / sum : prior[g];
      }
    }
  }
  return true;
}

bool CMtMimModelBase::ComputeHalfSibProbabilities() {
  const int c = m_crosstype;
  double prior[3];
  ClassPrior(prior);
  const bool tables = m_data->prob && m_data->problabel && m_data->probpos && m_data->probnum;
  for (int p = 0; p < m_popnum; ++p) {
    CMtMimPopulation& pop = m_pops[p];
    const int n = pop.m_indnum;
    pop.qq.assign(static_cast<size_t>(pop.m_qtlnum) * n * c, 0.0);
    for (int q = 0; q < pop.m_qtlnum; ++q) {
      const int chromosome = pop.qtlchr[q];
      if (chromosome < 0 || chromosome >= m_chrnum) {
        Fail(FormatText("QTL %d of population %d is on chromosome %d, which the map does not have",
                        q + 1, p + 1, chromosome + 1));
        return false;
      }
      // The grid belongs to the data set's own population; other
      // populations and three-class data keep the prior.
      const bool grid = tables && c == 2 && m_data->popindex[p] == 0 && chromosome >= 0 &&
                        chromosome < static_cast<int>(m_data->prob->size()) &&
                        chromosome < static_cast<int>(m_data->problabel->size()) &&
                        chromosome < static_cast<int>(m_data->probpos->size()) &&
                        chromosome < static_cast<int>(m_data->probnum->size());
      const int point = grid ? NearestHalfSibGridPoint(
                                   (*m_data->problabel)[chromosome], (*m_data->probpos)[chromosome],
                                   (*m_data->probnum)[chromosome], chromosome, pop.qtlpos[q])
                             : 0;
      const std::vector<std::vector<double>>* table = grid ? &(*m_data->prob)[chromosome] : nullptr;
      for (int i = 0; i < n; ++i) {
        double* row = &pop.qq[(static_cast<size_t>(q) * n + i) * c];
        const bool known = table && point < static_cast<int>(table->size()) &&
                           i < static_cast<int>((*table)[point].size());
        if (known) {
          row[0] = (*table)[point][i];
          row[1] = 1.0 - row[0];
        } else {
          std::copy(prior, prior + c, row);
        }
      }
    }
  }
  return true;
}
