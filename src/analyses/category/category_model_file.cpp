/*
 * Converts category models to and from the MIM window's .mds text, using that window's model rows,
 * writer and reader for the shared part and passing the creation method along.
 */
#include "analyses/category/category_model_file.h"

#include <utility>

#include "analyses/mim_workbench/mim_model_file.h"

std::string CategoryModelFileText(const CategoryMimModel& model, const std::string& sourcePath) {
  MimModel rows;
  rows.qtl = model.qtl;
  rows.pairs = model.pairs;
  return MdsFileText(rows, sourcePath, model.method);
}

CategoryModelRead ReadCategoryModelText(const std::string& text, const std::string& path,
                                        const std::string& sourcePath, const CSourceData& data) {
  MdsReadResult read = ReadMdsText(text, sourcePath, data, kCategoryMdsLayout);
  CategoryModelRead result;
  if (read.status != MdsReadResult::Status::kRead) {
    result.error = read.Message(path);
    return result;
  }
  // Only rows and method come from the text; value, logLikelihood and bic keep their zero
  // defaults.
  result.model.qtl = std::move(read.model.qtl);
  result.model.pairs = std::move(read.model.pairs);
  result.model.method = read.creationMethod;
  return result;
}
