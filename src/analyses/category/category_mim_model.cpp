/*
 * Turns one trait of a data set into flat arrays by individual, then derives from the marker codes
 * the genotype probabilities that QTL models are built on. BuildCategoryData fills the map and
 * codes, CodeCategoryGenotypes sorts and computes the marker vectors, ComputeGridGenotypeProbs
 * moves those vectors to whole-cM points, and BuildQtlConfigurations reads the grid. That order
 * matters, as each step reads arrays that the one before it wrote. The remaining functions set up
 * or edit a model and keep its parameter vector, its QTL lists and its pair numbers in step.
 */
#include "analyses/category/category_mim_model.h"

#include <algorithm>
#include <cmath>

#include "analyses/category/category_genotype_code.h"
#include "analyses/category/category_kernel.h"
#include "analyses/category/category_trait_data.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// The cast comes before the product, so the multiplication runs in size_t and not in int. With 5
// markers, individual 2 and marker 3 give 2 * 5 + 3 = 13.
std::size_t At(int individual, int count, int index) {
  return static_cast<std::size_t>(individual) * count + index;
}

// A known code doubles as the index of its genotype class, 0 to k, which lets callers compare it
// with g directly.
bool IsKnown(int code, int k) { return code >= 0 && code <= k; }

void FillDesignMap(const CSourceData& source, CCategoryDesign& design) {
  design.m_chromosomeCount = source.m_chromosomeCount;
  design.m_markersPerChromosome.assign(source.m_markerCounts.begin(),
                                       source.m_markerCounts.begin() + source.m_chromosomeCount);
  design.m_markerChromosome.clear();
  design.m_markerPosition.clear();
  design.m_markerEnd.clear();
  design.m_chromosomeLength.clear();
  design.m_gridOffset.clear();
  design.m_totalLength = 0;
  for (int c = 0, offset = 0; c < design.m_chromosomeCount; ++c) {
    const int markers = design.m_markersPerChromosome[c];
    for (int j = 0; j < markers; ++j) {
      design.m_markerChromosome.push_back(c);
      design.m_markerPosition.push_back(source.m_markers[c][j].m_position);
    }
    design.m_markerEnd.push_back(static_cast<int>(design.m_markerPosition.size()));
    // The cast rounds down, so no grid point lies beyond the last marker. A chromosome without
    // markers gets length 0 and still owns one grid point.
    const int length =
        markers > 0 ? static_cast<int>(source.m_markers[c][markers - 1].m_position) : 0;
    design.m_chromosomeLength.push_back(length);
    design.m_gridOffset.push_back(offset);
    offset += length + 1;
    design.m_totalLength += length;
  }
  design.m_markerCount = static_cast<int>(design.m_markerPosition.size());
}

// Multiplies two vectors by element and normalises the product with the
// prior into `out`; the prior itself when the product vanishes (two markers
// at one position that contradict each other).
void Normalised(const double* prior, const double* a, const double* b, int classes, double* out) {
  // The first pass leaves raw products in `out`, the second divides them by their sum. Prior 0.5,
  // 0.5 with a = 0.9, 0.1 and b = 0.8, 0.2 gives 0.36 and 0.01, then about 0.973 and 0.027.
  double sum = 0.0;
  for (int g = 0; g < classes; ++g) sum += out[g] = prior[g] * a[g] * b[g];
  for (int g = 0; g < classes; ++g) out[g] = sum > 0.0 ? out[g] / sum : prior[g];
}

// The vector of a side without a typed marker: the same likelihood for
// every class, so that the prior enters the probabilities once, in
// Normalised, and not once more per such side.
void CarryNoInformation(int classes, double* v) { std::fill_n(v, classes, 1.0); }

// v' [l] = sum over j of v[j] T[l][j] for the distance d in cM.
void MoveBy(double d, int k, const double* v, double* out) {
  // The vector is copied first because the propagation works in place on `out`, while `v` belongs
  // to a neighbouring marker and is read again later.
  const GenotypeMatrix t = KernelTransition(HaldaneFraction(d), k);
  std::copy_n(v, k + 1, out);
  PropagateThrough(t, k + 1, out);
}

}  // namespace

