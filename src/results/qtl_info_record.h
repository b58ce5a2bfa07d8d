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
