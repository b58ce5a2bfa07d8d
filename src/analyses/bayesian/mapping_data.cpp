/*
 * Reads a map and a cross file through the engine and turns them into what the sampler needs:
 * trait values, a genotype coding and genotype probabilities on a 1 cM grid. LoadMappingData
 * checks the input step by step and returns a message at the first problem. It measures the grid
 * before filling it, and AddChromosomeGrid then appends one chromosome at a time. Individuals
 * without a trait value are left out of both the values and the probabilities, which share one
 * order.
 */
#include "analyses/bayesian/mapping_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/cross_readers.h"
#include "engine/core/genome_node.h"
#include "engine/core/genotype_probs.h"
#include "engine/core/individual.h"
#include "engine/core/map_readers.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "engine/core/run_setup.h"
#include "foundation/format_text.h"

namespace bayesian {
namespace {

// The genotype codes of the classes QQ, Qq and qq.
constexpr std::array<double, kClasses> kGenotypeCode = {1.0, 0.0, -1.0};

// The grid is refused beyond this many probabilities (1.6 GB).
constexpr std::size_t kMaxProbabilities = std::size_t{400} * 1000 * 1000;

// A parameter block of the engine for the length of the reading.
class EngineBlock {
 public:
  // The constructor and destructor pair the two create_params calls, so the many early returns of
  // LoadMappingData need no cleanup of their own. Copying is disabled because two owners would
  // make the closing call twice on one block.
  EngineBlock() : P_(engine::create_params(nullptr, 1, nullptr)) {}
  ~EngineBlock() { engine::create_params(P_, 0, nullptr); }
  EngineBlock(const EngineBlock&) = delete;
  EngineBlock& operator=(const EngineBlock&) = delete;
  engine::params* get() const { return P_; }

