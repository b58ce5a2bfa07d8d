#pragma once
// The summary of QTL found over simulated replicates: a text file of LOD
// profiles of replicates, each over 100 test positions of 10 chromosomes,
// turned into one profile of likelihood ratios averaged over 300 replicates
// and written as the mapping result "sumqtl.qrt" on a fixed map (10
// chromosomes of 11 markers 10 cM apart).
//
// The file is white-space separated numbers: the first 1,000,000 are passed
// over, then come the 300 replicates of 1000 numbers each, running over the
// positions and, for each position, over the chromosomes.

#include <array>
#include <string>

inline constexpr int kLodSummaryChromosomes = 10;
inline constexpr int kLodSummaryPositions = 100;
inline constexpr int kLodSummaryReplicates = 300;
inline constexpr long kLodSummarySkipped = 1000000;
// The LOD score of a likelihood ratio: LR x 0.217.
inline constexpr double kLodPerLikelihoodRatio = 0.217;

// Per chromosome, per test position, the average likelihood ratio.
using LodSummaryAverages =
    std::array<std::array<double, kLodSummaryPositions>, kLodSummaryChromosomes>;

// The message of a file whose numbers end too early.
inline constexpr const char* kLodSummaryShortFile =
    "End of data File, wrong replication number or filename, operation abort...";

// Averages the likelihood ratios (LOD / 0.217) of the 300 replicates of the
// text of the file `file`. Returns "" when it has; kLodSummaryShortFile
// when the numbers end before the last one needed; and, for a word that is
// not wholly a number ("1-2", "nan"), the refusal naming the file, the line
// and the word.
std::string AverageReplicateLods(const std::string& text, const std::string& file,
                                 LodSummaryAverages& averages);

// The text of "sumqtl.qrt": the result file's title lines, one line per
// chromosome and position (chromosome, marker 1 + position / 10, the
// position in Morgans with the digits "01" appended, the averaged ratio),
// one trait, the fixed map and the threshold 2.35 / 0.217.
std::string SumQtlText(const LodSummaryAverages& averages);
