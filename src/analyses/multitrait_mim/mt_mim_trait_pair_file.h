#pragma once
// The trait-pair file of the trait-pair task: any lines, then a line
// beginning "#begin", then one line per pair of traits (a label, the two
// traits' names, the QTL count m and m pairs of chromosome number and
// position in cM), up to a line beginning "#end".

#include <istream>
#include <string>
#include <vector>

#include "analyses/multitrait_mim/mt_mim_settings.h"

class CSourceData;

// The trait-pair file names of the Method menu's dialog and of a source's own
// analysis (after the source's name).
inline constexpr char kMtMimTraitPairFileName[] = "TPControl.txt";
inline constexpr char kMtMimTraitPairFileSuffix[] = "-TPControl.txt";

// "A trait pair needs two traits, but the data set has <n>. " for a data set
// of fewer than two traits; empty for one of two or more.
std::string TraitPairTraitsRefusal(const CSourceData& source);

// The file of one pair: the first two traits of the data set's own
// population with two QTL on chromosome 1, at 5 and 25 cM ("5.0", "25.0"),
// each held between the chromosome's first and last marker (then "%.2f")
// so that the file reads back. Returns the empty text, or "Veltrixpad
// cannot create the file <path>. " when the file cannot be created; on a
// data set of fewer than two traits it writes nothing and returns
// TraitPairTraitsRefusal.
std::string WriteDefaultTraitPairFile(const CSourceData& source, const std::string& path);

// Writes the whole text of the trait-pair file `from` (none when it cannot
// be read) to `to`. Returns as WriteDefaultTraitPairFile for `to`.
std::string CopyTraitPairFile(const std::string& from, const std::string& to);

// A line of the trait-pair file: a pair that the trait-pair task fits, or a
// line that it skips.
struct MtMimTraitPairLine {
  int number = 0;  // from 1: the first line after "#begin"
  int trait1 = 0;  // the data set's trait indexes
  int trait2 = 0;
  MtMimQtlList qtl;  // chromosome indexes from 0
  // Why the line is skipped, "<fileName>, line <n>: <what>"; empty for a
  // pair to fit.
  std::string skipped;
};

// Pair lines of a trait-pair file by their numbers: how many, and the
// numbers of the first and the last (0 while there is none).
struct MtMimPairLineNumbers {
  int count = 0;
  int first = 0;
  int last = 0;
  void Add(int number);
};

// What the trait-pair task reads of a trait-pair file.
struct MtMimTraitPairLines {
  // The lines numbered `start` or more, to fit or to skip.
  std::vector<MtMimTraitPairLine> lines;
  // Every pair line between "#begin" and "#end", whatever its number, and
  // those of them that name two traits that the task can fit.
  MtMimPairLineNumbers held;
  MtMimPairLineNumbers naming;
};

// The lines numbered `start` or more up to the line beginning "#end" (or the
// file's end), without lines of blanks and tabs. A line that ends before its
// second trait's name, or names a trait the data set lacks (the file may
// list the pairs of other data sets), or a trait beyond those of
// `population` (the data-set population the pairs are fitted on, from 0;
// another population may hold fewer traits), is skipped: it is kept with its
// reason in `skipped` (n counting the file's lines from 1), and its numbers
// are not read. The numbers of the other lines are checked: the QTL count is
// 0 to maxQtl, each QTL's chromosome number a chromosome of the data set and
// its position on that chromosome's markers. A line that fails is refused
// with a UserError "<fileName>, line <n>: <what>". The lines below `start`
// are counted, and their traits found, but their numbers are not read.
MtMimTraitPairLines ReadTraitPairLines(std::istream& in, const std::string& fileName,
                                       const CSourceData& source, int population, int start,
                                       int maxQtl);