// Individuals stay in data set order here; sorting is left to CodeCategoryGenotypes. The records
// are filled before the last two checks, so a non-empty return can leave them filled for a trait
// that must not be analysed.
std::string BuildCategoryData(const CSourceData& source, int otherTrait, CCategoryData& data,
                              CCategoryDesign& design) {
  if (otherTrait < 0 || otherTrait >= source.m_otherTraitCount) {
    return FormatText("The data set has no other trait %d. ", otherTrait + 1);
  }
  FillDesignMap(source, design);
  const int k = source.IsF2TypeCross() ? 2 : 1;
  design.m_effectsPerQtl = k;
  const COtherTraitInfo& trait = source.m_otherTraits[otherTrait];
  const KnownCategories known = CategoriesWithValue(source, otherTrait);
  design.m_categoryCount = known.count;
  // Counted afresh below, after the marker filter, because the thresholds must rest on the
  // individuals kept and not on all that have a value.
  design.m_categoryCounts.assign(design.m_categoryCount, 0);
  design.m_withoutValue = known.leftOut;

  const int markers = design.m_markerCount;
  const CategoryGenotypeCoder coder(source, kMimUnknownGenotype);
  data.m_codes.clear();
  data.m_unknown.clear();
  data.m_categories.clear();
  std::vector<int> codes(markers);
  std::vector<unsigned char> unknown(markers);
  for (int i = 0; i < source.m_sampleSize; ++i) {
    const int category = known.ofIndividual[i];
    if (category < 0) continue;
    int unknownCount = 0;
    // `m` runs on across chromosomes while `j` restarts on each, so codes get the same genome-wide
    // marker index as m_markerPosition.
    for (int c = 0, m = 0; c < design.m_chromosomeCount; ++c) {
      for (int j = 0; j < design.m_markersPerChromosome[c]; ++j, ++m) {
        codes[m] = coder.Code(source.m_markers[c][j].m_genotypes[i]);
        unknown[m] = codes[m] > k ? 1 : 0;
        unknownCount += unknown[m];
      }
    }
    // Exactly 20 unknown markers still pass; 21 do not. The test precedes every append, so
    // categories, codes and flags keep one entry or one row per kept individual.
    if (unknownCount > kMaxUnknownMarkers) continue;
    ++design.m_categoryCounts[category];
    data.m_categories.push_back(category);
    data.m_codes.insert(data.m_codes.end(), codes.begin(), codes.end());
    data.m_unknown.insert(data.m_unknown.end(), unknown.begin(), unknown.end());
  }
  design.m_individuals = static_cast<int>(data.m_categories.size());
  // Found by subtraction: 250 sampled, 4 without a value and 245 kept leave 1.
  design.m_leftOut = source.m_sampleSize - design.m_withoutValue - design.m_individuals;
  // The categories were set before the marker filter, which can empty one. An empty category would
  // make a cumulative proportion 0, 1 or equal to its neighbour, so its thresholds would have no
  // finite logit or no gap between them.
  for (int c = 0; c < design.m_categoryCount; ++c) {
    if (design.m_categoryCounts[c] == 0) {
      return CategoryIndividualsText(design) +
             FormatText(
                 "Category \"%s\" of other trait %s has no individual with at most %d unknown "
                 "marker genotypes. ",
                 known.labels[c].c_str(), trait.m_name.c_str(), kMaxUnknownMarkers);
    }
  }
  // A model of one QTL: the thresholds and the QTL's effects.
  const int parameters = design.m_categoryCount - 1 + k;
  // Three categories in an F2-type cross need 2 thresholds and 2 effects, so 4 individuals are
  // refused and 5 accepted.
  if (design.m_individuals <= parameters) {
    return CategoryIndividualsText(design) +
           FormatText("%d individuals are too few to fit a model of one QTL (%d parameters). ",
                      design.m_individuals, parameters);
  }
  return {};
}

std::string CategoryIndividualsText(const CCategoryDesign& design) {
  const int total = design.m_individuals + design.m_withoutValue + design.m_leftOut;
  if (design.m_withoutValue == 0 && design.m_leftOut == 0) {
    return FormatText("The search used all %d individuals. ", design.m_individuals);
  }
  std::string reasons;
  if (design.m_withoutValue > 0) {
    reasons = FormatText("%d left out, with no value of the trait", design.m_withoutValue);
  }
  if (design.m_leftOut > 0) {
    reasons += reasons.empty() ? "" : ", and ";
    reasons += FormatText("%d left out, with more than %d marker genotypes not fully known",
                          design.m_leftOut, kMaxUnknownMarkers);
  }
  return FormatText("The search used %d of %d individuals: %s. ", design.m_individuals, total,
                    reasons.c_str());
}

