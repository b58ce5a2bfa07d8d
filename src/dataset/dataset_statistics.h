#pragma once
// Statistics and map lookups on a source data set that the analyses share:
// a trait's standard deviation, the markers flanking a map position, and
// whether a position is free for a new QTL.

#include <vector>

class CSourceData;

// Mean and sample standard deviation (divisor: count - 1) of the first n
// values, leaving out missing ones: those with the missing value's exact
// bits, or with `nearMissing` every value within 1e-6 of it.
struct TraitMoments {
  double mean = 0.0;
  double sd = 0.0;
};
TraitMoments ComputeTraitMoments(const std::vector<double>& values, int n, bool nearMissing);

// Standard deviation of the raw values of trait record k over the sample.
double GetTraitStdDev(const CSourceData& data, int k);

// The markers of chromosome c that flank position x (cM): the two markers
// around x; x on a marker gives that marker and the next (the last marker
// gives the last two); x before the first marker gives (-1, 0), beyond the
// last (-1, -1).
void FindFlankingMarkers(int chromosome, double x, int& left, int& right, const CSourceData& data);

// 1 when position x of chromosome c may take a new QTL, else 0: x must lie
// within the chromosome (0 <= x < last marker) and, for each listed QTL on
// the same chromosome, outside the marker interval that holds it, outside
// the window of w cM around it and, with `widen`, outside the marker
// intervals that window reaches. A window end beyond the markers counts as
// the first or last marker.
int IsQtlPositionFree(int chromosome, double x, int count, const int* chromosomes,
                      const double* positions, double w, int widen, const CSourceData& data);
