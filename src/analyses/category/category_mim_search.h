#pragma once
// The model searches of the category-trait MIM engine: forward selection of
// markers by the marker model, QTL placed at the selected markers, and the
// QTL-model search that refines positions, drops QTL, adds QTL by a scan of
// the whole genome and adds epistatic pairs. QTL are held in genome order;
// every step that finds no improvement leaves the model as it was.

#include "analyses/category/category_mim_fit.h"

// Markers the forward selection takes at most; QTL the add scan builds up
// to; epistatic pairs the pair search adds at most.
inline constexpr int kMaxSelectedMarkers = 40;
inline constexpr int kMaxScannedQtl = 21;
inline constexpr int kMaxSearchedPairs = 9;
// Neighbouring QTL whose genotypes correlate this much are not both taken.
inline constexpr double kMaxNeighbourCorrelation = 0.7;

// The marker penalty of a penalty code (n individuals, k effects per QTL):
// 1: 2k; 2: k ln n; 3: x k ln n; 4: k n^0.1; 5: k sqrt(ln n); 6: k sqrt(n);
// any other: k ln n.
void SetMarkerPenalty(CCategoryDesign& design, int code, double x);

// The QTL criterion of a criterion code: 1: 2k; 2: ln n; any other code
// leaves it as it is.
void SetQtlCriterion(CCategoryDesign& design, int code);

// Forward selection by the marker model, from the null model: each step
// fits every marker not yet selected in front of the selected ones (their
// fitted effects as start values) and takes the best one when it gains at
// least the marker penalty (whatever it gains while q is below the model's
// minimum), up to its maximum and at most 40 markers. The first marker
// always enters. Leaves the selected markers, ascending, in the model's
// marker list, their effects in the same order, and their number in q.
void SelectMarkersForward(const CCategoryData& data, const CCategoryDesign& design,
                          CCategoryModel& model, CategoryMimWork& work);

// Turns the selected markers into QTL positions, chromosomes and flanking
// markers. A QTL at a chromosome's first marker stands at the first whole
// cM on the map, its marker's position rounded up.
void QtlFromMarkers(const CCategoryDesign& design, CCategoryModel& model);

// Scans each QTL over the whole cM between its flanking markers (and its
// neighbours), two fits per position, skipping positions whose genotypes
// correlate 0.7 or more with a neighbour's; keeps the best positions.
void RescanQtlPositions(const CCategoryData& data, const CCategoryDesign& design,
                        CCategoryModel& model, CategoryMimWork& work);

// Tries a new QTL at every grid point from each chromosome's first marker
// (rounded up to a whole cM) to its last, outside the flanking intervals of
// the model's QTL, and adds the best one when it improves twice the value by the
// QTL criterion. Returns true when nothing was added (the search is over).
bool AddQtlByScan(const CCategoryData& data, const CCategoryDesign& design, CCategoryModel& model,
                  CategoryMimWork& work);

// Fits the model without each QTL and removes the one that costs least when
// twice the cost stays below the QTL criterion. Returns true when a QTL was
// removed. A model of one QTL keeps it.
bool TestQtlDrop(const CCategoryData& data, const CCategoryDesign& design, CCategoryModel& model,
                 CategoryMimWork& work);

// Two-class crosses: adds the epistatic pair that improves twice the value
// most, while it improves it by more than the QTL criterion, up to 9 pairs.
// F2-type crosses: only refits the model.
void SearchEpistaticPairs(const CCategoryData& data, const CCategoryDesign& design,
                          CCategoryModel& model, CategoryMimWork& work);

// The whole QTL search: forward selection (1 to 10 markers), QTL at the
// selected markers, grid probabilities, position refinement, then drops and
// additions (each followed by a refinement) until nothing is added, and the
// epistatic pairs when there are two QTL or more.
void SearchCategoryQtl(CCategoryData& data, CCategoryDesign& design, CCategoryModel& model,
                       CategoryMimWork& work);
