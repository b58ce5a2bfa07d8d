#pragma once
// Controls that the MIM working window (form 3021) and its reduced copy
// (form 3047) share, under the same identifiers: the model list, the current
// model's summary, the model grid with its enlarged grid, the cell and pair
// editors, the progress text and the New and Estimate Model buttons.

struct MimModelControls {
  static constexpr int kModelList = 1238;
  static constexpr int kNewModel = 1239;
  static constexpr int kEstimateModel = 1253;
  static constexpr int kQtlCount = 1245;
  static constexpr int kLogLikelihoodLabel = 1246;
  static constexpr int kLogLikelihood = 1247;
  static constexpr int kPairCount = 1249;
  static constexpr int kCriterionValue = 1251;
  static constexpr int kQtlGrid = 1268;
  static constexpr int kEnlargedGrid = 1096;
  static constexpr int kCellLabel = 1265;
  static constexpr int kCellEdit = 1078;
  static constexpr int kCellUpdate = 1264;
  static constexpr int kPairChecks[4] = {1255, 1256, 1257, 1258};  // AA, AD, DA, DD
  static constexpr int kPairValues[4] = {1260, 1261, 1262, 1263};
  static constexpr int kProgress = 1267;
};
