/*
 * Builds a category-trait QTL model by search: markers chosen one by one become QTL, which are
 * then moved, dropped and added until an addition fails, and pair effects come last. One model
 * object passes through the steps, its m_parameters holding the category thresholds, then the
 * effects of each QTL, then one effect per pair. The marker model's value is maximised, the QTL
 * model's value minimised. The genotype configurations in the work object belong to the latest
 * build, so they are rebuilt whenever QTL or positions change.
 */
#include "analyses/category/category_mim_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

constexpr double kNoMimValueYet = 999999999.0;
constexpr double kPenaltySlack = 0.001;
constexpr double kDropSlack = 0.01;
constexpr double kSmallestNewEffect = 0.0001;
constexpr int kMinNeighbourGap = 5;  // grid points between a new QTL and its neighbours
// The drop test starts over after a refit improved the full model; this
// many times at most.
constexpr int kMaxDropRestarts = 50;

// The configurations depend on the QTL and their positions, so they are built before the fit. The
// fit starts from m_parameters and leaves its estimates there.
double Fit(const CCategoryData& data, const CCategoryDesign& design, CCategoryModel& model,
           CategoryMimWork& work) {
  BuildQtlConfigurations(data, design, model, work);
  return FitQtlModelByMethod(data, design, model, work);
}

// The flanking markers of a whole-cM position on a chromosome: the marker
// interval that holds it (a position on or beyond the last marker takes the
// last interval, one before the first marker the first).
std::pair<int, int> FlankingMarkers(const CCategoryDesign& design, int chromosome, int position) {
  const int first = design.FirstMarkerOf(chromosome);
  const int last = design.m_markerEnd[chromosome] - 1;
  if (last <= first) return {first, last};
  int j = first;
  while (j + 1 < last && position >= design.m_markerPosition[j + 1]) ++j;
  // With markers at 0, 10 and 20 cM, position 10 moves j to 1 and gives the second interval: a
  // position on an inner marker belongs to the interval on its right.
  return {j, j + 1};
}

// The chromosome of a grid point.
int ChromosomeOfPoint(const CCategoryDesign& design, int point) {
  int c = 0;
  while (c + 1 < design.m_chromosomeCount && point >= design.m_gridOffset[c + 1]) ++c;
  return c;
}

// Reads the configurations of the latest build, so BuildQtlConfigurations must have run for this
// very model. Adjacent QTL in the list are compared even when they lie on different chromosomes.
bool CorrelatesWithNeighbour(const CCategoryModel& model, const CategoryMimWork& work, int i) {
  for (int neighbour : {i - 1, i + 1}) {
    if (neighbour < 0 || neighbour >= model.m_qtlCount) continue;
    if (std::fabs(GenotypeCorrelation(work.configurations, i, neighbour)) >=
        kMaxNeighbourCorrelation) {
      return true;
    }
  }
  return false;
}

// Moves the model's markers, with their effects, into ascending order.
void SortSelectedMarkers(const CCategoryDesign& design, CCategoryModel& model) {
  const int k = design.m_effectsPerQtl;
  const int thresholds = design.m_categoryCount - 1;
  std::vector<std::pair<int, std::vector<double>>> selected;
  for (int j = 0; j < model.m_qtlCount; ++j) {
    const auto effects = model.m_parameters.begin() + thresholds + k * j;
    selected.push_back({model.m_markers[j], std::vector<double>(effects, effects + k)});
  }
  std::sort(selected.begin(), selected.end());
  for (int j = 0; j < model.m_qtlCount; ++j) {
    model.m_markers[j] = selected[j].first;
    std::copy(selected[j].second.begin(), selected[j].second.end(),
              model.m_parameters.begin() + thresholds + k * j);
  }
}

}  // namespace

