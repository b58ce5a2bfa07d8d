#pragma once
// The eQTL MIM analysis: one call of the MIM library's eQTL entry
// (Mulvix::e_Mulscan, through RunMulscanE) that maps a range of expression
// traits of the engine's map and cross files, each by a forward MIM search
// with permutation thresholds, and writes the LR profiles and tests beside
// the map file ("<map stem>-LR.txt" and "<map stem>-LR-p.txt").

#include <string>

#include "analyses/mim_library/eqtl_run.h"

struct EqtlMimSettings {
  std::string map_file;
  std::string cross_file;
  std::string source_path;  // gives the "-E" name: its file name without extension
  int seed = 372829104;
  int first_trait = 1;
  int last_trait = 3;
  int max_qtl = 6;
  double walk_speed = 2.0;  // cM
  int permutations = 10;
  double lr_to_add = 9.2;   // the LR a QTL must exceed to enter
};

// "Mulscan -i CROSS -o mimrlt.txt -e veltrix.log -m MAP -E NAME -O veltrix.mqt
// -s SEED -t FIRST-LAST -q  MAXQTL -k 0 -d WALK -S PERMUTATIONS -L LR
// -I smprtSeC -p 0" (WALK and LR "%.1f").
std::string BuildEqtlMimCommandLine(const EqtlMimSettings& settings);

// The source path of a run without a data set: the map file's path with
// ".mcd" in place of its extension.
std::string EqtlSourcePathFromMap(const std::string& map_file);

// The command is split at blanks, so a map or cross path (or the source
// name) with a blank would reach the library in pieces: the message that
// refuses such a path, else the empty text.
std::string EqtlMimPathProblem(const EqtlMimSettings& settings);

struct EqtlMimOutcome {
  bool written = false;           // the library did its job and both files exist
  std::string message;            // why not
  mim_library::EqtlFiles files;   // the two result files, named from the map file
};

// Runs the command on the calling thread (the dialog's worker). The library
// removes its two files before it starts, so files found afterwards are
// this run's.
EqtlMimOutcome RunEqtlMim(const std::string& command, const std::string& map_file);
