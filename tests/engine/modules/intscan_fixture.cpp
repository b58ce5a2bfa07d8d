/*
 * Simulates crosses, writes them as engine input, reads scan results back and computes reference
 * values to hold against them. A ScanCross carries the data through: simulate_scan_cross fills it,
 * a test may change its traits, and the two writers turn it into a map and a data file whose
 * marker names must match. scan_positions and flanking_probabilities work from the same struct,
 * independently of the engine's output. Positions are in Morgans here and become cM only in the
 * map file.
 */
#include "intscan_fixture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>

#include "cross_files.h"
#include "engine/core/engine_state.h"
#include "engine/core/module_run.h"
#include "engine/modules/intscan.h"
#include "foundation/format_text.h"

namespace engine::testing {

int IntscanTest::intscan(std::vector<std::string> args, std::optional<std::string> offset) {
  // The module name takes the place of a program name in front of the arguments; args is a copy,
  // so the caller's vector keeps its contents.
  args.insert(args.begin(), "Intscan");
  const EngineState& state = engine_state();
  return call_module(intscan_main, args, {nullptr, state.output, state.errors}, offset).code;
}

namespace scan {
namespace {

// One gamete of an F1 parent along a chromosome: its QTL allele (1 Q, 0 q)
// switches with the recombination fraction between neighbouring loci.
class Gamete {
 public:
  // allele_ is initialised by a draw through random_, so random_ has to stay declared before it.
  explicit Gamete(std::mt19937& random) : random_(random), allele_(coin() < 0.5 ? 1 : 0) {}
  int allele() const { return allele_; }
  // Uses one deviate per step whatever r is; with r = 0 the allele stays, as coin() is never below
  // 0.
  void move(double r) {
    if (coin() < r) allele_ = 1 - allele_;
  }

