/*
 * Shows the QTL and epistasis counts of one model in one population. The initial update sizes two
 * count tables from the document's data set; the population handler then copies one cell of each
 * into the members that the data exchange writes to the boxes. The handler indexes the tables
 * without checking their size, so the initial update has to run first.
 */
#include "app/mim/multi_population_mim_form.h"

#include <algorithm>

#include "app/mim/create_new_mim_model_dlg.h"
#include "app/shell/document.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "resources/resource_ids.h"

namespace ui = platform::ui;

CVeltrixpadForm9View::CVeltrixpadForm9View(CVeltrixpadDoc& doc)
    : FormView(resources::kMimMultiPopulationForm), doc_(doc) {
  OnNotification(kPopulationList, ui::Notify::kSelChange, [this] { OnSelchangePopulation(); });
  OnNotification(kModelList, ui::Notify::kSelChange, [this] { OnSelchangeModel(); });
  OnNotification(kNewModel, ui::Notify::kClicked, [this] { OnNewModel(); });
  OnNotification(kFinish, ui::Notify::kClicked, [this] { OnFinish(); });
}

void CVeltrixpadForm9View::DoDataExchange(ui::DataExchange& exchange) {
  exchange.ComboIndex(kModelList, m_modelIndex);
  exchange.ComboIndex(kPopulationList, m_populationIndex);
  exchange.Int(kQtlCount, m_qtlCount);
  exchange.Double(kLogLikelihood, m_logLikelihood);
  exchange.Int(kPairCount, m_pairCount);
  exchange.Double(kCriterionValue, m_criterionValue);
  exchange.Text(kText, m_text);
}

void CVeltrixpadForm9View::OnInitialUpdate() {
  const CSourceData* data = doc_.m_pSrcData.get();
  // A missing data set, or one without populations, still counts as one population, which keeps
  // index 0 valid in the list and in both tables.
  const int populations =
      data != nullptr ? std::max(static_cast<int>(data->m_populations.size()), 1) : 1;
  ui::ComboBox& list = Combo(kPopulationList);
  list.ResetContent();
  for (int p = 0; p < populations; ++p) list.AddString(FormatText("Population - %d", p + 1));
  EnableItem(kPopulationList, populations > 1);
  // Rows are models and columns are populations: three populations give 20 rows of three zeros,
  // read as [model][population].
  m_qtlCounts.assign(kModels, std::vector<int>(static_cast<std::size_t>(populations), 0));
  m_pairCounts = m_qtlCounts;
  for (int id : {kModelList, kPopulationList, kSaveModel, kSummary, kQtlEffects, kRefineModel,
                 kTraits, kCriterionButton, kAppendQtl, kDeleteQtl, kEditEffects}) {
    EnableItem(id, false);
  }
  // The indexes are reset after the population list is filled, because the update below selects
  // entry 0 and needs it to exist.
  m_modelIndex = m_populationIndex = 0;
  UpdateData(false);
}

void CVeltrixpadForm9View::OnSelchangePopulation() {
  // A list with nothing selected can report a negative index, which would reach outside the
  // tables, so it is raised to 0. The model index is also held to 19, the last row.
  m_populationIndex = std::max(Combo(kPopulationList).GetCurSel(), 0);
  const int model = std::clamp(Combo(kModelList).GetCurSel(), 0, kModels - 1);
  m_qtlCount = m_qtlCounts[model][m_populationIndex];
  m_pairCount = m_pairCounts[model][m_populationIndex];
  UpdateData(false);
}

void CVeltrixpadForm9View::OnSelchangeModel() {
  UpdateData(true);
  UpdateData(false);
}

void CVeltrixpadForm9View::OnNewModel() {
  // The form goes no further than the dialog: what it returns is not used.
  const CSourceData* data = doc_.m_pSrcData.get();
  // The default QTL limit below is worked out from the dereferenced data set, so without one the
  // button does nothing.
  if (data == nullptr) return;
  CNewMimModelDlg dialog(this);
  dialog.m_pData = data;
  dialog.m_trait = doc_.m_mimtrait;
  dialog.m_maxQtlCount = DefaultMaxQtlCount(*data);
  dialog.DoModal();
}

void CVeltrixpadForm9View::OnFinish() {
  UpdateData(true);
  doc_.ReturnToHomeView();
}

void RegisterMultiPopulationMimForm(WindowRegistry& registry) {
  registry.RegisterForm(FormSlot::kMultiPopulationMim, [](CVeltrixpadDoc& doc) {
    return std::make_unique<CVeltrixpadForm9View>(doc);
  });
}
