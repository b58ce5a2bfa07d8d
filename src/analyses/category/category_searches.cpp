/*
 * Searches QTL positions by brute force: each candidate list is fitted and the lowest value wins.
 * A model is a pair of parallel arrays, positions and chromosomes, kept sorted by chromosome and
 * then position, while the fitted effects stay in the trait block. Optimising moves QTL in place,
 * adding and dropping change the list and its count, and the profile scan writes one row per
 * fitted position to a file. The loops report through the progress object and ask it whether to
 * stop before further fits.
 */
#include "analyses/category/category_searches.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/lr_profile_row.h"

namespace {

constexpr double kNoValueYet = 1e38;

// A whole-cM range of positions: from `first` up to, not including, `end`.
struct MarkerRange {
  int first = 0;
  int end = 0;
};

// The positions of a chromosome whose markers lie at `pos`: its first
// marker to its last, both included.
MarkerRange RangeOf(const std::vector<double>& pos) {
  if (pos.empty()) return {};
  // Both ends are truncated to whole cM: markers from 3.7 to 98.2 give first = 3 and end = 99, so
  // 98 is the last position tried.
  return {static_cast<int>(pos.front()), static_cast<int>(pos.back()) + 1};
}

MarkerRange RangeOf(const CCategoryTraitData& block, int chromosome) {
  return RangeOf(block.m_markerPositions[chromosome]);
}

// The positions QTL i may take between its neighbours: from the previous
// QTL's position + 5 (on the same chromosome; else the first marker) up to,
// not including, the next QTL's position - 5 (else up to the last marker,
// included).
MarkerRange QtlRange(int i, int m, const int* positions, const int* chromosomes,
                     const CCategoryTraitData& block) {
  const int c = chromosomes[i];
  MarkerRange range = RangeOf(block, c);
  if (i > 0 && chromosomes[i - 1] == c) range.first = positions[i - 1] + kQtlSpacing;
  // With neighbours at 20 and 40 on the same chromosome the range is 25 up to 34, since end = 35
  // is left out.
  if (i + 1 < m && chromosomes[i + 1] == c) range.end = positions[i + 1] - kQtlSpacing;
  return range;
}

bool StopRequested(const CategoryScanProgress& progress) {
  return progress.stopRequested && progress.stopRequested();
}

// Returns only the value; the estimates stay in the block, where the profile scan reads them.
double Fit(int m, const int* positions, const int* chromosomes, CCategoryTraitData& block,
           CategoryWorkArrays& work) {
  return FitCategoryQtlModel(m, positions, chromosomes, block, work).value;
}

// A copy of the first `count` QTL of a list, with room for one more.
struct QtlListCopy {
  std::vector<int> positions;
  std::vector<int> chromosomes;

  void Take(int count, const int* fromPositions, const int* fromChromosomes) {
    positions.assign(fromPositions, fromPositions + count);
    chromosomes.assign(fromChromosomes, fromChromosomes + count);
    positions.reserve(count + 1);
    chromosomes.reserve(count + 1);
  }
};

// The value of the model without QTL s: the null value when it is the only
// one.
double ValueWithout(int s, int m, const int* positions, const int* chromosomes,
                    CCategoryTraitData& block, CategoryWorkArrays& work, QtlListCopy& copy) {
  if (m == 1) return NullCategoryValue(block);
  copy.Take(m, positions, chromosomes);
  // The sort carries the marked QTL to the end, where the count m - 1 leaves it out. This relies
  // on kLeftOutChromosome being above every real chromosome index.
  copy.chromosomes[s] = kLeftOutChromosome;
  SortCategoryQtls(m, copy.positions.data(), copy.chromosomes.data());
  return Fit(m - 1, copy.positions.data(), copy.chromosomes.data(), block, work);
}

}  // namespace

// Moves both arrays in step, so a QTL keeps its position and chromosome together: (1, 30), (0, 50)
// becomes (0, 50), (1, 30).
void SortCategoryQtls(int m, int* positions, int* chromosomes) {
  // Insertion sort: the lists are short and mostly sorted already.
  for (int i = 1; i < m; ++i) {
    const int c = chromosomes[i];
    const int p = positions[i];
    int j = i - 1;
    for (; j >= 0 && (chromosomes[j] > c || (chromosomes[j] == c && positions[j] > p)); --j) {
      chromosomes[j + 1] = chromosomes[j];
      positions[j + 1] = positions[j];
    }
    chromosomes[j + 1] = c;
    positions[j + 1] = p;
  }
}

