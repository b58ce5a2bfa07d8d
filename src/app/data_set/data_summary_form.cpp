/*
 * Shows the loaded data set's facts and turns the form's buttons into analysis commands, view and
 * edit requests. Painting drives the display: OnDraw takes the document anew, then enables and
 * fills the controls or disables them. A button goes through Handle, which reads the combo choices
 * into the members before the handler and writes them back after it. A confirmed edit is written
 * to the source file and the file is opened again, which may replace the document's data set and
 * this form, so pointers to either must not be used after that.
 */
#include "app/data_set/data_summary_form.h"

#include <memory>
#include <string>
#include <vector>

#include "app/data_set/basic_info_dlg.h"
#include "app/data_set/trait_view_range_dlg.h"
#include "app/shell/command_rules.h"
#include "app/shell/document.h"
#include "app/shell/shell_requests.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "dataset/source_header_rewrite.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"
#include "foundation/whole_file.h"
#include "platform/message_box.h"
#include "platform/ui/controls.h"
#include "platform/wait_cursor.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kShownNameLength = 23;
constexpr int kCategoryIndex = 6;

// The analyses of the list, in list order; the category-trait analysis has
// no entry (GO starts it for a data set without traits).
struct Analysis {
  const char* text;
  int command;
};
// The order matters: a row's position in the combo box is used as its index here, and the
// single-trait analyses have to come first.
constexpr Analysis kAnalyses[] = {
    {"Single Marker Analysis", resources::cmd::kMethodSingleMarker},
    {"Interval Mapping", resources::cmd::kMethodIm},
    {"Composite Interval Mapping", resources::cmd::kMethodCim},
    {"Multiple Interval Mapping", resources::cmd::kMethodMim},
    {"Bayesian Interval Mapping", resources::cmd::kMethodBayesian},
    {"Multiple-Trait Mapping", resources::cmd::kMethodMultiTraits},
    {"Category Trait Analysis", resources::cmd::kMethodCategoryTrait},
};
// Both the number of leading rows that one trait is enough for and the index of the row after
// them, the multiple-trait analysis.
constexpr int kSingleTraitAnalyses = 5;

// Makes the combo box list `texts`, leaving a box that lists them already
// untouched: the form fills its boxes whenever it is painted, and a box
// emptied and filled again would have the toolkit lay out and paint the
// form anew, over and over.
void FillCombo(platform::ui::ComboBox& combo, const std::vector<std::string>& texts) {
  bool same = combo.Count() == static_cast<int>(texts.size());
  for (int i = 0; same && i < combo.Count(); ++i) same = combo.ItemText(i) == texts[i];
  if (same) return;
  combo.ResetContent();
  for (const std::string& text : texts) combo.AddString(text);
}

}  // namespace

// With 200 traits, 1 to 200 gives 0 and 199, a span over 120, so first moves up to 79 and the last
// 121 traits are shown. 5 to 5 is widened to 4 and 5, two traits.
bool TraitViewRange(int from, int to, int count, int& first, int& last) {
  constexpr int kSpan = CVeltrixpadFormView::kMaxViewedTraits;
  first = from - 1;
  last = to - 1;
  if (last > count - 1) last = count - 1;
  if (last - first > kSpan) first = last - kSpan;
  if (first < 0) first = 0;
  if (last - first < 1) ++last;
  // Widening may have pushed last past the end again. For 15 to 20 of 10 traits, first is 14 and
  // last comes back to 9, so the range is refused.
  if (last > count - 1) last = count - 1;
  return first <= last && first < count;
}

int GoAnalysisIndex(int chosen, int traits) {
  if (traits < 1) return kCategoryIndex;
  // With one trait the list ends at index 4, so 5 is not one of its rows and stands for the
  // category analysis instead.
  if (traits == 1 && chosen == kSingleTraitAnalyses) return kCategoryIndex;
  return chosen;
}

int GoCommand(int index) {
  // A negative index, as from a list without a selection, gives 0, on which OnGo does nothing.
  return index >= 0 && index <= kCategoryIndex ? kAnalyses[index].command : 0;
}

