// Regressions of trait values on genotype codes: the imputation of missing
// half-sib trait values from all markers, and the per-marker tests of the
// single-marker analysis with other traits as covariates (whose R2 is that
// of the engine's marker regression: genotypes that are not fully known
// enter with their expected codes; individuals without a trait value or
// without a value of a covariate are left out).

#include <algorithm>
#include <vector>

#include "dataset/genotype_probabilities.h"
#include "dataset/multiple_regression.h"
#include "dataset/scores_outside_cross.h"
#include "dataset/source_data.h"
#include "foundation/missing_value.h"

namespace {

// Genotype codes of every individual at every marker in map order:
// codes[i][g] for individual i and whole-map marker g.
std::vector<std::vector<int>> GenotypeCodeTable(const CSourceData& d) {
  std::vector<std::vector<int>> codes(static_cast<size_t>(d.m_sampleSize));
  for (int i = 0; i < d.m_sampleSize; ++i) {
    for (int c = 0; c < d.m_chromosomeCount; ++c) {
      for (int k = 0; k < d.m_markerCounts[c]; ++k) {
        codes[i].push_back(d.GetGenotypeCode(d.m_markers[c][k].m_genotypes[i]));
      }
    }
  }
  return codes;
}

// The single-marker regressions' genotype values, as the engine's marker
// regression takes them: a full genotype (AA, Aa, aa) its code; any other
// symbol (partly known, missing, or outside the translation table), and a
// full genotype that the cross cannot produce (read as missing, as the
// engine's cross data hold it; scores_outside_cross.h), the code expected
// from the individual's markers on its chromosome. A cross without class
// probabilities keeps the genotype codes.
class MarkerRegressionValues {
 public:
  explicit MarkerRegressionValues(const CSourceData& d)
      : data_(d), scoredClasses_(ChromosomeClasses(d)) {
    probabilities_.m_scoredClasses = scoredClasses_;
    if (!probabilities_.Compute(d)) return;
    known_ = true;
    static constexpr double kCodes[3] = {5.0, 3.0, 1.0};
    for (int genotype : probabilities_.ClassGenotypes()) classCodes_.push_back(kCodes[genotype]);
  }

  double Value(int individual, int chromosome, int marker) const {
    const std::string& symbol = data_.m_markers[chromosome][marker].m_genotypes[individual];
    const int code = data_.GetGenotypeCode(symbol);
    if (!known_ || IsScoredGenotype(symbol, chromosome)) return code;
    double expected = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < classCodes_.size(); ++k) {
      const double p = probabilities_.m_probabilities[k][individual][chromosome][marker];
      expected += p * classCodes_[k];
      total += p;
    }
    return total > 0.0 ? expected / total : code;
  }

 private:
  // A full genotype that the chromosome's scores are read in.
  bool IsScoredGenotype(const std::string& symbol, int chromosome) const {
    for (int g = 0; g < 3; ++g) {
      if (symbol == data_.m_genotypeSymbols[g]) return scoredClasses_[chromosome][g];
    }
    return false;
  }

  const CSourceData& data_;
  const std::vector<GenotypeClasses> scoredClasses_;
  CGenoProbTest probabilities_;
  bool known_ = false;
  std::vector<double> classCodes_;
};

std::vector<int> ObservedIndividuals(const std::vector<int>& missingFlags) {
  std::vector<int> observed;
  for (size_t i = 0; i < missingFlags.size(); ++i) {
    if (missingFlags[i] == 0) observed.push_back(static_cast<int>(i));
  }
  return observed;
}

}  // namespace

void CSourceData::ImputeHalfSibTraits() {
  const std::vector<std::vector<int>> codes = GenotypeCodeTable(*this);
  const int markers = GetTotalMarkerCount();
  const int records = TraitsInMemory();
  std::vector<int> flags;
  std::vector<int> missing;
  for (int t = 0; t < records; ++t) {
    int count = 0;
    GetMissingIndividuals(t, count, flags, missing);
    const std::vector<int> observed = ObservedIndividuals(flags);
    // Nothing to replace, or nothing to predict it from.
    if (count == 0 || observed.empty()) continue;

    const int rows = static_cast<int>(observed.size());
    CMatrix x(rows, markers, 0.0);
    CMatrix y(rows, 1, 0.0);
    for (int r = 0; r < rows; ++r) {
      const int i = observed[r];
      for (int g = 0; g < markers; ++g) x(r, g) = codes[i][g];
      y(r, 0) = m_traits[t].m_rawValues[i];
    }
    CMatrix b(markers + 1, 1, 0.0);
    CMatrix r2(1, 1, 0.0);
    CMatrix logRss(1, 1, 0.0);
    CMatrix p(std::max(markers, 1), 1, 0.0);
    MultipleRegressionTTest(x, y, b, r2, logRss, p);

    for (int i : missing) {
      double value = b(0, 0);
      for (int g = 0; g < markers; ++g) value += b(g + 1, 0) * codes[i][g];
      m_traits[t].m_rawValues[i] = value;
      if (!m_populations.empty() && i < static_cast<int>(m_populations[0].m_traitValues.size())) {
        m_populations[0].m_traitValues[i][t] = value;
      }
    }
  }
}

void CSourceData::ComputeMarkerTestsWithCovariates(const std::vector<int>& flags) {
  std::vector<int> covariates;
  for (int o = 0; o < m_otherTraitCount && o < static_cast<int>(flags.size()); ++o) {
    if (flags[o] == 1) covariates.push_back(o);
  }
  const int k = static_cast<int>(covariates.size());
  // An individual with a missing value of a covariate is left out of every
  // regression, as one with a missing trait value is left out of its trait's.
  std::vector<int> lacksCovariate(static_cast<size_t>(m_sampleSize), 0);
  for (int i = 0; i < m_sampleSize; ++i) {
    for (int o : covariates) {
      if (IsMissingValue(GetOtherTraitValue(i, o))) lacksCovariate[i] = 1;
    }
  }
  const int records = TraitsInMemory();
  const MarkerRegressionValues genotypeValues(*this);
  std::vector<int> missingFlags;
  std::vector<int> missing;
  for (int t = 0; t < records; ++t) {
    int count = 0;
    GetMissingIndividuals(t, count, missingFlags, missing);
    for (int i = 0; i < m_sampleSize; ++i) missingFlags[i] |= lacksCovariate[i];
    const std::vector<int> observed = ObservedIndividuals(missingFlags);
    const int rows = static_cast<int>(observed.size());

    // The covariate columns and the responses are the same for every marker.
    CMatrix x(rows, k + 1, 0.0);
    CMatrix y(rows, 1, 0.0);
    for (int r = 0; r < rows; ++r) {
      const int i = observed[r];
      for (int j = 0; j < k; ++j) x(r, j + 1) = GetOtherTraitValue(i, covariates[j]);
      y(r, 0) = m_traits[t].m_rawValues[i];
    }
    CMatrix b(k + 2, 1, 0.0);
    CMatrix r2(1, 1, 0.0);
    CMatrix logRss(1, 1, 0.0);
    CMatrix p(k + 1, 1, 0.0);
    for (int c = 0; c < m_chromosomeCount; ++c) {
      for (int j = 0; j < m_markerCounts[c]; ++j) {
        CMarkerInfo& marker = m_markers[c][j];
        SizeMarkerTests(marker);
        for (int r = 0; r < rows; ++r) x(r, 0) = genotypeValues.Value(observed[r], c, j);
        MultipleRegressionTTest(x, y, b, r2, logRss, p);
        marker.m_traitValues[t] = r2(0, 0);
      }
    }
  }
}
