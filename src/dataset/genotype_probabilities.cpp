#include "dataset/genotype_probabilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/map_functions.h"
#include "foundation/text_case.h"
#include "foundation/whole_file.h"

namespace {

// The decimal value of the text behind its first n characters.
int ValueAfter(const std::string& text, size_t n) {
  return n <= text.size() ? std::atoi(text.c_str() + n) : 0;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Generations of "T(SFm)SFn": m between "T(SF" and the first ")", n behind
// the first "SF" from the fifth character on; the smaller one first, and
// the second always later.
void ParseSelfedTestCross(const std::string& text, int& first, int& second) {
  const size_t close = text.find(')');
  second = close == std::string::npos ? 0 : std::atoi(text.substr(4, close - 4).c_str());
  const size_t selfed = text.find("SF", 4);
  first = selfed == std::string::npos ? 0 : ValueAfter(text, selfed + 2);
  if (second < first) std::swap(first, second);
  if (second == first) ++second;
}

// Transition matrix between two loci after selfing to generation t (t >= 2).
void FillSelfedMatrix(CMatrix& m, int t, double r) {
  const double h = std::pow(2.0, t - 1);
  const double q = std::pow(2.0, t - 2) * std::pow(0.5 - r * (1.0 - r), t - 1);
  const double e = h * std::pow(0.5 - r, t) / (1.0 + 2.0 * r);
  const double same = (q + h / (1.0 + 2.0 * r) - 1.0 - e) / (h - 1.0);
  const double toHet = (1.0 - 2.0 * q) / (h - 1.0);
  const double opposite = (q + e + 2.0 * h * r / (1.0 + 2.0 * r) - 1.0) / (h - 1.0);
  m(0, 0) = m(2, 2) = same;
  m(0, 1) = m(2, 1) = toHet;
  m(0, 2) = m(2, 0) = opposite;
  m(1, 0) = m(1, 2) = 0.5 - q;
  m(1, 1) = 2.0 * q;
}

// Selfed matrix of generation 2 at fraction R.
void FillSecondGenerationMatrix(CMatrix& m, double R) {
  const double s = 1.0 - R;
  m(0, 0) = m(2, 2) = s * s;
  m(0, 1) = m(2, 1) = 2.0 * R * s;
  m(0, 2) = m(2, 0) = R * R;
  m(1, 0) = m(1, 2) = R * s;
  m(1, 1) = R * R + s * s;
}

void FillTwoClassMatrix(CMatrix& m, double stay, double leave, double back, double home) {
  m(0, 0) = stay;
  m(0, 1) = leave;
  m(1, 0) = back;
  m(1, 1) = home;
}

// Class masks: which classes a genotype allows (diagonal 1).
std::vector<CMatrix> MakeMasks(int classCount) {
  const std::vector<std::vector<int>> allowed =
      classCount == 3
          ? std::vector<std::vector<int>>{{}, {0}, {1}, {2}, {0, 1}, {1, 2}, {0, 1, 2}}
          : std::vector<std::vector<int>>{{}, {0}, {1}, {0, 1}};
  std::vector<CMatrix> masks;
  for (const std::vector<int>& classes : allowed) {
    CMatrix mask(classCount, classCount, 0.0);
    for (int c : classes) mask(c, c) = 1.0;
    masks.push_back(mask);
  }
  return masks;
}

}  // namespace

void ParseCrossCode(std::string crossText, int& crossCode, int& firstGeneration,
                    int& secondGeneration, int& classCount) {
  const std::string text = UpperCased(Trimmed(crossText));
  secondGeneration = -1;
  classCount = 2;
  struct Rule {
    const char* prefix;
    int code;
    int classes;
    size_t valueFrom;  // 0: the generation is fixed
    int minimum;       // lowest generation, or the fixed one
  };
  static const Rule kRules[] = {
      {"SF", 1, 3, 2, 2},       {"RF", 2, 3, 2, 2},       {"RI1", 3, 3, 0, -1},
      {"T(B1)SF", 4, 2, 7, 2},  {"T(B2)SF", 42, 2, 7, 2}, {"T(B1)RF", 5, 2, 7, 2},
      {"T(B2)RF", 52, 2, 7, 2},
  };
  for (const Rule& rule : kRules) {
    if (!text.starts_with(rule.prefix)) continue;
    crossCode = rule.code;
    classCount = rule.classes;
    firstGeneration = rule.valueFrom ? std::max(ValueAfter(text, rule.valueFrom), rule.minimum) : rule.minimum;
    return;
  }
  if (text.starts_with("B1") || text.starts_with("B2")) {
    const bool plain = text.size() == 2;
    const bool first = text[1] == '1';
    crossCode = plain ? (first ? 6 : 61) : (first ? 62 : 63);
    firstGeneration = plain ? 1 : std::max(ValueAfter(text, 2), 1);
    return;
  }
  if (text.starts_with("RI0") || text.starts_with("RI2")) {
    const bool inbred = text[2] == '0';
    crossCode = inbred ? 7 : 8;
    classCount = inbred ? 2 : 3;
    firstGeneration = -1;
    return;
  }
  if (text.starts_with("T(SF")) {
    crossCode = 9;
    classCount = 3;
    ParseSelfedTestCross(text, firstGeneration, secondGeneration);
  }
}

void FillTransitionMatrices(CMatrix& m, int crossCode, int firstGeneration, double r) {
  r = std::max(r, 0.0);
  const int t = std::max(firstGeneration, 2);
  switch (crossCode) {
    case 1:
    case 9:
      FillSelfedMatrix(m, t, r);
      break;
    case 2:
      FillSecondGenerationMatrix(m, 0.5 - 0.5 * (1.0 - 2.0 * r) * std::pow(1.0 - r, t - 2));
      break;
    case 3: {
      // The middle column (Aa) is never written.
      const double stay = 1.0 / (1.0 + 2.0 * r);
      const double leave = 2.0 * r / (1.0 + 2.0 * r);
      m(0, 0) = m(2, 2) = stay;
      m(0, 2) = m(2, 0) = leave;
      m(1, 0) = m(1, 2) = 0.5;
      break;
    }
    case 8:
      for (int row = 0; row < 3; ++row) m(row, 0) = m(row, 2) = 0.5;
      break;
    case 4:
    case 42: {
      const double p = std::pow(0.5 - r, t);
      const double d = p + (1.0 - p) / (1.0 + 2.0 * r);
      const double e = (2.0 * r + p) / (1.0 + 2.0 * r) - p;
      FillTwoClassMatrix(m, d, e, e, d);
      break;
    }
    case 5:
    case 52: {
      const double h = std::pow(r, t + 1);
      FillTwoClassMatrix(m, 1.0 - h, h, h, 1.0 - h);
      break;
    }
    case 6:
    case 7:
    case 61:
    case 62:
    case 63: {
      const int s = std::max(firstGeneration, 1);
      const double w = std::pow(1.0 - r, s);
      const double l = std::pow(2.0, s);
      FillTwoClassMatrix(m, w, 1.0 - w, (1.0 - w) / (l - 1.0), (w + l - 2.0) / (l - 1.0));
      break;
    }
    default:
      break;
  }
}

void FillTransitionMatrix(CMatrix& m, double firstGeneration, double secondGeneration) {
  if (!(secondGeneration > firstGeneration)) return;
  const double k = secondGeneration - firstGeneration;
  const double het = std::pow(0.5, k);
  const double hom = 0.5 - std::pow(0.5, k + 1.0);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m(row, col) = 0.0;
  }
  m(0, 0) = 1.0;
  m(1, 0) = hom;
  m(1, 1) = het;
  m(1, 2) = hom;
  m(2, 2) = 1.0;
}

