#pragma once
// What the forms of the mapping windows (interval, composite interval and
// multi-trait mapping) do alike with their shared controls: the result
// file's save dialog, the walk speed of the spin, the number boxes, the
// check of the chromosome choice, "Assign to All..." and the two modes of the
// threshold group.

#include <optional>
#include <string>
#include <vector>

#include "analyses/scan/chromosome_scan_positions.h"
#include "engine/core/permutation_limit.h"
#include "foundation/input_numbers.h"

class CSourceData;

namespace platform::ui {
class Window;
}

// The threshold group's controls whose state follows its mode.
inline constexpr int kScanFormThreshold = 1207;
inline constexpr int kScanFormPermutationTimes = 1209;
inline constexpr int kScanFormSignificanceLevel = 1210;
inline constexpr int kScanFormPermutationStart = 1212;

// The number boxes the forms share (number_boxes.h): the walk speed takes
// what its spin offers, the permutation count what a run makes: a test that
// Intscan runs (interval and composite interval mapping) makes at most
// engine::kMostPermutations replicates, one that the workbench runs itself
// (multi-trait, category-trait and half-sib mapping) every one asked for.
inline constexpr int kMostScanPermutations = 1000000;
inline constexpr NumberBoxRule kWalkSpeedBox{"Walk speed (cM)", 0.5, 8.0};
inline constexpr NumberBoxRule kThresholdBox{"Threshold (LR)"};
inline constexpr NumberBoxRule kPermutationTimesBox{"Permutation Times", 1, kMostScanPermutations,
                                                    true};
inline constexpr NumberBoxRule kIntscanPermutationTimesBox{"Permutation Times", 1,
                                                           engine::kMostPermutations, true};
inline constexpr NumberBoxRule kSignificanceLevelBox{"Significance Level", 0.0, 1.0};

// The save dialog of a mapping result ("qrt", overwrite question) opened on
// the current path; the chosen path, or nothing when it was cancelled.
std::optional<std::string> ChooseResultFile(const std::string& current);

// The walk speed of a spin position: half a centimorgan a step, "%3.1f".
std::string WalkSpeedText(int spin_position);

// Whether a run of the chromosome choice (0 every chromosome, k chromosome
// k) scans a position; when it would scan none, the message says so
// (NoScanPositionMessage) and the run is not to start (false).
bool ChoiceHasScanPosition(const CSourceData& data, int choice, ScanPositionRule rule);
// The same for a run of interval or composite interval mapping by the
// method (NoMappingScanPositionMessage): its scans leave out an X chromosome
// whose word names no cross.
bool MappingChoiceHasScanPosition(const CSourceData& data, int choice, MappingMethod method);

// Whether the engine's map gives a distance to every marker interval of the
// chromosome choice (k) under the data set's map function and the parameter
// it gives, as it does wherever the function maps with that parameter; when
// it does not, the message says why and what to do
// (IntervalWithoutDistanceMessage) and the run is not to start (false).
bool EngineMapsEveryInterval(const CSourceData& data, int choice);

// Asks whether every threshold becomes the value; Yes sets them (true).
bool AssignToAll(double value, std::vector<double>& thresholds);

// By permutations: "OK" and the permutation count and level enabled, the
// typed threshold disabled; typed thresholds the other way round.
void EnableThresholdMode(platform::ui::Window& form, bool by_permutations);
