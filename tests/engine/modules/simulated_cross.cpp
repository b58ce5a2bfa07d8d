/*
 * Simulates marker scores on a known map, writes data and map files from them, and reads names and
 * intervals back out of map texts. simulate_cross builds each score from two gametes; the writers
 * take pointers to its markers, so a test can reorder or rename markers while their scores stay
 * the same. Those pointers hold only as long as the SimulatedCross lives and its marker vector is
 * not changed. The readers go line by line and pass over lines of other shapes.
 */
#include "simulated_cross.h"

#include "cross_files.h"
#include "haldane.h"
#include "module_test_support.h"

namespace engine::testing {
namespace {

// A uniform deviate in [0, 1) from the generator's 32-bit output (the same on
// every platform, unlike the standard distributions).
double uniform(std::mt19937& generator) { return generator() / 4294967296.0; }

// The A alleles (1) of one gamete of the coupling F1 along a chromosome.
std::vector<int> gamete(std::mt19937& generator, int markers, double r) {
  // The same r serves every interval, which makes the markers evenly spaced.
  return f1_gamete(markers, [r](int) { return r; }, [&generator] { return uniform(generator); });
}

}  // namespace

std::vector<std::string> names_of(const MarkerOrder& order) {
  std::vector<std::string> names;
  for (const SimulatedMarker* marker : order) names.push_back(marker->name);
  return names;
}

MarkerOrder reversed(const MarkerOrder& order) { return MarkerOrder(order.rbegin(), order.rend()); }

MarkerOrder SimulatedCross::chromosome(int c) const {
  MarkerOrder result;
  // By reference, since the addresses taken must be those of the stored markers.
  for (const SimulatedMarker& marker : markers) {
    if (marker.chromosome == c) result.push_back(&marker);
  }
  return result;
}

SimulatedCross simulate_cross(const std::string& cross, int individuals,
                              const std::vector<int>& markers_per_chromosome,
                              const std::vector<double>& fractions, std::uint32_t seed) {
  SimulatedCross result;
  result.cross = cross;
  result.individuals = individuals;
  result.fractions = fractions;
  // One generator serves all draws, so the data depend on the order of the loops below:
  // chromosomes first, then individuals.
  std::mt19937 generator(seed);
  for (std::size_t c = 0; c < markers_per_chromosome.size(); ++c) {
    const int count = markers_per_chromosome[c];
    const std::size_t first = result.markers.size();
    for (int k = 1; k <= count; ++k) {
      // c = 1 and k = 3 give "b3" on chromosome 2.
      result.markers.push_back({std::string(1, static_cast<char>('a' + c)) + std::to_string(k),
                                static_cast<int>(c) + 1, k, std::string()});
    }
    // Each individual appends one letter to every marker of the chromosome, so scores[i] belongs
    // to individual i throughout.
    for (int i = 0; i < individuals; ++i) {
      const std::vector<int> first_gamete = gamete(generator, count, fractions[c]);
      // In a backcross the second gamete is all A and uses no draws, so the allele count is 1 or
      // 2, never 0. Any cross name other than "B1" is simulated as an F2.
      const std::vector<int> second_gamete =
          cross == "B1" ? std::vector<int>(static_cast<std::size_t>(count), 1)
                        : gamete(generator, count, fractions[c]);
      for (int k = 0; k < count; ++k) {
        const std::size_t j = static_cast<std::size_t>(k);
        result.markers[first + j].scores += score_of_allele_count(first_gamete[j] + second_gamete[j]);
      }
    }
  }
  return result;
}

void write_standard_data(const std::string& path, const SimulatedCross& cross,
                         const std::vector<const SimulatedMarker*>& rows,
                         const std::vector<std::string>& names) {
  StandardCross data;
  data.cross = cross.cross;
  data.individuals = cross.individuals;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    // A names list that is not empty needs an entry for every row.
    data.markers.emplace_back(names.empty() ? rows[k]->name : names[k], rows[k]->scores);
  }
  std::vector<double> weight;
  // The trait ignores the genotypes: it repeats 1 to 7 by individual number.
  for (int i = 0; i < cross.individuals; ++i) weight.push_back((i % 7) + 1);
  data.traits.emplace_back("weight", weight);
  write_standard_cross(path, data);
}

void write_order_map(const std::string& path, const SimulatedCross& cross,
                     const std::vector<std::vector<const SimulatedMarker*>>& chromosomes) {
  std::vector<IntervalMapChromosome> map(chromosomes.size());
  for (std::size_t c = 0; c < chromosomes.size(); ++c) {
    for (std::size_t k = 0; k < chromosomes[c].size(); ++k) {
      // The fraction goes by place in the list, not by the markers' own chromosome, so list c must
      // hold markers of chromosome c + 1. The last marker has no interval after it and gets 0.
      const double cm = k + 1 < chromosomes[c].size() ? haldane_cm(cross.fractions[c]) : 0.0;
      map[c].markers.emplace_back(chromosomes[c][k]->name, cm);
    }
  }
  write_interval_map(path, map);
}

double backcross_fraction(const SimulatedMarker& a, const SimulatedMarker& b) {
  int differ = 0;
  // With one gamete fixed in a backcross, two scores differ exactly when the F1 gamete recombined
  // between the markers. "AHHA" against "AHAA" gives 1 / 4.
  for (std::size_t i = 0; i < a.scores.size(); ++i) differ += a.scores[i] != b.scores[i] ? 1 : 0;
  return static_cast<double>(differ) / static_cast<double>(a.scores.size());
}

std::vector<std::vector<std::string>> linkgen_map_names(const std::string& text) {
  std::vector<std::vector<std::string>> names;
  bool inside = false;
  for (const std::string& line : lines_of(text)) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) continue;
    if (words[0] == "-b" && words.size() > 1 && words[1] == "MarkerNames") {
      inside = true;
    } else if (words[0] == "-e") {
      inside = false;
    } else if (inside && words.size() == 3) {
      const std::size_t c = static_cast<std::size_t>(std::stoi(words[0]));
      // Chromosome numbers start at 1; one that is skipped keeps an empty list.
      if (names.size() < c) names.resize(c);
      names[c - 1].push_back(words[2]);
    }
  }
  return names;
}

std::vector<std::vector<double>> linkgen_map_intervals(const std::string& text) {
  std::vector<std::vector<double>> intervals;
  for (const std::string& line : lines_of(text)) {
    const std::vector<std::string> words = words_of(line);
    if (words.size() < 3 || words[0] != "-l" || words[2] != "|") continue;
    // A row holds one interval of all chromosomes, so the table is transposed here: "-l 0 | 5.0
    // 0.0" adds 5.0 to the first list and 0.0 to the second.
    if (intervals.size() < words.size() - 3) intervals.resize(words.size() - 3);
    for (std::size_t c = 0; c + 3 < words.size(); ++c) intervals[c].push_back(std::stod(words[c + 3]));
  }
  return intervals;
}

std::vector<std::vector<std::string>> map_inp_names(const std::string& text) {
  std::vector<std::vector<std::string>> names;
  bool started = false;
  for (const std::string& line : lines_of(text)) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) continue;
    if (words[0] == "-start") {
      started = true;
    } else if (words[0] == "-stop") {
      started = false;
    } else if (started && words[0] == "-Chromosome") {
      // Chromosomes are numbered by their order in the text; the label on the line is not read.
      names.emplace_back();
    } else if (started && !names.empty() && words.size() == 2) {
      // Two-word lines before the first chromosome are skipped, as there is no list to add them
      // to.
      names.back().push_back(words[0]);
    }
  }
  return names;
}

}  // namespace engine::testing
