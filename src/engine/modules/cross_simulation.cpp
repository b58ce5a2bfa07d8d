/*
 * Simulates a cross from founder codes to trait values. cross_lines picks two parents,
 * place_crossovers writes one offspring's crossover offsets into the genome list, and
 * meiosis_offspring walks that list, turning the offsets into changes of phase, then computes the
 * genetic values to which simulate_traits adds noise. The list is scratch space shared by
 * successive offspring, so its mxo and pxo must be drawn anew before each meiosis. Random deviates
 * come from the stream at P->seed, so the order and number of draws are part of the result.
 */
#include "engine/modules/cross_simulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/four_way_cross.h"
#include "engine/core/genome_node.h"
#include "engine/core/individual.h"
#include "engine/core/map_function.h"
#include "engine/core/markermap.h"
#include "engine/core/offset_vector.h"
#include "engine/core/params.h"
#include "engine/core/qtl_record.h"
#include "engine/core/random_deviates.h"
#include "engine/core/uniform_generator.h"
#include "engine/modules/population_lines.h"

namespace engine {
namespace {

// The QTL of trait t are the records first_qtl(map, t) + 1 .. + qtls_per_trait[t].
int first_qtl(const markermap* map, int t) {
  // The sum over the earlier traits is the index of the last record before trait t: with counts 2
  // and 3 for traits 1 and 2, trait 3 gives 5 and its records start at 6.
  int before = 0;
  for (int s = 1; s < t; ++s) before += map->qtls_per_trait[s];
  return before;
}

int trait_qtl_count(const markermap* map, int t) {
  // A zero count for a map without QTL counts, or for a trait beyond the map's, makes the callers'
  // loops over QTL run no times.
  return map->qtls_per_trait != nullptr && t <= map->traits ? map->qtls_per_trait[t] : 0;
}

// The allele a parent with bit code `code` transmits: a heterozygote gives
// the allele its deviate chooses; -1 for a code that is not a genotype.
int transmitted_allele(int code, double deviate) {
  // A deviate above 0.5 picks the bit of value 1, otherwise the bit of value 2. At 0.7, code 1
  // gives allele 1 and code 2 gives allele 0; replacing the deviate by 0.3 gives the other allele
  // in both cases, which is how a crossover is expressed.
  switch (code) {
    case 0:
      return 0;
    case 1:
      return deviate > 0.5 ? 1 : 0;
    case 2:
      return deviate > 0.5 ? 0 : 1;
    case 3:
      return 1;
    default:
      return -1;
  }
}

// Crossover points of one meiosis on a chromosome of length L Morgans,
// sorted ascending.
void draw_points(int n, double length, params* P, std::vector<double>& points) {
  points.clear();
  for (int k = 0; k < n; ++k) points.push_back(length * uniform_deviate(P->seed));
  // node_offset consumes the points with one index that moves forward only, so they must be in
  // ascending order.
  std::sort(points.begin(), points.end());
}

// Consumes the points that lie before `end`; returns the crossover offset of
// the node that starts at `start`: the first point's distance from the start
// when their number is odd, else 0 (an even number restores the phase).
double node_offset(const std::vector<double>& points, std::size_t& next, double start,
                   double end) {
  // For a node from 0.2 to 0.5 and points 0.25, 0.3 and 0.45 the count is 3 and the offset 0.05. A
  // point exactly at the end is left for the next node, so no point is counted twice.
  const std::size_t first = next;
  while (next < points.size() && points[next] < end) ++next;
  const std::size_t count = next - first;
  return count % 2 == 1 ? points[first] - start : 0.0;
}

// The QTL's distance from the start of its node in Morgans: from the marker,
// or, in a left telomere interval, the interval's length less the distance
// to the first marker.
double qtl_offset(const qtl_record& qtl, const genome_node* node) {
  // c1 and c2 are recombination fractions and must become Morgans before they are compared with a
  // crossover offset.
  if (node->marker > 0) return morgans(qtl.c1);
  return node->distance - morgans(qtl.c2);
}

// An offset of 0 stands for no crossover, hence the first test. A crossover exactly at the QTL
// counts as lying behind it.
bool crosses_before(double crossover_offset, double position) {
  return crossover_offset > 0.0 && crossover_offset < position;
}

// Expects `up` and `uq` as they stand at the start of the node, before meiosis_offspring flips
// them for the next one. A QTL behind the crossover takes the flipped deviate: with an offset of
// 0.05, a QTL at 0.08 is flipped and one at 0.03 is not.
void set_qtl_genotypes(params* P, const individual& first, const individual& second,
                       individual& offspring, const genome_node* node, double up, double uq) {
  const markermap* map = first.markermap;
  const qtl_record* qtls = offspring.qtl_records;
  if (qtls == nullptr || offspring.qtl_genotypes == nullptr) return;
  for (int t = 1; t <= map->traits; ++t) {
    const int before = first_qtl(map, t);
    for (int j = 1; j <= trait_qtl_count(map, t); ++j) {
      const qtl_record& qtl = qtls[before + j];
      // A QTL belongs to the node that carries its chromosome and left marker; several QTL may
      // share a node, and each is compared with the crossover by its own offset.
      if (qtl.chromosome != node->chromosome || qtl.marker != node->marker) continue;
      const double position = qtl_offset(qtl, node);
      const double b = crosses_before(node->mxo, position) ? 1.0 - up : up;
      const double a = crosses_before(node->pxo, position) ? 1.0 - uq : uq;
      offspring.qtl_genotypes[t][j] =
          offspring_genotype(P, second.qtl_genotypes[t][j], first.qtl_genotypes[t][j], a, b);
    }
  }
}

}  // namespace

void parental_differences(markermap* map, const qtl_record* qtls) {
  if (qtls == nullptr || map->traits < 1) return;
  // Allocated once with the trait count of the first call; later calls overwrite the values in
  // place.
  if (map->parental_differences == nullptr) map->parental_differences = dvector(1, map->traits);
  for (int t = 1; t <= map->traits; ++t) {
    const int before = first_qtl(map, t);
    double sum = 0.0;
    for (int j = 1; j <= trait_qtl_count(map, t); ++j) sum += qtls[before + j].additive;
    // The homozygotes have additive codes 1 and -1 and the same dominance code, so they differ by
    // twice the additive effect: effects 0.3 and -0.1 give 0.4.
    map->parental_differences[t] = 2.0 * sum;
  }
}

void init_founders(individual* founders, params* P) {
  const markermap* map = P->markermap;
  const bool four_way = P->cross == kFourWay;
  constexpr int kFounderCodes[5] = {0, 3, 0, 1, 2};  // P1 AA, P2 aa, F1 Aa and aA
  if (founders[1].qtl_genotypes != nullptr) {
    for (int t = 1; t <= map->traits; ++t) {
      for (int j = 1; j <= trait_qtl_count(map, t); ++j) {
        for (int k = 1; k <= 4; ++k) {
          // Truncating four times a deviate below 1 gives a code from 0 to 3; 0.6 gives 2. Each
          // founder draws its own in the four-way cross, while the other crosses draw nothing
          // here.
          founders[k].qtl_genotypes[t][j] =
              four_way ? static_cast<int>(4.0 * uniform_deviate(P->seed)) : kFounderCodes[k];
        }
      }
    }
  }
  for (int i = 1; i <= map->chromosomes; ++i) {
    for (int j = 1; j <= map->markers_per_chrom[i]; ++j) {
      if (!four_way) {
        for (int k = 1; k <= 4; ++k) founders[k].genotypes[i][j] = kFounderCodes[k];
        continue;
      }
      const double u = uniform_deviate(P->seed);
      // One deviate settles both founders at a marker, so in generation 2 their codes are linked:
      // 0.3 gives 12 and 11, 0.7 gives 11 and 15. For another generation founders 1 and 2 keep the
      // marker codes they had.
      if (P->crossgen == 1) {
        founders[1].genotypes[i][j] = u <= 0.5 ? 2 : 5;
        founders[2].genotypes[i][j] = 6;
      } else if (P->crossgen == 2) {
        founders[1].genotypes[i][j] = u <= 0.5 ? 12 : 11;
        founders[2].genotypes[i][j] = u <= 0.5 ? 11 : 15;
      }
      founders[3].genotypes[i][j] = founders[4].genotypes[i][j] = 1;
    }
  }
  for (int k = 1; k <= 4; ++k) genetic_values(founders[k]);
}

void cross_lines(params* P, const aline* first, const aline* second, aline* offspring,
                 genome_node* genome, int mode) {
  const int n = offspring->count;
  // The halves meet without overlap: for 5 offspring, mode -1 fills 1 to 2 and mode -2 fills 3 to
  // 5.
  const int low = mode == -2 ? n / 2 + 1 : 1;
  const int high = mode == -1 ? n / 2 : n;
  const bool four_way = P->cross == kFourWay;
  for (int k = low; k <= high; ++k) {
    // The fixed 0.1 keeps the first line as first parent in the four-way cross, where the roles
    // matter to the marker codes, and takes no deviate from the stream. In other crosses the roles
    // are swapped at random.
    const double u = four_way ? 0.1 : uniform_deviate(P->seed);
    const int a = first->count == 1 ? 0 : static_cast<int>(uniform_deviate(P->seed) * first->count);
    int b = 0;
    if (mode == 1) {
      // Selfing reuses the index drawn for the first parent, capped at the last individual of the
      // second line.
      b = std::min(a, second->count - 1);
    } else if (second->count != 1) {
      b = static_cast<int>(uniform_deviate(P->seed) * second->count);
    }
    place_crossovers(genome, P);
    individual& child = offspring->individuals[k - 1];
    const individual& from_first = first->individuals[a];
    const individual& from_second = second->individuals[b];
    if (u < 0.5) {
      meiosis_offspring(P, from_first, from_second, child, genome);
    } else {
      meiosis_offspring(P, from_second, from_first, child, genome);
    }
    if (mode == -1) child.group = 1;
    if (mode == -2) child.group = 2;
  }
}

void place_crossovers(genome_node* genome, params* P) {
  std::vector<double> first_points;
  std::vector<double> second_points;
  genome_node* node = genome;
  while (node != nullptr) {
    genome_node* const chromosome_start = node;
    double length = 0.0;
    // The first pass needs the whole chromosome's length before any point can be drawn. It relies
    // on the nodes of a chromosome being adjacent in the list.
    for (genome_node* n = node; n != nullptr && n->chromosome == node->chromosome; n = n->next) {
      length += n->distance;
      n->mxo = n->pxo = 0.0;
    }
    // The mean of the Poisson count is the length in Morgans, one expected crossover per Morgan;
    // each parent gets its own independent count.
    const int n1 = static_cast<int>(poisson_deviate(length, &P->seed));
    const int n2 = static_cast<int>(poisson_deviate(length, &P->seed));
    draw_points(n1, length, P, first_points);
    draw_points(n2, length, P, second_points);
    std::size_t next_first = 0;
    std::size_t next_second = 0;
    double start = 0.0;
    // This loop advances the outer `node` itself and leaves it at the first node of the next
    // chromosome, which is why the chromosome number is taken from `chromosome_start`.
    for (; node != nullptr && node->chromosome == chromosome_start->chromosome; node = node->next) {
      const double end = start + node->distance;
      node->mxo = node_offset(first_points, next_first, start, end);
      node->pxo = node_offset(second_points, next_second, start, end);
      start = end;
    }
  }
}

void meiosis_offspring(params* P, const individual& first, const individual& second,
                       individual& offspring, const genome_node* genome) {
  offspring.markermap = first.markermap;
  offspring.qtl_records = second.qtl_records;
  const bool four_way = P->cross == kFourWay;
  double up = 0.0;
  double uq = 0.0;
  int chromosome = 0;
  for (const genome_node* node = genome; node != nullptr; node = node->next) {
    if (node->chromosome != chromosome) {
      chromosome = node->chromosome;
      // Fresh deviates at the start of a chromosome choose the starting phases independently of
      // the previous chromosome. The initial 0 forces this draw at the first node, provided
      // chromosomes are numbered from 1.
      uq = uniform_deviate(P->seed);
      up = uniform_deviate(P->seed);
    }
    const int i = node->chromosome;
    const int j = node->marker;
    if (j > 0) {
      const int q = second.genotypes[i][j];
      const int p = first.genotypes[i][j];
      offspring.genotypes[i][j] =
          four_way ? offspring_allele_pair(q, p, uq, up) : offspring_genotype(P, q, p, uq, up);
    }
    if (node->qtl_flag != 0) set_qtl_genotypes(P, first, second, offspring, node, up, uq);
    // The flips come last because the marker sits at the start of the node and the crossover
    // behind it. With `up` at 0.7 and a crossover here, a parent coded 1 at both markers transmits
    // 1 at this marker and 0 at the next.
    if (node->mxo > 0.0) up = 1.0 - up;
    if (node->pxo > 0.0) uq = 1.0 - uq;
  }
  genetic_values(offspring);
}

int offspring_genotype(const params* P, int q, int p, double vq, double vp) {
  const int ap = transmitted_allele(p, vp);
  // An inbred line is homozygous, so one allele of the first parent is doubled and the second
  // parent's code is not consulted.
  if (P->cross == kRecombinantInbred) return ap == 1 ? 3 : 0;
  const int aq = transmitted_allele(q, vq);
  return ap >= 0 && aq >= 0 ? 2 * ap + aq : -1;
}

// The heterozygote ends up exactly the dominance effect above the midpoint of the homozygotes:
// additive 2 and dominance 1 give -2.5, 0.5 and 1.5 for aa, Aa and AA.
void genotype_effect_codes(int code, double* x, double* z) {
  switch (code) {
    case 0:
      *x = -1.0;
      *z = -0.5;
      return;
    case 1:
    case 2:
      *x = 0.0;
      *z = 0.5;
      return;
    case 3:
      *x = 1.0;
      *z = -0.5;
      return;
    default:
      *x = 0.0;
      *z = 0.0;
  }
}

double ri_recombination(double x, int flag, int generation) {
  // The expansion formulas hold for fractions, so a length is converted first and converted back
  // at the end. A fraction of 0.1 becomes about 0.167 by selfing and 0.25 by sib mating, while 0.5
  // stays 0.5 in both.
  const double r = flag == 1 ? x : mapfunc_convert(x, kMorgansToFraction);
  double R = r;
  if (generation == 1) R = 2.0 * r / (1.0 + 2.0 * r);
  if (generation == 2) R = 4.0 * r / (1.0 + 6.0 * r);
  return flag == 1 ? R : morgans(R);
}

// Works in place, so a second call would expand the map again.
void ri_transform_map(params* P, genome_node* genome) {
  const int g = P->crossgen;
  if (P->qtls != nullptr) {
    for (int k = 1; k <= qtl_record_count(P->markermap); ++k) {
      P->qtls[k].c1 = ri_recombination(P->qtls[k].c1, 1, g);
      P->qtls[k].c2 = ri_recombination(P->qtls[k].c2, 1, g);
    }
  }
  for (genome_node* node = genome; node != nullptr; node = node->next) {
    node->distance = ri_recombination(node->distance, 0, g);
    node->position = ri_recombination(node->position, 0, g);
    node->pxo = ri_recombination(node->pxo, 0, g);
    node->mxo = ri_recombination(node->mxo, 0, g);
  }
}

double* genetic_values(individual& one) {
  if (one.work_values == nullptr) one.work_values = dvector(1, one.trait_count);
  const markermap* map = one.markermap;
  const qtl_record* qtls = one.qtl_records;
  for (int t = 1; t <= one.trait_count; ++t) {
    double value = 0.0;
    const int k = trait_qtl_count(map, t);
    if (qtls != nullptr && one.qtl_genotypes != nullptr && k > 0) {
      const int before = first_qtl(map, t);
      std::vector<double> x(k + 1);
      std::vector<double> z(k + 1);
      for (int j = 1; j <= k; ++j) {
        genotype_effect_codes(one.qtl_genotypes[t][j], &x[j], &z[j]);
        value += x[j] * qtls[before + j].additive + z[j] * qtls[before + j].dominance;
      }
      // Each pair is visited once with j < l, after the codes of every QTL are known. Both
      // matrices come from the record of the lower QTL and hold two kinds of effect, split by the
      // diagonal: M has additive by additive at [l][j] and dominance by dominance at [j][l], N the
      // two mixed products.
      for (int j = 1; j <= k; ++j) {
        const double* const* M = qtls[before + j].aa_dd;
        const double* const* N = qtls[before + j].ad_da;
        if (M == nullptr || N == nullptr) continue;
        for (int l = j + 1; l <= k; ++l) {
          value += x[j] * x[l] * M[l][j] + x[j] * z[l] * N[l][j] + z[j] * x[l] * N[j][l] +
                   z[j] * z[l] * M[j][l];
        }
      }
    }
    one.work_values[t] = value;
  }
  return one.work_values;
}

void simulate_traits(individual* individuals, int n, params* P) {
  if (n < 1) return;
  for (int k = 1; k <= n; ++k) {
    // Existing values are kept as they are, so after a change of QTL genotypes genetic_values must
    // be called again before this.
    if (individuals[k].work_values == nullptr) genetic_values(individuals[k]);
  }
  for (int t = 1; t <= individuals[1].trait_count; ++t) {
    double residual = 1.0;
    if (P->Environ > 0.0) {
      residual = P->Environ;
    } else if (P->Herit > 0.0) {
      // Solves h = Vg / (Vg + Ve) for Ve: a genetic variance of 2 and a heritability of 0.25 give
      // 6. Without genetic variance the noise vanishes too.
      residual = genetic_variance(individuals, n, t) * (1.0 / P->Herit - 1.0);
    }
    const double sd = residual > 0.0 ? std::sqrt(residual) : residual;
    for (int k = 1; k <= n; ++k) {
      individuals[k].trait_values[t] =
          individuals[k].work_values[t] + sd * gauss_deviate(&P->seed);
    }
  }
}

double genetic_variance(const individual* individuals, int n, int trait) {
  if (n < 2) return 0.0;
  double sum = 0.0;
  double squares = 0.0;
  for (int k = 1; k <= n; ++k) {
    const double g = individuals[k].work_values[trait];
    sum += g;
    squares += g * g;
  }
  // Uses the work values, which must already be computed; values 1, 2 and 3 give (14 - 36 / 3) / 2
  // = 1.
  return (squares - sum * sum / n) / (n - 1);
}

}  // namespace engine