double DistanceToRecombination(double distance, const std::string& mapFunction) {
  return RecombinationFraction(distance / 100.0, mapFunction == "1");
}

void CGenoProbTest::SetInitialFrequencies(CMatrix& frequencies, int crossCode,
                                          int firstGeneration) const {
  const double b = firstGeneration < 1 ? 1.0 : std::pow(2.0, firstGeneration);
  std::vector<double> values;
  switch (crossCode) {
    case 1:
    case 9:
      values = {0.5 - 1.0 / b, 2.0 / b, 0.5 - 1.0 / b};
      break;
    case 2:
    case 8:
      values = {0.25, 0.5, 0.25};
      break;
    case 3:
      values = {0.5, 0.0, 0.5};
      break;
    case 4:
    case 5:
    case 42:
    case 52:
    case 7:
      values = {0.5, 0.5};
      break;
    case 6:
    case 61:
    case 62:
    case 63:
      values = {1.0 / b, 1.0 - 1.0 / b};
      break;
    default:
      break;
  }
  for (int k = 0; k < static_cast<int>(values.size()) && k < frequencies.Rows(); ++k) {
    frequencies(k, 0) = values[k];
  }
}

void CGenoProbTest::Run(const CSourceData& data) {
  m_data = &data;
  m_traitCount = data.m_traitCount;
  m_individualCount = data.m_sampleSize;
  m_totalMarkers = data.m_totalMarkers;
  m_chromosomeCount = data.m_chromosomeCount;
  m_markerCounts.assign(data.m_markerCounts.begin(), data.m_markerCounts.begin() + m_chromosomeCount);
  m_crossText = data.m_crossType;

  m_crossCode = 0;
  ParseCrossCode(m_crossText, m_crossCode, m_firstGeneration, m_secondGeneration, m_classCount);
  // There are no frequencies or transitions for a cross the grammar does
  // not know, so there is nothing to compute.
  if (m_crossCode == 0) return;

  m_frequencies = CMatrix(m_classCount, 1, 0.0);
  SetInitialFrequencies(m_frequencies, m_crossCode, m_firstGeneration);
  m_transition = CMatrix(m_classCount, m_classCount, 0.0);
  m_masks = MakeMasks(m_classCount);
  m_ones = CMatrix(m_classCount, 1, 1.0);

  m_recombinations.assign(static_cast<size_t>(m_chromosomeCount), {});
  for (int c = 0; c < m_chromosomeCount; ++c) {
    m_recombinations[c].assign(static_cast<size_t>(std::max(m_markerCounts[c] - 1, 0)), 0.0);
  }
  m_probabilities.assign(3, std::vector<std::vector<std::vector<double>>>(
                                static_cast<size_t>(m_individualCount)));
  for (auto& plane : m_probabilities) {
    for (auto& individual : plane) {
      individual.resize(static_cast<size_t>(m_chromosomeCount));
      for (int c = 0; c < m_chromosomeCount; ++c) {
        individual[c].assign(static_cast<size_t>(m_markerCounts[c]), 0.0);
      }
    }
  }

  ComputeRecombinations();
  ComputeProbabilities();
  WriteCsv();
}