// Two passes are made because a QTL's range and best place depend on neighbours that move after
// it. The block is a copy, so the caller's block does not receive these fits; only the arrays
// carry the result back.
double OptimizeCategoryQtlPositions(int m, int* positions, int* chromosomes,
                                    CCategoryTraitData block, CategoryWorkArrays& work,
                                    CategoryScanProgress& progress) {
  progress.total = 2 * m;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < m; ++i) {
      progress.current = m * pass + i + 1;
      const MarkerRange range = QtlRange(i, m, positions, chromosomes, block);
      positions[i] = range.first;
      double best = Fit(m, positions, chromosomes, block, work);
      int bestPosition = range.first;
      for (int p = range.first + 1; p < range.end; ++p) {
        if (StopRequested(progress)) return best;
        positions[i] = p;
        const double value = Fit(m, positions, chromosomes, block, work);
        if (value < best) {
          best = value;
          bestPosition = p;
        }
      }
      positions[i] = bestPosition;
    }
  }
  // The last fit in the loop may belong to a trial position, so the chosen ones are fitted once
  // more for the returned value.
  return Fit(m, positions, chromosomes, block, work);
}

// Both arrays need room for one more entry than m. A stop returns kNoValueYet and leaves list and
// count unchanged, since trials work on a copy.
double AddBestCategoryQtl(int& m, int* positions, int* chromosomes, CCategoryTraitData& block,
                          CategoryWorkArrays& work, CategoryScanProgress& progress) {
  double best = kNoValueYet;
  // When no position is tried, chromosome 1 at its first marker.
  int bestChromosome = 0;
  int bestPosition = block.m_chromosomeCount > 0 ? RangeOf(block, 0).first : 0;
  QtlListCopy trial;
  for (int c = 0; c < block.m_chromosomeCount; ++c) {
    progress.chromosome = c + 1;
    const MarkerRange range = RangeOf(block, c);
    progress.total = range.end - range.first;
    for (int p = range.first; p < range.end; ++p) {
      if (StopRequested(progress)) return kNoValueYet;
      progress.current = p - range.first + 1;
      bool nearQtl = false;
      for (int q = 0; q < m; ++q) {
        // The bounds are inclusive: a QTL at 40 closes 35 to 45.
        nearQtl = nearQtl || (chromosomes[q] == c && std::abs(p - positions[q]) <= kQtlSpacing);
      }
      if (nearQtl) continue;
      trial.Take(m, positions, chromosomes);
      trial.positions.push_back(p);
      trial.chromosomes.push_back(c);
      SortCategoryQtls(m + 1, trial.positions.data(), trial.chromosomes.data());
      const double value =
          Fit(m + 1, trial.positions.data(), trial.chromosomes.data(), block, work);
      if (value < best) {
        best = value;
        bestChromosome = c;
        bestPosition = p;
      }
    }
  }
  positions[m] = bestPosition;
  chromosomes[m] = bestChromosome;
  ++m;
  SortCategoryQtls(m, positions, chromosomes);
  // Later trials overwrote the block's estimates, so the final list is fitted again to leave its
  // own there.
  return Fit(m, positions, chromosomes, block, work);
}

// The weakest QTL is the one whose removal leaves the lowest value. If given, dropValues needs
// room for m entries, indexed as the list stood before the removal. A stop returns before the list
// is changed.
double DropWeakestCategoryQtl(int& m, int* positions, int* chromosomes, CCategoryTraitData& block,
                              CategoryWorkArrays& work, double* dropValues,
                              CategoryScanProgress& progress) {
  progress.total = m;
  double smallest = kNoValueYet;
  int weakest = 0;
  QtlListCopy reduced;
  for (int i = 0; i < m; ++i) {
    if (StopRequested(progress)) return smallest;
    progress.current = i + 1;
    const double value = ValueWithout(i, m, positions, chromosomes, block, work, reduced);
    if (dropValues != nullptr) dropValues[i] = std::fabs(value);
    if (value < smallest) {
      smallest = value;
      weakest = i;
    }
  }
  if (m == 0) return smallest;
  chromosomes[weakest] = kLeftOutChromosome;
  SortCategoryQtls(m, positions, chromosomes);
  --m;
  // Leaves the block with the estimates of the remaining QTL; with none left there is nothing to
  // fit.
  if (m > 0) Fit(m, positions, chromosomes, block, work);
  return smallest;
}

