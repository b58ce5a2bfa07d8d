#pragma once
// CMtMimParamDlg, "MT-MIM Parameters Selection Dialog": the way into
// multi-trait, multi-population MIM. The user chooses the populations, their
// traits, QTL and epistatic pairs, the pleiotropy and genome-wide tests of
// the loaded data set, keeps them in a control file, and runs one of the
// nine multi-trait MIM tasks on the dialog's worker with GO. Results are
// appended to a text result file; the graph task ("6. Graphic and summary
// result") also opens its graph file in a result-graph window.
//
// The boxes show one population at a time (the current population); its
// number strings are taken into the settings by Update (also the first step
// of GO and of saving the control file). A word of a number string that is
// not a number, or a number that the control-file reader would refuse for
// the model (a pair of a QTL the population does not have, an effect beyond
// its effects), is refused with the box and its place, and the settings
// stay as they were, so that the control file saved always reads back. A
// control-file name typed into its box is read when the box loses focus (or
// Update, GO or Finish takes the values first); a file that is refused
// leaves the settings as they were and its reason beside the box, so typing
// is never interrupted. While a task runs its progress
// text changes every 500 ms between "** ... **" and "++ ... ++", and the
// controls that would change the settings, start a run or close the dialog
// stay disabled until the task's end message.

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_file_numbers.h"
#include "analyses/multitrait_mim/mt_mim_sparse_model.h"
#include "analyses/multitrait_mim/mt_mim_tasks.h"
#include "platform/ui/dialog.h"
#include "platform/ui/worker_thread.h"

class CSourceData;

class CMtMimParamDlg : public platform::ui::Dialog {
 public:
  // Populations.
  static constexpr int kTotalPopulations = 1166;
  static constexpr int kPopulationCount = 1160;
  static constexpr int kPopulationCountSpin = 1161;
  static constexpr int kPopulationNumbers = 1162;
  static constexpr int kCurrentPopulation = 1163;
  static constexpr int kCurrentPopulationSpin = 1164;
  // The current population's traits, QTL and pairs.
  static constexpr int kTraitCount = 1071;
  static constexpr int kTraitCountSpin = 1072;
  static constexpr int kTraitNumbers = 1165;
  static constexpr int kTotalTraits = 1094;
  static constexpr int kQtlCount = 1245;
  static constexpr int kQtlCountSpin = 1074;
  static constexpr int kChromosomes = 1167;
  static constexpr int kPositions = 1169;
  static constexpr int kPairCount = 1249;
  static constexpr int kPairCountSpin = 1075;
  static constexpr int kQtl1 = 1170;
  static constexpr int kQtl2 = 1171;
  // Tests.
  static constexpr int kPleiotropy = 1195;
  static constexpr int kTestCount = 1173;
  static constexpr int kTestCountSpin = 1174;
  static constexpr int kEffect1 = 1200;
  static constexpr int kEffect2 = 1196;
  // The task and its run.
  static constexpr int kTaskList = 1014;
  static constexpr int kSpeedLabel = 1179;
  static constexpr int kSpeed = 1192;
  static constexpr int kSpeedUnit = 1180;
  static constexpr int kProgress = 1168;
  static constexpr int kEndText = 1172;
  // Files.
  static constexpr int kResultFile = 1198;
  static constexpr int kControlFile = 1044;
  static constexpr int kPairFile = 1202;
  // Beside the control-file box: why the file it names was not read.
  static constexpr int kControlFileNote = 1208;
  // Buttons (Finish is IDOK).
  static constexpr int kUpdate = 1264;
  static constexpr int kGo = 1015;
  static constexpr int kResultFileButton = 1197;
  static constexpr int kControlFileButton = 1199;
  static constexpr int kPairFileButton = 1201;
  static constexpr int kViewResult = 1190;
  static constexpr int kViewControl = 1191;
  static constexpr int kViewPairs = 1193;
  static constexpr int kClearResult = 1205;
  static constexpr int kSaveControl = 1206;
  static constexpr int kSavePairs = 1207;

  // The worker's completion message (wParam 10, lParam 20).
  static constexpr std::uint32_t kTaskDoneMessage = platform::ui::kUserMessage + 50;
  static constexpr int kTickMs = 500;

  // The dialog on a data set (which must outlive it) with its result,
  // control and trait-pair file names.
  CMtMimParamDlg(const CSourceData& source, std::string resultFile, std::string controlFile,
                 std::string pairFile, platform::ui::Window* owner = nullptr);
  ~CMtMimParamDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  // Finish: saves the control file through a save-file dialog, then closes.
  void OnOK() override;
  // Closing is refused while a task runs.
  void OnCancel() override;
  void OnTimer(int timer_id) override;

