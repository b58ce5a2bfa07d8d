#pragma once
// CMimData: the data record of one single-trait multiple-interval-mapping
// analysis. It copies one trait (or a list of traits), the linkage map and
// the marker genotypes out of a loaded CSourceData into flat arrays that the
// MIM likelihood models read. The half-sib probability tables are not
// copied: the record points to the data set's tables.
//
// Missing trait values stay in place in the trait arrays; the models keep
// only the present values (IsPresentTraitValue).

#include <array>
#include <string>
#include <vector>

class CSourceData;

// A trait value is present unless it lies within 1e-6 of the missing value
// -0.06789876 (the rule every MIM model uses).
bool IsPresentTraitValue(double value);

struct CMimData {
  int indnum = 0;  // individuals of the data set, those without a trait value included
  int chrnum = 0;
  std::vector<int> mknum;  // markers per chromosome

  // Single-trait form (the trait list given to BuildMimData is empty).
  std::vector<double> traitval;  // [individual]
  // List form: [individual][listed trait].
  std::vector<std::vector<double>> traitlist;
  int traitcount = 0;

  int mapfunc = 1;    // 1 Haldane, 2 Kosambi
  int crosstype = 0;  // genotype classes of the cross (2 or 3)
  std::string crossname;
  int generation = 0;
  int d3flag = 0;
  int hsflag = 0;  // 1: the QTL genotype probabilities come from the tables below

  std::vector<std::vector<double>> mkpos;  // [chromosome][marker], cM
  // [chromosome][marker][individual]: the genotype symbol as written.
  std::vector<std::vector<std::vector<std::string>>> genotype;

  // Half-sib probability tables of the data set, one table per chromosome:
  // row counts, the probability of the first QTL genotype [table][row][individual],
  // each row's chromosome number (from 1) and its position in cM.
  const std::vector<int>* probnum = nullptr;
  const std::vector<std::vector<std::vector<double>>>* prob = nullptr;
  const std::vector<std::vector<int>>* problabel = nullptr;
  const std::vector<std::vector<double>>* probpos = nullptr;

  // The genotype symbols AA, Aa, aa, A-, a-, --.
  std::array<std::string, 6> symbols;
};

// Fills the record from the data set. With an empty trait list the record
// holds trait record `trait`; otherwise the listed traits (1-based numbers
// separated by blanks, at most as many as the data set holds in memory). A
// listed number outside the traits selects the first trait and makes the
// result 1; the record is complete all the same. Returns 0 otherwise.
int BuildMimData(int trait, const CSourceData& source, CMimData& data,
                 const std::string& traitList = {});

// Empties what BuildMimData filled; the record itself stays.
void FreeMimData(CMimData& data);

// The flanking markers of a QTL at x cM on chromosome c of the record:
// (k - 2, k - 1) at the last marker's position, else the last marker at or
// before x and the next one; (-1, 0) before the first marker; (-1, -1) for a
// chromosome the record does not have, a negative x or one beyond the last
// marker.
void FindQtlFlankingMarkers(const CMimData& data, int c, double x, int& left, int& right);

// The same rules on a chromosome's marker positions (ascending).
void FindFlankingMarkersAt(const std::vector<double>& positions, double x, int& left, int& right);

// The point of a chromosome's half-sib probability grid (each point's
// chromosome label, from 1, and position; the first `count` points) nearest
// the QTL at x cM on chromosome c, among the points labelled c + 1: the
// first of them when x lies before it, the last at or beyond the last;
// between two of them the one below x when the one above lies farther from
// x, else the one above. 0 when no point carries the label.
int NearestHalfSibGridPoint(const std::vector<int>& labels, const std::vector<double>& positions,
                            int count, int c, double x);

// The number of present values among the first `count`.
int CountNonMissing(int count, const double* values);

// The number of positions of the genome walk at `step` cM from 0.01 cM
// (GenomeWalk: on each chromosome from its first marker + 0.01 cM in steps
// of `step` while below its last marker; none for a step that is not
// positive), plus 100.
int CountWalkPositions(const CSourceData& source, double step);
