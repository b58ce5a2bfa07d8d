#pragma once
// The simulation information file (".qsi"), which saves a whole study and
// starts it again, and the QTL position and effect file (".qpe"), which
// gives one trait its QTL.
//
// ".qsi": "== QTL Simulation Information ==", the keyword lines "-Ranseed",
// "-Replication", "-Samples", "-Cross", "-Mapfunction", "-Gamets" (the six
// genotype codes), "-Chromosomes" with one line per chromosome (marker count
// and absolute positions), "-Stop", "-Traits", "-Tratimean" (the trait
// means), then per trait "-T<k>", one line per chromosome (QTL count and
// positions) and the effect matrices row by row (SF2: additive, then
// dominance); an end marker and a summary table of the first trait follow
// for people to read.

#include <string>

#include "simulation/simulation_params.h"

// The ".qsi" text of the study; its seed is m_drawnseed.
std::string QsiText(const CSimulationParams& params);

// Writes QsiText to the path; a file that cannot be created or written throws FileError
// ("Veltrixpad cannot create the file <path>. ").
void WriteQsiFile(const CSimulationParams& params, const std::string& path);

// Reads a ".qsi" file into the study (the seed into m_seed, the marker
// positions into m_markerpos with default labels, the QTL and effects of
// every trait). Lines are taken without blank lines and without blanks at
// their ends; keywords are compared exactly. A file that cannot be opened
// throws FileError ("File <path> Can Not Open"), the first mismatch
// UserError with its message, with the study partly read. So does a count
// that is not a whole number or lies outside what the study can hold (a
// sample size above what a source-data file holds among them), a map
// function other than 0 and 1, a decimal that is not finite, a chromosome
// with fewer positions than markers or with a position before the one
// before it, and a QTL off its chromosome's markers: their messages name the
// file, the line and the value.
void ReadQsiFile(CSimulationParams& params, const std::string& path);

// Reads a ".qpe" file into one trait: the keyword "`QTLs-position-and-effect"
// and the QTL count, which must equal the trait's, the QTL count of every
// chromosome (they must add up to it), the positions chromosome by
// chromosome and the effects row by row (SF2: additive and dominance element
// by element; backcross: the diagonal and the upper triangle, mirrored
// below). Then the trait's QTL genotype covariance matrix is built again.
// Any other file changes nothing and gives false, without a message (a file
// that cannot be opened throws FileError); a count above 25, a number that
// is not finite and a QTL off its chromosome's markers change nothing either
// and throw UserError, whose message names the file, the line and the value.
bool LoadQpeFile(CSimulationParams& params, int trait, const std::string& path);