CVeltrixpadFormView::CVeltrixpadFormView() : FormView(resources::kDataSummaryForm) {
  using platform::ui::Notify;
  OnNotification(kGo, Notify::kClicked, [this] { Handle([this] { OnGo(); }); });
  OnNotification(kMarkers, Notify::kClicked, [this] { Handle([this] { OnMarkers(); }); });
  OnNotification(kTraitView, Notify::kClicked, [this] { Handle([this] { OnTraitView(); }); });
  OnNotification(kOtherTraitView, Notify::kClicked,
                 [this] { Handle([this] { OnOtraitView(); }); });
  OnNotification(kBasicInfo, Notify::kClicked, [this] { Handle([this] { OnBasicInfo(); }); });
  OnNotification(kIndividual, Notify::kClicked, [this] { Handle([this] { OnIndividual(); }); });
  OnNotification(kChromosome, Notify::kClicked, [this] { Handle([this] { OnChromosome(); }); });
  OnNotification(kTrait, Notify::kClicked, [this] { Handle([this] { OnTrait(); }); });
  OnNotification(kOtherTrait, Notify::kClicked, [this] { Handle([this] { OnOtrait(); }); });
  // Not wrapped in Handle, because this handler makes both UpdateData calls itself.
  OnNotification(kPopulationList, Notify::kSelChange, [this] { OnSelchangePopulation(); });
  // The empty handler still has a use: Handle stores the new choice in its member, so the
  // UpdateData(false) of the next paint does not put the old one back.
  OnNotification(kAnalysisList, Notify::kSelChange, [this] { Handle([] {}); });
  OnNotification(kChromosomeList, Notify::kSelChange, [this] { Handle([] {}); });
}

template <typename Handler>
void CVeltrixpadFormView::Handle(Handler handler) {
  UpdateData(true);
  handler();
  // A handler that reopened the file may have replaced this form.
  if (IsCreated()) UpdateData(false);
}

void CVeltrixpadFormView::DoDataExchange(platform::ui::DataExchange& exchange) {
  exchange.ComboIndex(kPopulationList, m_popsel);
  exchange.ComboIndex(kChromosomeList, m_chrsel);
  exchange.ComboIndex(kAnalysisList, m_methodsel);
}

void CVeltrixpadFormView::OnInitialUpdate() {
  // Gives the list one entry until a data set fills it; the count check keeps a repeated update
  // from adding a second.
  if (Combo(kPopulationList).Count() == 0) Combo(kPopulationList).AddString("Population - 1");
  FormView::OnInitialUpdate();
  m_pDoc = Doc();
}

CVeltrixpadDoc* CVeltrixpadFormView::Doc() const {
  return dynamic_cast<CVeltrixpadDoc*>(GetDocument());
}

// Borrowed from the document; null when there is no document or no data set. Fetch it anew after a
// reopen.
CSourceData* CVeltrixpadFormView::Data() const {
  return m_pDoc != nullptr ? m_pDoc->m_pSrcData.get() : nullptr;
}

void CVeltrixpadFormView::OnDraw(platform::ui::Canvas& /*canvas*/) {
  m_pDoc = Doc();
  if (m_pDoc == nullptr || m_pDoc->m_srcloaded != 1 || Data() == nullptr) {
    DisableControls();
    return;
  }
  // EnableControls has to come first: it sets m_popsel back to 0, and FillSummary picks the
  // population by it.
  EnableControls();
  FillSummary();
}

void CVeltrixpadFormView::DisableControls() {
  for (int id : {kAnalysisList, kChromosomeList, kMarkers, kTraitView, kOtherTraitView, kBasicInfo,
                 kIndividual, kChromosome, kTrait, kOtherTrait, kGo})
    EnableItem(id, false);
  UpdateData(false);
}

void CVeltrixpadFormView::EnableControls() {
  const CSourceData& data = *Data();
  for (int id : {kAnalysisList, kChromosomeList, kMarkers, kTrait, kOtherTrait, kBasicInfo,
                 kIndividual, kChromosome, kGo})
    EnableItem(id, true);
  EnableItem(kOtherTraitView, data.m_otherTraitCount >= 1);
  EnableItem(kTraitView, data.m_traitCount >= 1);
  std::vector<std::string> populations;
  for (int p = 1; p <= data.m_populationCount; ++p)
    populations.push_back(FormatText("Population - %d", p));
  FillCombo(Combo(kPopulationList), populations);
  m_popsel = 0;
  EnableItem(kPopulationList, data.m_populationCount != 1);
  UpdateData(false);
}

