#pragma once
// The choices of multi-trait mapping that the Method command collects before
// a multi-trait window opens: which traits are analysed (their selection
// flags in the data set), whether jointly or two at a time, and the
// hypothesis that Jointscan tests ("-I"), from which the result's type code
// ("-mtraits") follows.
//
// Hypotheses by cross: an F2-type cross tests a and d (H3 against H0, code
// 30), dominance (H3 against H1, 31), additivity (H3 against H2, 32) or GxE
// (H4, 34); any other cross tests its additive effect (H1 against H0, 1) or
// GxE (H4, 14).

#include <string>
#include <utility>
#include <vector>

class CSourceData;

// The hypothesis choice of the setting dialog (0 to 3) for the cross kind:
// its Jointscan code.
int MultiTraitHypothesisCode(int hypothesis, bool f2_type_cross);

// The result-type code of a result of the hypothesis code: 1 -> 410,
// 14 -> 420, 30 -> 430, 31 -> 440, 32 -> 450, 34 -> 460; 0 for any other.
int MultiTraitResultType(int hypothesis_code);

// Selects the traits that a list of numbers and ranges (from 1, as
// "8, 2, 1, 10-12") names among the data set's traits and clears the
// others; numbers outside the traits are ignored, and only the traits held
// in memory can be selected. Returns one flag per trait of the data set.
std::vector<int> SelectTraitsByList(CSourceData& data, const std::string& list);

// The selected traits (0-based indexes) in data-set order.
std::vector<int> SelectedTraits(const CSourceData& data);

// Every pair of selected traits, first < second, ordered by the first and
// then by the second trait.
std::vector<std::pair<int, int>> SelectedTraitPairs(const CSourceData& data);

// Selects the two traits and clears every other trait's selection.
void SelectTraitPair(CSourceData& data, const std::pair<int, int>& pair);

// A trait's name as results show it: without the "+" that marks a selected
// trait.
std::string UnmarkedTraitName(const CSourceData& data, int trait);
