#pragma once
// The eQTL run of the MIM library (e_Mulscan): every trait of a range is
// mapped by a forward search in which a QTL enters while its likelihood
// ratio reaches the threshold (-L), up to the most QTL (-q); then its
// profile (profile_graph.h) is taken over the genome walk, each QTL of its
// model is tested (2 (ln L - ln L with the QTL's effects held at zero)), and
// the trait's values are permuted (-S times, from the seed -s) to give the
// maxima of a one-QTL genome scan without a QTL.
//
// Files, named from the map file's path without its extension (STEM):
//   STEM-LR.txt    the LR profiles: the positions (a line of chromosomes and
//                  a line of positions in cM), then a line per trait: its
//                  number, its name and the LR at each position
//   STEM-LR-p.txt  a line per QTL of each trait's model: trait, name, QTL,
//                  chromosome, position (cM), LR, permutation p-value (the
//                  share of the permutation maxima at or above the LR) and
//                  the trait's 5 % threshold (the permutation maxima's 95th
//                  percentile); a trait without QTL has one line with QTL 0
//   the "-o" file  a line per trait with its model
// A trait that cannot be mapped (too few values, no variance) is named with
// the reason and gets a profile of zeros.

#include <string>

#include "analyses/mim_library/engine_data_set.h"
#include "analyses/mim_library/job_progress.h"
#include "analyses/mim_library/mulscan_arguments.h"

namespace mim_library {

struct EqtlFiles {
  std::string profiles;  // STEM-LR.txt
  std::string tests;     // STEM-LR-p.txt
};

EqtlFiles EqtlFileNames(const std::string& map_file);

// Runs the traits of the arguments' range and writes the files. Returns the
// empty text, or why the run failed (a trait outside the data, a file that
// could not be written); `cancelled` is set when the page asked to end.
std::string RunEqtl(EngineDataSet& data, const MulscanArguments& arguments,
                    JobProgress& progress, bool* cancelled, std::string* summary);

}  // namespace mim_library
