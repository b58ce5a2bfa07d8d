#pragma once
// CMimResultTable: rows of text cells through which the in-process MIM
// searches and refinements hand their results to the MIM window. A QTL row
// holds the replication number, the QTL index, its chromosome and position,
// the likelihood ratio, the score statistic W and its empirical p-value; a
// pair row the replication number, a negative code ("-1"; a three-genotype
// search writes "-1" .. "-4" for AA, AD, DA, DD), the two QTL indexes and
// the same three statistics. Numbers are written "%d", reals "%f".
//
// Also the sorts of the MIM worker's epistatic effect rows.

#include <string>
#include <vector>

#include "analyses/mim/mim_parameters.h"

struct CMimResultTable {
  std::vector<std::vector<std::string>> rows;
  int rowcount = 0;  // rows filled; writers never fill more than rows.size()
};

// A table of `rows` rows of `cells` empty cells each.
CMimResultTable NewCStringTable(int rows, int cells);

// Writes the next row (at rowcount) and counts it; false when the table is
// full. A row with fewer than seven cells grows to seven.
bool AddQtlResultRow(CMimResultTable& table, int replication, int qtl, int chromosome,
                     double position, double lr, double score, double pvalue);
bool AddPairResultRow(CMimResultTable& table, int replication, int code, int first, int second,
                      double lr, double score, double pvalue);

// Rewrites the chromosome and position cells of QTL row `row` (a QTL that
// moved after its row was written).
void SetQtlRowPosition(CMimResultTable& table, int row, int chromosome, double position);

// The effect tests of a refined model: row j < n the QTL j (its chromosome
// and position, effect j's statistics), row n + k pair k with effect n + k's
// statistics; cell 0 keeps what it holds. rowcount becomes n + m (at most
// the table's rows).
void FillRefineResultTable(CMimResultTable& table, int qtlCount, const int* chromosomes,
                           const double* positions, const std::vector<MimQtlPair>& pairs,
                           const std::vector<double>& lr, const std::vector<double>& score,
                           const std::vector<double>& pvalue);

// Sort the rows first .. end-1 of the epistatic effect rows (first QTL,
// second QTL, type name; effect values) by a text key in ascending byte
// order, equal keys keeping their order. SortRowsByNameKey keys a row by
// "%s-%d-%d" (type name, first QTL x 100, second QTL) and moves the labels
// with their keys; SortRowsByNumberKey keys it by "%d-%d-%s" (first QTL x
// 100, second QTL, type name) and moves only the values.
void SortRowsByNameKey(int first, int end, std::vector<int>& firstQtl, std::vector<int>& secondQtl,
                       std::vector<std::string>& typeNames);
void SortRowsByNumberKey(int first, int end, const std::vector<int>& firstQtl,
                         const std::vector<int>& secondQtl,
                         const std::vector<std::string>& typeNames, std::vector<double>& values);
