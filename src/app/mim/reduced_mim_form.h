#pragma once
// Form 3047, a reduced copy of the MIM working window: the model list (ten
// slots), the current model's summary, the model grid with the enlarged
// grid, the cell and pair editors, and "Estimate Model" and "Finish" as its
// only acting buttons. No command opens the form (it has the shell's form
// slot kReducedMim), and nothing puts a model into its list.
//
// Estimate Model hides the cell editor, relabels "Cell Update" to "Cancel"
// and starts a worker that at once posts WM_USER + 32 (0x420, arguments 10
// and 20), whose handler refreshes the controls. Finish saves every model
// marked changed as ".mds" beside the source file and returns to the data
// summary without asking.

#include <cstdint>
#include <string>

#include "analyses/mim_workbench/mim_model_store.h"
#include "app/mim/mim_model_controls.h"
#include "platform/ui/view.h"
#include "platform/ui/worker_thread.h"

class CVeltrixpadDoc;
class WindowRegistry;

class CVeltrixpadFormAView : public platform::ui::FormView, public MimModelControls {
 public:
  static constexpr int kFinish = 1133;
  static constexpr int kEstimateTimer = 1;
  static constexpr int kEstimateTickMs = 500;
  static constexpr std::uint32_t kEstimateDoneMessage = platform::ui::kUserMessage + 32;

  explicit CVeltrixpadFormAView(CVeltrixpadDoc& doc);

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;

  void ResetModelList();
  void FillQtlGrid();
  void OnClickQtlGrid();
  void OnClickEpistasisGrid();
  void OnEstimateModel();
  void OnFinish();

  const MimModelStore& Models() const { return models_; }
  int Dominance() const { return dominance_; }
  bool Estimating() const { return worker_.IsRunning(); }

  int m_modelIndex = 0;
  int m_qtlCount = 0;
  double m_logLikelihood = 0.0;
  int m_pairCount = 0;
  double m_criterionValue = 0.0;
  std::string m_lLabel = "L(k):";
  std::string m_progress = " ";

 private:
  void ShowModelControls(bool on);

  CVeltrixpadDoc& doc_;
  MimModelStore models_;
  int dominance_ = 0;  // 1 on F2-type crosses
  platform::ui::WorkerThread worker_;
};

// Registers the form for its slot.
void RegisterReducedMimForm(WindowRegistry& registry);