void CGenoProbTest::ComputeRecombinations() {
  const bool positions = LowerCased(m_data->m_mapType).starts_with("pos");
  for (int c = 0; c < m_chromosomeCount; ++c) {
    const auto& markers = m_data->m_markers[c];
    for (int k = 1; k < m_markerCounts[c]; ++k) {
      const double d = positions ? markers[k].m_position - markers[k - 1].m_position
                                 : markers[k - 1].m_position;
      m_recombinations[c][k - 1] = DistanceToRecombination(d, m_data->m_mapFunction);
    }
  }
}

const std::string& CGenoProbTest::Genotype(int individual, int chromosome, int marker) const {
  return m_data->m_markers[chromosome][marker].m_genotypes[individual];
}

int CGenoProbTest::FindGenotypeIndex(const std::string& genotype) const {
  for (int k = 0; k < kTranslationTableRows - 1; ++k) {
    if (genotype == m_data->m_genotypeSymbols[k]) return k;
  }
  return kTranslationTableRows - 1;
}

int CGenoProbTest::MapGenotypeIndex(int genotypeIndex) const {
  // Selectors by genotype index AA, Aa, aa, A- (not aa), a- (not AA), --.
  // 3 classes: 0 AA, 1 Aa, 2 aa, 3 {AA, Aa}, 4 {Aa, aa}, 5 all.
  // 2 classes: 0 first, 1 second, 2 both; -1 a genotype the cross cannot
  // have (its mask allows no class). AA and aa in crosses without them, and
  // Aa in RI0, keep the codes the cross table gives them.
  static constexpr int kAaClasses[6] = {0, 1, 2, 2, 1, 2};    // AA, Aa
  static constexpr int kLowerClasses[6] = {-1, 0, 1, 0, 2, 2};  // Aa, aa
  static constexpr int kInbred[6] = {0, 0, 1, 0, 1, 2};       // AA, aa
  if (genotypeIndex < 0 || genotypeIndex > 5) genotypeIndex = 5;
  switch (m_crossCode) {
    case 4:
    case 5:
    case 6:
    case 62:
      return kAaClasses[genotypeIndex];
    case 42:
    case 52:
    case 61:
    case 63:
      return kLowerClasses[genotypeIndex];
    case 7:
      return kInbred[genotypeIndex];
    default:
      return genotypeIndex;
  }
}

