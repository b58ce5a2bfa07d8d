/*
 * Runs the category-trait search for one loaded data set and writes its fit summary.
 * CategoryMimSearch builds the data, design, model and work records as locals, puts penalty and
 * criterion into the design and then branches on the mode, so each call starts from fresh records.
 * The searches change design and model in place, and the report reads the finished model back
 * through SummarizeCategoryModel. SelectCategoryQtlMarkers wraps mode 1 and turns the marker
 * indices into model rows.
 */
#include "analyses/category/category_mim_entry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "analyses/category/category_mim_search.h"
#include "analyses/mim_workbench/stepwise_marker_selection.h"
#include "dataset/source_data.h"
#include "foundation/user_error.h"

namespace {

// The fixed start of mode 5 and the markers it needs.
constexpr std::array<int, 10> kFixedStartMarkers = {3, 19, 75, 104, 136, 141, 226, 237, 246, 251};
constexpr int kFixedStartMinMarkers = 252;

double Logistic(double u) { return 1.0 / (1.0 + std::exp(-u)); }

// Takes the difference of two neighbouring cumulative logistics; the first and last categories
// have just one threshold beside them. With thresholds 0 and 1 and eta 0, the middle of three
// categories gets 0.731 - 0.5 = 0.231. Eta is subtracted, so a larger eta moves probability to the
// higher categories, whereas the marker model's MarkerPass adds it.
double CategoryProbability(const CCategoryModel& model, int categories, int category, double eta) {
  const double* theta = model.m_parameters.data();
  if (category == 0) return Logistic(theta[0] - eta);
  if (category == categories - 1) return 1.0 - Logistic(theta[categories - 2] - eta);
  return Logistic(theta[category] - eta) - Logistic(theta[category - 1] - eta);
}

// Starts with ten QTL and all parameters at zero, then alternates dropping and adding until
// AddQtlByScan returns true. Positions are rescanned after each drop, and after each add that lets
// the loop go on, so the next test sees positions tuned to the current QTL.
void RunFixedStartSearch(CCategoryData& data, CCategoryDesign& design, CCategoryModel& model,
                         CategoryMimWork& work) {
  model.m_markers.assign(kFixedStartMarkers.begin(), kFixedStartMarkers.end());
  model.m_qtlCount = static_cast<int>(kFixedStartMarkers.size());
  model.m_pairCount = 0;
  model.m_parameters.assign(design.m_categoryCount - 1 + design.m_effectsPerQtl * model.m_qtlCount,
                            0.0);
  QtlFromMarkers(design, model);
  design.m_qtlThresholds[1] = design.m_qtlThresholds[2] = design.m_qtlThresholds[0];
  ComputeGridGenotypeProbs(data, design);
  design.m_effectBound = 0.0;
  RescanQtlPositions(data, design, model, work);
  for (;;) {
    while (TestQtlDrop(data, design, model, work)) RescanQtlPositions(data, design, model, work);
    if (AddQtlByScan(data, design, model, work)) break;
    RescanQtlPositions(data, design, model, work);
  }
  if (model.m_qtlCount >= 2) SearchEpistaticPairs(data, design, model, work);
}

}  // namespace

void RunCategorySearch(CCategoryData& data, CCategoryDesign& design, CCategoryModel& model,
                       CategoryMimWork& work) {
  design.m_fitMethod = 0;
  InitCategoryModel(design, model);
  model.m_minQtl = 1;
  model.m_maxQtl = 10;
  SearchCategoryQtl(data, design, model, work);
}

int CategoryMimSearch(const CSourceData& source, const CategoryMimSearchArgs& args) {
  CCategoryData data;
  CCategoryDesign design;
  CCategoryModel model;
  CategoryMimWork work;
  // A non-empty text is the reason the records could not be built; throwing here leaves both of
  // the caller's outputs untouched.
  if (const std::string problem = BuildCategoryData(source, args.otherTrait, data, design);
      !problem.empty()) {
    throw UserError(problem);
  }
  if (args.individuals != nullptr) *args.individuals = CategoryIndividualsText(design);
  SetMarkerPenalty(design, args.penaltyCode, args.x);
  SetQtlCriterion(design, args.criterionCode);
  CodeCategoryGenotypes(data, design);
  design.m_fitMethod = 0;
  InitCategoryModel(design, model);
  switch (args.mode) {
    case 1:
      model.m_minQtl = args.minQtl;
      model.m_maxQtl = args.maxQtl;
      SelectMarkersForward(data, design, model, work);
      if (args.selected != nullptr && model.m_qtlCount > 0)
        std::copy_n(model.m_markers.begin(), model.m_qtlCount, args.selected);
      return model.m_qtlCount;
    case 3:
      RunCategorySearch(data, design, model, work);
      WriteCategoryMimReport(data, design, model, work);
      return design.m_markerCount;
    case 5:
      // The fixed start names markers up to 251: a smaller data set has no
      // such start, and the run leaves the report files alone.
      if (design.m_markerCount < kFixedStartMinMarkers) return 1;
      RunFixedStartSearch(data, design, model, work);
      WriteCategoryMimReport(data, design, model, work);
      return 1;
    default:
      return 1;
  }
}

