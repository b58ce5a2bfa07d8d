#pragma once
// Marker scores (the data set's symbols of AA, Aa and aa) in a class that
// their chromosome's cross cannot produce: aa where the cross is a backcross
// or a test cross to the first parent, AA where it is one to the second
// parent, Aa in recombinant inbred lines. The X chromosome's cross is the one
// its "-xchrom" word names (x_chromosome_cross.h); every other chromosome's
// is the data set's. Selfed and random-mated generations, their other test
// crosses, Design III and half-sib data produce every class, so none of
// their scores is counted. The reader warns of such scores, and every
// analysis reads them as missing (the engine's scans through their cross
// data, unproduced_scores.h in analyses/scan).

#include <array>
#include <string>
#include <vector>

#include "foundation/cross_type.h"

class CSourceData;

struct ScoresOutsideCross {
  std::array<int, 3> perClass{};  // AA, Aa, aa

  int Total() const;
  // The classes that hold any: "aa"; "AA and aa".
  std::string ClassNames() const;
  // Each such class with its count: "12 aa"; "3 AA and 9 aa".
  std::string ClassCounts() const;
};

// The classes that the data set's cross produces: those of every chromosome
// but the X chromosome.
GenotypeClasses DataSetCrossClasses(const CSourceData& data);
// Per chromosome, the classes whose scores the analyses read as scored:
// the cross's; on the X chromosome also those of its own cross, with which
// interval and composite interval mapping scan it (x_chromosome_cross.h),
// while the other analyses read it with the data set's cross: a score of
// the X chromosome reads as missing where neither cross produces its class
// (aa where both are backcrosses to the first parent), and none reads so
// where its word names no cross.
std::vector<GenotypeClasses> ChromosomeClasses(const CSourceData& data);

// Adds to `counted` the scores of chromosome c outside the classes produced.
void CountScoresOutsideClasses(const CSourceData& data, int c, const GenotypeClasses& produced,
                               ScoresOutsideCross& counted);

// The scores of every chromosome but the X chromosome in a class that the
// data set's cross cannot produce.
ScoresOutsideCross ScoresOutsideTheCross(const CSourceData& data);

// The reader's warning of them, one line for the data set without the line
// end; empty when there are none.
std::string ScoresOutsideTheCrossWarning(const CSourceData& data);
