#pragma once
// What a chain works on: the values of one trait, the grid of possible QTL
// positions (every 1 cM of the analysed chromosomes) with the marker interval
// of each point, and, at each grid point,
// every individual's probabilities of the three QTL genotypes given its
// markers, read and computed by the engine's map and cross readers and its
// conditional genotype probabilities.

#include <array>
#include <string>
#include <vector>

namespace bayesian {

// Genotype classes: 0 QQ, 1 Qq, 2 qq (the engine's order).
inline constexpr int kClasses = 3;

// The coding of the QTL genotypes in the model. The additive code is the
// genotype code (QQ 1, Qq 0, qq -1) less its mean in the cross, the
// dominance code the indicator of Qq less its frequency, so that the mean
// of the model is the mean over the cross's genotypes and the effects keep
// their usual meaning: a is QQ - Qq in a backcross to P1, Qq - qq in one to
// P2, half of QQ - qq in an F2 or RI line; d is Qq - (QQ + qq) / 2.
struct GenotypeCoding {
  std::array<bool, kClasses> present{};      // the classes the cross has
  std::array<double, kClasses> additive{};   // x(g)
  std::array<double, kClasses> dominance{};  // z(g)
  bool has_dominance = false;                // all three classes present
  double additive_variance = 0.0;            // variance of x in the cross
  double dominance_variance = 0.0;           // variance of z in the cross
};

// Builds the coding from the cross's genotype frequencies.
GenotypeCoding CodingOfFrequencies(const std::array<double, kClasses>& frequencies);

struct GridPoint {
  int chromosome;   // 1-based, as in the map
  int position_cm;  // from the chromosome's start (its telomere, if any)
  int first;        // grid index of the chromosome's first point
  int last;         // grid index of the chromosome's last point
  int interval;     // the marker interval that holds the point (index of interval_points)
};

struct MappingData {
  int trait = 0;  // 1-based
  std::string trait_name;
  std::string cross_name;
  int chromosome = 0;          // the analysed chromosome, 0 for all
  std::vector<double> values;  // the trait values of the individuals that have one
  std::vector<GridPoint> grid;
  // The grid points of each marker interval that holds any: the stretch from
  // a marker (or the chromosome's start) up to the next marker, a point on a
  // marker belonging to the interval right of it.
  std::vector<int> interval_points;
  GenotypeCoding coding;
  // probabilities[(point * individuals + i) * 3 + g]: P(class g) of
  // individual i at the grid point given its markers.
  std::vector<float> probabilities;

  int individuals() const { return static_cast<int>(values.size()); }
  int points() const { return static_cast<int>(grid.size()); }
  const float* ProbabilitiesAt(int point) const {
    return probabilities.data() + static_cast<std::size_t>(point) * values.size() * kClasses;
  }
};

// Reads the map and cross files with the engine's readers and builds the data
// of the trait (1-based) on the chromosome (0: every chromosome); the readers'
// messages go to the log file (when named) and, unless quiet, the console.
// Returns the empty text, or why the data cannot be mapped. Must run inside an
// engine module run: a reader that cannot go on ends the run (ProcessExit).
std::string LoadMappingData(const std::string& map_file, const std::string& cross_file, int trait,
                            int chromosome, bool quiet, const std::string& log_file,
                            MappingData* data);

}  // namespace bayesian
