#pragma once
// The peaks of a mapping result with their 1-LOD support intervals as plain
// text, for the headless analysis's terminal: one line per peak of the main
// test (H0:H1 in two-genotype crosses, H0:H3 in F2-type crosses), trait by
// trait and chromosome by chromosome, as the peak report found them:
//
//   Trait 1 (weight), threshold LR 11.50
//     c1          45.00 cM  LR   52.31  LOD  11.36  1-LOD interval   40.12 -   51.00 cM  *
//   Trait 2 (height): no peak
//   Trait 3 (flat): not mapped: its values do not vary
//
// A "*" marks a peak whose LR reaches the trait's threshold. A trait with an
// obstacle (TraitMappingObstacles: entry t for trait t + 1, the empty text for
// none) is listed with it instead of its peaks.

#include <span>
#include <string>

class CMappingResult;

std::string FormatPeakListing(const CMappingResult& result,
                              std::span<const std::string> obstacles = {});