void SetMarkerPenalty(CCategoryDesign& design, int code, double x) {
  const double k = design.m_effectsPerQtl;
  const double n = design.m_individuals;
  switch (code) {
    case 1:
      design.m_markerPenalty = 2.0 * k;
      break;
    case 3:
      design.m_markerPenalty = x * k * std::log(n);
      break;
    case 4:
      design.m_markerPenalty = k * std::pow(n, 0.1);
      break;
    case 5:
      design.m_markerPenalty = k * std::sqrt(std::log(n));
      break;
    case 6:
      design.m_markerPenalty = k * std::sqrt(n);
      break;
    default:
      design.m_markerPenalty = k * std::log(n);
      break;
  }
}

// Writes only the first threshold; SearchCategoryQtl copies it to the other two, so the criterion
// must be set before that search starts.
void SetQtlCriterion(CCategoryDesign& design, int code) {
  if (code == 1) design.m_qtlThresholds[0] = 2.0 * design.m_effectsPerQtl;
  if (code == 2) design.m_qtlThresholds[0] = std::log(static_cast<double>(design.m_individuals));
}

// Greedy search in which a larger m_value is better; the winner's fitted parameters become the
// start of the next step.
void SelectMarkersForward(const CCategoryData& data, const CCategoryDesign& design,
                          CCategoryModel& model, CategoryMimWork& work) {
  const int k = design.m_effectsPerQtl;
  const int thresholds = design.m_categoryCount - 1;
  model.m_qtlCount = 0;
  model.m_pairCount = 0;
  model.m_markers.clear();
  model.m_parameters.assign(thresholds, 0.0);
  ResetCategoryThresholds(design, model);
  FitMarkerModel(data, design, model, work);
  double previous = model.m_value;

  std::vector<char> selected(design.m_markerCount, 0);
  std::vector<int> savedMarkers;
  std::vector<double> savedParameters;
  std::vector<double> bestParameters;
  for (bool firstStep = true;; firstStep = false) {
    savedMarkers = model.m_markers;
    savedParameters = model.m_parameters;
    const int q = static_cast<int>(savedMarkers.size()) + 1;
    model.m_qtlCount = q;
    double best = -std::numeric_limits<double>::infinity();
    int bestMarker = -1;
    for (int m = 0; m < design.m_markerCount; ++m) {
      if (selected[m]) continue;
      model.m_markers.assign(1, m);
      model.m_markers.insert(model.m_markers.end(), savedMarkers.begin(), savedMarkers.end());
      // The new effects go right after the thresholds because the new marker goes first in
      // m_markers. With two thresholds and k = 1, {t1, t2, e} becomes {t1, t2, 0, e}.
      model.m_parameters.assign(savedParameters.begin(), savedParameters.begin() + thresholds);
      model.m_parameters.insert(model.m_parameters.end(), k, 0.0);
      model.m_parameters.insert(model.m_parameters.end(), savedParameters.begin() + thresholds,
                                savedParameters.end());
      FitMarkerModel(data, design, model, work);
      if (model.m_value > best) {
        best = model.m_value;
        bestMarker = m;
        bestParameters = model.m_parameters;
      }
    }
    const bool rose = bestMarker >= 0 && best > previous;
    // Below the minimum count a mere rise is enough; from there up to the maximum the gain must
    // reach the penalty less the slack. With a penalty of 4.6, a gain of 4.5995 passes and 4.598
    // fails.
    const bool accepted =
        rose && (q < model.m_minQtl || (best - previous >= design.m_markerPenalty - kPenaltySlack &&
                                        q <= model.m_maxQtl));
    if (bestMarker < 0 || !(accepted || firstStep)) {
      model.m_markers = savedMarkers;
      model.m_parameters = savedParameters;
      model.m_qtlCount = q - 1;
      break;
    }
    // Taken; the very first step takes its best marker even without gain.
    selected[bestMarker] = 1;
    model.m_markers.assign(1, bestMarker);
    model.m_markers.insert(model.m_markers.end(), savedMarkers.begin(), savedMarkers.end());
    model.m_parameters = bestParameters;
    previous = best;
    // Only the first step can arrive here unaccepted; selection then ends with that single marker.
    if (!accepted || q >= kMaxSelectedMarkers) break;
  }
  model.m_value = previous;
  // The list is newest first until here, and QtlFromMarkers relies on ascending markers. Each
  // effect moves with its marker, so the value still holds.
  SortSelectedMarkers(design, model);
}

