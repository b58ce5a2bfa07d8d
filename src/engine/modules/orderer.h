#pragma once
// Orderer: estimates a genetic linkage map from the marker data of a cross.
//
// Without a map ("-m" names no existing file) it tests every marker for
// Mendelian segregation, estimates the recombination fraction of every pair
// of the markers that pass, grows linkage groups from the tightest pairs,
// numbers and orients them (anchor markers "anchor|<l|r>|<group>|<name>"),
// writes the map to stem + ".e1m" and the data to stem + ".e1c" and reads both
// back. With a map, or after making one, the last digit d of "-M" (0 to 9)
// chooses the kinds of order improvement (orderer_order_improvement.h).
// Finally the map goes to "-l" (a Linkgen map) and the data to "-o" (old
// Popugen format).
//
// The entry returns 1; 0 when no data file is named, and 0 after one of the
// messages below (on the engine's error stream and in the log) when no marker
// is left to map.

#include <string>

namespace engine {

struct params;

inline constexpr const char* kOrdererPurpose = "Estimate a genetic linkage map";

inline constexpr const char* kNoMarkerPassedSegregation =
    "Orderer: no marker passed the segregation tests, so no map was made.";
inline constexpr const char* kNoMarkerLinked =
    "Orderer: no two markers are linked, so no map was made.";

int orderer_main(int argc, char** argv);

// The estimation pipeline on P's map (made from the data) and individuals
// (genotype codes). Writes stem + ".e1m" and stem + ".e1c" and releases the
// genome list, the individuals and the map, and returns 1; returns 0 after
// the message when no marker is left after the segregation tests or the
// grouping.
int orderer_make_map(params* P, const std::string& time, const std::string& program);

}  // namespace engine
