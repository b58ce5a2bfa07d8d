#pragma once
// Readers of simulated replicate files: a replicate file starts with its
// "#TotalRep" line, then holds per replicate a "#SReplicate" line, the
// replicate's source-data text and an "#EReplicate" line; the probability
// file of half-sib replicates holds blocks of the same kind with one line of
// point labels, one of point positions (every 0.5 cM, int(length) x 2 + 1
// points per chromosome) and one line of probabilities per individual.
//
// A replicate is read into a data set that already has the map, the cross
// and the individuals: it replaces the trait count, every genotype and trait
// value and (half-sib data) the probability file's name and tables. A block
// that is short, cut by the end of the file or holds a trait value that is
// not a finite number, a probability outside 0 to 1 or a grid position off
// its chromosome (dataset/half_sib_grid_values.h) is refused with a message
// naming the replicate and the value, and the data set is left as it was;
// "." (and the data set's missing symbol) is a missing trait value.

#include <istream>
#include <string>

#include "analyses/mim/mim_data.h"

class CSourceData;

struct MimReplicateBlock {
  // Every line between the "#SReplicate" and "#EReplicate" lines, each
  // followed by "\r\n", blank lines included.
  std::string text;
  bool found = false;     // a "#SReplicate" line was met
  bool complete = false;  // and its "#EReplicate" line
  int number = 0;         // the number on the "#SReplicate" line (0 when none)
};

// Reads the next block: lines are passed over up to one beginning
// "#SReplicate"; a blank line (or the end of the file) after the first line
// read ends the search with no block found.
MimReplicateBlock ReadReplicateBlock(std::istream& file);

// Reads a replicate's source-data text into the data set; the counts of
// chromosomes, markers and individuals are the data set's. Returns the
// message of a refused block (naming replicate `replicate`), else "".
std::string ParseReplicateData(const std::string& block, int replicate, CSourceData& data);

// Reads a block of the probability file into the data set's probability
// tables and points the record's tables at them, with its half-sib flag set
// (also for an empty block). A labels line that ends inside chromosome c
// leaves c the points read and later chromosomes none. Returns the message
// of a refused block, else "".
std::string ParseReplicateProbabilities(const std::string& block, int replicate, CMimData& record,
                                        CSourceData& data);
