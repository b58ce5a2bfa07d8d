#pragma once
// The model layer of the category-trait MIM engine: the data set's map,
// categories and marker genotypes as the engine's records, genotype
// probabilities at every marker and at every whole cM of the genome, and
// the genotype configurations of a model's QTL.
//
// Two models share these records. The marker model puts its QTL on markers
// and fits thresholds and effects together: P(category <= c) =
// F(theta(c) + eta). The QTL model puts its QTL at whole-cM grid points
// between markers, adds epistatic pairs and fits the effects with the
// thresholds fixed: P(category <= c) = F(theta(c) - eta). In both, eta sums
// the effects times the coded genotypes (g - 0.5 for two-class crosses;
// g - 1 and 0.5 - |g - 1| for F2-type crosses) and, in the QTL model, each
// pair's effect times (b - 0.5), b = 1 when its two QTL share a genotype.
//
// Individuals are held in category order: category 0 first, then 1, ...

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "analyses/category/category_configurations.h"
#include "analyses/category/cumulative_logit_fit.h"

class CSourceData;

// An individual with more unknown marker genotypes is left out.
inline constexpr int kMaxUnknownMarkers = 20;
// Epistatic pairs a model holds at most.
inline constexpr int kMaxModelPairs = 10;

// A marker position this close above a whole cM counts as that whole cM:
// positions summed from map intervals carry rounding errors.
inline constexpr double kWholeCmSlack = 1e-6;

// The sizes and settings of one run.
struct CCategoryDesign {
  int m_individuals = 0;    // n, individuals kept
  int m_withoutValue = 0;   // individuals left out: no value of the trait
  int m_leftOut = 0;        // individuals left out: too many unknown markers
  int m_effectsPerQtl = 1;  // k: 2 for an F2-type cross, else 1
  int m_categoryCount = 0;  // C
  int m_chromosomeCount = 0;
  int m_markerCount = 0;  // M
  std::vector<int> m_markersPerChromosome;
  std::vector<int> m_markerChromosome;   // [marker]
  std::vector<int> m_markerEnd;          // [chromosome]: one past its last marker
  std::vector<double> m_markerPosition;  // [marker]: cM from its chromosome's start
  int m_totalLength = 0;                 // L, the sum of the chromosome lengths
  std::vector<int> m_chromosomeLength;   // [chromosome]: last marker, whole cM
  // [chromosome]: grid point of 0 cM; point offset + x stands for x cM.
  std::vector<int> m_gridOffset;
  std::vector<int> m_categoryCounts;  // [category]: individuals kept
  int m_fitMethod = 0;                // 0 Newton with its fallback, 1 the fallback alone
  double m_effectBound = 0.0;         // S: sum of squared effects of the start model
  double m_markerPenalty = 0.0;
  // [0] the QTL criterion; [1], [2] the thresholds in force for k = 1, 2.
  std::array<double, 3> m_qtlThresholds{};
  int m_fallbackPasses = 5;  // R

  int GridPointCount() const { return m_totalLength + m_chromosomeCount; }
  int FirstMarkerOf(int chromosome) const {
    return chromosome == 0 ? 0 : m_markerEnd[chromosome - 1];
  }
  // The first whole cM of a chromosome on the map, its first marker's
  // position rounded up: grid points before it lie off the map (0 for a
  // chromosome without markers).
  int FirstWholeCmOf(int chromosome) const {
    const int first = FirstMarkerOf(chromosome);
    if (first >= m_markerEnd[chromosome]) return 0;
    return static_cast<int>(std::ceil(m_markerPosition[first] - kWholeCmSlack));
  }
  int Classes() const { return m_effectsPerQtl + 1; }
  // The criterion the QTL steps compare twice a value difference with.
  double QtlCriterion() const { return m_qtlThresholds[m_effectsPerQtl]; }
};

// Per individual, in category order.
struct CCategoryData {
  std::vector<int> m_codes;              // [i * M + marker]
  std::vector<double> m_coded;           // [(i * M + marker) * k + e]: coded genotypes
  std::vector<int> m_categories;         // [i]
  std::vector<unsigned char> m_unknown;  // [i * M + marker]: code above k
  // [((i * M + marker) * 2 + side) * (k + 1) + g]: the left (side 0) and
  // right (side 1) vectors of the marker recursion.
  std::vector<double> m_markerVectors;
  std::vector<double> m_markerProbabilities;  // [(i * M + marker) * (k + 1) + g]
  std::vector<double> m_gridProbabilities;    // [(i * G + point) * (k + 1) + g]
};

