#pragma once
// Readers of simulated replicate files: a replicate file starts with its
// "#TotalRep" line, then holds per replicate a "#SReplicate" line, the
// replicate's source-data text and an "#EReplicate" line; the probability
// file of half-sib replicates holds blocks of the same kind with one line of
// point labels, one of point positions (every 0.5 cM, int(length) x 2 + 1
// points per chromosome) and one line of probabilities per individual.
//
// A replicate is read into a data set that already has the map, the cross
// and the individuals: it replaces every genotype and trait value and
// (half-sib data) the probability file's name and tables. A replicate that
// its reader refuses is refused with a message naming the replicate and the
// file, and the data set is left as it was.

#include <istream>
#include <map>
#include <string>

#include "analyses/mim/mim_data.h"

class CSourceData;

struct MimReplicateBlock {
  // Every line between the "#SReplicate" and "#EReplicate" lines, each
  // followed by "\r\n", blank lines included.
  std::string text;
  int number = 0;     // the number on its "#SReplicate" line
  int firstLine = 0;  // the file's line of the text's first line
};

// The blocks of a replicate file, or of the half-sib probability file
// beside it, found by their numbers: replicate k is the block of the line
// "#SReplicate k", wherever it stands. The file is read on only as far as
// the block asked for, so that a replicate can be analysed as soon as it is
// read; the blocks met on the way are kept until they are asked for. Lines
// between the blocks are passed over.
class ReplicateBlocks {
 public:
  // The file from its current place on, the next line read being line
  // `firstLine` of the file `name`.
  ReplicateBlocks(std::istream& file, std::string name, int firstLine);

  // Reads the block of replicate `number` (each number once). Returns "" or
  // the refusal "<name>, line <n>: <what>" of what is met on the way: a
  // "#SReplicate" line that gives no replicate number, a number given
  // twice, a "#SReplicate" line inside a block, an "#EReplicate" line that
  // closes no block (its "#SReplicate" line is damaged or missing), the end
  // of the file inside a block or before the block asked for.
  std::string Read(int number, MimReplicateBlock& block);

  // True when a line beginning "#SReplicate" or "#EReplicate" was read: a
  // file without one is no replicate file.
  bool Started() const { return started_; }

 private:
  // The next block of the file; `found` is false at the end of the file.
  std::string ReadNextBlock(MimReplicateBlock& block, bool& found);

  std::istream& file_;
  std::string name_;
  int line_;  // the line read next
  bool started_ = false;
  std::map<int, int> met_;  // each number met, with the line of its "#SReplicate" line
  std::map<int, MimReplicateBlock> kept_;
};

// Reads a replicate's source-data text (a whole source-data file's text)
// as the data set's own file is read when it opens (dataset/
// source_text_reader.h) and holds it to the data set: the same map (marker
// names in order), cross and sample size, and the data set's traits, each
// given once, by name (in any order). Each genotype is put into the data
// set as the data set's symbol of the genotype that it stands for in the
// replicate's translation table (dataset/data_set_symbols.h); one outside
// that table is refused. Returns "" or the refusal: the reader's, or what
// does not hold ("The trait 'T1' is given twice (line 41)"), then ", in
// replicate <k> of <file>".
std::string ParseReplicateData(const MimReplicateBlock& block, const std::string& file,
                               CSourceData& data);

// Reads a block of the probability file (`file`) into the data set's
// probability tables and points the record's tables at them, with its
// half-sib flag set. A labels line that ends inside chromosome c leaves c
// the points read and later chromosomes none; the positions line and one
// row per individual then hold a value per point. Lines of blanks and tabs
// are no rows. Returns "" or the refusal "<file>, line <n>: replicate <k>
// ..." of a block without rows, a row short or long of its points, a
// missing row or one beyond the sample size, or a value its reader in
// dataset/half_sib_grid_values.h refuses; the tables then stay as they were.
std::string ParseReplicateProbabilities(const MimReplicateBlock& block, const std::string& file,
                                        CMimData& record, CSourceData& data);
