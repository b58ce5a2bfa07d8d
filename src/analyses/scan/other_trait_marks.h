#pragma once
// Other traits taken into a scan's model as background variables. The
// choice lives in the data set's names: an other trait whose name begins
// with "+" is written so into the engine's cross data, and the scan modules
// fit it (until the user chooses again, for every later analysis). The
// user's files keep the names as the user gave them (selection_marks.h).

#include <string>

class CSourceData;

// Marks exactly the other traits that a list of numbers and ranges
// ("1, 2, 5, 6-8", numbers from 1) names: a chosen name without "+" gets
// one in front, a name with "+" that is not chosen loses it.
void MarkChosenOtherTraits(CSourceData& data, const std::string& list);