// Needs every category in 0 to C - 1. Only the three arrays filled by BuildCategoryData are moved;
// coded genotypes, vectors and probabilities computed earlier would keep the old order and must be
// computed again.
void SortByCategory(CCategoryData& data, const CCategoryDesign& design) {
  const int n = design.m_individuals;
  const int markers = design.m_markerCount;
  // Counts go one slot up, so that after the running sum next[c] is the first row of category c.
  // Categories 1, 0, 1, 0 give 0, 2, 2, then 0, 2, 4, and the individuals move to rows 2, 0, 3, 1.
  std::vector<int> next(design.m_categoryCount + 1, 0);
  for (int i = 0; i < n; ++i) ++next[data.m_categories[i] + 1];
  for (int c = 0; c < design.m_categoryCount; ++c) next[c + 1] += next[c];
  std::vector<int> codes(data.m_codes.size());
  std::vector<unsigned char> unknown(data.m_unknown.size());
  std::vector<int> categories(n);
  for (int i = 0; i < n; ++i) {
    const int to = next[data.m_categories[i]]++;
    categories[to] = data.m_categories[i];
    std::copy_n(data.m_codes.begin() + At(i, markers, 0), markers,
                codes.begin() + At(to, markers, 0));
    std::copy_n(data.m_unknown.begin() + At(i, markers, 0), markers,
                unknown.begin() + At(to, markers, 0));
  }
  data.m_codes.swap(codes);
  data.m_unknown.swap(unknown);
  data.m_categories.swap(categories);
}

void CodeCategoryGenotypes(CCategoryData& data, const CCategoryDesign& design) {
  // Sorting comes first because everything computed below is stored by row number.
  SortByCategory(data, design);
  const int k = design.m_effectsPerQtl;
  data.m_coded.resize(data.m_codes.size() * k);
  for (std::size_t at = 0; at < data.m_codes.size(); ++at) {
    CodeGenotype(data.m_codes[at], k, &data.m_coded[at * k]);
  }
  ComputeMarkerGenotypeProbs(data, design);
}

void ComputeMarkerGenotypeProbs(CCategoryData& data, const CCategoryDesign& design) {
  const int k = design.m_effectsPerQtl;
  const int classes = k + 1;
  const int markers = design.m_markerCount;
  const double* prior = CategoryGenotypePrior(k);
  // Two vectors per marker are kept, not just the probabilities, because ComputeGridGenotypeProbs
  // needs each side separately.
  data.m_markerVectors.assign(
      static_cast<std::size_t>(design.m_individuals) * markers * 2 * classes, 0.0);
  data.m_markerProbabilities.assign(
      static_cast<std::size_t>(design.m_individuals) * markers * classes, 0.0);
  const auto vector = [&](int i, int m, int side) {
    return &data.m_markerVectors[(At(i, markers, m) * 2 + side) * classes];
  };
  for (int i = 0; i < design.m_individuals; ++i) {
    for (int c = 0; c < design.m_chromosomeCount; ++c) {
      const int first = design.FirstMarkerOf(c);
      const int end = design.m_markerEnd[c];
      for (int m = first; m < end; ++m) {
        const int code = data.m_codes[At(i, markers, m)];
        double* left = vector(i, m, 0);
        // A unit vector cuts the chain: given this genotype, markers further left say nothing more
        // about positions to its right.
        if (IsKnown(code, k)) {
          for (int g = 0; g < classes; ++g) left[g] = g == code ? 1.0 : 0.0;
        } else if (m == first) {
          CarryNoInformation(classes, left);
        } else {
          // Relies on ascending marker order, as the previous vector must be final. Leading
          // unknown markers keep 1 for every class, since each row of a transition matrix sums to
          // 1.
          MoveBy(design.m_markerPosition[m] - design.m_markerPosition[m - 1], k,
                 vector(i, m - 1, 0), left);
        }
      }
      // Runs backwards for the same reason: the vector at m + 1 must be final before it is moved
      // to m.
      for (int m = end - 1; m >= first; --m) {
        const int code = data.m_codes[At(i, markers, m)];
        double* right = vector(i, m, 1);
        if (IsKnown(code, k)) {
          for (int g = 0; g < classes; ++g) right[g] = g == code ? 1.0 : 0.0;
        } else if (m == end - 1) {
          CarryNoInformation(classes, right);
        } else {
          MoveBy(design.m_markerPosition[m + 1] - design.m_markerPosition[m], k,
                 vector(i, m + 1, 1), right);
        }
      }
      for (int m = first; m < end; ++m) {
        // At a known marker both vectors are the same unit vector, so its class gets probability
        // 1. If no marker of the chromosome is known, both are all ones and the result is the
        // prior.
        Normalised(prior, vector(i, m, 0), vector(i, m, 1), classes,
                   &data.m_markerProbabilities[At(i, markers, m) * classes]);
      }
    }
  }
}

