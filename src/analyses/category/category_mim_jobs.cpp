/*
 * Runs one job at a time on a CategoryJobRecord, which carries the model, the work space, the
 * progress figures and the results. RunCategoryJob clears the outcome fields, sets value to
 * reference and hands over to the function of the job. The steps change the model in the record
 * directly, so those that may be rejected take a SavedModel first and restore it when the
 * likelihood ratio speaks against the change. The text functions at the end turn the record into
 * display text.
 */
#include "analyses/category/category_mim_jobs.h"

#include <cmath>
#include <fstream>

#include "analyses/category/category_kernel.h"
#include "analyses/mim/criterion_penalty_table.h"
#include "foundation/format_text.h"

namespace {

constexpr int kMostDrops = 3;

// What a job restores when a step does not pay.
struct SavedModel {
  int count = 0;
  std::array<int, kCategoryJobQtlCapacity> positions{};
  std::array<int, kCategoryJobQtlCapacity> chromosomes{};
  double value = 0.0;
  std::array<double, kCategoryEffectCapacity> effects{};

  explicit SavedModel(const CategoryJobRecord& record)
      : count(record.qtlCount),
        positions(record.positions),
        chromosomes(record.chromosomes),
        value(record.value),
        effects(record.block.m_effects) {}
  // Puts back the model and its value, but not reference or stage, which the jobs manage
  // themselves.
  void RestoreInto(CategoryJobRecord& record) const {
    record.qtlCount = count;
    record.positions = positions;
    record.chromosomes = chromosomes;
    record.value = value;
    record.block.m_effects = effects;
  }
};

// Likelihood ratio between the current value and the reference: 118.2 against 121.5 gives 6.6. The
// absolute value lets the same formula serve adding and dropping, where the value moves in
// opposite directions.
double Gain(const CategoryJobRecord& record) {
  return 2.0 * std::fabs(record.value - record.reference);
}

double AddBest(CategoryJobRecord& record) {
  return AddBestCategoryQtl(record.qtlCount, record.positions.data(), record.chromosomes.data(),
                            record.block, record.work, record.progress);
}

double DropWeakest(CategoryJobRecord& record, double* dropValues = nullptr) {
  return DropWeakestCategoryQtl(record.qtlCount, record.positions.data(),
                                record.chromosomes.data(), record.block, record.work, dropValues,
                                record.progress);
}

void Optimize(CategoryJobRecord& record) {
  OptimizeCategoryQtlPositions(record.qtlCount, record.positions.data(), record.chromosomes.data(),
                               record.block, record.work, record.progress);
  // The search fits copies: the effects come from a fit at the final positions.
  record.value = FitCategoryQtlModel(record.qtlCount, record.positions.data(),
                                     record.chromosomes.data(), record.block, record.work)
                     .value;
  // Later jobs measure their gain from this value, since RunCategoryJob starts them from
  // reference.
  record.reference = record.value;
  record.fitted = true;
}

// Adds one QTL and takes it back if the gain is below the threshold, unless addAtLeastOne is set.
// A gain equal to the threshold keeps it.
void SearchNew(CategoryJobRecord& record) {
  record.stage = 1;
  const SavedModel before(record);
  record.value = AddBest(record);
  record.fitted = true;
  if (!record.addAtLeastOne && Gain(record) < record.threshold) before.RestoreInto(record);
}

// Drops the weakest QTL repeatedly while the loss stays within the threshold, and leaves at least
// one QTL. A forced first drop counts towards kMostDrops and is not tested. With threshold 6 and
// reference 200, a drop to 202 costs 4 and is kept; a further one from 202 to 206 costs 8, so it
// is undone and the test ends.
void TestQtl(CategoryJobRecord& record) {
  if (record.qtlCount < 2) return;
  record.fitted = true;
  int drops = 0;
  if (record.deleteAtLeastOne) {
    record.stage = 1;
    record.value = DropWeakest(record);
    record.reference = record.value;
    ++drops;
  }
  while (drops < kMostDrops && record.qtlCount >= 2) {
    record.stage = drops + 1;
    const SavedModel before(record);
    record.value = DropWeakest(record);
    ++drops;
    if (Gain(record) > record.threshold) {
      before.RestoreInto(record);
      return;
    }
    // The next drop is judged against the reduced model, not against the one the job began with.
    record.reference = record.value;
  }
}

void QtlEffects(CategoryJobRecord& record) {
  record.stage = 1;
  record.value = FitCategoryQtlModel(record.qtlCount, record.positions.data(),
                                     record.chromosomes.data(), record.block, record.work)
                     .value;
  record.fitted = true;
  // The drop-one values come from a working copy: the full model stays.
  int count = record.qtlCount;
  std::array<int, kCategoryJobQtlCapacity> positions = record.positions;
  std::array<int, kCategoryJobQtlCapacity> chromosomes = record.chromosomes;
  CCategoryTraitData block = record.block;
  // The returned value belongs to the reduced copy and is ignored; what counts are the drop values
  // written to the record.
  DropWeakestCategoryQtl(count, positions.data(), chromosomes.data(), block, record.work,
                         record.dropValues.data(), record.progress);
}

void Scan(CategoryJobRecord& record) {
  record.stage = 1;
  // The scan appends its profiles: the file starts empty.
  std::ofstream(record.scanPath, std::ios::binary | std::ios::trunc).close();
  // The scan gets copies of the positions and chromosomes, so whatever it does to them stays out
  // of the record's model.
  std::array<int, kCategoryJobQtlCapacity> positions = record.positions;
  std::array<int, kCategoryJobQtlCapacity> chromosomes = record.chromosomes;
  const CategoryScanResult scan =
      ScanCategoryTraitQtl(record.qtlCount, positions.data(), chromosomes.data(), record.block,
                           record.work, record.scanPath, 1, 0, record.progress);
  record.error = scan.error;
  record.stage = 2;
}

}  // namespace

