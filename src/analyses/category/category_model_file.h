#pragma once
// The models of the category MIM window and their ".mds" files: the MIM
// window's model files (mim_workbench/mim_model_file.h) with one more
// number before "-End", the method that created the model, and up to as
// many QTL as a model holds.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"

class CSourceData;

struct CategoryMimModel {
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  double value = 0.0;          // the value (-ln L) of the last fit
  double logLikelihood = 0.0;  // ln L of the last fit
  double bic = 0.0;            // the BIC of the last fit
  int method = 0;      // how the model was made
  bool changed = false;
};

// The value new QTL rows and pairs start from.
inline constexpr double kCategoryStartEffect = 0.1;

std::string CategoryModelFileText(const CategoryMimModel& model, const std::string& sourcePath);

struct CategoryModelRead {
  std::string error;  // the message to show; empty when read
  CategoryMimModel model;
};

// Reads the text of the model file at `path` for the source file at
// `sourcePath` whose data set is `data`: a file for another data set gets
// kMdsOtherSourceMessage; one that the MIM window's reader refuses, or
// with no QTL, more QTL than a model holds or no creation method, gets
// kMdsWrongFileMessage with what is wrong (MdsReadResult::Message).
CategoryModelRead ReadCategoryModelText(const std::string& text, const std::string& path,
                                        const std::string& sourcePath, const CSourceData& data);