CategoryMarkerSelection SelectCategoryQtlMarkers(const CSourceData& source,
                                                 CategoryMimSearchArgs args) {
  std::array<int, kMaxSelectedMarkers> selected{};
  CategoryMarkerSelection selection;
  args.mode = 1;
  args.selected = selected.data();
  args.individuals = &selection.individuals;
  // The cap cuts the ascending list at its end, so markers beyond kMimMaxQtlRows are lost by map
  // order, not by the size of their effect.
  const int count = std::min(CategoryMimSearch(source, args), static_cast<int>(kMimMaxQtlRows));
  // The selection leaves its markers ascending: the rows come in map order.
  for (int s = 0; s < count; ++s) selection.qtl.push_back(QtlRowAtMarker(source, selected[s]));
  return selection;
}

CategoryMimSummary SummarizeCategoryModel(const CCategoryData& data, const CCategoryDesign& design,
                                          const CCategoryModel& model, CategoryMimWork& work) {
  CategoryMimSummary summary;
  summary.qtl = model.m_qtlCount;
  const int categories = design.m_categoryCount;
  const int n = design.m_individuals;
  // The configurations in work may belong to another model tried during the search, so they are
  // rebuilt for the final one before the likelihood is summed.
  BuildQtlConfigurations(data, design, model, work);
  const CategoryConfigurations& configurations = work.configurations;
  const int covariates = configurations.CovariateCount();
  const double* effects = model.m_parameters.data() + categories - 1;
  for (int i = 0; i < configurations.Individuals(); ++i) {
    double likelihood = 0.0;
    for (int l = configurations.First(i); l < configurations.First(i + 1); ++l) {
      const double* z = configurations.Covariates(l);
      double eta = 0.0;
      for (int j = 0; j < covariates; ++j) eta += effects[j] * z[j];
      likelihood +=
          configurations.Weight(l) * CategoryProbability(model, categories, data.m_categories[i], eta);
    }
    summary.logM += std::log(likelihood);
  }
  for (int count : design.m_categoryCounts) {
    // An empty category is skipped because 0 * log(0) is NaN and would spoil the sum. Counts of 30
    // and 70 among 100 give 30 ln 0.3 + 70 ln 0.7 = -61.09.
    if (count > 0) summary.log0 += count * std::log(static_cast<double>(count) / n);
  }
  // With log0 = -61.09, logM = -50 and n = 100, r2 is 1 - exp(-0.2217) = 0.199. The next line
  // divides by the largest r2 possible, reached at logM = 0: 1 - exp(-1.2217) = 0.705, so r2Adj is
  // 0.282.
  summary.r2 = 1.0 - std::exp(2.0 * (summary.log0 - summary.logM) / n);
  summary.r2Adj = summary.r2 / (1.0 - std::exp(2.0 * summary.log0 / n));
  return summary;
}

bool WriteCategoryMimReport(const CCategoryData& data, const CCategoryDesign& design,
                            const CCategoryModel& model, CategoryMimWork& work,
                            const std::string& folder) {
  const CategoryMimSummary summary = SummarizeCategoryModel(data, design, model, work);
  const std::string summaryPath = folder + "/" + kCategoryMimSummaryFile;
  const std::string effectsPath = folder + "/" + kCategoryMimEffectsFile;
  std::FILE* out = std::fopen(summaryPath.c_str(), "w");
  if (out == nullptr) return false;
  std::fprintf(out, "%d LogM %f Log0 %f R2 %f R2Adj %f\n", summary.qtl, summary.logM, summary.log0,
               summary.r2, summary.r2Adj);
  bool written = std::fclose(out) == 0;
  out = std::fopen(effectsPath.c_str(), "w");
  if (out == nullptr) return false;
  if (design.m_effectsPerQtl == 1) std::fputs("QTL #    QTLPosition    Effect \n", out);
  // fclose stands before the && so that this file is closed even when closing the first one
  // failed.
  written = std::fclose(out) == 0 && written;
  return written;
}
