#pragma once
// The half-sib example (examples/halfsib.mcd) and the models of its trait
// fitted here on its probability grid, read from the grid's own file
// (examples/halfsib.prob): a line with the chromosome (from 1) of every grid
// point, a line with the points' positions in cM, then one line per
// individual with the probability of the sire's first gamete at every
// point. Each fit is the independent EM of mixture_reference.h.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../dataset/mcd_test_support.h"
#include "analyses/mim/mim_data.h"
#include "foundation/whole_file.h"
#include "mixture_reference.h"

inline std::string HalfSibExamplePath(const std::string& file) {
  return std::string(VELTRIX_TEST_DATA) + "/../../examples/" + file;
}

inline LoadedMcd LoadHalfSibExample() {
  const std::string path = HalfSibExamplePath("halfsib.mcd");
  return LoadMcdText(ReadWholeFile(path), path);
}

class HalfSibGridFile {
 public:
  HalfSibGridFile() {
    std::istringstream text(ReadWholeFile(HalfSibExamplePath("halfsib.prob")));
    std::string line;
    std::getline(text, line);
    std::istringstream labels(line);
    for (int label = 0; labels >> label;) labels_.push_back(label);
    std::getline(text, line);
    std::istringstream positions(line);
    for (double x = 0.0; positions >> x;) positions_.push_back(x);
    while (std::getline(text, line)) {
      std::istringstream values(line);
      std::vector<double> row;
      for (double p = 0.0; values >> p;) row.push_back(p);
      if (!row.empty()) first_.push_back(row);
    }
  }

  // The grid of a sample of the individuals: its individual i is the
  // file's individual individuals[i].
  HalfSibGridFile Rows(const std::vector<int>& individuals) const {
    HalfSibGridFile sample = *this;
    sample.first_.clear();
    for (int i : individuals) sample.first_.push_back(first_[i]);
    return sample;
  }

  // P(first gamete) of each individual at the grid point of chromosome c
  // (from 0) nearest x cM.
  std::vector<double> Priors(int c, double x) const {
    int nearest = -1;
    for (size_t k = 0; k < labels_.size(); ++k) {
      if (labels_[k] != c + 1) continue;
      if (nearest < 0 || std::fabs(positions_[k] - x) < std::fabs(positions_[nearest] - x)) {
        nearest = static_cast<int>(k);
      }
    }
    std::vector<double> priors;
    for (const std::vector<double>& row : first_) priors.push_back(row[nearest]);
    return priors;
  }

 private:
  std::vector<int> labels_;
  std::vector<double> positions_;
  std::vector<std::vector<double>> first_;  // [individual][point]
};

// A model of QTL (chromosome from 0, cM) with the main effect of each and
// the AA effect of the listed pairs, in that order.
struct GridModel {
  std::vector<std::pair<int, double>> qtl;
  std::vector<std::pair<int, int>> pairs;
  int Effects() const { return static_cast<int>(qtl.size() + pairs.size()); }
};

// The model fitted to the individuals with a value of `traits` with effect
// `held` (-1 for none) left out; a QTL's design value is +1/2 for the
// sire's first gamete and -1/2 for the second, a pair's the product of its
// QTL's values. Configurations whose prior is at most 1e-6 are left out.
inline ReferenceFit FitOnHalfSibGrid(const HalfSibGridFile& grid, const std::vector<double>& traits,
                                     const GridModel& model, int held = -1) {
  const int m = static_cast<int>(model.qtl.size());
  std::vector<std::vector<double>> priors;
  for (const auto& [c, x] : model.qtl) priors.push_back(grid.Priors(c, x));
  std::vector<double> y;
  std::vector<std::vector<ReferenceConfiguration>> configs;
  for (size_t i = 0; i < traits.size(); ++i) {
    if (!IsPresentTraitValue(traits[i])) continue;
    y.push_back(traits[i]);
    configs.emplace_back();
    for (int code = 0; code < (1 << m); ++code) {
      double prior = 1.0;
      std::vector<double> value(m);
      for (int q = 0; q < m; ++q) {
        const bool second = (code >> q) & 1;
        prior *= second ? 1.0 - priors[q][i] : priors[q][i];
        value[q] = second ? -0.5 : 0.5;
      }
      if (!(prior > 1e-6)) continue;
      std::vector<double> x;
      for (int e = 0; e < model.Effects(); ++e) {
        if (e == held) continue;
        if (e < m) {
          x.push_back(value[e]);
        } else {
          const auto& [a, b] = model.pairs[e - m];
          x.push_back(value[a] * value[b]);
        }
      }
      configs.back().push_back({prior, x});
    }
  }
  return MixtureReference(y, configs).Maximise();
}
