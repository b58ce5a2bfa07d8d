#pragma once
// Where a QTL may stand on a data set's map: on one of its chromosomes,
// from the chromosome's first marker to its end (the first marker's
// position plus the chromosome's length), at a finite position. The readers
// of QTL positions (model texts, model files, peak reports, the library's
// result words) and the model editors check positions here, so that nothing
// off the map reaches a model.

#include <string>

class CSourceData;

// The first marker's position of a chromosome (0-based), in cM; 0 for a
// chromosome without markers or one the data set does not have.
double ChromosomeStart(const CSourceData& data, int chromosome);
// The end of a chromosome (0-based): its first marker's position plus its
// length, in cM.
double ChromosomeEnd(const CSourceData& data, int chromosome);

// Empty when the 1-based `number` names a chromosome of the data set;
// otherwise "chromosome 5 is not one of the 3 chromosomes of the map". Any
// int may be given: readers check a number here before they count it from 0.
std::string ChromosomeNumberProblem(const CSourceData& data, int number);

// Empty when `position` (cM) is finite and lies on the 0-based chromosome
// of the data set, both ends included (to 0.001 cM, the precision of the
// model texts); otherwise what is wrong, naming the
// value: "the position 398.0 cM lies off chromosome 1, which runs from 0.0
// to 120.3 cM", "the position nan cM is not a finite number" or "chromosome
// 5 is not one of the 3 chromosomes of the map".
std::string QtlPositionProblem(const CSourceData& data, int chromosome, double position);

// QtlPositionProblem for a position that was written rounded to a number of
// decimals, `rounding` being half a unit of the last one (a ".mds" file's
// "%8.1f": 0.05 cM): a position that lies off its chromosome by no more
// than the rounding (and the model texts' precision) stands for the
// chromosome's nearer end, and is moved there; further off, or a
// chromosome the map lacks, it is refused as QtlPositionProblem refuses it.
std::string PlaceRoundedQtlPosition(const CSourceData& data, int chromosome, double& position,
                                    double rounding);
