#pragma once
// One peak of a likelihood-ratio profile with its neighbouring troughs and
// its LOD support intervals, as the peak report finds them.

#include <array>
#include <vector>

// Where the left, peak and right entries of a ProfilePeak stand.
enum PeakSite { kLeftTrough = 0, kPeak = 1, kRightTrough = 2 };

// Support intervals of w = 1 to 5 times 2.3025 LR units (w / 2 LOD) below
// the peak, at index w - 1 of left and right; the report writes w = 2, 4 and
// 3 (1, 2 and 1.5 LOD).
inline constexpr int kSupportLevels = 5;
inline constexpr int kOneLodInterval = 1;
inline constexpr int kOneAndHalfLodInterval = 2;
inline constexpr int kTwoLodInterval = 3;
// One LOD in LR units.
inline constexpr double kLrPerLod = 4.605;

struct ProfilePeak {
  // Point indexes of the left trough, the peak and the right trough; the
  // first peak of a chromosome has no left trough (index -1, LR 0, the
  // position and effects of the chromosome's first point).
  std::array<int, 3> index{};
  std::array<double, 3> lr{};
  std::array<double, 3> position{};
  std::array<double, 3> additive{};
  std::array<double, 3> dominance{};
  // Bounds of the support interval of w = i + 1, cM.
  std::array<double, kSupportLevels> left{};
  std::array<double, kSupportLevels> right{};
};

// The peaks of one chromosome of one trait, in order along the chromosome.
using PeakTable = std::vector<ProfilePeak>;

// The effect slots of a point that the peaks carry: under H3 for F2-type
// (cross code 3) results, else under H1 and H2.
inline int PeakAdditiveSlot(int cross_code) { return cross_code == 3 ? 11 : 10; }
inline int PeakDominanceSlot(int cross_code) { return cross_code == 3 ? 13 : 12; }

// Peaks kept per chromosome and trait.
inline constexpr int kMaxPeaksPerChromosome = 1000;