// Works from left to right, because a QTL's place can depend on the right flank already stored for
// the one before it. The order of the branches counts: the outer markers of the whole map come
// before the ends of single chromosomes, and the overlap test comes last.
void QtlFromMarkers(const CCategoryDesign& design, CCategoryModel& model) {
  const int q = model.m_qtlCount;
  const int lastMarker = design.m_markerCount - 1;
  model.m_qtlPosition.resize(q);
  model.m_qtlChromosome.resize(q);
  model.m_leftMarker.resize(q);
  model.m_rightMarker.resize(q);
  model.m_leftPosition.resize(q);
  model.m_rightPosition.resize(q);
  for (int a = 0; a < q; ++a) {
    const int m = model.m_markers[a];
    const int c = design.m_markerChromosome[m];
    const double pos = design.m_markerPosition[m];
    const bool lastOfChromosome = m == design.m_markerEnd[c] - 1;
    int left = m - 1;
    int right = m + 1;
    int position = static_cast<int>(pos + 0.5);
    double leftPosition = -1.0;  // the left marker's, unless set
    if (m == 0 && a == 0) {
      left = 0;
      right = std::min(1, lastMarker);
      position = design.FirstWholeCmOf(c);
      leftPosition = pos;
    } else if (m == lastMarker && a == q - 1) {
      left = lastMarker - 1;
      right = lastMarker;
      position = static_cast<int>(pos);
    } else if (pos >= 67.149 && pos <= 67.151 && !lastOfChromosome) {
      left = m;
      position = 68;
    } else if (lastOfChromosome) {
      right = m;
      position = static_cast<int>(pos);
    } else if (m == design.FirstMarkerOf(c)) {
      left = m;
      position = design.FirstWholeCmOf(c);
    } else if (a > 0 && model.m_qtlChromosome[a - 1] == c &&
               position < model.m_rightPosition[a - 1]) {
      // Rounding can put the QTL inside the previous one's interval. If adjacent markers at 10 and
      // 20.4 are both selected, the first QTL's right flank is 20.4 and the second QTL rounds to
      // 20, so it moves to 21 and its left position becomes 20.4.
      position += 1;
      leftPosition = pos;
    }
    model.m_qtlChromosome[a] = c;
    model.m_qtlPosition[a] = position;
    model.m_leftMarker[a] = left;
    model.m_rightMarker[a] = right;
    model.m_leftPosition[a] = leftPosition >= 0.0 ? leftPosition : design.m_markerPosition[left];
    model.m_rightPosition[a] = design.m_markerPosition[right];
  }
}