// Reads the marker vectors, so ComputeMarkerGenotypeProbs must have run on the same individuals in
// the same order.
void ComputeGridGenotypeProbs(CCategoryData& data, const CCategoryDesign& design) {
  const int k = design.m_effectsPerQtl;
  const int classes = k + 1;
  const int markers = design.m_markerCount;
  const int points = design.GridPointCount();
  const double* prior = CategoryGenotypePrior(k);
  data.m_gridProbabilities.assign(static_cast<std::size_t>(design.m_individuals) * points * classes,
                                  0.0);
  double s[3];
  double t[3];
  for (int c = 0; c < design.m_chromosomeCount; ++c) {
    const int first = design.FirstMarkerOf(c);
    const int last = design.m_markerEnd[c] - 1;
    const std::vector<double>& pos = design.m_markerPosition;
    // Only moves forward, since x rises. With markers at 0, 10.5 and 20.2, x = 10 uses the first
    // interval, x = 11 the second, and x = 20 stays there. Several markers within one cM are
    // passed in a single step.
    int j = first;
    for (int x = 0; x <= design.m_chromosomeLength[c]; ++x) {
      // The interval [pos(j), pos(j + 1)) that holds x; the last point stays
      // in the last interval, points before the first marker use the first.
      while (j + 1 < last && x >= pos[j + 1]) ++j;
      const int point = design.m_gridOffset[c] + x;
      for (int i = 0; i < design.m_individuals; ++i) {
        double* out = &data.m_gridProbabilities[At(i, points, point) * classes];
        if (last <= first) {  // a chromosome of one marker (or none)
          // With no interval to interpolate in, every point takes the one marker's probabilities,
          // or the prior when the chromosome has no marker.
          const double* only =
              last == first ? &data.m_markerProbabilities[At(i, markers, first) * classes] : prior;
          std::copy_n(only, classes, out);
          continue;
        }
        // The left vector already includes marker j and the right one marker j + 1, so together
        // they use each side's evidence once.
        const double* left = &data.m_markerVectors[(At(i, markers, j) * 2 + 0) * classes];
        const double* right = &data.m_markerVectors[(At(i, markers, j + 1) * 2 + 1) * classes];
        // The difference is negative for points ahead of the first marker, such as x = 0 with a
        // marker at 3.2; the distance then counts as 0.
        MoveBy(std::max(x - pos[j], 0.0), k, left, s);
        MoveBy(std::max(pos[j + 1] - x, 0.0), k, right, t);
        Normalised(prior, s, t, classes, out);
      }
    }
  }
}

// The grid probabilities must be current for this design. Individuals are appended in row order,
// which is what lets First(i) and First(i + 1) bound the configurations of individual i right
// after its append.
void BuildQtlConfigurations(const CCategoryData& data, const CCategoryDesign& design,
                            const CCategoryModel& model, CategoryMimWork& work) {
  const int q = model.m_qtlCount;
  const int k = design.m_effectsPerQtl;
  const int points = design.GridPointCount();
  CategoryConfigurations& configurations = work.configurations;
  configurations.Reset(q, k * q + model.m_pairCount);
  work.probabilities.resize(q);
  for (int i = 0; i < design.m_individuals; ++i) {
    for (int a = 0; a < q; ++a) {
      // These point into m_gridProbabilities and are overwritten for each individual, so they hold
      // only until that array is next assigned.
      work.probabilities[a] =
          &data.m_gridProbabilities[At(i, points, model.GridPoint(design, a)) * design.Classes()];
    }
    work.enumerator.Enumerate(q, design.Classes(), work.probabilities.data());
    AppendQtlConfigurations(work.enumerator, k, configurations);
    for (int l = configurations.First(i); l < configurations.First(i + 1); ++l) {
      const int* g = configurations.Genotypes(l);
      // The pair covariates follow the coded genotypes: with k = 2 and 3 QTL they start at index
      // 6, matching the order of effects in m_parameters.
      double* pairCovariates = configurations.Covariates(l) + k * q;
      for (int p = 0; p < model.m_pairCount; ++p) {
        const auto [a, b] = model.m_pairs[p];
        pairCovariates[p] = (g[a] == g[b] ? 1.0 : 0.0) - 0.5;
      }
    }
  }
}

