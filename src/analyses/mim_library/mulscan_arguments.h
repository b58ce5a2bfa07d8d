#pragma once
// The command of one call of the MIM library, read from its words (mulvix.h
// describes every option). The MIM window's command:
//   Mulscan -i tmp.00c -o mimrlt.txt -e veltrix.log -m tmp.00m -E mimrlt.eqt
//           -O veltrix.mqt -s 4366417612 -t 1 -q 18 -k 36 -d 1.00 -S 1 -L 0.0
//           -I sMPrtseC -p 0

#include <cstdint>
#include <string>
#include <vector>

namespace mim_library {

struct MulscanArguments {
  std::string cross_file = "tmp.00c";       // -i
  std::string output_file;                  // -o: the job's report (none without -o)
  std::string log_file;                     // -e: appended to (none without -e)
  std::string map_file = "tmp.00m";         // -m
  std::string model_file = "mimrlt.eqt";    // -E: the input model (e_Mulscan: a name)
  std::string output_model_file;            // -O: a copy of the model handed back
  std::uint64_t seed = 0;                   // -s
  int first_trait = 1;                      // -t: 1-based; "a-b" gives a range
  int last_trait = 1;
  int max_qtl = 20;                         // -q, held to 1 .. 20
  int max_epistasis = 190;                  // -k, held to 0 .. 190
  double walk = 2.0;                        // -d: cM, above 0
  int criterion = 1;                        // -S (e_Mulscan: permutations)
  double criterion_x = 10.0;                // -X: the X of criterion 6
  double margin = 0.0;                      // -L
  std::string work_code = "smprtSeC";       // -I
  int phase = 0;                            // -p
};

// Reads the words (words[0] is the call's name) into the arguments. Returns
// the empty text, or what is wrong with the command: an unknown option, a
// missing or invalid value, or a word that belongs to no option, which is
// the rest of a path that held a blank (the message names the whole path).
std::string ParseMulscanArguments(const std::vector<std::string>& words,
                                  MulscanArguments* arguments);

}  // namespace mim_library
