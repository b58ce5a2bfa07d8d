#pragma once
// Chromosomes of an interval mapping or composite interval mapping result
// on which every fit of a trait failed: the scan wrote a failed fit's
// statistic at each of their positions (scores that the map and the cross
// cannot give together, for example), so the result holds no test there,
// although its graph draws them as LR 0. The windows and the main job say
// so.
//
// The result's trait t is trait first_trait + t of the data set; a trait
// with an obstacle of its own (TraitMappingObstacles, indexed by the data
// set's traits; the empty text for none) was named before the run and is
// left out here.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "results/failed_fits.h"

class CMappingResult;

// The profiles whose every fit failed, of the traits without an obstacle.
std::vector<FailedFits> ChromosomesWithoutFit(const CMappingResult& result, int first_trait,
                                              std::span<const std::string> obstacles);

// The message that names them, or the empty text when there are none:
//   "Every fit of trait 1 (weight) failed on chromosome c4 (234 positions).\n"
//   ...
//   "\nThe result holds no test there: the LR 0 that its graph draws there is
//   no result. Scores that the map and the cross cannot give together (AA
//   and a- at two markers at one position in a backcross to P1, for
//   example) make the fits beside them fail."
// Beyond the first `most_named` profiles (a message box of a result of
// many traits), and the rest of the last named trait's, the other traits
// are counted in one line:
//   "Every fit of 311 more traits failed on chromosome c4 too.\n"
std::string FailedChromosomesMessage(const CMappingResult& result, int first_trait,
                                     std::span<const std::string> obstacles,
                                     std::size_t most_named = SIZE_MAX);

// The chromosomes of the profiles, each once, in the result's order:
// "chromosome c4", "chromosomes c2 and c4", "chromosomes c1, c2 and c4".
std::string ChromosomesPhrase(const CMappingResult& result, const std::vector<FailedFits>& failed);
