#pragma once
// Crosses with an ordinal trait simulated inside the tests: evenly spaced
// markers, genotypes drawn gamete by gamete with Haldane's recombination
// fractions, and a category made by cutting a liability (the QTL effects
// plus logistic noise, so the proportional-odds model holds exactly) at
// fixed cut points. The cross becomes a category block directly, or ".mcd"
// text whose first other trait holds the categories as "1", "2", ...

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../scan/simulated_cross.h"
#include "analyses/category/category_searches.h"
#include "analyses/category/category_trait_data.h"
#include "foundation/format_text.h"

struct OrdinalQtl {
  int chromosome = 0;  // from 0
  double position = 0.0;
  double effect = 0.0;  // per A allele, on the liability
};

struct OrdinalCrossSpec {
  bool intercross = false;  // SF2 when true, else B1
  int individuals = 300;
  int chromosomes = 1;
  int markers = 11;
  double spacing = 10.0;
  double start = 0.0;  // cM of each chromosome's first marker
  std::vector<OrdinalQtl> qtl;
  std::vector<double> cutPoints{-0.5, 0.5};  // categories = cut points + 1
  double missingShare = 0.0;                 // markers left unscored
  int traits = 1;                            // quantitative traits, each the categories
  std::vector<int> withoutGrade;             // individuals whose other trait is "."
  int xChromosome = 0;                       // 1-based number of the X chromosome; 0 none
  int singleMarkerChromosome = 0;            // 1-based; its first marker alone in the text; 0 none
  std::uint32_t seed = 4242;
};

struct OrdinalCross {
  OrdinalCrossSpec spec;
  // [chromosome][individual][marker]: A alleles (0, 1, 2), -1 when unscored.
  std::vector<std::vector<std::vector<int>>> alleles;
  std::vector<int> categories;  // [individual]
};

inline OrdinalCross SimulateOrdinalCross(const OrdinalCrossSpec& spec) {
  TestRandom random(spec.seed);
  OrdinalCross cross{spec, {}, {}};
  const int n = spec.individuals;
  cross.alleles.assign(spec.chromosomes, std::vector<std::vector<int>>(n));
  std::vector<double> liability(n, 0.0);
  // One gamete of chromosome c: an allele per marker and per QTL of c.
  const auto gamete = [&](int c, std::vector<int>& markers, std::vector<int>& qtl) {
    struct Locus {
      double position;
      int qtl;  // -1 for a marker
    };
    std::vector<Locus> loci;
    for (int m = 0; m < spec.markers; ++m) loci.push_back({spec.start + m * spec.spacing, -1});
    for (int q = 0; q < static_cast<int>(spec.qtl.size()); ++q) {
      if (spec.qtl[q].chromosome == c) loci.push_back({spec.qtl[q].position, q});
    }
    std::stable_sort(loci.begin(), loci.end(),
                     [](const Locus& a, const Locus& b) { return a.position < b.position; });
    int allele = random.Uniform() < 0.5 ? 0 : 1;
    double previous = loci.front().position;
    int marker = 0;
    for (const Locus& locus : loci) {
      if (random.Uniform() < HaldaneRecombination(locus.position - previous)) allele ^= 1;
      previous = locus.position;
      if (locus.qtl < 0) {
        markers[marker++] = allele;
      } else {
        qtl[locus.qtl] = allele;
      }
    }
  };
  std::vector<int> first(spec.markers), second(spec.markers);
  std::vector<int> qtlFirst(spec.qtl.size()), qtlSecond(spec.qtl.size());
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < spec.chromosomes; ++c) {
      gamete(c, first, qtlFirst);
      if (spec.intercross) {
        gamete(c, second, qtlSecond);
      } else {
        std::fill(second.begin(), second.end(), 1);  // the backcross parent gives A
        std::fill(qtlSecond.begin(), qtlSecond.end(), 1);
      }
      std::vector<int>& row = cross.alleles[c][i];
      row.resize(spec.markers);
      for (int m = 0; m < spec.markers; ++m) {
        row[m] = random.Uniform() < spec.missingShare ? -1 : first[m] + second[m];
      }
      for (std::size_t q = 0; q < spec.qtl.size(); ++q) {
        if (spec.qtl[q].chromosome == c) {
          liability[i] += spec.qtl[q].effect * (qtlFirst[q] + qtlSecond[q]);
        }
      }
    }
    const double u = random.Uniform();
    liability[i] += std::log(u / (1.0 - u));
  }
  // Centre the liability so that the cut points split it sensibly.
  double mean = 0.0;
  for (double value : liability) mean += value / n;
  for (int i = 0; i < n; ++i) {
    int category = 0;
    for (double cut : spec.cutPoints) category += liability[i] - mean > cut ? 1 : 0;
    cross.categories.push_back(category);
  }
  return cross;
}

// P(QTL genotype | flanking genotypes) by enumerating the two gametes of an
// F2 (or the one gamete from the F1 of a backcross, the other carrying A):
// each gamete has alleles (left, QTL, right) with recombination rL, rR. A
// flank given as -1 is unscored: every genotype of it is summed over.
inline std::vector<double> FlankingProbabilities(bool intercross, int left, int right, double rL,
                                                 double rR) {
  std::vector<double> p(intercross ? 3 : 2, 0.0);
  const auto gameteProbability = [&](int a, int q, int b) {
    return 0.5 * (a == q ? 1 - rL : rL) * (q == b ? 1 - rR : rR);
  };
  for (int a1 = 0; a1 < 2; ++a1)
    for (int q1 = 0; q1 < 2; ++q1)
      for (int b1 = 0; b1 < 2; ++b1)
        for (int a2 = 0; a2 < 2; ++a2)
          for (int q2 = 0; q2 < 2; ++q2)
            for (int b2 = 0; b2 < 2; ++b2) {
              double second = gameteProbability(a2, q2, b2);
              if (!intercross) {
                if (a2 != 1 || q2 != 1 || b2 != 1) continue;
                second = 1.0;
              }
              if ((left >= 0 && a1 + a2 != left) || (right >= 0 && b1 + b2 != right)) continue;
              p[q1 + q2 - (intercross ? 0 : 1)] += gameteProbability(a1, q1, b1) * second;
            }
  double sum = 0.0;
  for (double v : p) sum += v;
  for (double& v : p) v /= sum;
  return p;
}