 private:
  engine::params* P_;
};

// The error_code overload reports a failed lookup as false instead of throwing; a directory gives
// false too.
bool Readable(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The nodes of one chromosome in map order.
std::vector<engine::genome_node*> ChromosomeNodes(engine::genome_node* genome, int chromosome) {
  std::vector<engine::genome_node*> nodes;
  for (engine::genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->chromosome == chromosome) nodes.push_back(node);
  }
  return nodes;
}

// The first of the chromosome's intervals whose length is negative or no
// number (a map out of order, or a fraction given without a distance, such
// as an interval of 0.5 in a map given as fractions); nullptr when there is
// none.
const engine::genome_node* IntervalWithoutLength(const std::vector<engine::genome_node*>& nodes) {
  for (const engine::genome_node* node : nodes) {
    // The negated test also catches NaN, which a plain check for distance < 0 would let through.
    if (!(node->distance >= 0.0)) return node;
  }
  return nullptr;
}

// The position (cM) of the chromosome's last grid point: the whole
// centiMorgans of its length.
int LastGridCm(const std::vector<engine::genome_node*>& nodes) {
  const engine::genome_node* last = nodes.back();
  // The small addition offsets floating-point error: 100 x 0.29 comes out just under 29 and would
  // otherwise be cut to 28. The list must not be empty, which both callers ensure.
  return static_cast<int>(std::floor(100.0 * (last->position + last->distance) + 1e-6));
}

// Appends the chromosome's grid points and their probabilities.
void AddChromosomeGrid(const engine::params* P, const std::vector<engine::genome_node*>& nodes,
                       const std::vector<int>& rows, MappingData* data) {
  const int last_cm = LastGridCm(nodes);
  // The chromosome's range is fixed before its points are added, since each point stores both
  // ends.
  const int first = data->points();
  const int last = first + last_cm;
  std::size_t k = 0;                         // the node whose interval holds the point
  std::size_t interval_node = nodes.size();  // the node of the last interval counted
  for (int cm = 0; cm <= last_cm; ++cm) {
    const double x = 0.01 * cm;  // Morgans
    while (k + 1 < nodes.size() && nodes[k + 1]->position <= x + 1e-9) ++k;
    // The search for k accepts a marker up to 1e-9 beyond x, and the last point may lie slightly
    // past the chromosome's end. Clamping keeps both distances from turning negative in these
    // cases.
    const double d1 = std::max(0.0, x - nodes[k]->position);
    const double d2 = std::max(0.0, nodes[k]->distance - d1);
    // An entry opens when the node changes, so intervals without a grid point get none. With
    // markers at 0, 2.3, 2.7 and 10 cM, points 0 to 2 fill the first entry and points 3 to 9 the
    // second; the interval from 2.3 to 2.7 is skipped. The initial nodes.size() matches no node,
    // so the first point opens an entry.
    if (k != interval_node) {
      data->interval_points.push_back(0);
      interval_node = k;
    }
    ++data->interval_points.back();
    const int interval = static_cast<int>(data->interval_points.size()) - 1;
    data->grid.push_back({nodes[k]->chromosome, cm, first, last, interval});
    const engine::SplicedTestPosition spliced(nodes[k], d1, d2);
    for (const int i : rows) {
      double p[kClasses];
      engine::genotype_probs_at(P, spliced.point(), P->individuals, i, &p[0], &p[1], &p[2]);
      for (int g = 0; g < kClasses; ++g) {
        // The order is grid point, then individual in the order of rows, then class. A class that
        // the cross does not have is stored as exactly 0.
        data->probabilities.push_back(data->coding.present[g] ? static_cast<float>(p[g]) : 0.0f);
      }
    }
  }
}

}  // namespace

// Centres both codes on their expected values, so that their means under the frequencies are 0.
// Frequencies of 0.25, 0.5, 0.25 give additive codes 1, 0, -1 with variance 0.5, and dominance
// codes -0.5, 0.5, -0.5 with variance 0.25.
GenotypeCoding CodingOfFrequencies(const std::array<double, kClasses>& frequencies) {
  GenotypeCoding coding;
  double mean_code = 0.0;
  for (int g = 0; g < kClasses; ++g) {
    coding.present[g] = frequencies[g] > 0.0;
    mean_code += frequencies[g] * kGenotypeCode[g];
  }
  const double heterozygotes = frequencies[1];
  for (int g = 0; g < kClasses; ++g) {
    coding.additive[g] = kGenotypeCode[g] - mean_code;
    coding.dominance[g] = (g == 1 ? 1.0 : 0.0) - heterozygotes;
    coding.additive_variance += frequencies[g] * coding.additive[g] * coding.additive[g];
    coding.dominance_variance += frequencies[g] * coding.dominance[g] * coding.dominance[g];
  }
  // With two classes the dominance code adds nothing to the additive one: frequencies 0.5, 0.5, 0
  // give 0.5, -0.5 and -0.5, 0.5 for the classes present.
  coding.has_dominance = coding.present[0] && coding.present[1] && coding.present[2];
  return coding;
}

// Returns an empty string on success and a message otherwise. Results are appended, so data must
// arrive empty, and after a failure it may be partly filled.
std::string LoadMappingData(const std::string& map_file, const std::string& cross_file, int trait,
                            int chromosome, bool quiet, const std::string& log_file,
                            MappingData* data) {
  if (!Readable(map_file)) return "The map file " + map_file + " cannot be read.";
  if (!Readable(cross_file)) return "The cross file " + cross_file + " cannot be read.";
  const EngineBlock block;
  engine::params* P = block.get();
  P->Verbosity = quiet ? 0 : 1;
  if (!log_file.empty()) P->error = log_file;
  P->map = map_file;
  P->ifile = cross_file;
  engine::read_map(P, P->map);
  engine::read_cross(P, P->ifile, 1);
  const engine::markermap* map = P->markermap;
  if (P->individuals == nullptr || map == nullptr) {
    return "The cross file " + cross_file + " holds no individuals.";
  }
  if (trait < 1 || trait > map->traits) {
    return FormatText("Trait %d is not in the cross file, which has %d traits.", trait,
                      map->traits);
  }
  if (chromosome < 0 || chromosome > map->chromosomes) {
    return FormatText("Chromosome %d is not on the map, which has %d chromosomes.", chromosome,
                      map->chromosomes);
  }
  data->trait = trait;
  data->trait_name = map->trait_names != nullptr ? map->trait_names[trait] : "";
  data->cross_name = P->Thecross;
  data->chromosome = chromosome;

  std::vector<int> rows;  // the individuals with a value of the trait
  for (int i = 1; i <= P->nn; ++i) {
    const double value = P->individuals[i].trait_values[trait];
    // This comes before the missing-value test, which would take infinity for a value and silently
    // drop NaN as missing.
    if (!std::isfinite(value)) {
      return FormatText("The cross file %s gives individual %d the value %g of trait %d.",
                        cross_file.c_str(), i, value, trait);
    }
    if (value > engine::kTraitPresentAbove) {
      rows.push_back(i);
      data->values.push_back(value);
    }
  }
  if (rows.size() < 3) return FormatText("Trait %d has fewer than 3 values.", trait);
  const auto [lowest, highest] = std::minmax_element(data->values.begin(), data->values.end());
  if (*lowest == *highest) return FormatText("Trait %d has the same value everywhere.", trait);

  engine::GenotypeVector frequencies{};
  engine::prior_genotype_probs(frequencies, P);
  data->coding = CodingOfFrequencies(frequencies);
  // The variance is 0 when a single class has the whole frequency, leaving no genotype contrast to
  // estimate.
  if (data->coding.additive_variance <= 0.0) {
    return "The cross " + data->cross_name + " has no segregating QTL genotypes.";
  }

  P->genome = engine::map_to_genome(P->markermap);
  // The first pass checks the chosen chromosomes and counts their points, so a bad interval or an
  // oversized grid is refused before the large arrays are allocated.
  std::size_t points = 0;
  for (int c = 1; c <= map->chromosomes; ++c) {
    if (chromosome != 0 && c != chromosome) continue;
    const std::vector<engine::genome_node*> nodes = ChromosomeNodes(P->genome, c);
    if (nodes.empty()) continue;
    if (const engine::genome_node* node = IntervalWithoutLength(nodes)) {
      return FormatText("Chromosome %d of the map file %s holds the interval behind marker %d "
                        "with a negative length: the grid needs a length of 0 or more for every "
                        "interval.",
                        c, map_file.c_str(), node->marker);
    }
    points += static_cast<std::size_t>(LastGridCm(nodes)) + 1;
  }
  if (points == 0) return "The analysed chromosomes have no markers.";
  if (points * rows.size() * kClasses > kMaxProbabilities) {
    return FormatText("The grid of %zu positions for %zu individuals is too large.", points,
                      rows.size());
  }
  // The counts are exact, as both passes use LastGridCm, so the arrays do not have to grow and be
  // copied while they fill.
  data->grid.reserve(points);
  data->probabilities.reserve(points * rows.size() * kClasses);
  for (int c = 1; c <= map->chromosomes; ++c) {
    if (chromosome != 0 && c != chromosome) continue;
    const std::vector<engine::genome_node*> nodes = ChromosomeNodes(P->genome, c);
    if (!nodes.empty()) AddChromosomeGrid(P, nodes, rows, data);
  }
  return "";
}

}  // namespace bayesian
