#include "analyses/category/category_model_file.h"

#include <utility>

#include "analyses/mim_workbench/mim_model_file.h"

std::string CategoryModelFileText(const CategoryMimModel& model, const std::string& sourcePath) {
  MimModel rows;
  rows.qtl = model.qtl;
  rows.pairs = model.pairs;
  return MdsFileText(rows, sourcePath, model.method);
}

CategoryModelRead ReadCategoryModelText(const std::string& text, const std::string& sourcePath,
                                        int chromosomes) {
  MdsReadResult read = ReadMdsText(text, sourcePath, chromosomes, kCategoryMdsLayout);
  CategoryModelRead result;
  switch (read.status) {
    case MdsReadResult::Status::kRead:
      result.model.qtl = std::move(read.model.qtl);
      result.model.pairs = std::move(read.model.pairs);
      result.model.method = read.creationMethod;
      break;
    case MdsReadResult::Status::kOtherSource:
      result.error = kMdsOtherSourceMessage;
      break;
    default:
      result.error = kMdsWrongFileMessage;
      break;
  }
  return result;
}