// The block the fill would make from the cross (individuals unsorted):
// cross kind 1 codes AA 1, Aa 0; cross kind 2 codes the A alleles; an
// unscored marker is -1.
inline CCategoryTraitData OrdinalCrossBlock(const OrdinalCross& cross) {
  const OrdinalCrossSpec& spec = cross.spec;
  CCategoryTraitData block;
  block.m_chromosomeCount = spec.chromosomes;
  block.m_totalMarkers = spec.chromosomes * spec.markers;
  for (int c = 0; c < spec.chromosomes; ++c) {
    block.m_markerCounts.push_back(spec.markers);
    block.m_firstMarker.push_back(c * spec.markers);
    block.m_markerPositions.emplace_back();
    for (int m = 0; m < spec.markers; ++m) {
      block.m_markerPositions[c].push_back(std::trunc(spec.start + m * spec.spacing));
    }
  }
  block.m_crossKind = spec.intercross ? 2 : 1;
  block.m_sampleSize = spec.individuals;
  block.m_categoryCount = static_cast<int>(spec.cutPoints.size()) + 1;
  block.m_categoryCounts.assign(block.m_categoryCount, 0);
  for (int category : cross.categories) ++block.m_categoryCounts[category];
  block.m_categories = cross.categories;
  for (int i = 0; i < spec.individuals; ++i) {
    for (int c = 0; c < spec.chromosomes; ++c) {
      for (int allele : cross.alleles[c][i]) {
        const int code = allele < 0 ? -1 : spec.intercross ? allele : allele - 1;
        block.m_genotypes.push_back(code);
      }
    }
  }
  block.m_effects.fill(kUnfittedCategoryEffect);
  return block;
}

// ".mcd" text of the cross: genotype symbols "2" (AA), "1" (Aa), "0" (aa),
// "-" when unscored; the traits "score", "score2", ... (the categories as
// numbers) and the other trait "grade" with the categories written "1",
// "2", ... (the missing symbol "." for the individuals of withoutGrade)
// The markers of chromosome c (from 0) that the ".mcd" text holds.
inline int TextMarkerCount(const OrdinalCrossSpec& spec, int c) {
  return c + 1 == spec.singleMarkerChromosome ? 1 : spec.markers;
}

inline std::string OrdinalCrossText(const OrdinalCross& cross) {
  const OrdinalCrossSpec& spec = cross.spec;
  std::string text = "#FileID 7\n#bychromosome\n-type position\n-function 1\n-Units cM\n";
  text += FormatText("-chromosomes %d\n", spec.chromosomes);
  if (spec.xChromosome > 0) text += FormatText("-xchrom %d B1\n", spec.xChromosome);
  text += FormatText("-maximum %d\n-named yes\n-start\n", spec.markers);
  for (int c = 0; c < spec.chromosomes; ++c) {
    text += FormatText("-Chromosome c%d\n", c + 1);
    for (int m = 0; m < TextMarkerCount(spec, c); ++m) {
      text += FormatText("c%dm%d %.2f\n", c + 1, m + 1, spec.start + m * spec.spacing);
    }
  }
  text += FormatText("-stop\n#bycross\n-SampleSize %d\n-Cross %s\n-traits %d\n-otraits 1\n",
                     spec.individuals, spec.intercross ? "SF2" : "B1", spec.traits);
  text += "-missingtrait .\n-case yes\n-TranslationTable\n";
  text += "AA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n-start markers\n";
  for (int c = 0; c < spec.chromosomes; ++c) {
    for (int m = 0; m < TextMarkerCount(spec, c); ++m) {
      text += FormatText("c%dm%d", c + 1, m + 1);
      for (int i = 0; i < spec.individuals; ++i) {
        const int allele = cross.alleles[c][i][m];
        text += allele < 0 ? " -" : FormatText(" %d", allele);
      }
      text += "\n";
    }
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 0; t < spec.traits; ++t) {
    text += t == 0 ? std::string("score") : FormatText("score%d", t + 1);
    for (int category : cross.categories) text += FormatText(" %d", category);
    text += "\n";
  }
  text += "-stop traits\n-start otraits\ngrade";
  for (int i = 0; i < spec.individuals; ++i) {
    const bool missing =
        std::find(spec.withoutGrade.begin(), spec.withoutGrade.end(), i) != spec.withoutGrade.end();
    text += missing ? std::string(" .") : FormatText(" %d", cross.categories[i] + 1);
  }
  text += "\n-stop otraits\n-quit\n-end\n";
  return text;
}

// A one-QTL profile scan of the block, at 1 cM steps, appended to `path`.
inline CategoryScanResult ScanOneQtl(const CCategoryTraitData& block, const std::string& path,
                                     int chromosomeChoice, CategoryWorkArrays& work,
                                     CategoryScanProgress& progress) {
  int position = 0;
  int chromosome = 0;
  return ScanCategoryTraitQtl(1, &position, &chromosome, block, work, path, 1, chromosomeChoice,
                              progress);
}
