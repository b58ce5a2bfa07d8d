#pragma once
// The ".mcd" text of a data set, as the writers of CSourceData lay it out:
// the map part, then the cross part with the marker-major genotype block
// (individual by individual when the individuals carry names of their own),
// the trait-major trait block and the other traits. A layout says which
// parts, which individuals and which traits are written, how the map is
// given, and whether what only a saved file needs (names, half-sib tables,
// X chromosome, SNP positions and flag, probability file) is written too.

#include <string>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"

// Positions and trait values are written with the formats below and "%f",
// as the layout's digits ask (FormatFixedNumber).
enum class McdMapStyle {
  kPositions,       // "%-20s    %10.5f"
  kShortPositions,  // "%-20s    %9.4f"
  kIntervals,       // "-type interval", each marker's distance to the next
};

// One trait as written: its name (and how a selection mark changed it,
// selection_marks.h) and one value per individual.
struct McdTraitColumn {
  const std::string* name;
  const std::vector<double>* values;
  int markChange = 0;
};

struct McdLayout {
  bool map = true;
  bool cross = true;
  McdMapStyle mapStyle = McdMapStyle::kPositions;
  std::vector<char> reversed;  // one flag per chromosome; empty: none reversed
  std::vector<char> kept;      // one flag per individual; empty: every one
  std::vector<McdTraitColumn> traits;
  // A file the user owns: individual names, half-sib symbols and sire
  // gametes, the X chromosome, SNP positions as read and the SNP flag, and
  // the names of traits and other traits as the user gave them (without the
  // analyses' selection marks).
  bool readData = false;
  // The probability file that the "-ProbFile" line of half-sib data names;
  // empty: no such line.
  std::string probabilityFile;
  // How much of each position and trait value the file keeps: the engine
  // reads its files with all of it.
  KeptDigits digits = KeptDigits::kFirstSix;
};

std::string McdText(const CSourceData& data, const McdLayout& layout);

// The traits of the window: records 0 to the window's end or the last trait.
std::vector<McdTraitColumn> WindowTraits(const CSourceData& data, bool workingValues);
// Every trait: the trait records, or in a large trait set the whole-set
// arrays (working values exist for the window only, so a large set with
// workingValues gives the window).
std::vector<McdTraitColumn> EveryTrait(const CSourceData& data, bool workingValues);