const CMatrix& CGenoProbTest::MaskOf(int genotypeIndex) const {
  return m_masks[static_cast<size_t>(MapGenotypeIndex(genotypeIndex) + 1)];
}

void CGenoProbTest::LeftVector(int genotypeIndex, int individual, int chromosome, int marker,
                               CMatrix& out) {
  CMatrix a = MaskOf(genotypeIndex);
  for (int k = marker - 1; k >= 0; --k) {
    const int g = FindGenotypeIndex(Genotype(individual, chromosome, k));
    FillTransitionMatrices(m_transition, m_crossCode, m_firstGeneration,
                           m_recombinations[chromosome][k]);
    a = a * m_transition * MaskOf(g);
    if (g <= 2) break;
  }
  out = a * m_ones;
}

void CGenoProbTest::RightVector(int individual, int chromosome, int marker, CMatrix& out) {
  CMatrix a = m_masks.back();
  for (int k = marker + 1; k < m_markerCounts[chromosome]; ++k) {
    const int g = FindGenotypeIndex(Genotype(individual, chromosome, k));
    FillTransitionMatrices(m_transition, m_crossCode, m_firstGeneration,
                           m_recombinations[chromosome][k - 1]);
    a = a * m_transition * MaskOf(g);
    if (g <= 2) break;
  }
  out = a * m_ones;
}

void CGenoProbTest::ComputeProbabilities() {
  CMatrix further(3, 3, 0.0);
  if (m_crossCode == 9) FillTransitionMatrix(further, m_firstGeneration, m_secondGeneration);
  CMatrix left;
  CMatrix right;
  std::vector<double> numerator(static_cast<size_t>(m_classCount));
  for (int i = 0; i < m_individualCount; ++i) {
    for (int c = 0; c < m_chromosomeCount; ++c) {
      for (int j = 0; j < m_markerCounts[c]; ++j) {
        const int g = FindGenotypeIndex(Genotype(i, c, j));
        if (g <= 2) {
          for (auto& plane : m_probabilities) plane[i][c][j] = 0.0;
          // A class the cross does not have leaves every cell at 0.
          const int selector = MapGenotypeIndex(g);
          if (selector >= 0) m_probabilities[selector][i][c][j] = 1.0;
          continue;
        }
        LeftVector(g, i, c, j, left);
        RightVector(i, c, j, right);
        const CMatrix v = m_frequencies.ElementProduct(left.ElementProduct(right));
        double denominator = 0.0;
        for (int m = 0; m < m_classCount; ++m) denominator += v(m, 0);
        for (int m = 0; m < m_classCount; ++m) {
          if (m_crossCode != 9) {
            numerator[m] = v(m, 0);
            continue;
          }
          numerator[m] = 0.0;
          for (int l = 0; l < m_classCount; ++l) numerator[m] += further(l, m) * v(l, 0);
        }
        // Genotypes the cross cannot produce give no distribution: 0 in
        // every cell.
        for (int m = 0; m < m_classCount; ++m) {
          m_probabilities[m][i][c][j] = denominator > 0.0 ? numerator[m] / denominator : 0.0;
        }
      }
    }
  }
}

void CGenoProbTest::WriteCsv() const {
  const char* cellsOfMarker = m_classCount == 3 ? "%s,,," : "%s,,";
  std::string text;
  for (int c = 0; c < m_chromosomeCount; ++c) {
    for (int j = 0; j < m_markerCounts[c]; ++j) {
      text += FormatText(cellsOfMarker, FormatText("CM%d-%d", c + 1, j + 1).c_str());
    }
  }
  text += '\n';
  for (int i = 0; i < m_individualCount; ++i) {
    for (int c = 0; c < m_chromosomeCount; ++c) {
      for (int j = 0; j < m_markerCounts[c]; ++j) {
        for (int m = 0; m < m_classCount; ++m) text += FormatText("%f,", m_probabilities[m][i][c][j]);
      }
    }
    text += '\n';
  }
  WriteTextFile(text, kGenoProbFileName);
}
