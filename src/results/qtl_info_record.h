#pragma once
// The QTL information of a mapping result: where the QTL of each trait and
// chromosome lie, with their effects and support intervals, and which pairs
// of QTL interact.

#include <string>

// One QTL.
struct QtlInfoRecord {
  double position = 0.0;  // cM
  double additive = 0.0;
  double dominance = 0.0;
  double lod1_left = 0.0;  // 1-LOD support interval, cM
  double lod1_right = 0.0;
  double lod2_left = 0.0;  // 2-LOD support interval, cM
  double lod2_right = 0.0;
};

// One epistatic pair of QTL; the QTL numbers count from 0 in the model.
struct QtlEpistasisRecord {
  int qtl1 = 0;
  int qtl2 = 0;
  double effect = 0.0;
  std::string type;  // "AA", "AD", "DA" or "DD"
};

// Epistasis records kept for each trait.
inline constexpr int kEpistasisRecordCount = 50;

// The type of a pair as QTL information files code it: 0 "AA", 1 "AD",
// 2 "DA", any other code "DD".
inline std::string EpistasisTypeText(int code) {
  switch (code) {
    case 0:
      return "AA";
    case 1:
      return "AD";
    case 2:
      return "DA";
    default:
      return "DD";
  }
}

inline int EpistasisTypeCode(const std::string& type) {
  if (type == "AA") return 0;
  if (type == "AD") return 1;
  if (type == "DA") return 2;
  return 3;
}
