#pragma once
// QTL positions read from the multi-trait MIM control and trait-pair files:
// a QTL lies on its chromosome between the first and the last marker, as
// "%.2f" prints them (a file written from the settings may round a position
// at a marker to just beyond it).

#include <string>

class CSourceData;

// Empty when QTL `qtl` (from 0) at `position` lies on chromosome
// `chromosome` (from 0); otherwise what is wrong with it: "the position
// 75.00 of QTL 2 is not on chromosome 1 (0.00 to 50.00 cM)".
std::string QtlPositionProblem(const CSourceData& source, int chromosome, double position, int qtl);

// The position held between the chromosome's first and last marker.
double HeldOnChromosome(const CSourceData& source, int chromosome, double position);