// One model.
struct CCategoryModel {
  // The C - 1 thresholds, then k effects per QTL in model order (additive
  // before dominance), then one effect per epistatic pair.
  std::vector<double> m_parameters;
  int m_qtlCount = 0;              // q
  int m_pairCount = 0;             // e
  std::vector<int> m_markers;      // the marker of each QTL in marker-model fits
  std::vector<int> m_qtlPosition;  // whole cM within the chromosome
  std::vector<int> m_qtlChromosome;
  std::vector<double> m_leftPosition;  // flanking markers' positions and indices
  std::vector<double> m_rightPosition;
  std::vector<int> m_leftMarker;
  std::vector<int> m_rightMarker;
  std::array<std::pair<int, int>, kMaxModelPairs> m_pairs{};  // smaller QTL index first
  // The log-likelihood after a marker-model fit; the negative mixture
  // log-likelihood after a QTL-model fit.
  double m_value = 0.0;
  int m_minQtl = 1;  // of the forward marker selection
  int m_maxQtl = 10;

  int ParameterCount() const { return static_cast<int>(m_parameters.size()); }
  double* Effects(const CCategoryDesign& design) {
    return m_parameters.data() + design.m_categoryCount - 1;
  }
  int GridPoint(const CCategoryDesign& design, int qtl) const {
    return design.m_gridOffset[m_qtlChromosome[qtl]] + m_qtlPosition[qtl];
  }
};

// Scratch of the fits and searches of one run, reused from fit to fit.
struct CategoryMimWork {
  CategoryConfigurations configurations;  // of the QTL model's current QTL
  ConfigurationEnumerator enumerator;
  CategoryEffectFitter fitter;
  std::vector<const double*> probabilities;
  // Marker-model fits.
  CategoryConfigurations markerConfigurations;
  std::vector<double> gradient;
  std::vector<double> information;
  std::vector<double*> rows;
  std::vector<double> diagonal;
  std::vector<double> direction;
  std::vector<double> scratch;
  std::vector<double> start;
  std::vector<double> cumulative;  // F(j) of one configuration
  std::vector<double> category;    // p(j) of one configuration
};

// Fills the records from the data set and other trait `otherTrait` (from
// 0): everything but the settings of the design (fit method, effect bound,
// penalties, fallback passes). Individuals whose value of the trait is the
// data set's missing symbol are left out (counted in m_withoutValue), and
// so are those with more than 20 unknown marker genotypes (m_leftOut); the
// categories are those of the individuals with a value. Returns why the trait
// cannot be analysed (no such other trait; a category left without
// individuals, or no more individuals than a model of one QTL has
// parameters, each after CategoryIndividualsText), else the empty text.
std::string BuildCategoryData(const CSourceData& source, int otherTrait, CCategoryData& data,
                              CCategoryDesign& design);

// How many individuals the records hold and why the others are left out:
// "The search used 245 of 250 individuals: 4 left out, with no value of the
// trait, and 1 left out, with more than 20 marker genotypes not fully
// known. " (either reason alone when only it left individuals out; "The
// search used all 250 individuals. " when none is left out).
std::string CategoryIndividualsText(const CCategoryDesign& design);

// Stable counting sort of the individuals by category: codes, unknown flags
// and categories move together.
void SortByCategory(CCategoryData& data, const CCategoryDesign& design);

// Sorts by category, codes every genotype (unknown codes included) and
// computes the marker genotype probabilities.
void CodeCategoryGenotypes(CCategoryData& data, const CCategoryDesign& design);

// Per individual and chromosome: left vectors in marker order (a known code
// gives its unit vector, an unknown first marker of the chromosome 1 for
// every class, as no marker on that side tells anything, any other marker
// the previous one's vector through the interval's transition matrix),
// right vectors the same in reverse, and the probabilities
// prior x left x right, normalised.
void ComputeMarkerGenotypeProbs(CCategoryData& data, const CCategoryDesign& design);

// The genotype probabilities at every grid point: from the left vector of
// the interval's left marker and the right vector of its right marker,
// moved to the point through the transition matrices of the two distances.
void ComputeGridGenotypeProbs(CCategoryData& data, const CCategoryDesign& design);

// Every individual's configurations of the model's QTL (at their grid
// points) into work.configurations: weights, genotypes, and as covariates
// the coded genotypes followed by (b - 0.5) of each epistatic pair.
void BuildQtlConfigurations(const CCategoryData& data, const CCategoryDesign& design,
                            const CCategoryModel& model, CategoryMimWork& work);

// A fresh model of every marker: q = M, no pairs, the marker list 0 .. M-1
// and kM + C - 1 zero parameters; the fallback passes follow the design's
// fit method (5 for 0, 25 for 1).
void InitCategoryModel(CCategoryDesign& design, CCategoryModel& model);

// The model's thresholds set to the logits of the cumulative category
// proportions.
void ResetCategoryThresholds(const CCategoryDesign& design, CCategoryModel& model);

// Edits that keep the parameters laid out for the QTL and pairs: a QTL
// inserted at `index` (its effects 0, later pairs renumbered) or removed
// with its pairs and their effects.
void InsertModelQtl(const CCategoryDesign& design, CCategoryModel& model, int index, int chromosome,
                    int position, int leftMarker, int rightMarker);
void RemoveModelQtl(const CCategoryDesign& design, CCategoryModel& model, int index);
