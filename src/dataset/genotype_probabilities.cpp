/*
 * Computes, for each individual and marker, how probable each genotype class of the cross is, and
 * writes the result as comma-separated text. Compute reads the cross, prepares frequencies, masks
 * and storage, then calls ComputeRecombinations and ComputeProbabilities in that order, since the
 * second walks the intervals the first fills. At a marker without a certain genotype, LeftVector
 * and RightVector gather the evidence of the neighbours, which is weighted by the class
 * frequencies and scaled to sum to 1. The free functions cut the three-class matrices of the
 * foundation code down to the classes the cross has.
 */
#include "dataset/genotype_probabilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "dataset/source_data.h"
#include "foundation/genotype_transitions.h"
#include "foundation/format_text.h"
#include "foundation/map_functions.h"
#include "foundation/text_case.h"
#include "foundation/whole_file.h"

namespace {

// The cross's classes among QQ (0), Qq (1) and qq (2), in the object's
// class order.
struct CrossClasses {
  // Entries of index at or beyond count are padding. For code 42, count 2 and index {1, 2, 0} make
  // class 0 Qq and class 1 qq.
  int count;
  std::array<int, 3> index;
};

CrossClasses ClassesOf(int crossCode) {
  switch (crossCode) {
    case 4:
    case 5:
    case 6:
    case 62:
      return {2, {0, 1, 0}};
    case 42:
    case 52:
    case 61:
    case 63:
      return {2, {1, 2, 0}};
    case 7:
      return {2, {0, 2, 0}};
    default:
      return {3, {0, 1, 2}};
  }
}

// The parent of the backcross and test-cross codes: the second for B2 and
// the T(B2) forms.
CrossParent ParentOf(int crossCode) {
  return crossCode == 42 || crossCode == 52 || crossCode == 61 || crossCode == 63
             ? CrossParent::kSecond
             : CrossParent::kFirst;
}

// The cross's two-locus transitions over all three classes; false for a code
// the grammar does not give.
bool CrossTransition(int crossCode, int firstGeneration, double r, GenotypeMatrix& T) {
  // The selfed and random-mated forms start at generation 2, so a smaller number counts as 2; the
  // backcross forms below accept generation 1.
  const int t = std::max(firstGeneration, 2);
  switch (crossCode) {
    case 1:
    case 9:
      T = SelfedTransition(r, t);
      return true;
    case 2:
      T = RandomUnionTransition(RandomMatedGameteFraction(r, t));
      return true;
    case 3:
      T = RecombinantInbredTransition(r, 1);
      return true;
    case 8:
      T = RecombinantInbredTransition(r, 2);
      return true;
    case 7:
      T = RecombinantInbredTransition(r, 0);
      return true;
    case 4:
    case 42:
      T = SelfedTestcrossTransition(r, t, ParentOf(crossCode));
      return true;
    case 5:
    case 52:
      T = RandomMatedTestcrossTransition(r, t, ParentOf(crossCode));
      return true;
    case 6:
    case 61:
    case 62:
    case 63:
      T = BackcrossTransition(r, std::max(firstGeneration, 1), ParentOf(crossCode));
      return true;
    default:
      return false;
  }
}

// Class masks: which classes a genotype allows (diagonal 1).
std::vector<CMatrix> MakeMasks(int classCount) {
  // The order is a contract with MapGenotypeIndex: MaskOf reads entry selector + 1, so entry 0,
  // which allows no class, answers selector -1. With three classes, selector 3 reads entry 4, {0,
  // 1}. The last entry allows every class, and RightVector starts from it.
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

void FillTransitionMatrices(CMatrix& m, int crossCode, int firstGeneration, double r) {
  GenotypeMatrix T;
  // T covers QQ, Qq and qq whatever the cross, and the loops below pick out the cross's rows and
  // columns: for code 7, m(0, 1) is T[0][2], from QQ to qq.
  if (!CrossTransition(crossCode, firstGeneration, std::max(r, 0.0), T)) return;
  const CrossClasses classes = ClassesOf(crossCode);
  for (int row = 0; row < classes.count; ++row) {
    for (int col = 0; col < classes.count; ++col) m(row, col) = T[classes.index[row]][classes.index[col]];
  }
}

void FillTransitionMatrix(CMatrix& m, double firstGeneration, double secondGeneration) {
  if (!(secondGeneration > firstGeneration)) return;
  const GenotypeMatrix selfing =
      FurtherSelfing(static_cast<int>(secondGeneration - firstGeneration));
  for (int row = 0; row < 3; ++row) {
    // Stored transposed, so that m(row, col) is the share of class row that passes to class col;
    // ComputeProbabilities sums over the rows in that sense.
    for (int col = 0; col < 3; ++col) m(row, col) = selfing[col][row];
  }
}

double DistanceToRecombination(double distance, const std::string& mapFunction) {
  // Map distances are in cM and the map functions take Morgans: 15 cM enters as 0.15.
  return RecombinationFraction(distance / 100.0, mapFunction == "1");
}

void CGenoProbTest::SetInitialFrequencies(CMatrix& frequencies, int crossCode,
                                          int firstGeneration) const {
  GenotypeVector values{};
  switch (crossCode) {
    case 1:
    case 9:
      values = SelfedFrequencies(std::max(firstGeneration, 0));
      break;
    case 2:
      values = {0.25, 0.5, 0.25};
      break;
    case 3:
    case 7:
    case 8:
      values = {0.5, 0.0, 0.5};
      break;
    case 4:
    case 5:
    case 42:
    case 52:
      values = ParentOf(crossCode) == CrossParent::kFirst ? GenotypeVector{0.5, 0.5, 0.0}
                                                          : GenotypeVector{0.0, 0.5, 0.5};
      break;
    case 6:
    case 61:
    case 62:
    case 63:
      values = BackcrossFrequencies(std::max(firstGeneration, 1), ParentOf(crossCode));
      break;
    default:
      return;
  }
  // The values above are in the order QQ, Qq, qq, and are reduced here to the cross's classes:
  // code 52 takes entries 1 and 2 of {0, 0.5, 0.5} and gets 0.5 and 0.5. An unknown code has
  // returned already, with the frequencies untouched.
  const CrossClasses classes = ClassesOf(crossCode);
  for (int k = 0; k < classes.count && k < frequencies.Rows(); ++k) {
    frequencies(k, 0) = values[classes.index[k]];
  }
}

void CGenoProbTest::Run(const CSourceData& data) {
  if (Compute(data)) WriteCsv();
}

std::vector<int> CGenoProbTest::ClassGenotypes() const {
  // Must agree with ClassesOf, which sets the class order of the matrices. It reads the code that
  // Compute stored, so it describes the cross after Compute has run.
  switch (m_crossCode) {
    case 4:
    case 5:
    case 6:
    case 62:
      return {0, 1};
    case 42:
    case 52:
    case 61:
    case 63:
      return {1, 2};
    case 7:
      return {0, 2};
    default:
      return {0, 1, 2};
  }
}

bool CGenoProbTest::Compute(const CSourceData& data) {
  // Only the address is kept, and the score lookups read through it, so the data set must outlive
  // any later use of them.
  m_data = &data;
  m_traitCount = data.m_traitCount;
  m_individualCount = data.m_sampleSize;
  m_totalMarkers = data.m_totalMarkers;
  m_chromosomeCount = data.m_chromosomeCount;
  m_markerCounts.assign(data.m_markerCounts.begin(), data.m_markerCounts.begin() + m_chromosomeCount);
  m_crossText = data.m_crossType;

  // Code 0 means a cross not recognised; the reset keeps the code of an earlier data set from
  // passing the test below.
  m_crossCode = 0;
  ParseCrossCode(m_crossText, m_crossCode, m_firstGeneration, m_secondGeneration, m_classCount);
  // There are no frequencies or transitions for a cross the grammar does
  // not know, so there is nothing to compute.
  if (m_crossCode == 0) return false;

  m_frequencies = CMatrix(m_classCount, 1, 0.0);
  SetInitialFrequencies(m_frequencies, m_crossCode, m_firstGeneration);
  m_transition = CMatrix(m_classCount, m_classCount, 0.0);
  m_masks = MakeMasks(m_classCount);
  m_ones = CMatrix(m_classCount, 1, 1.0);

  m_recombinations.assign(static_cast<size_t>(m_chromosomeCount), {});
  for (int c = 0; c < m_chromosomeCount; ++c) {
    // A chromosome of n markers has n - 1 intervals; the max keeps one without markers from asking
    // for a negative size.
    m_recombinations[c].assign(static_cast<size_t>(std::max(m_markerCounts[c] - 1, 0)), 0.0);
  }
  // Three planes even for two classes, because a selector is used as the plane number: under code
  // 4, a score of aa has selector 2, and plane 2 must exist to be written.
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
  return true;
}

void CGenoProbTest::ComputeRecombinations() {
  // The markers hold positions under every map type word but an interval
  // one, as the source-data reader reads the word ("-type cM" gives
  // positions; its map type stays as written).
  const bool positions = !LowerCased(m_data->m_mapType).starts_with("inter");
  for (int c = 0; c < m_chromosomeCount; ++c) {
    const auto& markers = m_data->m_markers[c];
    for (int k = 1; k < m_markerCounts[c]; ++k) {
      // On an interval map, m_position of a marker is the distance to the next one, so the left
      // marker holds the interval. With positions 10 and 25 the distance is 25 - 10 = 15 cM;
      // either way the fraction goes to slot k - 1.
      const double d = positions ? markers[k].m_position - markers[k - 1].m_position
                                 : markers[k - 1].m_position;
      m_recombinations[c][k - 1] = DistanceToRecombination(d, m_data->m_mapFunction);
    }
  }
}

const std::string& CGenoProbTest::Genotype(int individual, int chromosome, int marker) const {
  return m_data->m_markers[chromosome][marker].m_genotypes[individual];
}

int CGenoProbTest::ScoreIndex(int individual, int chromosome, int marker) const {
  const int index = FindGenotypeIndex(Genotype(individual, chromosome, marker));
  // Indices 3 to 5 are partly or wholly missing already and pass unchanged. A chromosome beyond
  // the end of m_scoredClasses, as when that is empty, keeps its scores as they are.
  const bool read_as_missing = index < 3 &&
                               static_cast<std::size_t>(chromosome) < m_scoredClasses.size() &&
                               !m_scoredClasses[chromosome][static_cast<std::size_t>(index)];
  return read_as_missing ? kTranslationTableRows - 1 : index;
}

int CGenoProbTest::FindGenotypeIndex(const std::string& genotype) const {
  // The last row is not compared, since no match returns its index anyway. If two rows share a
  // symbol, the first wins.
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
  // An index outside the table counts as missing, so that it allows all classes. For code 42, A-
  // (3) gives selector 0, as Aa is the one class of that cross that is not aa.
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
  // Row i of the product belongs to class i at this marker. Starting from the marker's own mask
  // clears the rows its genotype excludes; each step outward multiplies by the interval's
  // transitions and by the mask of the marker reached. The product with m_ones then sums each row,
  // over the classes at the far end, into one likelihood per class.
  CMatrix a = MaskOf(genotypeIndex);
  for (int k = marker - 1; k >= 0; --k) {
    const int g = ScoreIndex(individual, chromosome, k);
    // Fraction k lies between markers k and k + 1, the interval just crossed. From marker 3 the
    // walk uses fractions 2, 1 and 0.
    FillTransitionMatrices(m_transition, m_crossCode, m_firstGeneration,
                           m_recombinations[chromosome][k]);
    a = a * m_transition * MaskOf(g);
    // The test comes after the multiplication so that the certain marker itself counts. Once its
    // class is known, markers farther out add nothing about this one.
    if (g <= 2) break;
  }
  out = a * m_ones;
}

void CGenoProbTest::RightVector(int individual, int chromosome, int marker, CMatrix& out) {
  // The marker's own genotype is already in LeftVector, so the walk starts with every class
  // allowed. At the last marker the loop does not run and each class gets 1, which leaves the left
  // likelihood as it is.
  CMatrix a = m_masks.back();
  for (int k = marker + 1; k < m_markerCounts[chromosome]; ++k) {
    const int g = ScoreIndex(individual, chromosome, k);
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
        const int g = ScoreIndex(i, c, j);
        if (g <= 2) {
          for (auto& plane : m_probabilities) plane[i][c][j] = 0.0;
          // A class the cross does not have leaves every cell at 0.
          const int selector = MapGenotypeIndex(g);
          if (selector >= 0) m_probabilities[selector][i][c][j] = 1.0;
          continue;
        }
        LeftVector(g, i, c, j, left);
        RightVector(i, c, j, right);
        // Element by element: frequency times left times right likelihood for each class. With v =
        // (0.06, 0.02) the denominator is 0.08 and the cells become 0.75 and 0.25.
        const CMatrix v = m_frequencies.ElementProduct(left.ElementProduct(right));
        double denominator = 0.0;
        for (int m = 0; m < m_classCount; ++m) denominator += v(m, 0);
        for (int m = 0; m < m_classCount; ++m) {
          if (m_crossCode != 9) {
            numerator[m] = v(m, 0);
            continue;
          }
          numerator[m] = 0.0;
          // Code 9 carries the distribution on by further selfing: class m collects its share from
          // every class l. The denominator stays the sum of v, the total before the selfing.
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
  // The heading must span as many cells as a marker has values: the name and three commas, as in
  // "CM1-2,,,", stand over three "%f," cells. The loops over chromosome and marker run in the same
  // order in both parts, which keeps values under their names.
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
