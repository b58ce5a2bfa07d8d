#pragma once
// Small source-data texts made to measure for the analysis-run tests: any
// cross, number of chromosomes (two markers each, 20 cM apart), traits
// ("t1", "t2", ...; trait t holds t + 0.5, t + 1.25, t + 2 and t + 3, or,
// varied, 1.5^t, 2^t, 2.5^t, 3^t, ... (individual i: (1.5 + i / 2)^t), of
// which no three traits have a singular covariance, as traits mapped
// jointly must not) and other traits ("o1", ...), four individuals (or
// more, whose scores, plain trait values and other traits repeat those of
// the first four), and an optional X chromosome (a backcross to the first
// parent, as its scores are, or named by another word).
// A chromosome may keep its first marker alone, or have its second marker
// at 0 cM beside the first: nothing lies between its markers then. One
// chromosome may have a map of its own.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/format_text.h"

struct SyntheticMcd {
  std::string cross = "B1";
  int chromosomes = 2;
  int traits = 2;
  int other_traits = 0;
  int x_chromosome = 0;  // 1-based; 0 none
  std::string x_word = "B1";         // its word on the "-xchrom" line
  int single_marker_chromosome = 0;  // 1-based; 0 none
  int one_position_chromosome = 0;   // 1-based; 0 none
  // A chromosome (1-based; 0 none) whose markers lie at these positions (cM).
  int own_map_chromosome = 0;
  std::vector<double> own_map = {};
  bool varied_traits = false;
  int individuals = 4;
};

// The positions (cM) of the markers of chromosome c (from 1).
inline std::vector<double> SyntheticMarkerPositions(const SyntheticMcd& spec, int c) {
  if (c == spec.own_map_chromosome) return spec.own_map;
  if (c == spec.single_marker_chromosome) return {0.0};
  return {0.0, c == spec.one_position_chromosome ? 0.0 : 20.0};
}

inline std::string SyntheticMcdText(const SyntheticMcd& spec) {
  std::string text = "#FileID synthetic\n#bychromosome\n-type position\n";
  text += FormatText("-chromosomes %d\n", spec.chromosomes);
  if (spec.x_chromosome > 0)
    text += FormatText("-xchrom %d %s\n", spec.x_chromosome, spec.x_word.c_str());
  std::size_t maximum = 2;
  for (int c = 1; c <= spec.chromosomes; ++c)
    maximum = std::max(maximum, SyntheticMarkerPositions(spec, c).size());
  text += FormatText("-maximum %zu\n-named yes\n-start\n", maximum);
  for (int c = 1; c <= spec.chromosomes; ++c) {
    text += FormatText("-Chromosome c%d\n", c);
    const std::vector<double> positions = SyntheticMarkerPositions(spec, c);
    for (std::size_t k = 0; k < positions.size(); ++k)
      text += FormatText("m%d_%zu %.10g\n", c, k + 1, positions[k]);
  }
  text +=
      FormatText("-stop\n#bycross\n-SampleSize %d\n-Cross ", spec.individuals) + spec.cross + "\n";
  text += FormatText("-traits %d\n-otraits %d\n", spec.traits, spec.other_traits);
  text += "-missingtrait .\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n"
          "-start markers\n";
  // The words of individual i, those of the first four repeated.
  const auto row = [&spec](const auto& word) {
    std::string words;
    for (int i = 0; i < spec.individuals; ++i) words += " " + word(i);
    return words;
  };
  for (int c = 1; c <= spec.chromosomes; ++c) {
    const std::size_t markers = SyntheticMarkerPositions(spec, c).size();
    for (std::size_t k = 0; k < markers; ++k) {
      const char* scores = k % 2 == 0 ? "2121" : "1122";
      text += FormatText("m%d_%zu", c, k + 1) +
              row([scores](int i) { return std::string(1, scores[i % 4]); }) + "\n";
    }
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 1; t <= spec.traits; ++t) {
    const auto value = [&spec, t](int i) {
      if (spec.varied_traits) return FormatText("%.10g", std::pow(1.5 + 0.5 * i, t));
      const int k = i % 4;
      if (k == 0) return FormatText("%d.5", t);
      if (k == 1) return FormatText("%d.25", t + 1);
      return FormatText("%d", t + k);
    };
    text += FormatText("t%d", t) + row(value) + "\n";
  }
  text += "-stop traits\n";
  if (spec.other_traits > 0) {
    text += "-start otraits\n";
    for (int o = 1; o <= spec.other_traits; ++o)
      text += FormatText("o%d", o) +
              row([](int i) { return std::string(i % 2 == 0 ? "A" : "B"); }) + "\n";
    text += "-stop otraits\n";
  }
  return text + "-quit\n";
}
