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

#include <cstddef>
#include <istream>
#include <optional>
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

// The first and last replicate that a replicate file's "#TotalRep" line
// gives: its second and third words, each wholly a whole number.
struct ReplicateRange {
  int first = 1;
  int last = 0;
};

// The blocks of a replicate file, or of the half-sib probability file
// beside it, in file order: replicate i of the file is its i-th block. Each
// block met is held to its place: the i-th block of a file whose first
// block is replicate f must carry "#SReplicate f + i - 1" and end with an
// "#EReplicate" line of the same number (however written: "1001.0") or of
// none (other programs write it bare; a word that is no number gives none),
// so that no block is ever taken for another replicate. The file is
// read on only as far as the block asked for; the blocks before it are read
// past and dropped, so one block's text is held at a time whatever its
// place, and the file need not be seekable.
// Lines between the blocks are passed over.
class ReplicateBlocks {
 public:
  // A replicate file read from its start. Its first line, when its second
  // and third words are whole numbers and it is no block line, is its
  // "#TotalRep" line, whose first number is that of the first block;
  // otherwise the blocks are numbered from 1 and the first line is read as
  // any other.
  ReplicateBlocks(std::istream& file, std::string name);
  // A file read from its start whose first block carries `firstNumber`: the
  // probability file of the replicate file whose first replicate that is.
  ReplicateBlocks(std::istream& file, std::string name, int firstNumber);

  // The range of the file's "#TotalRep" line, when it has one.
  const std::optional<ReplicateRange>& Range() const { return range_; }
  int FirstNumber() const { return first_; }

  // Reads block `place` (from 1, after the places read before), reading
  // past the blocks before it. Returns "" or the refusal "<name>, line <n>:
  // <what>" of what is met on the way: a "#SReplicate" line that gives no
  // number or another than its place's, a "#SReplicate" line inside a
  // block, an "#EReplicate" line that closes no block (its "#SReplicate"
  // line is damaged or missing) or gives another number than its block's
  // (of any size, whole or decimal), the end of the file inside a block, or
  // the end of the file before the block asked for, said with the replicates
  // the file holds: "the file holds 2 replicates, #SReplicate 1001 to 1002,
  // and no block 3"; a file without a word (no line, or blank lines only)
  // is refused "<name>: the file is empty", and a line that holds a NUL
  // byte as the source-data reader refuses a binary grid file: "<name>, line
  // <n>: the file is a binary file, not a text file" (NotTextRefusal).
  std::string Read(int place, MimReplicateBlock& block);

  // The refusal of a file in which the reading met a NUL byte (from its
  // first line on, which the construction reads), which no text file holds;
  // "" when it met none.
  std::string NotTextRefusal() const;

  // True when a line beginning "#SReplicate" or "#EReplicate" was read: a
  // file without one is no replicate file.
  bool Started() const { return started_; }

  // The number of blocks the file holds, known once the reading has met the
  // file's end before the block asked for.
  const std::optional<int>& Held() const { return held_; }

  // The most bytes of replicate text that the reader held at once.
  std::size_t PeakHeldBytes() const { return peakBytes_; }

 private:
  // The next line of the file, the first line first when it was read ahead.
  bool NextLine(std::string& line);
  // The next block, which is block `read_ + 1`, on the way to block
  // `place`; its text is kept only when `block` is given.
  std::string ReadNextBlock(int place, MimReplicateBlock* block);
  // The next block's "#SReplicate" line, held to the block's place: its
  // number and line.
  std::string ReadBlockStart(int place, int& number, int& start);
  // The lines of the block of `number` (opened on line `start`) up to its
  // "#EReplicate" line, added to `block` when it is given.
  std::string ReadBlockLines(int number, int start, MimReplicateBlock* block);

  std::istream& file_;
  std::string name_;
  std::optional<ReplicateRange> range_;
  std::optional<std::string> ahead_;  // the first line, read ahead but no range line
  int first_ = 1;
  int line_ = 1;  // the line read next
  int read_ = 0;  // the blocks read
  bool started_ = false;
  bool filled_ = false;  // a line with a word was read
  std::optional<int> held_;
  std::optional<int> nulLine_;  // the first line met that holds a NUL byte
  std::size_t peakBytes_ = 0;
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
