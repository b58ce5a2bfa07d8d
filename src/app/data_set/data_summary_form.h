#pragma once
// The data-summary form, the home form of the upper right pane: the facts
// of the document's current data set (per population), its chromosomes, the
// analyses it allows with GO, and the buttons that view and edit it. Every
// confirmed edit is written over the current source file, which is then
// opened again, so the document, the file tree and this form show what is
// on disk.
//
// The form refreshes itself whenever it is painted: with no data set loaded
// its controls are disabled; otherwise they are enabled, the population list
// is rebuilt (back at the first population) and the summary filled.

#include <string>

#include "platform/ui/view.h"

class CVeltrixpadDoc;
class CSourceData;

class CVeltrixpadFormView : public platform::ui::FormView {
 public:
  // Controls of form 3030.
  static constexpr int kSampleSize = 1002;
  static constexpr int kTraitCount = 1004;
  static constexpr int kOtherTraitCount = 1005;
  static constexpr int kMarkers = 1008;
  static constexpr int kTraitView = 1010;
  static constexpr int kOtherTraitView = 1011;
  static constexpr int kAnalysisList = 1014;
  static constexpr int kGo = 1015;
  static constexpr int kIndividual = 1064;
  static constexpr int kChromosome = 1065;
  static constexpr int kTrait = 1066;
  static constexpr int kOtherTrait = 1067;
  static constexpr int kBasicInfo = 1068;
  static constexpr int kChromosomeList = 1108;
  static constexpr int kPopulationList = 1183;
  static constexpr int kFileName = 1215;
  static constexpr int kFileId = 1216;
  static constexpr int kChromosomeCount = 1217;
  static constexpr int kCrossType = 1221;

  // The most traits the trait view shows without asking for a range.
  static constexpr int kMaxViewedTraits = 120;

  CVeltrixpadFormView();

  void OnInitialUpdate() override;
  void DoDataExchange(platform::ui::DataExchange& exchange) override;
  void OnDraw(platform::ui::Canvas& canvas) override;

  // The handlers, as the buttons and lists call them.
  void OnGo();
  void OnMarkers();
  void OnTraitView();
  void OnOtraitView();
  void OnBasicInfo();
  void OnIndividual();
  void OnChromosome();
  void OnTrait();
  void OnOtrait();
  void OnSelchangePopulation();

  int m_popsel = 0;
  int m_chrsel = 0;
  int m_methodsel = 0;
  CVeltrixpadDoc* m_pDoc = nullptr;

 private:
  void DisableControls();
  void EnableControls();
  void FillSummary();
  // Writes the data set over the current source file and opens it again.
  void SaveAndReopen();
  // Reads the choices, runs the handler and writes them back.
  template <typename Handler>
  void Handle(Handler handler);
  template <typename Request>
  void EditDataSet();
  CSourceData* Data() const;
  CVeltrixpadDoc* Doc() const;
};

// The trait range that the trait view shows for the range dialog's "from"
// and "to" (1-based) among `count` traits: 0-based first and last, at most
// 121 traits. False when the range holds no trait of the data set.
bool TraitViewRange(int from, int to, int count, int& first, int& last);

// The analysis list's index that GO starts for a chosen index: 6 (category
// traits) for a data set without traits, and for index 5 with one trait.
int GoAnalysisIndex(int chosen, int traits);
// The Method command of an analysis index 0..6; 0 for any other index.
int GoCommand(int index);
