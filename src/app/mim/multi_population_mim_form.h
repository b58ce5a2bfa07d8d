#pragma once
// Form 3041, the beginning of a multi-population MIM window: a model list,
// a population list ("Population - %d" for each population of the data
// set, enabled when there are several), the summary of the chosen model in
// the chosen population (its QTL and epistasis counts, kept per model and
// population in tables of 20 models), the model grid and the model buttons.
// Only "New Model..." (the Create New MIM Model dialog, whose result the
// form does not use) and "Finish" act; no command opens the form (it has the
// shell's form slot kMultiPopulationMim).

#include <string>
#include <vector>

#include "platform/ui/view.h"

class CVeltrixpadDoc;
class WindowRegistry;

class CVeltrixpadForm9View : public platform::ui::FormView {
 public:
  static constexpr int kModelList = 1238;
  static constexpr int kPopulationList = 1183;
  static constexpr int kQtlCount = 1245;
  static constexpr int kLogLikelihood = 1247;
  static constexpr int kPairCount = 1249;
  static constexpr int kCriterionValue = 1251;
  static constexpr int kText = 1267;
  static constexpr int kNewModel = 1239;
  static constexpr int kLoadModel = 1240;
  static constexpr int kSaveModel = 1241;
  static constexpr int kSummary = 1110;
  static constexpr int kQtlEffects = 1242;
  static constexpr int kRefineModel = 1237;
  static constexpr int kFinish = 1182;
  static constexpr int kDeleteQtl = 1259;
  static constexpr int kAppendQtl = 1254;
  static constexpr int kCriterionButton = 1132;
  static constexpr int kEditEffects = 1260;
  static constexpr int kTraits = 1184;
  static constexpr int kQtlGrid = 1268;
  static constexpr int kModels = 20;

  explicit CVeltrixpadForm9View(CVeltrixpadDoc& doc);

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  void OnSelchangePopulation();
  void OnSelchangeModel();
  void OnNewModel();
  void OnFinish();

  int m_modelIndex = 0;
  int m_populationIndex = 0;
  int m_qtlCount = 0;
  double m_logLikelihood = 0.0;
  int m_pairCount = 0;
  double m_criterionValue = 0.0;
  std::string m_text;
  // Per model (20) and population: QTL and epistasis counts.
  std::vector<std::vector<int>> m_qtlCounts;
  std::vector<std::vector<int>> m_pairCounts;

 private:
  CVeltrixpadDoc& doc_;
};

// Registers the form for its slot.
void RegisterMultiPopulationMimForm(WindowRegistry& registry);