// The position and flank lists stay empty although m_qtlCount is M, so GridPoint, and with it
// BuildQtlConfigurations, cannot be used on this model. Old entries of m_pairs may remain, but a
// pair count of 0 hides them.
void InitCategoryModel(CCategoryDesign& design, CCategoryModel& model) {
  const int markers = design.m_markerCount;
  model.m_qtlCount = markers;
  model.m_pairCount = 0;
  model.m_markers.resize(markers);
  for (int m = 0; m < markers; ++m) model.m_markers[m] = m;
  model.m_parameters.assign(design.m_effectsPerQtl * markers + design.m_categoryCount - 1, 0.0);
  model.m_qtlPosition.clear();
  model.m_qtlChromosome.clear();
  model.m_leftPosition.clear();
  model.m_rightPosition.clear();
  model.m_leftMarker.clear();
  model.m_rightMarker.clear();
  design.m_fallbackPasses = design.m_fitMethod == 0 ? 5 : 25;
}

// Writes through a raw pointer, so m_parameters must already hold the C - 1 threshold slots.
// Counts 20, 30, 50 give cumulative proportions 0.2 and 0.5, hence logits of about -1.386 and 0.
void ResetCategoryThresholds(const CCategoryDesign& design, CCategoryModel& model) {
  CategoryThresholds(design.m_categoryCounts.data(), design.m_categoryCount,
                     model.m_parameters.data());
}

// `index` may run from 0 to m_qtlCount, the latter appending. The marker list m_markers is not
// changed.
void InsertModelQtl(const CCategoryDesign& design, CCategoryModel& model, int index, int chromosome,
                    int position, int leftMarker, int rightMarker) {
  const int k = design.m_effectsPerQtl;
  model.m_qtlChromosome.insert(model.m_qtlChromosome.begin() + index, chromosome);
  model.m_qtlPosition.insert(model.m_qtlPosition.begin() + index, position);
  model.m_leftMarker.insert(model.m_leftMarker.begin() + index, leftMarker);
  model.m_rightMarker.insert(model.m_rightMarker.begin() + index, rightMarker);
  model.m_leftPosition.insert(model.m_leftPosition.begin() + index,
                              design.m_markerPosition[leftMarker]);
  model.m_rightPosition.insert(model.m_rightPosition.begin() + index,
                               design.m_markerPosition[rightMarker]);
  // Three categories, k = 2 and index 1 give slot 2 + 2 = 4. Inserting there moves later QTL
  // effects and all pair effects back by k.
  const int effects = design.m_categoryCount - 1 + k * index;
  model.m_parameters.insert(model.m_parameters.begin() + effects, k, 0.0);
  for (int p = 0; p < model.m_pairCount; ++p) {
    auto& [a, b] = model.m_pairs[p];
    // The QTL that stood at `index` moves up too, hence >=. Inserting at 1 turns pair (0, 2) into
    // (0, 3); the smaller index stays first.
    if (a >= index) ++a;
    if (b >= index) ++b;
  }
  ++model.m_qtlCount;
}

void RemoveModelQtl(const CCategoryDesign& design, CCategoryModel& model, int index) {
  const int k = design.m_effectsPerQtl;
  // Taken while the removed QTL's effects are still in the vector; erasing them first would shift
  // every pair slot by k.
  const int firstPair = design.m_categoryCount - 1 + k * model.m_qtlCount;
  // Pairs with the QTL go first, from the last, so that the slots stay valid.
  for (int p = model.m_pairCount - 1; p >= 0; --p) {
    if (model.m_pairs[p].first != index && model.m_pairs[p].second != index) continue;
    model.m_parameters.erase(model.m_parameters.begin() + firstPair + p);
    // Closes the gap in m_pairs just as the erase did in m_parameters, so that pair p and its
    // effect slot keep the same number.
    std::copy(model.m_pairs.begin() + p + 1, model.m_pairs.begin() + model.m_pairCount,
              model.m_pairs.begin() + p);
    --model.m_pairCount;
  }
  for (int p = 0; p < model.m_pairCount; ++p) {
    auto& [a, b] = model.m_pairs[p];
    // No remaining pair contains `index`, so a strict comparison is enough. Removing QTL 1 turns
    // pair (0, 3) into (0, 2).
    if (a > index) --a;
    if (b > index) --b;
  }
  const int effects = design.m_categoryCount - 1 + k * index;
  model.m_parameters.erase(model.m_parameters.begin() + effects,
                           model.m_parameters.begin() + effects + k);
  model.m_qtlChromosome.erase(model.m_qtlChromosome.begin() + index);
  model.m_qtlPosition.erase(model.m_qtlPosition.begin() + index);
  model.m_leftMarker.erase(model.m_leftMarker.begin() + index);
  model.m_rightMarker.erase(model.m_rightMarker.begin() + index);
  model.m_leftPosition.erase(model.m_leftPosition.begin() + index);
  model.m_rightPosition.erase(model.m_rightPosition.begin() + index);
  --model.m_qtlCount;
}