 private:
  double coin() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  std::mt19937& random_;
  int allele_;
};

double qtl_value(bool intercross, int g, const ScanQtl& qtl) {
  // A backcross has counts 2 and 1 only; Qq is the baseline of 0 and dominance plays no part.
  if (!intercross) return g == 2 ? qtl.additive : 0.0;
  if (g == 2) return qtl.additive;
  if (g == 0) return -qtl.additive;
  return qtl.dominance;
}

// Transition probabilities between QTL-allele counts at loci r apart.
double transition(bool intercross, int from, int to, double r) {
  // Only the F1 gamete varies in a backcross, so the count changes exactly when that gamete
  // recombines.
  if (!intercross) return from == to ? 1.0 - r : r;
  // In the F2 two gametes switch independently. With r = 0.1, QQ goes to QQ, Qq, qq with 0.81,
  // 0.18, 0.01; Qq stays Qq with 0.82, as neither or both may switch. Counts must lie in 0 to 2,
  // since they index the table.
  const double s = 1.0 - r;
  const double T[3][3] = {
      {s * s, 2 * r * s, r * r}, {r * s, r * r + s * s, r * s}, {r * r, 2 * r * s, s * s}};
  // Index 0 of T is QQ (count 2).
  return T[2 - from][2 - to];
}

}  // namespace

ScanCross simulate_scan_cross(bool intercross, const std::vector<ScanChromosome>& map,
                              const std::vector<ScanQtl>& qtls, int n, unsigned seed,
                              double category_effect) {
  // One generator feeds each draw in a fixed order: error, gametes by chromosome, then sex. An
  // added or moved draw changes the data that a seed gives.
  std::mt19937 random(seed);
  std::normal_distribution<double> error(0.0, 1.0);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  ScanCross cross;
  cross.intercross = intercross;
  cross.chromosomes = map;
  for (int i = 0; i < n; ++i) {
    double value = 10.0 + error(random);
    std::vector<std::vector<int>> genome;
    for (std::size_t c = 0; c < map.size(); ++c) {
      // Walk the loci of the chromosome (markers and QTL) from left to right.
      std::vector<std::pair<double, int>> loci;  // position, marker index or -1 - QTL index
      for (std::size_t m = 0; m < map[c].markers.size(); ++m) {
        loci.emplace_back(map[c].markers[m], static_cast<int>(m));
      }
      for (std::size_t q = 0; q < qtls.size(); ++q) {
        // QTL number chromosomes from 1, while c counts from 0.
        if (qtls[q].chromosome == static_cast<int>(c) + 1) {
          // The sign tells QTL from markers: QTL 0 is stored as -1 and QTL 1 as -2, and -1 - (-2)
          // gives back 1.
          loci.emplace_back(qtls[q].position, -1 - static_cast<int>(q));
        }
      }
      // Recombination is drawn between neighbours, so the loci must be in order of position. A QTL
      // on a marker sorts first and, at distance 0, shares its genotype.
      std::sort(loci.begin(), loci.end());
      std::vector<int> markers(map[c].markers.size());
      // B1: a Q gamete of P1 and one of the F1; F2: two gametes of the F1,
      // drawn side by side.
      Gamete first(random);
      // Drawn and moved in a backcross too, though its allele is not counted there, so both
      // designs use up the same deviates.
      Gamete second(random);
      for (std::size_t k = 0; k < loci.size(); ++k) {
        if (k > 0) {
          const double r = haldane_fraction_of_morgans(loci[k].first - loci[k - 1].first);
          first.move(r);
          second.move(r);
        }
        const int g = first.allele() + (intercross ? second.allele() : 1);
        if (loci[k].second >= 0) {
          markers[loci[k].second] = g;
        } else {
          // A QTL genotype goes into the trait alone and is not stored among the markers.
          value += qtl_value(intercross, g, qtls[-1 - loci[k].second]);
        }
      }
      genome.push_back(markers);
    }
    // Without an effect, category stays empty, and write_scan_cross then leaves out "+sex".
    if (category_effect != 0.0) {
      const int sex = uniform(random) < 0.5 ? 0 : 1;
      cross.category.push_back(sex);
      value += sex * category_effect;
    }
    cross.genotypes.push_back(genome);
    cross.trait.push_back(value);
  }
  return cross;
}

void write_scan_map(const ScanCross& cross, const std::string& path) {
  std::vector<IntervalMapChromosome> map(cross.chromosomes.size());
  for (std::size_t c = 0; c < cross.chromosomes.size(); ++c) {
    const ScanChromosome& chromosome = cross.chromosomes[c];
    // Each chromosome needs at least one marker. Markers at 0.03 and 0.13 with a right telomere of
    // 0.03 give a left telomere of 3 cM and distances of 10 and 3.
    map[c].left_telomere_cm = chromosome.markers[0] * 100.0;
    for (std::size_t m = 0; m < chromosome.markers.size(); ++m) {
      const double next = m + 1 < chromosome.markers.size()
                              ? chromosome.markers[m + 1] - chromosome.markers[m]
                              : chromosome.right_telomere;
      map[c].markers.emplace_back(FormatText("c%zum%zu", c + 1, m + 1), next * 100.0);
    }
  }
  write_interval_map(path, map);
}

void write_scan_cross(const ScanCross& cross, const std::string& path) {
  StandardCross data;
  data.cross = cross.intercross ? "SF2" : "B1";
  data.individuals = cross.size();
  for (std::size_t c = 0; c < cross.chromosomes.size(); ++c) {
    for (std::size_t m = 0; m < cross.chromosomes[c].markers.size(); ++m) {
      std::string scores;
      // Genotypes are held by individual but written by marker, so each row gathers one marker
      // across the individuals.
      for (const auto& genome : cross.genotypes) scores += score_of_allele_count(genome[c][m]);
      data.markers.emplace_back(FormatText("c%zum%zu", c + 1, m + 1), scores);
    }
  }
  // "weight" goes first and is therefore trait 1; more_traits count from 2.
  data.traits.emplace_back("weight", cross.trait);
  for (const auto& trait : cross.more_traits) data.traits.push_back(trait);
  if (!cross.category.empty()) {
    std::vector<std::string> sexes;
    for (int sex : cross.category) sexes.push_back(sex < 0 ? "." : sex == 0 ? "M" : "F");
    data.other_traits.emplace_back("+sex", sexes);
  }
  write_standard_cross(path, data);
}

std::vector<ResultRow> read_result_rows(const std::string& path, int skip_blocks) {
  std::ifstream in(path);
  std::string word;
  int blocks = 0;
  while (in >> word) {
    // The counter moves only on "-s": with skip_blocks = 1 the first block is passed and the loop
    // stops at the second.
    if (word == "-s" && blocks++ == skip_blocks) break;
  }
  std::vector<ResultRow> rows;
  // If the file is absent or has too few blocks, the stream is already spent and the result is
  // empty.
  while (in >> word && word != "-e") {
    ResultRow row{};
    row.chromosome = std::stoi(word);
    in >> row.marker >> row.position;
    for (int k = 1; k <= 18; ++k) in >> row.entry[k];
    rows.push_back(row);
  }
  return rows;
}

std::vector<ScanPosition> scan_positions(const ScanCross& cross, double walk) {
  std::vector<ScanPosition> positions;
  bool telomeres = false;
  for (const ScanChromosome& c : cross.chromosomes) {
    telomeres = telomeres || c.markers[0] > 0.0 || c.right_telomere > 0.0;
  }
  auto add_interval = [&](int chromosome, int left, double length) {
    // x starts afresh in each interval, and walk must be positive for the loop to end. At a walk
    // of 0.05, a length of 0.1 gives 0.0001 and 0.0501; lengths up to 0.0001 give no position.
    for (double x = 0.0001; x < length; x += walk)
      positions.push_back({chromosome, left, x, length});
  };
  for (std::size_t c = 0; c < cross.chromosomes.size(); ++c) {
    const ScanChromosome& chromosome = cross.chromosomes[c];
    const int number = static_cast<int>(c) + 1;
    if (telomeres) add_interval(number, -1, chromosome.markers[0]);
    for (std::size_t m = 0; m < chromosome.markers.size(); ++m) {
      const double length = m + 1 < chromosome.markers.size()
                                ? chromosome.markers[m + 1] - chromosome.markers[m]
                                : chromosome.right_telomere;
      add_interval(number, static_cast<int>(m), length);
    }
  }
  return positions;
}

std::vector<double> flanking_probabilities(const ScanCross& cross, int i, const ScanPosition& at) {
  const auto& markers = cross.genotypes[i][at.chromosome - 1];
  const bool has_left = at.left_marker >= 0;
  // In a left telomere left_marker is -1, which makes marker 0 the right flank; past the last
  // marker there is no right flank.
  const bool has_right = at.left_marker + 1 < static_cast<int>(markers.size());
  std::vector<double> p(3, 0.0);
  double total = 0.0;
  for (int g = 0; g <= 2; ++g) {
    double prior;
    if (cross.intercross) {
      prior = g == 1 ? 0.5 : 0.25;
    } else {
      // The zero prior for qq also cancels the value transition returns for a count that a
      // backcross cannot have.
      prior = g == 0 ? 0.0 : 0.5;
    }
    // Given the QTL genotype, the flanks are independent under Haldane, so their transitions
    // multiply onto the prior.
    double value = prior;
    if (has_left) {
      value *= transition(cross.intercross, g, markers[at.left_marker],
                          haldane_fraction_of_morgans(at.x));
    }
    if (has_right) {
      value *= transition(cross.intercross, g, markers[at.left_marker + 1],
                          haldane_fraction_of_morgans(at.length - at.x));
    }
    p[2 - g] = value;
    total += value;
  }
  // In a backcross with both flanks QQ and r = 0.1 on either side, 0.405 and 0.005 scale to about
  // 0.988 for QQ and 0.012 for Qq.
  for (double& v : p) v /= total;
  return p;
}

}  // namespace scan
}  // namespace engine::testing
