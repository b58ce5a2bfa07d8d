#pragma once
// CD3ModelSpec: a Design III QTL model of at most 20 QTL as the Design III
// search holds it, and the operations that load it into a model, bound the
// movement of a QTL, test marker proximity and sort it.

#include <atomic>

class CMimDesign3Model;
class CSourceData;

inline constexpr int kD3MaxQtl = 20;
inline constexpr int kD3FlagCapacity = 200;

struct CD3ModelSpec {
  int chromosome[kD3MaxQtl] = {};       // 0-based
  double position[kD3MaxQtl] = {};      // cM
  int additive[kD3FlagCapacity] = {};   // by QTL
  int dominance[kD3FlagCapacity] = {};  // by QTL
  int aadd[kD3FlagCapacity] = {};       // by pair number
  int adda[kD3FlagCapacity] = {};       // by pair number
};

// Loads the QTL model into models[k] (positions, main effects,
// epistasis) and fits it from zero effects.
double FitDesign3Spec(const std::atomic<bool>* stop, int k, CMimDesign3Model* const* models,
                      const CD3ModelSpec& spec, int& iterations, int full);

// The interval in which QTL i of m may move on its chromosome without
// entering the marker interval of another QTL: from `left` (the first
// marker, or the right flanking marker of the nearest QTL at or before it
// when that lies further right) to `right` (the last
// marker - 0.5 cM, or the left flanking marker of the nearest QTL after
// it). Returns 1, with `next` 1 cM beyond that QTL, when a QTL lies after
// it, else 0.
int D3QtlMoveRange(double& left, double& right, double& next, int m, int i, const CSourceData& data,
                   const CD3ModelSpec& spec);

// 1 when a marker of the chromosome lies strictly between x - d and x + d.
int MarkerWithinWindow(int chromosome, double x, double d, const CSourceData& data);

// Sorts the m QTL by chromosome x 1000 + position (ties keep their order;
// the main-effect flags stay in place), renumbers the pair flags to the new
// order, and moves `tracked` to the new index of the QTL it named.
void SortD3QtlModel(int m, CD3ModelSpec& spec, int& tracked);