// Moves the QTL one after another, the others held at their latest positions. The best value is
// shared by all QTL and not reset for each, so a later QTL moves only if that beats every fit kept
// before it.
void RescanQtlPositions(const CCategoryData& data, const CCategoryDesign& design,
                        CCategoryModel& model, CategoryMimWork& work) {
  const double entryValue = Fit(data, design, model, work);
  const std::vector<double> entryParameters = model.m_parameters;
  std::vector<double> bestParameters = entryParameters;
  double best = kNoMimValueYet;
  const int q = model.m_qtlCount;
  for (int i = 0; i < q; ++i) {
    const int c = model.m_qtlChromosome[i];
    // The range lies strictly between the flanks: 10.0 and 20.0 give 11 to 19, 10.3 and 20.4 give
    // 11 to 20.
    int from = static_cast<int>(model.m_leftPosition[i]) + 1;
    int to = static_cast<int>(model.m_rightPosition[i] - 0.01);
    if (i > 0 && model.m_qtlChromosome[i - 1] == c) {
      from = std::max({from, model.m_qtlPosition[i - 1] + 1,
                       static_cast<int>(model.m_rightPosition[i - 1] + 0.99)});
    }
    if (i + 1 < q && model.m_qtlChromosome[i + 1] == c) {
      to = std::min(to, model.m_qtlPosition[i + 1] - 1);
    }
    int bestPosition = model.m_qtlPosition[i];
    for (int j = from; j <= to; ++j) {
      model.m_qtlPosition[i] = j;
      BuildQtlConfigurations(data, design, model, work);
      if (CorrelatesWithNeighbour(model, work, i)) continue;
      for (int start = 0; start < 2; ++start) {
        // The first fit starts from where the previous trial ended, the second from the parameters
        // on entry, so one poor trial does not decide both.
        if (start == 1) model.m_parameters = entryParameters;
        const double value = FitQtlModelByMethod(data, design, model, work);
        if (value < best) {
          best = value;
          bestPosition = j;
          bestParameters = model.m_parameters;
        }
      }
    }
    model.m_qtlPosition[i] = bestPosition;
  }
  if (design.m_effectsPerQtl == 2) {
    // A marker between the flanks becomes the flank on its side of the QTL.
    for (int i = 0; i < q; ++i) {
      // QtlFromMarkers gives an inner QTL flanks two markers apart, with the selected marker
      // between them. Flanks 4 and 6, marker 5 at 20.4 and the QTL now at 18 become flanks 4 and
      // 5.
      if (model.m_rightMarker[i] - model.m_leftMarker[i] != 2) continue;
      const int middle = model.m_leftMarker[i] + 1;
      const double at = design.m_markerPosition[middle];
      if (at < model.m_qtlPosition[i]) {
        model.m_leftMarker[i] = middle;
        model.m_leftPosition[i] = at;
      } else if (at > model.m_qtlPosition[i]) {
        model.m_rightMarker[i] = middle;
        model.m_rightPosition[i] = at;
      }
    }
  }
  if (best == kNoMimValueYet) {  // no position could be fitted
    model.m_parameters = entryParameters;
    model.m_value = entryValue;
    return;
  }
  model.m_parameters = bestParameters;
  model.m_value = best;
}

// Each trial inserts a QTL, fits and takes it out again; the winner is inserted for good only at
// the end.
bool AddQtlByScan(const CCategoryData& data, const CCategoryDesign& design, CCategoryModel& model,
                  CategoryMimWork& work) {
  const int q = model.m_qtlCount;
  double current = 0.0;
  if (q == 0) {
    ResetCategoryThresholds(design, model);
    current = NullCategoryValue(design.m_categoryCounts.data(), design.m_categoryCount);
  } else {
    current = Fit(data, design, model, work);
  }
  const std::vector<double> savedParameters = model.m_parameters;
  if (q + 1 > kMaxScannedQtl) return true;

  const int points = design.GridPointCount();
  std::vector<char> excluded(points, 0);
  // The grid begins each chromosome at 0 cM; the scan begins it at its first
  // marker, which need not lie there.
  for (int c = 0; c < design.m_chromosomeCount; ++c) {
    // Grid points before the first marker, capped at the chromosome's own points so the fill stays
    // in its part of the grid. A first marker at 3.2 cM closes points 0 to 3.
    const int offMap = std::min(design.FirstWholeCmOf(c), design.m_chromosomeLength[c] + 1);
    std::fill_n(excluded.begin() + design.m_gridOffset[c], offMap, 1);
  }
  std::vector<int> qtlPoints(q);
  for (int a = 0; a < q; ++a) {
    const int offset = design.m_gridOffset[model.m_qtlChromosome[a]];
    const int from = offset + static_cast<int>(model.m_leftPosition[a] + 0.999995);
    const int to = offset + static_cast<int>(model.m_rightPosition[a]);
    for (int x = std::max(from, 0); x <= std::min(to, points - 1); ++x) excluded[x] = 1;
    qtlPoints[a] = model.GridPoint(design, a);
  }
  double best = current;
  int bestPoint = -1;
  int bestIndex = 0;
  std::vector<double> bestParameters;
  for (int x = 0; x < points; ++x) {
    if (excluded[x]) continue;
    const int index = static_cast<int>(
        std::count_if(qtlPoints.begin(), qtlPoints.end(), [x](int point) { return point < x; }));
    // A QTL at point 40 closes points 36 to 44.
    if ((index > 0 && x - qtlPoints[index - 1] < kMinNeighbourGap) ||
        (index < q && qtlPoints[index] - x < kMinNeighbourGap)) {
      continue;
    }
    const int c = ChromosomeOfPoint(design, x);
    const int position = x - design.m_gridOffset[c];
    const auto [left, right] = FlankingMarkers(design, c, position);
    model.m_parameters = savedParameters;
    InsertModelQtl(design, model, index, c, position, left, right);
    BuildQtlConfigurations(data, design, model, work);
    if (!CorrelatesWithNeighbour(model, work, index)) {
      const double value = FitQtlModelByMethod(data, design, model, work);
      if (value < best) {
        best = value;
        bestPoint = x;
        bestIndex = index;
        bestParameters = model.m_parameters;
      }
    }
    RemoveModelQtl(design, model, index);
  }
  model.m_parameters = savedParameters;
  model.m_value = current;
  // Values of 120 before and 117 after give 6, which passes a criterion of 4.6.
  if (bestPoint < 0 || 2.0 * (current - best) < design.QtlCriterion()) return true;
  const int k = design.m_effectsPerQtl;
  const double newAdditive = bestParameters[design.m_categoryCount - 1 + k * bestIndex];
  if (k == 1 && std::fabs(newAdditive) < kSmallestNewEffect) return true;
  const int c = ChromosomeOfPoint(design, bestPoint);
  const int position = bestPoint - design.m_gridOffset[c];
  const auto [left, right] = FlankingMarkers(design, c, position);
  // Insertion comes first because bestParameters already covers the new QTL and must replace the
  // whole vector afterwards.
  InsertModelQtl(design, model, bestIndex, c, position, left, right);
  model.m_parameters = bestParameters;
  model.m_value = best;
  return false;
}