void CVeltrixpadFormView::FillSummary() {
  const CSourceData& data = *Data();
  // An index outside the populations, such as -1, falls back to 0. If the data set lists no
  // populations, has_population is false and the data set's own id, sample size and trait count
  // are shown.
  const int p = m_popsel >= 0 && m_popsel < static_cast<int>(data.m_populations.size()) ? m_popsel
                                                                                       : 0;
  const bool has_population = p < static_cast<int>(data.m_populations.size());
  // The first population is named after the opened file, the others after the file name stored
  // with them.
  const std::string name =
      p == 0 ? GetPathPart(m_pDoc->m_srcpath, 1) : data.m_populations[p].m_fileName;
  SetItemText(kFileName,
              "File name: " + LowerCased(name.substr(0, kShownNameLength)));
  const std::string file_id = has_population ? data.m_populations[p].m_name : data.m_fileId;
  const int sample_size = has_population ? data.m_populations[p].m_sampleSize : data.m_sampleSize;
  const int traits = has_population ? data.m_populations[p].m_traitCount : data.m_traitCount;
  SetItemText(kFileId, FormatText("File ID number: \t%s", file_id.c_str()));
  SetItemText(kChromosomeCount, FormatText("Chromosome numbers: \t%d", data.m_chromosomeCount));
  SetItemText(kCrossType, FormatText("Cross type: \t\t%s", data.m_crossType.c_str()));
  SetItemText(kSampleSize, FormatText("Sample size: \t\t%d", sample_size));
  SetItemText(kTraitCount, FormatText("Trait numbers: \t\t%d", traits));
  SetItemText(kOtherTraitCount, FormatText("Other trait numbers: \t%d", data.m_otherTraitCount));

  std::vector<std::string> chromosomes;
  for (int c = 0; c < data.m_chromosomeCount; ++c)
    chromosomes.push_back(
        FormatText("Chromosome %2d --- %s", c + 1, data.m_chromosomeNames[c].c_str()));
  FillCombo(Combo(kChromosomeList), chromosomes);
  std::vector<std::string> analyses;
  // No traits give an empty list, one trait the first five rows, more traits the first six, so a
  // row's index is the same as in kAnalyses.
  if (data.m_traitCount >= 1)
    for (int i = 0; i < kSingleTraitAnalyses; ++i) analyses.push_back(kAnalyses[i].text);
  if (data.m_traitCount > 1) analyses.push_back(kAnalyses[kSingleTraitAnalyses].text);
  FillCombo(Combo(kAnalysisList), analyses);
  // Clears a choice left from a data set with traits before the members are written to the
  // controls.
  if (data.m_traitCount < 1) m_methodsel = 0;
  UpdateData(false);
}

void CVeltrixpadFormView::OnSelchangePopulation() {
  UpdateData(true);
  if (Data() != nullptr) FillSummary();
  UpdateData(false);
}

void CVeltrixpadFormView::OnGo() {
  CSourceData* data = Data();
  if (data == nullptr) return;
  const int index = GoAnalysisIndex(m_methodsel, data->m_traitCount);
  const int command = GoCommand(index);
  if (command == 0) return;
  if (!RouteCommand(command)) platform::MessageBox(WindowNotAvailableText(kAnalyses[index].text));
}

void CVeltrixpadFormView::OnMarkers() {
  CSourceData* data = Data();
  if (data == nullptr) return;
  SourceGridRequest request;
  request.data = data;
  request.caption = "Marker Information Dialog";
  request.mode = SourceGridRequest::kMarkers;
  request.chromosome = m_chrsel;
  {
    // The wait cursor lasts until the end of this block, so it is gone before SaveAndReopen can
    // show a message.
    platform::WaitCursor wait;
    ShellWindows().Open(request);
  }
  // Here OK alone is not enough: an unchanged grid is not written. The two trait views save on OK
  // without looking at changed.
  if (request.ok && request.changed) SaveAndReopen();
}

