#pragma once
// The cross simulation of Popugen: founder lines, meioses with Poisson
// crossovers along the genome list, marker and QTL genotypes of the
// offspring, genetic values from the QTL model and trait values with normal
// noise.
//
// Genotypes are bit codes read as two alleles: the bit of value 2 is the
// allele from the first parent of the meiosis, the bit of value 1 the allele
// from the second; allele 1 is P1's, allele 0 P2's. In the four-way cross the
// marker genotypes are 16-state codes of two founder alleles (four_way_cross.h)
// while the QTL genotypes keep the bit codes.

#include <cstdint>

namespace engine {

struct aline;
struct genome_node;
struct individual;
struct markermap;
struct params;
struct qtl_record;

// Stores twice the sum of the additive effects of each trait's QTL as that
// trait's parental difference in the map.
void parental_differences(markermap* map, const qtl_record* qtls);

// The four founders [1..4]: P1, P2 and two F1 individuals (phases Aa and aA)
// at every marker and QTL; in the four-way cross, random QTL codes and the
// founder alleles of the generation. Their genetic values are computed.
void init_founders(individual* founders, params* P);

// Fills the offspring line's individuals from the first and second line.
// Mode 0: random mating; 1: selfing (both parents the same individual of the
// first line); -1 and -2: the first and second half of the offspring only,
// which become Design III groups 1 and 2.
void cross_lines(params* P, const aline* first, const aline* second, aline* offspring,
                 genome_node* genome, int mode);

// Draws the crossovers of one offspring's two meioses: on each chromosome a
// Poisson number of uniformly placed points per parent. A node whose
// interval holds an odd number of a parent's points gets that parent's
// crossover offset (the first point's distance from the node; `mxo` for the
// first parent, `pxo` for the second); an even number, none.
void place_crossovers(genome_node* genome, params* P);

// Sets the offspring's marker and QTL genotypes from the two parents along the
// genome list (with the crossovers placed) and computes its genetic values.
void meiosis_offspring(params* P, const individual& first, const individual& second,
                       individual& offspring, const genome_node* genome);

// The offspring's bit code from the second parent's code q and the first's
// p, with their deviates: each parent transmits one allele (for a
// heterozygote chosen by its deviate); -1 when either allele is unknown. For
// recombinant inbred lines, 3 when the first parent's allele is 1, else 0.
int offspring_genotype(const params* P, int q, int p, double vq, double vp);

// The additive (x) and dominance (z) codes of a QTL genotype: aa -1 and -0.5,
// Aa 0 and 0.5, AA 1 and -0.5; 0 and 0 for an unknown genotype.
void genotype_effect_codes(int code, double* x, double* z);

// The recombination fraction of an interval after g generations of selfing
// (g = 1) or sib mating (g = 2) to inbred lines; flag 1: x is a fraction, else
// a length in Morgans (the result is then in Morgans too). Other
// generations leave x as it is.
double ri_recombination(double x, int flag, int generation);

// Applies ri_recombination to the QTL records' fractions and to the lengths,
// positions and crossover offsets of the genome list.
void ri_transform_map(params* P, genome_node* genome);

// The individual's genetic value of every trait from its QTL genotypes, the
// QTL effects and the epistatic effects; kept in `work_values` (allocated on
// first use).
double* genetic_values(individual& one);

// Trait values: genetic value plus normal noise whose variance is the
// environmental variance when positive, else set by the heritability from
// the genetic variance of these individuals, else 1.
void simulate_traits(individual* individuals, int n, params* P);

// The sample variance (divisor n - 1) of the genetic values of a trait; 0 for
// fewer than two individuals.
double genetic_variance(const individual* individuals, int n, int trait);

}  // namespace engine