bool CategoryScanFitsAPosition(const std::vector<double>& positions) {
  const MarkerRange range = RangeOf(positions);
  return range.first < range.end &&
         QtlMarkerInterval(positions, static_cast<int>(positions.size()), range.first) >= 0;
}

// Takes the first marker strictly to the right: with markers at 0, 10 and 20, position 10 gives
// index 2. At or beyond the last marker it gives 0.
int FindRightFlankingMarker(int position, int chromosome, const CCategoryTraitData& block) {
  const std::vector<double>& pos = block.m_markerPositions[chromosome];
  for (int j = 0; j < block.m_markerCounts[chromosome]; ++j) {
    if (pos[j] > position) return j;
  }
  return 0;
}

CategoryScanResult ScanCategoryTraitQtl(int m, int* positions, int* chromosomes,
                                        CCategoryTraitData block, CategoryWorkArrays& work,
                                        const std::string& path, int step, int chromosomeChoice,
                                        CategoryScanProgress& progress) {
  CategoryScanResult result;
  if (step < 1) {
    result.error = FormatText("The scan step must be at least 1 cM, not %d. ", step);
    return result;
  }
  if (chromosomeChoice < 0 || chromosomeChoice > block.m_chromosomeCount) {
    result.error = FormatText("The data set has no chromosome %d. ", chromosomeChoice);
    return result;
  }
  // Opened only after the arguments are checked, so a bad step or chromosome creates no file.
  // Append mode adds a new section behind existing content.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) {
    result.error = FormatText("Veltrixpad cannot write the file <%s>. ", path.c_str());
    return result;
  }
  out << "#=# Graphic Format of Mapping Result #=#\n#=# Used by Davozar AVI Veltrixian V2.5 #=#\n"
         "-s\n";
  progress.total = m;
  const int kind = block.m_crossKind;
  QtlListCopy reduced;
  for (int s = 0; s < m && !result.stopped; ++s) {
    progress.current = s + 1;
    // The value without QTL s is the fixed base of its whole profile, so it is computed before the
    // position starts to move.
    const double without =
        std::fabs(ValueWithout(s, m, positions, chromosomes, block, work, reduced));
    out << FormatText(
        "======================================= QTL-%d ======================================\n",
        s + 1);
    int firstChromosome = chromosomes[s];
    int lastChromosome = chromosomes[s];
    if (m == 1) {
      // Only a one-QTL model can scan beyond its own chromosome: choice 0 covers all, choice 2
      // only index 1.
      firstChromosome = chromosomeChoice == 0 ? 0 : chromosomeChoice - 1;
      lastChromosome = chromosomeChoice == 0 ? block.m_chromosomeCount - 1 : chromosomeChoice - 1;
    }
    const int saved = positions[s];
    for (int c = firstChromosome; c <= lastChromosome && !result.stopped; ++c) {
      if (m == 1) {
        chromosomes[s] = c;
        progress.current = c + 1;
        progress.total = lastChromosome + 1;
      }
      const MarkerRange range =
          m == 1 ? RangeOf(block, c) : QtlRange(s, m, positions, chromosomes, block);
      for (int p = range.first; p < range.end; p += step) {
        if (StopRequested(progress)) {
          result.stopped = true;
          break;
        }
        if (m == 1) progress.total = p;
        positions[s] = p;
        // A value of 120 without the QTL and 115.5 with it gives 9.
        const double lr = 2.0 * std::fabs(Fit(m, positions, chromosomes, block, work) - without);
        // These are the estimates of the fit just made, so they must be read before the next one.
        // For kind 2 the effects lie in pairs, QTL index 1 using entries 2 and 3.
        const double additive = block.m_effects[kind * s];
        const double dominance = kind == 2 ? block.m_effects[kind * s + 1] : 0.0;
        // The position on the data set's map, where the result graph draws
        // it and the grid shows the model's QTL.
        out << LrProfileRow(c + 1, FindRightFlankingMarker(p, c, block), p * 0.01, lr, additive,
                            dominance);
        out.flush();
        result.largestLr = std::max(result.largestLr, lr);
      }
    }
    // The next QTL's range and fits use this position, so it goes back to where it stood before
    // the scan.
    positions[s] = saved;
  }
  // Written after a stop as well, so a partial section is also closed.
  out << "-e\n";
  return result;
}