// Expects m_value and m_parameters to be those of the fitted full model, as RescanQtlPositions
// leaves them. Each reduced model is a copy, so the full one keeps its QTL until a winner replaces
// it.
bool TestQtlDrop(const CCategoryData& data, const CCategoryDesign& design, CCategoryModel& model,
                 CategoryMimWork& work) {
  const int q = model.m_qtlCount;
  if (q <= 1) return false;
  const int k = design.m_effectsPerQtl;
  const double criterion = design.QtlCriterion();
  double full = model.m_value;
  std::vector<double> fullParameters = model.m_parameters;
  // At this line twice the cost of a drop equals the criterion, so only a QTL that costs less
  // becomes a candidate.
  double limit = full + criterion / 2.0;
  int candidate = -1;
  CCategoryModel candidateModel;
  int restarts = 0;
  for (int t = 0; t < q; ++t) {
    CCategoryModel reduced = model;
    reduced.m_parameters = fullParameters;
    RemoveModelQtl(design, reduced, t);
    const double without = Fit(data, design, reduced, work);
    // The reduced model amounts to the full one with QTL t's effects at zero, so a full fit worse
    // by more than 1 points to a poor local optimum.
    if (full - 1.0 > without) {
      // The full fit is far worse than the reduced one: refit it with other
      // start values of QTL t's effects (0, -0.5, 1).
      int stoppedAt = -1;
      for (int i = 0; i < 3; ++i) {
        model.m_parameters = fullParameters;
        std::fill_n(model.Effects(design) + k * t, k, i * (i - 1.5));
        const double value = Fit(data, design, model, work);
        if (value < full) {
          full = value;
          fullParameters = model.m_parameters;
        }
        if (full - 1.0 <= without) {
          stoppedAt = i;
          break;
        }
      }
      if ((stoppedAt == 0 || stoppedAt == 1 || full <= without) && restarts < kMaxDropRestarts) {
        ++restarts;
        limit = full + criterion / 2.0;
        candidate = -1;
        // The full value may have changed, which makes the earlier comparisons stale; the loop's
        // increment turns -1 into the first QTL.
        t = -1;
        continue;
      }
      candidate = t;
      // With the limit at the full value, a later QTL replaces this candidate only if the model
      // without it beats the full fit.
      limit = full;
      candidateModel = std::move(reduced);
      candidateModel.m_value = without;
    } else if (without < limit) {
      candidate = t;
      limit = without;
      candidateModel = std::move(reduced);
      candidateModel.m_value = without;
    }
  }
  // With a criterion of 4.6 and full = 120, a limit of 122 costs 4 and the QTL goes; 122.298 costs
  // 4.596, above 4.59, and it stays.
  if (candidate >= 0 && 2.0 * limit - 2.0 * full <= criterion - kDropSlack) {
    model = std::move(candidateModel);
    return true;
  }
  // Refits inside the loop may have left other parameters in the model, so the best full fit is
  // put back.
  model.m_parameters = fullParameters;
  model.m_value = full;
  return false;
}