  const MtMimSettings& Settings() const { return m_settings; }
  // From GO until the task's end message.
  bool Running() const { return m_running; }

  // The task list's entries.
  static const char* const kTaskNames[kMtMimTaskCount];

 private:
  // The values the boxes show.
  struct Boxes {
    int traitCount = 1;
    int qtlCount = 1;
    int pairCount = 0;
    std::string populations;
    std::string traits;
    std::string chromosomes;
    std::string positions;
    std::string qtl1;
    std::string qtl2;
    std::string pleiotropy;
    std::string effect1;
    std::string effect2;
    std::string progress;
    std::string endText;
  };

  // The settings' population view: totals, spins and the population
  // numbers, then the current population (population 1 from here on).
  void RefreshPopulationView();
  void ShowCurrentPopulation();
  // The current population's number strings and the test strings, then
  // every value into the controls.
  void RefreshListStrings();
  // Takes the boxes into the settings; false when a value failed its check
  // (shown, the settings as they were).
  bool OnUpdateSettings();
  // A number string: its box, the box's name, its text, whether its words
  // are whole numbers, and the list of the settings it is taken into.
  struct NumberString {
    int id;
    const char* box;
    const std::string& text;
    bool whole;
    MtMimNumberList list;
  };
  std::vector<NumberString> NumberStrings() const;
  // The refusal of a number string's word that is not a number: the box,
  // and the message (empty when none).
  std::pair<int, std::string> NumberStringRefusal() const;
  // The box of a number the control-file reader refused (0 when the
  // current population's boxes do not show it), and the message naming the
  // box and the word.
  std::pair<int, std::string> ModelRefusal(const MtMimFileRefusal& refused) const;
  // Update's refusal: the settings back to `before`, the message shown, and
  // the box (when not 0) focused with its text selected for mending.
  void RefuseUpdate(const MtMimSettings& before, int box, const std::string& refusal);
  void TakeNumberStrings(MtMimTraitList& traits, int totalTraits);
  void TakeQtlStrings(MtMimQtlList& qtl);
  void MarkOpenSlots();

  // Handlers.
  void OnPopulationCountChange();
  void OnCurrentPopulationChange();
  void OnTraitCountChange();
  void OnQtlCountChange();
  void OnPairCountChange();
  void OnTestCountChange();
  void OnTaskSelChange();
  void EnableTaskControls();
  void OnGo();
  void OnTaskDone();
  void OnChooseResultFile();
  void OnChooseControlFile();
  // A name typed into the control-file box changes only the name; the name
  // is entered (the file it names read) when the box loses focus or the
  // values are taken.
  void OnControlFileChange();
  void EnterControlFile();
  void ShowControlFileNote();
  void OnChooseTraitPairFile();
  void OnClearResult();
  // Update, then the control file saved under a name the user chooses.
  void OnSaveControlFile();
  void SaveControlFileAs();
  void OnSaveTraitPairFile();
  // Reads the control file named in the settings; false when there is no
  // such file or it was refused. The refusal is shown beside the box and,
  // with `messageBox`, in a message box as well.
  bool ReadControlFile(bool messageBox);

  // GO's steps.
  std::string PrepareRun();
  std::string RefusalOfTask() const;
  // Before the dialog's first run: where the models read the data set's
  // marker distances with another map function than interval mapping, the
  // note that says so (map_reading_note.h), once.
  void SayMapReadingOnce();
  void StartRun();
  void EnableSettingControls(bool on);
  std::string ProgressText(int task, bool first) const;
  std::string TotalTraitsText() const;
  MtMimTraitList& CurrentTraits();
  int Current() const;

  const CSourceData& m_source;
  MtMimSettings m_settings;
  Boxes m_boxes;
  // The control-file name last entered, and why its file was refused.
  std::string m_enteredControlFile;
  std::string m_controlFileRefusal;
  CMtMimData m_data;
  std::unique_ptr<CMtMimSparseModel> m_model;
  std::ifstream m_traitPairs;
  MtMimTaskBlock m_block;
  MtMimTaskStatus m_status = MtMimTaskStatus::kDone;
  std::atomic<bool> m_cancel{false};
  bool m_running = false;
  bool m_mapReadingSaid = false;
  int m_timer = 0;
  // Last: the worker ends before the members it uses go.
  platform::ui::WorkerThread m_worker;
};
