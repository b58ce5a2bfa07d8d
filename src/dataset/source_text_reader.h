#pragma once
// A source-data text read on its own, beside the data set that names or
// makes it (a further population's file, a simulated replicate): read as a
// data set's own file is read when it opens (the header check, the
// pre-pass, the reader and every refusal of theirs) into a data set of its
// own, its records sized as the text fills them (RecordArrays::kRecordsRead),
// without reaching beyond its text. No trait file is written (a large
// trait set keeps every trait in the whole-set arrays), and no file that the
// text names is read: the probability file's name is taken without its
// grid, and the population files of a "-population" line are not read
// (with a warning), so that one such read never leads to another.

#include <memory>
#include <string>

#include "dataset/source_data.h"

struct SourceText {
  // The data set read; null when the text is refused.
  std::unique_ptr<CSourceData> data;
  // Why the text is refused: the message that opening it as a data set
  // gives (without the ", Wrong source file format, operation failed. "
  // that the opener adds), then ", in " and the text's name.
  std::string refusal;
  // The same message without ", in " and the text's name.
  std::string problem;
  // The reader's warnings, as a data set's own (most end in "\r\n").
  std::string warnings;
  // The trait block stood individual by individual.
  bool traitsByIndividual = false;
  // The first genotype row that the reader passed over (with a warning)
  // because it begins with no marker of the map, as McdTextRead gives it.
  std::string firstRowOfNoMarker;
};

// Reads the whole text of a source-data file (the map part, then the cross
// part). `name` says in refusals which text it is ("the population file
// <pop2.mcd>"). The data set has no file name or folder.
SourceText ReadSourceText(const std::string& text, const std::string& name);

// The first difference between the map of `other` and the map of `data`
// (the data set the text stands beside), read in order: the chromosome
// count, each chromosome's marker count, the marker names chromosome by
// chromosome (under `data`'s case rule: "-case no" compares them in any
// case). Positions are not compared. The empty text when the maps agree,
// else a clause such as "its chromosome 1 (chr1) has 2 markers, the data
// set's 3".
std::string MapDifference(const CSourceData& data, const CSourceData& other);

// The difference between the cross of `other` and the cross of `data`: the
// cross names compared by the design they name ("b1" is "B1", "SF02" is
// "SF2"). The empty text when they agree, else "its cross is SF2, the data
// set's B1".
std::string CrossDifference(const CSourceData& data, const CSourceData& other);
