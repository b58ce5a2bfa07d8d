#pragma once
// The category MIM engine's records built from a simulated cross, the way
// the engine's entry builds them from a loaded data set.

#include <string>

#include "../../dataset/mcd_test_support.h"
#include "analyses/category/category_mim_model.h"
#include "ordinal_cross.h"

struct MimEngine {
  CCategoryData data;
  CCategoryDesign design;
  CCategoryModel model;
  CategoryMimWork work;
  std::string error;  // from BuildCategoryData
};

// Reads the cross's ".mcd" text, builds the records for its other trait and
// codes the genotypes (sorted by category, marker probabilities).
inline void BuildMimEngine(const OrdinalCross& cross, MimEngine& engine) {
  const LoadedMcd loaded = LoadMcdText(OrdinalCrossText(cross));
  if (loaded.result != 1) {
    engine.error = loaded.Failure();
    return;
  }
  engine.error = BuildCategoryData(*loaded.data, 0, engine.data, engine.design);
  if (engine.error.empty()) CodeCategoryGenotypes(engine.data, engine.design);
}