double CategoryCriterionThreshold(int index, double x, int crossKind, int n, double previous) {
  // An index outside the table leaves the caller's threshold as it was.
  if (index < 0 || index >= kCriterionPenaltyCodes) return previous;
  // Cross kind 2 counts two effects per QTL, so its penalty is doubled.
  const double effects = crossKind == 2 ? 2.0 : 1.0;
  const CriterionPenaltyTerms terms = CriterionPenaltyTable(n, x)[index];
  return terms.factor * effects * terms.term;
}

void RunCategoryJob(CategoryJobRecord& record) {
  record.fitted = false;
  record.error.clear();
  record.stage = 0;
  // A snapshot taken at the start of a job therefore holds the reference value, and an unknown job
  // ends with value equal to reference and fitted false.
  record.value = record.reference;
  switch (record.job) {
    case kCategoryJobOptimize:
      Optimize(record);
      break;
    case kCategoryJobSearchNew:
      SearchNew(record);
      break;
    case kCategoryJobTestQtl:
      TestQtl(record);
      break;
    case kCategoryJobQtlEffects:
      QtlEffects(record);
      break;
    case kCategoryJobScan:
      Scan(record);
      break;
    case kCategoryJobAddQtl:
      // Unlike the search job, this one keeps the new QTL without comparing its gain with the
      // threshold.
      record.value = AddBest(record);
      record.fitted = true;
      break;
    default:
      break;
  }
}

// Needs the drop values of an effects job run on the same model. A full value of 150 and a drop
// value of 154.25 print as 8.50.
std::string CategoryQtlTestText(const CategoryJobRecord& record) {
  std::string text = "QTL        LR        \n--------------\n";
  for (int i = 0; i < record.qtlCount && i < kCategoryDropValues; ++i) {
    text += FormatText(" %d     %7.2f\n", i + 1,
                       2.0 * std::fabs(record.value - record.dropValues[i]));
  }
  return text;
}

std::string CategoryJobProgressText(const CategoryJobRecord& record) {
  const CategoryScanProgress& p = record.progress;
  const int total = p.total;
  const int current = p.current;
  const int chromosome = p.chromosome;
  // The meaning depends on the job: for the test it is the number of the drop under way, for the
  // scan 2 means that the scan has returned.
  const int stage = record.stage;
  switch (record.job) {
    case kCategoryJobOptimize:
      return FormatText("QTL Position\r\n    %d / %d ", current, total);
    case kCategoryJobSearchNew:
      return FormatText("Search QTLs\r\n %d, %d - %d / %d ", stage, chromosome, current, total);
    case kCategoryJobTestQtl:
      return FormatText("Testing QTLs\r\n  %d - %d / %d ", stage, current, total);
    case kCategoryJobQtlEffects:
      return FormatText(" QTLs LRs \r\n  %d / %d ", current, total);
    case kCategoryJobScan:
      return stage >= 2 ? FormatText(" Summary \r\n    %d  -  %d ", current, total)
                        : FormatText(" Position \r\n   %d  -  %d ", current, total);
    case kCategoryJobAddQtl:
      return FormatText("Add One QTL\r\n  %d - %d / %d ", chromosome, current, total);
    default:
      return {};
  }
}
