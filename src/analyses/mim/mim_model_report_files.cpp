/*
 * Fits the model object that matches a search model's QTL count and hands back its effects,
 * writing the report files on request. The two public fit functions differ in model type and Fit
 * arguments and share one template for the rest.
 */
#include "analyses/mim/mim_model_report_files.h"

#include <fstream>

namespace {

std::vector<double> FittedEffects(const MimNormalMixture& model) {
  return std::vector<double>(model.beta.begin(), model.beta.begin() + model.paramnum);
}

template <typename Model, typename FitFunction>
std::vector<double> FitAndReport(const std::string& reportName, const MimSearchModel& search,
                                 CMimData& data, Model& model, FitFunction fit) {
  // The record and the search model's effects have to be in place before the fit, which works on
  // both.
  model.SetData(&data);
  ApplySearchModel(model, search);
  fit(model);
  std::vector<double> effects = FittedEffects(model);
  // The result is ignored, so the effects are returned even when the files cannot be created.
  if (!reportName.empty()) WriteModelReportFiles(model, reportName);
  return effects;
}

}  // namespace

std::vector<double> FitAndReportModel(const std::string& reportName, const MimSearchModel& search,
                                      CMimData& data, MimTwoGenotypeModels& models) {
  return FitAndReport(reportName, search, data, *models[search.qtlCount],
                      [](CMimTwoGenotypeModel& model) { model.Fit(1, 30, -1, -1); });
}

std::vector<double> FitAndReportModel3G(const std::string& reportName, const MimSearchModel& search,
                                        CMimData& data, MimThreeGenotypeModels& models) {
  return FitAndReport(reportName, search, data, *models[search.qtlCount],
                      [](CMimThreeGenotypeModel& model) { model.Fit(1, -1, 3); });
}

bool WriteModelReportFiles(MimNormalMixture& model, const std::string& reportName) {
  // A name of four characters or fewer gives an empty stem, hence "-Detail.txt".
  const std::string stem = reportName.size() > 4 ? reportName.substr(0, reportName.size() - 4) : "";
  std::ofstream detail(stem + "-Detail.txt");
  std::ofstream summary(stem + "-Summary.txt");
  if (!detail.is_open() || !summary.is_open()) return false;
  model.WriteReport(detail, summary);
  return true;
}
