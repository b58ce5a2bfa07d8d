#pragma once
// Searches and profile scans of a category-trait QTL model, built on the
// kernel's fit: move each QTL to its best position, add the best new QTL,
// drop the QTL whose removal costs least, and scan LR profiles into the
// point layout of the mapping-result format.
//
// The QTL list is the count m and the chromosome and position arrays of the
// kernel, with room for at least m + 1 entries; the searches keep it sorted
// by chromosome, then position. A QTL left out of a fit is marked with
// chromosome kLeftOutChromosome, which sorts it to the end.
//
// Operations that take the block by reference leave in its effect estimates
// the effects of their last fit; those that take a copy leave the caller's
// block alone. Fits that do not end normally are counted in
// work.failedFits. Values are those of the kernel's fits: negative
// log-likelihoods, smaller is better.

#include <atomic>
#include <functional>
#include <string>

#include "analyses/category/category_kernel.h"
#include "analyses/category/category_trait_data.h"

inline constexpr int kLeftOutChromosome = 1000;
// QTL of one chromosome stay this many cM apart.
inline constexpr int kQtlSpacing = 5;

// Progress of a running search, read by a window's timer on another
// thread: the step total, the current step and (while a QTL is added) the
// chromosome being searched, from 1.
struct CategoryScanProgress {
  std::atomic<int> total{0};
  std::atomic<int> current{0};
  std::atomic<int> chromosome{0};
  // Asked by the searches and the scans before each fit: true stops them
  // there. A stopped scan keeps the profile so far in its file; what a
  // stopped search leaves in its arguments is not a result. Set before the
  // run.
  std::function<bool()> stopRequested;
};

// Sorts both arrays by chromosome, then position.
void SortCategoryQtls(int m, int* positions, int* chromosomes);

// Two passes over the QTL: each QTL is fitted at every whole cM from its
// lower bound (the previous QTL's position + 5 when on the same chromosome,
// else the chromosome's first marker) up to, not including, its upper bound
// (the next QTL's position - 5 when on the same chromosome; else up to the
// last marker, included) and kept at the best position (the first on ties).
// Returns the value of a final fit.
double OptimizeCategoryQtlPositions(int m, int* positions, int* chromosomes,
                                    CCategoryTraitData block, CategoryWorkArrays& work,
                                    CategoryScanProgress& progress);

// Tries a new QTL at every whole cM of every chromosome (from its first
// marker to its last, both included) that lies more than 5 cM from the
// model's QTL on that chromosome, and adds the best one (chromosome 0 at
// its first marker when no position was tried). m grows by 1; returns the value of the
// fit with the new QTL.
double AddBestCategoryQtl(int& m, int* positions, int* chromosomes, CCategoryTraitData& block,
                          CategoryWorkArrays& work, CategoryScanProgress& progress);

// Fits the model without each QTL in turn (the null value when none is
// left), writing |value| to dropValues[i] when given; drops the QTL whose
// reduced model has the smallest value (the first on ties), refits the
// rest and returns that smallest value. m shrinks by 1.
double DropWeakestCategoryQtl(int& m, int* positions, int* chromosomes, CCategoryTraitData& block,
                              CategoryWorkArrays& work, double* dropValues,
                              CategoryScanProgress& progress);

// Whether the one-QTL scan of a chromosome whose markers lie at `positions`
// (whole cM, in map order: CategoryMarkerPositions) fits a position: it walks
// from the first marker's position to the last's, and fits a position in an
// interval of two markers (QtlMarkerInterval). Its first position is fitted
// whenever any one is: on a chromosome of two markers or more whose last
// marker does not lie before its first.
bool CategoryScanFitsAPosition(const std::vector<double>& positions);

// The index of the chromosome's first marker whose position exceeds the
// position; 0 when none does.
int FindRightFlankingMarker(int position, int chromosome, const CCategoryTraitData& block);

struct CategoryScanResult {
  double largestLr = 0.0;  // 0 when no position was fitted
  bool stopped = false;     // progress.stopRequested ended the scan
  std::string error;       // why nothing was scanned; empty on success
};

// Appends the LR profile of each QTL to the file at `path`, in `step` cM
// steps: with one QTL over the chosen chromosome (chromosomeChoice from 1)
// or every chromosome (0) from its first marker to its last; with several,
// each QTL over its own range between its neighbours (as
// OptimizeCategoryQtlPositions bounds it). Each line gives the position on
// the data set's map (in Morgans), where the result graph draws it. The
// scan ends early, with `stopped` set, when progress.stopRequested says so.
// LR = 2 |V1 - Vs|, V1 the value of the fit with the QTL at the position
// and Vs that of the fit without it: twice the difference of their
// log-likelihoods. With one QTL the scan leaves its chromosome entry at the
// last chromosome scanned; every position is restored. A step below 1 cM, a chromosome choice that names
// no chromosome or a file that cannot be opened is refused with a message
// and writes nothing.
CategoryScanResult ScanCategoryTraitQtl(int m, int* positions, int* chromosomes,
                                        CCategoryTraitData block, CategoryWorkArrays& work,
                                        const std::string& path, int step, int chromosomeChoice,
                                        CategoryScanProgress& progress);
