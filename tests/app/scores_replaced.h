#pragma once
// An example's source text with the genotype scores of one chromosome's
// markers changed: every score `from` of the markers whose names begin
// with the chromosome's name and "m" ("c4m1", "c4m2", ...) becomes `to`.
// "AA" to "aa" on a backcross to P1 gives a chromosome of scores that the
// cross cannot produce, on which every fit of the scans fails.

#include <sstream>
#include <string>

inline std::string WithScoresReplaced(const std::string& example, const std::string& chromosome,
                                      const std::string& from, const std::string& to) {
  std::istringstream lines(example);
  std::string text;
  bool in_markers = false;
  bool on_chromosome = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("-start markers")) in_markers = true;
    if (line.starts_with("-stop markers")) in_markers = false;
    // A marker's scores begin on its name's line and go on over lines that
    // begin with a blank.
    const bool name_line = !line.empty() && line[0] != ' ' && line[0] != '\t';
    if (in_markers && name_line) on_chromosome = line.starts_with(chromosome + "m");
    if (in_markers && on_chromosome && !line.empty()) {
      std::istringstream words(line);
      std::string changed = name_line ? "" : "       ";
      std::string word;
      for (bool first = true; words >> word; first = false) {
        if (!first || !name_line) changed += " ";
        changed += first && name_line ? word : word == from ? to : word;
      }
      line = changed;
    }
    text += line + "\n";
  }
  return text;
}
