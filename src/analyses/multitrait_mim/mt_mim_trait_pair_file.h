#pragma once
// The trait-pair file of the trait-pair task: any lines, then a line
// beginning "#begin", then one line per pair of traits (a label, the two
// traits' names, the QTL count m and m pairs of chromosome number and
// position in cM), up to a line beginning "#end".

#include <string>

class CSourceData;

// The trait-pair file names of the Method menu's dialog and of a source's own
// analysis (after the source's name).
inline constexpr char kMtMimTraitPairFileName[] = "TPControl.txt";
inline constexpr char kMtMimTraitPairFileSuffix[] = "-TPControl.txt";

// The file of one pair: the first two traits of the data set's own
// population, each with one QTL (chromosome 1 at 5 and 25 cM). Returns the
// empty text, or "Veltrixpad cannot create the file <path>. " when the file
// cannot be created.
std::string WriteDefaultTraitPairFile(const CSourceData& source, const std::string& path);

// Writes the whole text of the trait-pair file `from` (none when it cannot
// be read) to `to`. Returns as WriteDefaultTraitPairFile for `to`.
std::string CopyTraitPairFile(const std::string& from, const std::string& to);
