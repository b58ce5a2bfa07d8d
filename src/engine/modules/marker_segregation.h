#pragma once
// The segregation of one marker against the genotype frequencies of the
// cross: the chi-square and likelihood-ratio statistics of its observed
// genotype classes, the classes a dominant marker cannot tell apart pooled.

namespace engine {

struct params;

// The statistics of one marker, with the degrees of freedom of the chi-square
// (the observable classes with a positive expectation, less one) and its
// upper tail.
struct SegregationTest {
  double chi_square = 0.0;
  double likelihood_ratio = 0.0;  // 2 sum o ln(o / e) over the classes with o, e > 0
  int degrees_of_freedom = 0;
  double p_value = 1.0;
};

// The test of a marker of type `type` (0 codominant; 1 AA and Aa pooled; -1 Aa
// and aa pooled) with o[0] individuals in class +, o[1] in class 0 and o[2]
// in class -. Any other type gives chi-square and likelihood ratio -1 and p 1.
SegregationTest segregation_test(const params* P, int type, const int observed[3]);

}  // namespace engine
