#pragma once
// Simulated crosses for the MIM library as ".mcd" texts: chromosomes of
// evenly spaced markers, backcross or F2 genotypes drawn along them, a trait
// made of QTL on markers plus standard normal noise, and a second trait of
// noise alone. Used by the library's tests and benchmarks.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/format_text.h"
#include "../mim/mim_fixture.h"

// A QTL of a simulated cross on a marker: its effect per allele difference
// (backcross AA - Aa; F2 half of AA - aa) and, in an F2, its dominance.
struct LibraryQtl {
  int chromosome;  // 0-based
  int marker;      // 0-based
  double additive;
  double dominance = 0.0;
};

struct LibraryCross {
  bool intercross = false;
  int individuals = 200;
  int chromosomes = 3;
  int markers = 6;
  double spacing = 10.0;
  // Where each chromosome's first marker lies (cM); none given: at 0.
  std::vector<double> starts;
  double missingMarkerRate = 0.0;
  std::uint32_t seed = 4711;
  std::vector<LibraryQtl> qtl;
  // The trait's mean beside the QTL's genetic values.
  double traitMean = 0.0;
  // Individuals whose trait value is missing.
  std::vector<int> missingTrait;
  // The cross the file names; empty: "SF2" or "B1". With `secondParent` a
  // backcross's genotypes are written as Aa and aa (a cross to the second
  // parent, "T(B2)SF3" for example) instead of AA and Aa.
  std::string crossName;
  bool secondParent = false;

  // The ".mcd" text: marker symbols 2 (AA), 1 (Aa), 0 (aa), "-" missing; the
  // trait is the QTL's genetic values plus standard normal noise; a second
  // trait is pure noise.
  std::string McdText() const {
    SimulatedMimCross cross;
    cross.intercross = intercross;
    cross.individuals = individuals;
    cross.chromosomes = chromosomes;
    cross.markers = markers;
    cross.spacing = spacing;
    TestRandom random(seed);
    cross.DrawGenotypes(random);
    std::string text = "#FileID 4711\n#bychromosome\n-type position\n-function 1\n-Units cM\n";
    text += FormatText("-chromosomes %d\n-maximum %d\n-named yes\n-start\n", chromosomes, markers);
    for (int c = 0; c < chromosomes; ++c) {
      text += FormatText("-Chromosome c%d\n", c + 1);
      const double start = c < static_cast<int>(starts.size()) ? starts[c] : 0.0;
      for (int m = 0; m < markers; ++m) {
        text += FormatText("c%dm%d %.2f\n", c + 1, m + 1, start + m * spacing);
      }
    }
    text += "-stop\n#bycross\n";
    const std::string name = !crossName.empty() ? crossName : intercross ? "SF2" : "B1";
    text += FormatText("-SampleSize %d\n-Cross %s\n-traits 2\n-otraits 0\n-missingtrait .\n",
                       individuals, name.c_str());
    text += "-case yes\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n";
    text += "-start markers\n";
    for (int c = 0; c < chromosomes; ++c) {
      for (int m = 0; m < markers; ++m) {
        text += FormatText("c%dm%d", c + 1, m + 1);
        for (int i = 0; i < individuals; ++i) {
          const bool missing = missingMarkerRate > 0.0 && random.Uniform() < missingMarkerRate;
          const int code = cross.codes[c][m][i] + (secondParent ? 1 : 0);
          text += missing ? " -" : FormatText(" %d", 2 - code);
        }
        text += "\n";
      }
    }
    text += "-stop markers\n-start traits\nsize";
    for (int i = 0; i < individuals; ++i) {
      double value = traitMean + random.Normal();
      for (const LibraryQtl& q : qtl) {
        const int code = cross.codes[q.chromosome][q.marker][i];
        value += q.additive * (1 - code) + (code == 1 ? q.dominance : 0.0);
      }
      const bool missing =
          std::find(missingTrait.begin(), missingTrait.end(), i) != missingTrait.end();
      text += missing ? " ." : FormatText(" %.5f", value);
    }
    text += "\nnoise";
    for (int i = 0; i < individuals; ++i) text += FormatText(" %.5f", random.Normal());
    text += "\n-stop traits\n-quit\n-end\n";
    return text;
  }
};

// Where the genotype line of a marker stands in a cross's ".mcd" text: the
// start of its words behind the name, and their length.
inline std::pair<size_t, size_t> MarkerGenotypeWords(const std::string& text,
                                                     const std::string& marker) {
  const size_t line = text.find("\n" + marker + " ", text.find("-start markers")) + 1;
  const size_t words = line + marker.size();
  return {words, text.find('\n', words) - words};
}

// The text with the genotype words of `marker` replaced by `genotypes`.
inline std::string WithMarkerGenotypes(std::string text, const std::string& marker,
                                       const std::string& genotypes) {
  const auto [at, length] = MarkerGenotypeWords(text, marker);
  return text.replace(at, length, genotypes);
}

// The text with the genotypes of marker `from` copied onto marker `to`.
inline std::string WithGenotypesCopied(const std::string& text, const std::string& from,
                                       const std::string& to) {
  const auto [at, length] = MarkerGenotypeWords(text, from);
  return WithMarkerGenotypes(text, to, text.substr(at, length));
}
