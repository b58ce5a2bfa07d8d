/*
 * Turns simulated crosses into the text input the engine reads. Each writer streams its struct to
 * a file in one pass, taking the counts in the header from the containers themselves, so header
 * and sections agree. Marker scores arrive as letters, which score_of_allele_count derives from
 * allele counts.
 */
#include "cross_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace engine::testing {

void write_interval_map(const std::string& path,
                        const std::vector<IntervalMapChromosome>& chromosomes) {
  // The largest marker count stands in the header, ahead of the chromosomes, so it needs a pass of
  // its own: chromosomes of 4 and 3 markers give "-chromosomes 2" and "-maximum 4".
  std::size_t maximum = 0;
  for (const IntervalMapChromosome& c : chromosomes) maximum = std::max(maximum, c.markers.size());
  FILE* out = std::fopen(path.c_str(), "w");
  std::fprintf(out,
               "#bychromosome\n-type intervals\n-function 1\n-Units cM\n-chromosomes %zu\n"
               "-maximum %zu\n-named yes\n-start",
               chromosomes.size(), maximum);
  for (std::size_t c = 0; c < chromosomes.size(); ++c) {
    std::fprintf(out, "\n-Chromosome %zu", c + 1);
    if (chromosomes[c].left_telomere_cm > 0.0) {
      std::fprintf(out, "\n   Telomere %.10f", chromosomes[c].left_telomere_cm);
    }
    // Markers at 0, 10 and 25 cM without a right telomere come out as 10, 15 and 0.
    for (const auto& [name, cm] : chromosomes[c].markers) {
      std::fprintf(out, "\n   %s %.10f", name.c_str(), cm);
    }
  }
  std::fprintf(out, "\n-stop\n-end\n");
  std::fclose(out);
}

void write_standard_cross(const std::string& path, const StandardCross& data) {
  FILE* out = std::fopen(path.c_str(), "w");
  std::fprintf(out,
               "#bycross\n-SampleSize %d\n-Cross %s\n-traits %zu\n-otraits %zu\n-case yes\n"
               "-TranslationTable\n   AA 2 A\n   Aa 1 H\n   aa 0 B\n   A- 12 D\n   a- 10 C\n"
               "   -- -1 -\n-missingtrait .\n-start markers",
               data.individuals, data.cross.c_str(), data.traits.size(), data.other_traits.size());
  for (const auto& [name, scores] : data.markers) {
    std::fprintf(out, "\n%s", name.c_str());
    for (char score : scores) std::fprintf(out, " %c", score);
  }
  std::fprintf(out, "\n-stop markers\n-start traits");
  for (const auto& [name, values] : data.traits) {
    std::fprintf(out, "\n%s", name.c_str());
    for (double value : values) {
      // printf would write NaN as "nan", not the "." that the header declares as the missing
      // trait.
      if (std::isnan(value)) {
        std::fprintf(out, " .");
      } else {
        // 17 significant digits bring a double back unchanged when it is read.
        std::fprintf(out, " %.17g", value);
      }
    }
  }
  std::fprintf(out, "\n-stop traits");
  if (!data.other_traits.empty()) {
    std::fprintf(out, "\n-start otraits");
    for (const auto& [name, values] : data.other_traits) {
      std::fprintf(out, "\n%s", name.c_str());
      for (const std::string& value : values) std::fprintf(out, " %s", value.c_str());
    }
    std::fprintf(out, "\n-stop otraits");
  }
  std::fprintf(out, "\n-quit\n");
  std::fclose(out);
}

char score_of_allele_count(int count) {
  switch (count) {
    case 2:
      return 'A';
    case 1:
      return 'H';
    case 0:
      return 'B';
    // Negative counts land here too, so -1 scores as missing.
    default:
      return '-';
  }
}

}  // namespace engine::testing
