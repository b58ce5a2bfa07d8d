#pragma once
// The category-trait kernel: fits an ordinal trait of a category block to a
// list of QTL with the cumulative-logit mixture model.
//
// A QTL model is a count m and two int arrays: the 0-based chromosome and
// the position in whole cM of each QTL. A fit infers each QTL's genotype
// probabilities from the nearest observed flanking markers, lists every
// individual's genotype configurations and fits the effects (one additive
// effect per QTL for cross kind 1; additive then dominance for cross kind 2)
// with the thresholds fixed at the logits of the cumulative category
// proportions. Genotype g of a QTL enters as g - 0.5 (cross kind 1; 1 the AA
// and 0 the Aa class) or as g - 1 and 0.5 - |g - 1| (cross kind 2; 2 AA, 1
// Aa, 0 aa).

#include <vector>

#include "analyses/category/category_configurations.h"
#include "analyses/category/category_trait_data.h"
#include "analyses/category/cumulative_logit_fit.h"
#include "foundation/genotype_transitions.h"

// The storage a caller keeps for the fits of one block (or of blocks of the
// same data set): sized by the first fits and reused by every later one.
struct CategoryWorkArrays {
  // [(individual * m + qtl) * 3 + genotype]: P(QTL genotype) of the last fit.
  std::vector<double> genotypeProbabilities;
  CategoryConfigurations configurations;
  ConfigurationEnumerator enumerator;
  CategoryEffectFitter fitter;
  std::vector<double> thresholds;
  std::vector<GenotypeMatrix> transitions;      // scratch of the probabilities
  std::vector<const double*> qtlProbabilities;  // scratch of the enumeration
  // Fits since construction (or since the caller set it to 0) that did not
  // end with kConverged.
  int failedFits = 0;
};

// The transition matrix over an interval of recombination fraction r: T[a][b]
// is the probability of genotype b at the next locus given genotype a at
// this one (the first classes x classes entries are used). With s = 1 - r,
// row by row: cross kind 1 (the first backcross): (s, r), (r, s); cross kind
// 2 (the F2): (s^2, 2rs, r^2), (rs, r^2 + s^2, rs), (r^2, 2rs, s^2). Both
// are symmetric, so the kernel's order of the genotypes does not matter.
GenotypeMatrix KernelTransition(double r, int crossKind);

// The genotype prior: (0.5, 0.5) for cross kind 1, (0.25, 0.5, 0.25) for
// cross kind 2.
const double* CategoryGenotypePrior(int crossKind);

// v = T v over the first `classes` entries: v'[a] = sum over b of T[a][b] v[b].
void PropagateThrough(const GenotypeMatrix& t, int classes, double* v);

// Haldane's recombination fraction of a distance in whole cM.
double HaldaneFraction(double centiMorgans);

// The first marker interval j of a chromosome with pos(j) <= x <= pos(j + 1),
// its first `markers` markers at `positions` (whole cM, in map order), where
// a QTL at x is fitted; -1 when there is none.
int QtlMarkerInterval(const std::vector<double>& positions, int markers, int x);

// The genotype probabilities of every individual at each QTL, into
// work.genotypeProbabilities. A QTL at x on chromosome c lies in its marker
// interval QtlMarkerInterval. Each side's vector is the likelihood of that
// side's nearest observed marker given the QTL genotype: it starts at the
// unit vector of the marker's code and moves marker by marker toward the
// QTL: v'[a] = sum over b of T[a][b] v[b]. A side without an observed marker
// carries no information (1 for every genotype). P(g) = left[g] right[g]
// prior[g], normalised (the prior itself when two markers at one position
// contradict each other), so an individual without observed markers on the
// chromosome gets the prior. Returns false when a QTL lies on no chromosome
// or outside its chromosome's markers.
bool CalcQtlGenotypeProbs(int m, const int* positions, const int* chromosomes,
                          const CCategoryTraitData& block, CategoryWorkArrays& work);

// Every individual's configurations of the m QTL from the last genotype
// probabilities, into work.configurations.
void ListQtlConfigurations(int m, const CCategoryTraitData& block, CategoryWorkArrays& work);

// Fits the effects to the configurations of the last listing, starting from
// 0, and writes them into the block's effect estimates. Returns the
// fit's negative mixture log-likelihood (see cumulative_logit_fit.h).
CategoryFitResult MaximizeCategoryLikelihood(int m, CCategoryTraitData& block,
                                             CategoryWorkArrays& work);

// The whole fit of a QTL model: probabilities, configurations, effects. Its
// value is the negative mixture log-likelihood at the fitted effects, so
// that twice the difference of two values is their likelihood ratio. A
// model with no QTL gives the null value. A model the block cannot hold
// (more effects than its estimates, a QTL off the map) is not fitted: the
// result is the null value with kInvalidModel.
CategoryFitResult FitCategoryQtlModel(int m, const int* positions, const int* chromosomes,
                                      CCategoryTraitData& block, CategoryWorkArrays& work);

// The null value of the block's categories: |sum over categories of
// n(c) ln(n(c) / n)|, the negative log-likelihood of the model without QTL.
double NullCategoryValue(const CCategoryTraitData& block);
