#pragma once
// The files a simulation study ends with, in its output folder: the QTL
// information file "<name>.qtl" with the true QTL of every trait, the
// replicate files "<name>SimuRep-1.dat", "<name>SimuRep-2.dat", ... (1000
// replicates each) and the source-data file "<name>.mcd", a copy of
// replicate 1. Every file is written under a temporary name and renamed when
// complete (staged_file.h).
//
// A replicate file starts with "#TotalRep <first> <last>" (its first and
// last replicate number); then every replicate k is "#SReplicate k", the
// replicate's source-data text, an empty line and "#EReplicate k".

#include <string>

#include "dataset/source_data.h"
#include "simulation/simulation_params.h"

// The path of a file of the study: the folder and "/" (nothing when the
// folder is empty) before the name.
std::string StudyFilePath(const std::string& folder, const std::string& name);

// Writes the QTL information file: a header, then per trait "-qtls of trait
// k" and one line per chromosome with its QTL count and, per QTL, its
// position, additive and dominance (0 in a backcross) effects and the
// position four times more in place of two support intervals; "-end". A file
// that cannot be written throws FileError.
void WriteSimulatedQtlFile(const CSimulationParams& params, const std::string& path);

// Generates every replicate of the study into the prepared working data set
// (FillSimulatedDataSet, map set, QTL drawn) and writes the replicate files
// and the source-data file of replicate 1 into the folder. The traits are
// named "Trait_1", "Trait_2", ...; each replicate's file identifier is the
// seed its generation starts from; the status bar shows the progress. A study
// that CheckSimulationStudy refuses, or a trait without genetic variance,
// throws UserError with the reason before anything is written; a file that
// cannot be created throws FileError before any replicate is generated, one
// that cannot be written when it fails. Returns true when every file was
// written (false when replicate 1 could not be copied).
bool WriteSimulationReplicates(CSimulationParams& params, CSourceData& data,
                               const std::string& folder, const std::string& name);

// Copies replicate k of a replicate file into a source-data file of its own:
// the lines after its "#SReplicate k" line up to and including its
// "#EReplicate" line, without empty lines and without blanks at the ends of
// a line. Nothing is written when the file does not start with a
// "#TotalRep" line whose range holds k, or holds no complete replicate k.
// Returns true when the target was written.
bool ExtractReplicate(const std::string& source, const std::string& target, int replicate);
