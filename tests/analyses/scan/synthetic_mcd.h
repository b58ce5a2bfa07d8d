#pragma once
// Small source-data texts made to measure for the analysis-run tests: any
// cross, number of chromosomes (two markers each, 20 cM apart), traits
// ("t1", "t2", ...; trait t holds t + 0.5, t + 1.25, t + 2 and t + 3) and
// other traits ("o1", ...), four individuals, and an optional X chromosome.
// A chromosome may keep its first marker alone, or have its second marker
// at 0 cM beside the first: nothing lies between its markers then.

#include <string>

#include "foundation/format_text.h"

struct SyntheticMcd {
  std::string cross = "B1";
  int chromosomes = 2;
  int traits = 2;
  int other_traits = 0;
  int x_chromosome = 0;  // 1-based; 0 none
  int single_marker_chromosome = 0;  // 1-based; 0 none
  int one_position_chromosome = 0;   // 1-based; 0 none
};

inline std::string SyntheticMcdText(const SyntheticMcd& spec) {
  std::string text = "#FileID synthetic\n#bychromosome\n-type position\n";
  text += FormatText("-chromosomes %d\n", spec.chromosomes);
  if (spec.x_chromosome > 0) text += FormatText("-xchrom %d XY\n", spec.x_chromosome);
  text += "-maximum 2\n-named yes\n-start\n";
  for (int c = 1; c <= spec.chromosomes; ++c) {
    text += FormatText("-Chromosome c%d\nm%d_1 0\n", c, c);
    if (c != spec.single_marker_chromosome)
      text += FormatText("m%d_2 %d\n", c, c == spec.one_position_chromosome ? 0 : 20);
  }
  text += "-stop\n#bycross\n-SampleSize 4\n-Cross " + spec.cross + "\n";
  text += FormatText("-traits %d\n-otraits %d\n", spec.traits, spec.other_traits);
  text += "-missingtrait .\n-TranslationTable\nAA 2 2\nAa 1 1\naa 0 0\nA- 12 12\na- 10 10\n-- -1 -\n"
          "-start markers\n";
  for (int c = 1; c <= spec.chromosomes; ++c) {
    text += FormatText("m%d_1 2 1 2 1\n", c);
    if (c != spec.single_marker_chromosome) text += FormatText("m%d_2 1 1 2 2\n", c);
  }
  text += "-stop markers\n-start traits\n";
  for (int t = 1; t <= spec.traits; ++t)
    text += FormatText("t%d %d.5 %d.25 %d %d\n", t, t, t + 1, t + 2, t + 3);
  text += "-stop traits\n";
  if (spec.other_traits > 0) {
    text += "-start otraits\n";
    for (int o = 1; o <= spec.other_traits; ++o) text += FormatText("o%d A B A B\n", o);
    text += "-stop otraits\n";
  }
  return text + "-quit\n";
}
