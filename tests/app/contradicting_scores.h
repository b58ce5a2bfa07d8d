#pragma once
// An example's source text in which one chromosome holds scores that no
// genotype gives: its markers ("c4m1", "c4m2", ... for chromosome "c4")
// stand in pairs at one position (each even-numbered marker moved to the
// position of the marker before it), and at each pair the first individual
// is scored `homozygote` (the first parent's, AA in a backcross to P1) at
// the first marker and `partly_known` (a-, not AA) at the second. The
// interval mapping fits beside such a pair fail, so every fit of the
// chromosome fails.

#include <sstream>
#include <string>

inline std::string WithContradictingScores(const std::string& example,
                                           const std::string& chromosome,
                                           const std::string& homozygote,
                                           const std::string& partly_known) {
  std::istringstream lines(example);
  std::string text;
  bool in_map = false;
  bool in_markers = false;
  std::string position;  // of the last odd-numbered marker of the chromosome
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    std::string value;
    words >> name >> value;
    const bool on_chromosome = name.starts_with(chromosome + "m");
    const bool even = on_chromosome && std::stoi(name.substr(chromosome.size() + 1)) % 2 == 0;
    if (name == "-Chromosome") in_map = value == chromosome;
    if (name == "-stop") in_map = false;
    if (line.starts_with("-start markers")) in_markers = true;
    if (line.starts_with("-stop markers")) in_markers = false;
    if (in_map && on_chromosome) {
      if (!even) position = value;
      line = name + " " + position;
    } else if (in_markers && on_chromosome && !value.empty()) {
      // A marker's row begins on its name's line with the first individual.
      line.replace(line.find(value, name.size()), value.size(),
                   even ? partly_known : homozygote);
    }
    text += line + "\n";
  }
  return text;
}