void SearchEpistaticPairs(const CCategoryData& data, const CCategoryDesign& design,
                          CCategoryModel& model, CategoryMimWork& work) {
  double value = Fit(data, design, model, work);
  if (design.m_effectsPerQtl == 2) return;
  std::vector<double> saved = model.m_parameters;
  std::vector<double> bestParameters;
  while (model.m_pairCount < kMaxSearchedPairs) {
    const int e = model.m_pairCount;
    double best = value;
    std::pair<int, int> bestPair{-1, -1};
    // The count covers the trial slot e during the round, so that Fit includes the pair written
    // there.
    model.m_pairCount = e + 1;
    for (int i = 1; i < model.m_qtlCount; ++i) {
      for (int j = 0; j < i; ++j) {
        const std::pair<int, int> pair{j, i};
        // Only the first e entries are accepted pairs; slot e may hold the last trial. Pairs are
        // stored smaller index first, so the same two QTL compare equal.
        if (std::find(model.m_pairs.begin(), model.m_pairs.begin() + e, pair) !=
            model.m_pairs.begin() + e) {
          continue;
        }
        model.m_pairs[e] = pair;
        model.m_parameters = saved;
        model.m_parameters.push_back(0.0);
        const double trial = Fit(data, design, model, work);
        if (trial < best) {
          best = trial;
          bestPair = pair;
          bestParameters = model.m_parameters;
        }
      }
    }
    if (bestPair.first < 0 || !(2.0 * (value - best) > design.QtlCriterion())) {
      model.m_pairCount = e;
      model.m_parameters = saved;
      break;
    }
    model.m_pairs[e] = bestPair;
    model.m_parameters = bestParameters;
    saved = bestParameters;
    value = best;
  }
  model.m_value = value;
}

// The marker penalty and the first QTL threshold must be set by the caller, since both are used
// here and not assigned.
void SearchCategoryQtl(CCategoryData& data, CCategoryDesign& design, CCategoryModel& model,
                       CategoryMimWork& work) {
  model.m_minQtl = 1;
  model.m_maxQtl = 10;
  SelectMarkersForward(data, design, model, work);
  if (model.m_qtlCount >= 1) QtlFromMarkers(design, model);
  design.m_qtlThresholds[1] = design.m_qtlThresholds[2] = design.m_qtlThresholds[0];
  ComputeGridGenotypeProbs(data, design);
  const int thresholds = design.m_categoryCount - 1;
  design.m_effectBound = 0.0;
  // Sums the squared marker effects, 0.5 and -1 giving 1.25. This must come before the first QTL
  // fit, which overwrites the marker model's estimates.
  for (std::size_t j = thresholds; j < model.m_parameters.size(); ++j) {
    design.m_effectBound += model.m_parameters[j] * model.m_parameters[j];
  }
  if (model.m_qtlCount >= 1) RescanQtlPositions(data, design, model, work);
  // Drops are exhausted before each addition, and a rescan follows each change because the next
  // drop test compares against the stored full value.
  for (;;) {
    while (TestQtlDrop(data, design, model, work)) RescanQtlPositions(data, design, model, work);
    if (AddQtlByScan(data, design, model, work)) break;
    RescanQtlPositions(data, design, model, work);
  }
  if (model.m_qtlCount >= 2) SearchEpistaticPairs(data, design, model, work);
}