void CVeltrixpadFormView::OnTraitView() {
  CSourceData* data = Data();
  if (data == nullptr || data->m_traitCount < 1) return;
  // The grid shows the trait records held in memory.
  const int count = data->TraitsInMemory();
  int first = 0;
  int last = count - 1;
  // Whether to ask depends on the data set's full trait count, but the range is cut to the records
  // in memory. With 500 traits and 300 in memory, 290 to 400 gives first 289 and last 299.
  if (data->m_traitCount > kMaxViewedTraits) {
    CTraitViewRangeDlg range(this);
    range.m_total = data->m_traitCount;
    range.m_from = 1;
    range.m_to = kMaxViewedTraits;
    if (range.DoModal() != platform::IDOK) return;
    if (!TraitViewRange(range.m_from, range.m_to, count, first, last)) {
      platform::MessageBox(FormatText("There is no trait from %d to %d to view.  ", range.m_from,
                                      range.m_to));
      return;
    }
  }
  SourceGridRequest request;
  request.data = data;
  request.caption = "Trait Information Dialog";
  request.mode = SourceGridRequest::kTraits;
  request.first = first;
  request.last = last;
  {
    platform::WaitCursor wait;
    ShellWindows().Open(request);
  }
  if (request.ok) SaveAndReopen();
}

void CVeltrixpadFormView::OnOtraitView() {
  CSourceData* data = Data();
  if (data == nullptr) return;
  if (data->m_otherTraitCount < 1) {
    platform::MessageBox("There is no other trait in the source data.  ");
    return;
  }
  SourceGridRequest request;
  request.data = data;
  request.caption = "Other Trait Information Dialog";
  request.mode = SourceGridRequest::kOtherTraits;
  {
    platform::WaitCursor wait;
    ShellWindows().Open(request);
  }
  if (request.ok) SaveAndReopen();
}

template <typename Request>
void CVeltrixpadFormView::EditDataSet() {
  // The request's type selects the dialog, by its registration. The dialog edits the document's
  // data set directly, so after OK the changes are already in memory and just need saving.
  Request request;
  request.data = Data();
  if (request.data == nullptr) return;
  ShellWindows().Open(request);
  if (request.ok) SaveAndReopen();
}

void CVeltrixpadFormView::OnIndividual() { EditDataSet<IndividualEditRequest>(); }
void CVeltrixpadFormView::OnChromosome() { EditDataSet<ChromosomeEditRequest>(); }
void CVeltrixpadFormView::OnTrait() { EditDataSet<TraitEditRequest>(); }
void CVeltrixpadFormView::OnOtrait() { EditDataSet<OtherTraitEditRequest>(); }

void CVeltrixpadFormView::OnBasicInfo() {
  CSourceData* data = Data();
  if (data == nullptr) return;
  const std::string path = m_pDoc->m_srcpath;
  const std::string text = ReadTextFileChars(path);
  // A file that is gone or empty has no header to edit (and is never
  // replaced by one made up).
  if (text.empty()) {
    platform::MessageBox("Veltrixpad cannot open the file <" + path + ">. ");
    return;
  }
  CBasicInfoDlg dialog(this);
  dialog.FillFrom(*data, text);
  if (dialog.DoModal() != platform::IDOK) return;
  // The positions are converted in a copy: the document's data set stays as
  // it is until the file is read again.
  CSourceData converted(data->m_sampleSize, data->m_chromosomeCount, data->m_maxMarkers);
  data->CopyTo(converted);
  std::string refusal;
  const std::string rewritten = RewriteSourceHeader(text, converted, dialog.m_choices, refusal);
  // The new text has so far been built in memory, and it reaches the file just when refusal stays
  // empty.
  if (!refusal.empty()) {
    platform::MessageBox(refusal);
    return;
  }
  if (!ShowingUserErrors([&] { WriteTextFile(rewritten, path); })) return;
  m_pDoc->OpenFileOfType(path, kSourceFileKind, LoadProgress::kShown);
}

void CVeltrixpadFormView::SaveAndReopen() {
  CVeltrixpadDoc* doc = m_pDoc;
  CSourceData& data = *doc->m_pSrcData;
  // An edited half-sib grid goes to a file of the data set's own name, which
  // may be another's.
  if (!MayReplaceFiles(
          [&] { return data.FilesReplacedBeside(doc->m_srcpath, OwnedMcdWriter::kWhole); }) ||
      !ShowingUserErrors(
          [&] { data.WriteMcd(doc->m_srcpath, McdPart::kWhole, TraitValues::kRaw); }))
    return;
  doc->OpenFileOfType(doc->m_srcpath, kSourceFileKind, LoadProgress::kShown);
}
