#pragma once
// The jobs of the category-trait MIM window: searches, tests and the
// profile scan of the current model, run on a worker thread on a job record
// that the window fills before the start and reads after the end.
//
//   41  optimise the QTL positions;
//   51  add the best new QTL, kept when it gains at least the threshold
//       (always with "add at least one");
//   61  drop the weakest QTL, up to three, while a drop costs at most the
//       threshold (the first drop always with "delete at least one"); only
//       models of two QTL or more;
//   71  the full model's fit and, on a copy, each QTL's drop-one value;
//   81  the model's LR profile into the scan file, emptied first (model
//       unchanged);
//   91  add the best new QTL.
//
// A job that fits a model leaves its QTL, its value (the fit's negative
// log-likelihood, cumulative_logit_fit.h) and, in the block,
// its effect estimates in the record.

#include <array>
#include <atomic>
#include <string>

#include "analyses/category/category_searches.h"
#include "analyses/category/category_trait_data.h"

inline constexpr int kCategoryJobQtlCapacity = 39;
inline constexpr int kCategoryDropValues = 30;

enum CategoryJobCode {
  kCategoryJobOptimize = 41,
  kCategoryJobSearchNew = 51,
  kCategoryJobTestQtl = 61,
  kCategoryJobQtlEffects = 71,
  kCategoryJobScan = 81,
  kCategoryJobAddQtl = 91,
};

struct CategoryJobRecord {
  int job = 0;
  int qtlCount = 0;
  std::array<int, kCategoryJobQtlCapacity> positions{};    // whole cM
  std::array<int, kCategoryJobQtlCapacity> chromosomes{};  // from 0
  CCategoryTraitData block;
  CategoryWorkArrays work;
  double value = 0.0;      // the value of the job's model
  double reference = 0.0;  // the value the job started from
  double threshold = 0.0;
  bool addAtLeastOne = false;     // job 51
  bool deleteAtLeastOne = false;  // job 61
  std::atomic<int> stage{0};
  std::array<double, kCategoryDropValues> dropValues{};
  std::string scanPath;  // job 81
  CategoryScanProgress progress;
  // Out: whether the job fitted a model, and why a scan wrote nothing.
  bool fitted = false;
  std::string error;
};

// The threshold of a refine criterion (0 BIC-M0, 1 AIC, 2 BIC-M1, 3 BIC-M2,
// 4 BIC-M3, 5 BIC-X) for n individuals, cross kind 1 or 2 and the BIC-X
// value x; other indexes keep `previous`.
double CategoryCriterionThreshold(int index, double x, int crossKind, int n, double previous);

// Runs the record's job (on the worker). A job whose
// progress.stopRequested says stop ends at its next fit; its record then
// holds no result.
void RunCategoryJob(CategoryJobRecord& record);

// "qtltestall.txt": each QTL's LR, 2 |value - its drop-one value|.
std::string CategoryQtlTestText(const CategoryJobRecord& record);

// The timer's progress text of the running job (the blinking frame is the
// window's).
std::string CategoryJobProgressText(const CategoryJobRecord& record);
