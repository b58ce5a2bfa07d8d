#pragma once
// Simulated crosses written as the engine's input files: a map in the
// map.inp format (Haldane, cM, named markers "c<i>m<j>") and the cross data
// in the old Popugen format, with traits that depend on one QTL and share
// correlated noise.

#include <string>
#include <vector>

namespace engine::testing {

struct JointCrossSpec {
  std::string cross = "SF2";  // "SF2" (F2) or "B1"
  int individuals = 120;
  int chromosomes = 2;
  int markers = 6;  // per chromosome
  double spacing_cm = 10.0;
  int qtl_chromosome = 1;
  double qtl_cm = 25.0;  // from the first marker
  std::vector<std::string> trait_names = {"+weight", "+height"};
  std::vector<double> additive = {0.8, -0.6};  // per trait: QQ - qq = 2 a
  std::vector<double> dominance = {0.3, 0.0};
  double correlation = 0.5;  // of the noise of traits 1 and k
  double missing_genotypes = 0.05;
  // An other trait: individuals 1, 3, 5, ... are "F", the others "M", which
  // adds male_effect to every trait (no other trait when the name is empty);
  // the label of every 29th individual from the 8th on is unknown (".").
  std::string other_trait;
  double male_effect = 0.0;
  unsigned seed = 11;
};

struct JointCross {
  std::vector<std::vector<double>> traits;  // [trait][individual]
  // [individual][marker over the map]: 1, 0, -1, or -3 missing
  std::vector<std::vector<int>> genotypes;
};

// The other trait's label of individual i (0-based).
inline const char* other_trait_label(int i) {
  if (i % 29 == 7) return ".";
  return i % 2 == 0 ? "F" : "M";
}

// Writes map_file and cross_file into the current directory.
JointCross write_joint_cross(const JointCrossSpec& spec, const std::string& map_file,
                             const std::string& cross_file);

// Rewrites the cross file with the given trait values ([trait][individual];
// values below -1000000 are written as missing).
void write_joint_cross_data(const JointCrossSpec& spec, const JointCross& cross,
                            const std::string& cross_file);

}  // namespace engine::testing
