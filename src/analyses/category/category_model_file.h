#pragma once
// The models of the category MIM window and their ".mds" files: the MIM
// window's model file with one more number, the method that created the
// model, before "-End".
//
//   #This file includes parameters of a MIM model for source file -> NAME
//   -Begin
//   n, then the n positions, chromosomes (from 0), additive and dominance effects
//   p, then per pair: QTL 1, QTL 2, flags AA, AD, DA, DD, values AA, AD, DA, DD
//   the creation method
//   -End
//
// NAME is the source file's name (with extension, without folder) in lower
// case. The reader takes whitespace-separated words.

#include <string>
#include <vector>

#include "analyses/mim/mim_model_rows.h"

struct CategoryMimModel {
  std::vector<CMimQtlRow> qtl;
  std::vector<CMimEpistasisRow> pairs;
  double value = 0.0;  // V of the last fit
  double bic = 0.0;    // shown, not computed
  int method = 0;      // how the model was made
  bool changed = false;
};

// The value new QTL rows and pairs start from.
inline constexpr double kCategoryStartEffect = 0.1;

std::string CategoryModelFileText(const CategoryMimModel& model, const std::string& sourcePath);

inline constexpr const char* kModelForOtherSource =
    "This MIM model cannot be used for current source data set. ";
inline constexpr const char* kWrongModelFile = "This is a wrong MIM model file!";

struct CategoryModelRead {
  std::string error;  // one of the two messages above; empty when read
  CategoryMimModel model;
};

// Reads a model file's text for the source file at `sourcePath` whose data
// set has `chromosomes` chromosomes. Besides a text without "-Begin", a
// wrong file is one with a missing or malformed number, no QTL or more than
// a model holds, more pairs than a model holds, a chromosome the data set
// lacks, or a pair of a QTL with itself or with a QTL the model lacks.
CategoryModelRead ReadCategoryModelText(const std::string& text, const std::string& sourcePath,
                                        int chromosomes);
