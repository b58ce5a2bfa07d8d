// The document's commands of the main menu, the toolbar and the
// accelerators: files, the data summary, the Method commands and the data
// tools. Their enabling rules are one table (command_rules.h). Windows of
// other parts of the workbench are opened through the shell's registry
// (shell_requests.h); one that is not registered is reported as not
// available.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "analyses/multitrait_mim/mim_score_profile.h"
#include "analyses/scan/map_reading_note.h"
#include "app/shell/document.h"
#include "app/shell/shell_requests.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_requests.h"
#include "app/shell/working_dir_dlg.h"
#include "dataset/data_summary_report.h"
#include "dataset/genotype_probabilities.h"
#include "dataset/half_sib_grid_absence.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"
#include "foundation/whole_file.h"
#include "platform/launcher.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/system_facts.h"
#include "platform/ui/common_dialogs.h"
#include "resources/resource_ids.h"

namespace {

using platform::ui::FileFilter;

using platform::ui::kAllFiles;

// The folder and the name without extension of a path.
std::string Folder(const std::string& path) { return GetPathPart(path, 0); }
// Only the last extension is dropped: "/d/x.old.mcd" gives "x.old". The names suggested for saved
// copies, reports and control files are built from this.
std::string Stem(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

// A save dialog for a ".mcd" file with an overwrite prompt; the current
// directory stays.
std::optional<std::string> ChooseMcdToSave(const std::string& initial_name,
                                           std::vector<FileFilter> filters) {
  platform::ui::FileDialogRequest request;
  request.save = true;
  request.default_extension = "mcd";
  request.initial_name = initial_name;
  request.filters = std::move(filters);
  request.overwrite_prompt = true;
  return platform::ui::ChooseSaveFile(request);
}

// Names ending ".xls" or ".xlsx", in any letter case, are saved as Excel
// workbooks.
bool IsWorkbookName(const std::string& path) {
  // The test works on a lower-cased copy, so "Data.XLSX" counts as a workbook while the path
  // itself keeps its letters.
  const std::string lower = LowerCased(path);
  return lower.ends_with(".xls") || lower.ends_with(".xlsx");
}

// A program named by a setting (words separated by blanks, no shell),
// started with further arguments; false when it could not be started.
bool LaunchConfiguredProgram(const std::string& key, const std::string& fallback,
                             const std::vector<std::string>& arguments = {}) {
  // The setting is split into words first, so it may carry options after the program name. When
  // the setting is absent, the fallback is split the same way.
  std::vector<std::string> argv = platform::CommandWords(
      platform::AppSettings().GetString(platform::kProgramsSection, key, fallback));
  // The arguments go in after the split, each as one word, so a blank inside an argument does not
  // break it in two.
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // The emptiness test must come first: a setting with no words leaves nothing to launch. That
  // case falls through to the message, which then names the settings key because there is no
  // argv[0] to name.
  if (!argv.empty() && platform::LaunchProgram(argv)) return true;
  platform::MessageBox("Veltrixpad cannot start the program <" + (argv.empty() ? key : argv[0]) +
                       ">. ");
  return false;
}

// How a program that the workbench starts is named in the settings.
std::string NameItInTheSettings(const std::string& key) {
  // This is the tail of a sentence, in lower case and closed by a full stop; callers put their own
  // beginning before it.
  return "name one as " + key + " in the section [" + platform::kProgramsSection + "] of " +
         platform::AppSettings().Path() + ". ";
}

// The user's guide that ships with the program, beside it, unless the
// settings name another file.
constexpr const char* kManualKey = "Manual";
constexpr const char* kManualViewerKey = "ManualViewer";
constexpr const char* kManualFile = "Veltrixpad.html";

std::string ManualPath() {
  // An empty setting counts as no setting and leads to the manual in the program's folder.
  const std::string named = platform::AppSettings().GetString(platform::kProgramsSection, kManualKey);
  if (!named.empty()) return named;
  return (std::filesystem::path(platform::ProgramFolder()) / kManualFile).string();
}

// Entry t is the name of trait t, so a position found with IndexOf can be passed straight to
// CopyTraitToOtherTrait. The loop is bounded by TraitsInMemory(), not by m_traitCount, so that
// only entries held in memory are read.
std::vector<std::string> TraitNames(const CSourceData& data) {
  std::vector<std::string> names;
  for (int t = 0; t < data.TraitsInMemory(); ++t) names.push_back(data.m_traits[t].m_name);
  return names;
}

// The position in the list is again the index in the data set, which CopyOtherTraitToTrait
// expects.
std::vector<std::string> OtherTraitNames(const CSourceData& data) {
  std::vector<std::string> names;
  for (int o = 0; o < data.m_otherTraitCount; ++o) names.push_back(data.m_otherTraits[o].m_name);
  return names;
}

// The index of the first entry equal to the name, or -1.
int IndexOf(const std::vector<std::string>& names, const std::string& name) {
  // With duplicate names the first one wins; -1 doubles as the test for "not in this list" in
  // OnToolsCopyTraits.
  auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// The EM precision of a choice of the MIM trait dialog.
double EmPrecision(int choice) {
  // The table is indexed by the choice: 0 gives 1e-3 and 3 gives 1e-6. A choice outside 0 to 3
  // gives the finest value, 1e-7.
  static const double kPrecisions[] = {1e-3, 1e-4, 1e-5, 1e-6};
  return choice >= 0 && choice < 4 ? kPrecisions[choice] : 1e-7;
}

}  // namespace

// Each marker is compared with its direct neighbour in the full list, not with the next one kept,
// so a run of close markers shrinks to its last. Positions 0, 0.005, 0.012 and 5 have gaps of
// 0.005, 0.007 and 4.988, which gives drop, drop, keep, keep.
std::vector<bool> SameMarkerPositionKeeps(const std::vector<double>& positions) {
  // Everything starts as kept, and the loop never reaches the last marker, so that one stays. An
  // empty list returns an empty answer.
  std::vector<bool> keep(positions.size(), true);
  // The bound is written as j + 1 < size() because size() - 1 would wrap round to a huge number
  // for an empty list.
  for (std::size_t j = 0; j + 1 < positions.size(); ++j)
    keep[j] = std::fabs(positions[j + 1] - positions[j]) >= 0.01;
  return keep;
}

// Ties command ids to handlers. Commands whose handler takes no arguments go through the table;
// the simple Method commands share OnMethodCommand, which needs a code and a window for each.
void CVeltrixpadDoc::InstallDocumentCommands() {
  using namespace resources::cmd;
  // A new command without arguments needs a line here besides its member function; the loop below
  // installs whatever the table holds.
  const std::pair<int, void (CVeltrixpadDoc::*)()> commands[] = {
      {kFileNew, &CVeltrixpadDoc::OnFileNew},
      {kFileOpen, &CVeltrixpadDoc::OnFileOpen},
      {kFileClose, &CVeltrixpadDoc::OnFileClose},
      {kFileSave, &CVeltrixpadDoc::OnFileSave},
      {kFileSaveAs, &CVeltrixpadDoc::OnFileSaveAs},
      {kFileImport, &CVeltrixpadDoc::OnFileImport},
      {kFileSimulation, &CVeltrixpadDoc::OnFileSimulation},
      {kFileExport, &CVeltrixpadDoc::OnFileExport},
      {kFilePrint, &CVeltrixpadDoc::OnFilePrint},
      {kViewDataSummary, &CVeltrixpadDoc::OnViewDataSummary},
      {kViewResultGraph, &CVeltrixpadDoc::OnViewResultGraph},
      {kMethodMim, &CVeltrixpadDoc::OnMethodMim},
      {kMethodMultiTraitMim, &CVeltrixpadDoc::OnMethodMultiTraitMim},
      {kMethodMultiTraits, &CVeltrixpadDoc::OnMethodMultiTraits},
      {kMethodCategoryTrait, &CVeltrixpadDoc::OnMethodCategoryTrait},
      {kMethodEqtlMim, &CVeltrixpadDoc::OnMethodEqtlMim},
      {kToolsWorkingDirectory, &CVeltrixpadDoc::OnToolsWorkingDirectory},
      {kToolsCopyTraits, &CVeltrixpadDoc::OnToolsCopyTraits},
      {kToolsDeleteSamePosition, &CVeltrixpadDoc::OnToolsDeleteSamePosition},
      {kToolsNotepad, &CVeltrixpadDoc::OnToolsNotepad},
      {kToolsCalculator, &CVeltrixpadDoc::OnToolsCalculator},
      {kHelpManual, &CVeltrixpadDoc::OnHelpManual},
      {kToolsMultiLocationTest, &CVeltrixpadDoc::OnToolsMultiLocationTest},
      {kToolsRegression, &CVeltrixpadDoc::OnToolsRegression},
      {kToolsChangeFilenames, &CVeltrixpadDoc::OnToolsChangeFilenames},
      {kToolsEqtlWorking, &CVeltrixpadDoc::OnToolsEqtlWorking},
      {kToolsMimScore, &CVeltrixpadDoc::OnToolsMimScore},
      {kToolsScoreSimulation, &CVeltrixpadDoc::OnToolsScoreSimulation},
      {kMethodMimScoreSearch, &CVeltrixpadDoc::OnMethodMimScoreSearch},
      {kTest, &CVeltrixpadDoc::OnTest},
  };
  // The table is local to this function, so each lambda keeps its own copy of the member pointer.
  // It also keeps `this`, so the handlers must not run after the document is gone.
  for (const auto& [command, handler] : commands)
    OnCommandId(command, [this, handler = handler] { (this->*handler)(); });
  // The numbers are the method codes stored in m_method. The MIM and category-trait commands are
  // not installed this way because their codes (4 or 41, 8 or 82) depend on the data set or on a
  // dialog's answer.
  OnMethodCommand(kMethodSingleMarker, 1, FormSlot::kSingleMarker, RunStateOnMethod::kKept);
  OnMethodCommand(kMethodIm, 2, FormSlot::kIm, RunStateOnMethod::kReset);
  OnMethodCommand(kMethodCim, 3, FormSlot::kCim, RunStateOnMethod::kReset);
  OnMethodCommand(kMethodBayesian, 5, FormSlot::kBayesian, RunStateOnMethod::kReset);
  // The data set is looked up when the command runs, not when it is installed, so the graph gets
  // whichever one is current then.
  OnCommandId(kToolsChromosomeGraph, [this] {
    ChromosomeGraphRequest request{m_pSrcData.get()};
    ShellWindows().Open(request);
  });
}

void CVeltrixpadDoc::OnMethodCommand(int command, int method, FormSlot slot,
                                     RunStateOnMethod run_state) {
  // The parameters are captured by value because the command fires long after this call has
  // returned.
  OnCommandId(command, [this, method, slot, run_state] {
    // The selected slot is saved before the window takes over, since ReturnToHomeView reselects
    // the source file from it.
    m_treememo = m_treesel;
    if (run_state == RunStateOnMethod::kReset) m_runstate = 0;
    // The code must be set before UpdateTitle, which puts the method in the title, and before
    // ShowWorkingView, which sets the method back to the data summary when the window is not
    // available.
    m_method = method;
    UpdateTitle();
    ShowWorkingView(slot);
  });
}

// --- File ---

void CVeltrixpadDoc::OnFileNew() {
  NewFileWizardRequest wizard;
  wizard.workdir = m_workdir;
  // Two ways out without a file: the wizard could not be opened, or the user left it before the
  // end.
  if (!ShellWindows().Open(wizard) || !wizard.finished) return;
  platform::MessageBox(
      "   Veltrixpd has created the source data file.   \r\n"
      "   .............................................   \r\n\r\n"
      "  The new source data file has been saved.   \r\n");
  // A file of expression data stays on disk only; it is not opened as a source data set.
  if (!wizard.expression_data) OpenSourceFileAsRecent(wizard.path);
}

void CVeltrixpadDoc::OnFileImport() {
  ImportWizardRequest wizard;
  wizard.workdir = m_workdir;
  // Nothing of the document changes until the wizard has been finished.
  if (!ShellWindows().Open(wizard) || !wizard.finished) return;
  m_workdir = wizard.directory;
  platform::MessageBox(
      "   Veltrixpd has created the source data file from imported data.  \r\n"
      "   .............................................   \r\n\r\n"
      "  The new source data file has been saved.   \r\n");
  OpenSourceFileAsRecent(wizard.path);
}

void CVeltrixpadDoc::OnFileSave() {}

void CVeltrixpadDoc::OnFileSaveAs() {
  if (m_pSrcData == nullptr) return;
  // The suggested name has no extension; the dialog's default extension supplies "mcd" when the
  // user types none.
  std::optional<std::string> path =
      ChooseMcdToSave(m_workdir + "/" + Stem(m_srcpath),
                      {{"Veltrixpad Data Files (*.mcd)", "*.mcd"},
                       {"Excel Files (*.xls;*.xlsx)", "*.xls;*.xlsx"},
                       kAllFiles});
  if (!path) return;
  std::string saved = *path;
  // The format follows the name that was chosen, not the filter picked in the dialog.
  if (IsWorkbookName(*path)) {
    // The workbook replaces a file of its name only once it is complete.
    SourceExcelExportRequest excel;
    excel.path = *path;
    excel.data = m_pSrcData.get();
    if (!ShellWindows().Open(excel)) return;
    // The exporter gives its reason in the message, and the modified flag stays as it was.
    if (!excel.written) {
      platform::MessageBox(excel.message);
      return;
    }
    // The closing message names the path the exporter reports, not the one asked for. The .mcd
    // branch that follows asks about files to be replaced before it writes; a refusal or a failed
    // write returns before the success message.
    saved = excel.written_path;
  } else if (!MayReplaceFiles(
                 [&] { return m_pSrcData->FilesReplacedBeside(*path, OwnedMcdWriter::kWhole); }) ||
             !ShowingUserErrors(
                 [&] { m_pSrcData->WriteMcd(*path, McdPart::kWhole, TraitValues::kRaw); })) {
    return;
  }
  platform::MessageBox(FormatText("File %s has been saved.   \r\n", saved.c_str()));
  // Reached only after a successful save. The document keeps its current source file: m_srcpath is
  // not changed and the saved copy is not opened.
  SetModifiedFlag(false);
}

void CVeltrixpadDoc::OnFileSimulation() {
  // This request carries the document itself, not just its data set.
  SimulationRequest simulation{.doc = this};
  ShellWindows().Open(simulation);
}

void CVeltrixpadDoc::OnFileExport() {
  if (m_pSrcData == nullptr) return;
  ExportDataRequest dialog;
  dialog.name = Stem(m_srcpath);
  dialog.folder = Folder(m_srcpath);
  dialog.data = m_pSrcData.get();
  dialog.source_path = m_srcpath;
  if (ShellWindows().Open(dialog) && dialog.ok)
    platform::MessageBox("Veltrixpad has created the target files(s). ");
}

// --- View ---

void CVeltrixpadDoc::OnViewDataSummary() {
  if (m_pSrcData == nullptr) return;
  BasicStatisticsRequest statistics;
  statistics.data = m_pSrcData.get();
  // The engine and the text appended below must use the same path, so it is fixed once in the
  // request.
  statistics.report_path = DataSummaryReportPath(m_srcpath);
  if (!ShellWindows().Open(statistics)) return;
  if (!statistics.ok) {
    platform::MessageBox(statistics.message);
    return;
  }
  // Append mode matters: the engine has just written its statistics to this file, and opening it
  // in the default mode would wipe them.
  std::ofstream report(statistics.report_path, std::ios::binary | std::ios::app);
  report << DataSummaryText(*m_pSrcData);
  // Closing before the test flushes the buffer, so an error at the last write is caught as well. A
  // failed open also ends in the message below.
  report.close();
  if (!report) {
    platform::MessageBox("Veltrixpad cannot write the file <" + statistics.report_path + ">. ");
    return;
  }
  OpenFileOfType(statistics.report_path, kOtherFileKind, LoadProgress::kShown);
  UpdateAllViews(nullptr);
}

void CVeltrixpadDoc::OnViewResultGraph() {
  platform::ui::FileDialogRequest request;
  request.filters = {{"Mapping Result Files (*.qrt)", "*.qrt"}, kAllFiles};
  // A cancelled dialog gives no path, and nothing happens.
  if (std::optional<std::string> path = platform::ui::ChooseOpenFile(request))
    ShowResultGraph(*path);
}

// --- Method ---

void CVeltrixpadDoc::OnMethodMim() {
  if (m_pSrcData == nullptr) return;
  // The steps of OnMethodCommand are repeated here because the method code and the window are
  // known only after the design and the trait have been settled.
  m_treememo = m_treesel;
  m_runstate = 0;
  // GetDesignIIIInfo is called with 0 here; a nonzero answer selects the Design III path, and
  // otherwise the field becomes -1 below.
  m_d3num = 0;
  MimTraitSelectRequest dialog{.data = m_pSrcData.get()};
  if (m_pSrcData->GetDesignIIIInfo(m_d3num) != 0) {
    m_method = 41;
    UpdateTitle();
    dialog.mode = MimTraitSelectRequest::kDesignIIIFirst;
    dialog.population = 1;
    dialog.trait = 0;
    dialog.adjust_w = 0;
    if (!ShellWindows().Open(dialog) || dialog.ending == MimTraitSelectRequest::kCancelled) return;
    m_mimtrait = dialog.trait;
    // The dialog returns the position of the choice, which EmPrecision turns into the value:
    // choice 1 becomes 1e-4.
    m_emprec = EmPrecision(dialog.precision);
    m_d3adjw = dialog.adjust_w;
    dialog.mode = MimTraitSelectRequest::kDesignIIISecond;
    dialog.population = 2;
    // The second population's dialog starts at the trait after the first one's: trait 0 chosen
    // first suggests trait 1 here.
    dialog.trait = m_mimtrait + 1;
    // The same request is used twice. Without this reset, a second dialog that left the ending
    // untouched would pass for an accepted one, because the first answer would still be in it.
    dialog.ending = MimTraitSelectRequest::kCancelled;
    if (!ShellWindows().Open(dialog) || dialog.ending == MimTraitSelectRequest::kCancelled) return;
    m_mimtrait2 = dialog.trait;
    ShowMimView();
    return;
  }
  // From here on the data set is not of Design III, and -1 says so to the windows that read the
  // field.
  m_d3num = -1;
  dialog.half_sib = m_pSrcData->m_halfSib;
  // Shared by the shortcut for a single trait and by the dialog's plain MIM answer, so both set
  // the method and trait before the title and the window use them.
  const auto start_mim = [this](int trait) {
    m_method = 4;
    m_mimtrait = trait;
    UpdateTitle();
    ShowMimView();
  };
  // With exactly one trait there is nothing to choose, so the dialog is skipped.
  if (m_pSrcData->m_traitCount == 1) {
    start_mim(0);
    return;
  }
  if (!ShellWindows().Open(dialog)) return;
  switch (dialog.ending) {
    case MimTraitSelectRequest::kEqtlMim: {
      ExprMimRequest eqtl{.flag = 1,
                          .data = m_pSrcData.get(),
                          .traits = m_pSrcData->m_traitCount,
                          .source_path = m_srcpath};
      ShellWindows().Open(eqtl);
      break;
    }
    case MimTraitSelectRequest::kMultiTraitMim: {
      const std::string stem = Stem(m_srcpath);
      // Only the result name carries the folder. For "/d/x.mcd" the names are
      // "/d/x-mtmim-rlt.txt", "x-MTMIMControl.txt" and "x-TPControl.txt".
      MtMimParamRequest mtmim{.data = m_pSrcData.get(),
                              .result_name = Folder(m_srcpath) + "/" + stem + "-mtmim-rlt.txt",
                              .control_file = stem + "-MTMIMControl.txt",
                              .pair_file = stem + "-TPControl.txt"};
      ShellWindows().Open(mtmim);
      break;
    }
    case MimTraitSelectRequest::kMim:
      start_mim(dialog.trait);
      break;
    // The method code and title are untouched at this point, so cancelling leaves the current
    // method in place.
    case MimTraitSelectRequest::kCancelled:
      break;
  }
}

void CVeltrixpadDoc::OnMethodMultiTraitMim() {
  if (m_pSrcData == nullptr) return;
  // The result is named after the source file, but the control files have fixed names here, unlike
  // those given when the same window is reached through OnMethodMim.
  MtMimParamRequest mtmim{.data = m_pSrcData.get(),
                          .result_name = Folder(m_srcpath) + "/" + Stem(m_srcpath) +
                                         "-mtmim-rlt.txt",
                          .control_file = "MTMIM-CONTROL-FILE.txt",
                          .pair_file = "TPControl.txt"};
  ShellWindows().Open(mtmim);
}

void CVeltrixpadDoc::OnMethodCategoryTrait() {
  if (m_pSrcData == nullptr) return;
  // Every path analyses an other trait: without one there is nothing to do.
  if (m_pSrcData->m_otherTraitCount < 1) {
    platform::MessageBox("The data set has no other trait for a category-trait analysis.  ");
    return;
  }
  CategoryMethodRequest method;
  // The window only returns a choice; the switch below acts on it.
  if (!ShellWindows().Open(method)) return;
  // Shared start of the two category analyses that use a working window. The method, run state and
  // title change only after the trait's block could be filled, so a refused trait leaves the
  // current method as it is.
  const auto start = [this](int other_trait, int code, FormSlot slot) {
    // A trait of one category (or of more than the fits handle) has no
    // analysis: say so instead of showing a profile of nothing.
    if (!FillCategoryTraitData(m_ctdata, *m_pSrcData, other_trait)) {
      platform::MessageBox(CategoryTraitProblem(*m_pSrcData, other_trait));
      return;
    }
    m_ctotrait = other_trait;
    // Both fields get the same index. In the category windows m_mimtrait therefore counts among
    // the other traits, not the traits.
    m_mimtrait = other_trait;
    // The block must be sorted before the window opens, because the windows expect m_ctdata filled
    // and sorted.
    SortCategoryTraitData(m_ctdata);
    m_treememo = m_treesel;
    m_runstate = 0;
    m_method = code;
    UpdateTitle();
    // When the window is not available the user has already been told, and a note on its models
    // would make no sense.
    if (!ShowWorkingView(slot)) return;
    // Both category windows read the map with the category-trait models,
    // which say how as their window opens, before it runs anything.
    if (const std::string note = MapReadingNote(*m_pSrcData, ModelMapReading::kCategory);
        !note.empty()) {
      platform::MessageBox(note);
    }
  };
  // Choice 0 opens a search window of its own and leaves the method alone; 1 and 3 go through the
  // shared start with codes 82 and 8. Other values, 2 among them, do nothing.
  switch (method.choice) {
    case 0: {
      CategorySingleMarkerRequest search{.data = m_pSrcData.get(), .other_trait = 0};
      ShellWindows().Open(search);
      break;
    }
    case 1:
      // The first other trait is taken without asking; the count test above guarantees that it
      // exists.
      start(0, 82, FormSlot::kIm);
      break;
    case 3: {
      MimTraitSelectRequest dialog{.data = m_pSrcData.get(),
                                   .mode = MimTraitSelectRequest::kCategory};
      if (ShellWindows().Open(dialog) && dialog.ending != MimTraitSelectRequest::kCancelled)
        start(dialog.trait, 8, FormSlot::kCategoryMim);
      break;
    }
    default:
      break;
  }
}

void CVeltrixpadDoc::OnMethodEqtlMim() {
  ExprMimRequest eqtl;
  // The request is filled only when a source file was loaded outside a working window and its data
  // set is still held. Otherwise the window opens with the request's defaults, so this command
  // also works without data.
  if (m_srcloaded != 0 && m_pSrcData != nullptr) {
    eqtl = {.flag = 1,
            .data = m_pSrcData.get(),
            .traits = m_pSrcData->m_traitCount,
            .source_path = m_srcpath};
  }
  ShellWindows().Open(eqtl);
}

// --- Tools ---

void CVeltrixpadDoc::OnToolsWorkingDirectory() {
  CWorkingDirDlg dialog;
  dialog.m_dir = m_workdir;
  // The dialog edits its own copy, so cancelling changes nothing. SetWorkingDirectory is used
  // instead of an assignment because it also moves the process's current directory, or postpones
  // that while an analysis runs.
  if (dialog.DoModal() == platform::IDOK) SetWorkingDirectory(dialog.m_dir);
}

void CVeltrixpadDoc::OnToolsCopyTraits() {
  if (m_pSrcData == nullptr) return;
  CSourceData& data = *m_pSrcData;
  // Both lists are taken before anything is appended. The indices found in them below therefore
  // refer to the data set as the dialog showed it.
  const std::vector<std::string> trait_names = TraitNames(data);
  const std::vector<std::string> other_names = OtherTraitNames(data);
  CopyTraitRequest copy;
  copy.traits = trait_names;
  copy.other_traits = other_names;
  if (!ShellWindows().Open(copy)) return;
  if (copy.ok) {
    // A name that moved to the other list (compared exactly, the first
    // match counts) is appended there, made from its old entry.
    for (const std::string& name : copy.traits) {
      // With traits A, B and other trait C, an answer that lists C among the traits finds no C in
      // the old traits and C at 0 in the other traits, so other trait 0 is copied. A name that was
      // in both lists from the start is skipped.
      const int other = IndexOf(other_names, name);
      if (IndexOf(trait_names, name) < 0 && other >= 0) data.CopyOtherTraitToTrait(other);
    }
    for (const std::string& name : copy.other_traits) {
      const int trait = IndexOf(trait_names, name);
      if (IndexOf(other_names, name) < 0 && trait >= 0) data.CopyTraitToOtherTrait(trait);
    }
  }
  std::optional<std::string> path =
      ChooseMcdToSave(m_workdir + "/" + Stem(m_srcpath) + "_new",
                      {{"Veltrixpad Data Files (*.mcd)", "*.mcd"}, kAllFiles});
  if (!path) return;
  if (!MayReplaceFiles([&] { return data.FilesReplacedBeside(*path, OwnedMcdWriter::kWhole); }) ||
      !ShowingUserErrors([&] { data.WriteMcd(*path, McdPart::kWhole, TraitValues::kRaw); }))
    return;
  platform::MessageBox(FormatText(
      "File %s, which has new trait (otrait) values, has been saved.   \r\n", path->c_str()));
  SetModifiedFlag(false);
  // The saved file is read back as the current source, so the panes show the data set from the
  // file just written.
  OpenFileOfType(*path, kSourceFileKind, LoadProgress::kShown);
}

void CVeltrixpadDoc::OnToolsDeleteSamePosition() {
  if (m_pSrcData == nullptr) return;
  const CSourceData& current = *m_pSrcData;
  // The copy is built with the current data set's dimensions before CopyTo fills it. Markers are
  // deleted from this copy only; the data set in use keeps all of its markers.
  CSourceData copy(current.m_sampleSize, current.m_chromosomeCount, current.m_maxMarkers);
  current.CopyTo(copy);
  std::optional<std::string> path =
      ChooseMcdToSave(FormatText("%s-new.mcd", Stem(m_srcpath).c_str()),
                      {{"Data Source Files (*.mcd)", "*.mcd"}, kAllFiles});
  if (!path) return;
  // A chosen name with this ending, in exactly these letters, works as a switch: no marker is
  // deleted and nothing is written under the chosen name. The current data set goes to a fixed
  // name in the current directory instead.
  if (path->ends_with("mt-mim.mcd")) {
    if (ShowingUserErrors(
            [&] { current.WriteMcd("mt-mim-data.txt", McdPart::kNothing, TraitValues::kRaw); }))
      platform::MessageBox("mt-mim-data & mt-mim-qtl files are created");
    return;
  }
  for (int c = 0; c < copy.m_chromosomeCount; ++c) {
    std::vector<double> positions;
    for (int j = 0; j < copy.m_markerCounts[c]; ++j)
      positions.push_back(copy.m_markers[c][j].m_position);
    // The whole decision for a chromosome is made from the original positions before the first
    // deletion, so removing one marker cannot change the verdict on another.
    const std::vector<bool> keep = SameMarkerPositionKeeps(positions);
    // Deleting from the end keeps the smaller indices valid. For drop, drop, keep it deletes 1 and
    // then 0; going forwards, deleting 0 would move the old marker 1 to index 0 and the next
    // deletion would hit the wrong marker.
    for (int j = static_cast<int>(keep.size()) - 1; j >= 0; --j)
      if (!keep[j]) copy.DeleteMarker(c, j);
  }
  // The question about replacing files comes before the write, and the message only after a
  // successful one. The new file is not opened; the current data set stays.
  if (MayReplaceFiles([&] { return copy.FilesReplacedBeside(*path, OwnedMcdWriter::kWhole); }) &&
      ShowingUserErrors([&] { copy.WriteMcd(*path, McdPart::kWhole, TraitValues::kRaw); }))
    platform::MessageBox("The new mcd file is created");
}

void CVeltrixpadDoc::OnToolsNotepad() {
  // An empty file name asks for the editor alone. An empty answer means that none was found, which
  // gets a different message from an editor that fails to start.
  const std::vector<std::string> editor = platform::DesktopEditorCommand("");
  if (editor.empty()) {
    platform::MessageBox("Veltrixpad cannot find a desktop text editor: " +
                         NameItInTheSettings(platform::kTextEditorKey));
  } else if (!platform::LaunchProgram(editor)) {
    platform::MessageBox("Veltrixpad cannot start the program <" + editor.front() + ">. ");
  }
}

void CVeltrixpadDoc::OnToolsCalculator() {
  // The result can be ignored because the helper reports a failure to the user itself.
  LaunchConfiguredProgram("Calculator", "gnome-calculator");
}

void CVeltrixpadDoc::OnHelpManual() {
  const std::string manual = ManualPath();
  // The file is checked here so that a missing manual gets a message of its own, before any viewer
  // is looked for.
  if (!CanReadFile(manual)) {
    platform::MessageBox("Veltrixpad cannot find its user's manual <" + manual + ">. ");
    return;
  }
  std::vector<std::string> viewer = platform::CommandWords(platform::AppSettings().GetString(
      platform::kProgramsSection, kManualViewerKey, "xdg-open"));
  // The program is looked up before the launch so that a missing viewer leads to advice on what to
  // do. A setting with no words takes the same path, with "none named" in the message.
  const std::string program = viewer.empty() ? "" : platform::FindProgram(viewer.front());
  if (program.empty()) {
    platform::MessageBox("Veltrixpad cannot open its user's manual <" + manual +
                         ">: no program to show it is installed (" +
                         (viewer.empty() ? std::string("none named") : viewer.front()) +
                         "). Open it with a web browser, or " +
                         NameItInTheSettings(kManualViewerKey));
    return;
  }
  // The name is replaced by the program found, options from the setting stay behind it, and the
  // manual goes last as a single argument, even if its path has blanks.
  viewer.front() = program;
  viewer.push_back(manual);
  if (!platform::LaunchProgram(viewer))
    platform::MessageBox("Veltrixpad cannot start the program <" + program + ">. ");
}

// --- Commands that the menu does not offer ---

void CVeltrixpadDoc::OnToolsMultiLocationTest() {
  MultiLocationTestRequest dialog;
  ShellWindows().Open(dialog);
}

void CVeltrixpadDoc::OnToolsRegression() {
  QtlSummaryRequest dialog;
  ShellWindows().Open(dialog);
}

void CVeltrixpadDoc::OnToolsChangeFilenames() { platform::MessageBox("Finshed!      "); }

void CVeltrixpadDoc::OnToolsEqtlWorking() {
  ExprDataRequest dialog;
  ShellWindows().Open(dialog);
}

void CVeltrixpadDoc::OnToolsMimScore() {
  if (m_pSrcData == nullptr) return;
  // Half-sib data are fitted on their probability grid.
  if (const std::string missing = MissingHalfSibGridMessage(*m_pSrcData, GridRetry::kOpenDataSet);
      !missing.empty()) {
    platform::MessageBox(missing);
    return;
  }
  // The name has no folder, so the file lands in the process's current directory: "/d/x.mcd" gives
  // "x-LR.txt" there.
  const std::string name = Stem(m_srcpath) + "-LR.txt";
  // An earlier profile of the same name is replaced without a question. The grid check comes
  // first, so data that cannot be fitted do not empty an old file.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) {
    platform::MessageBox(CannotCreateFileMessage(name));
    return;
  }
  WriteMimScoreProfile(*m_pSrcData, out);
  out.close();
  platform::MessageBox("End of operation - result at < " + name + ">");
}

void CVeltrixpadDoc::OnToolsScoreSimulation() {
  ScoreSimulationRequest dialog{.data = m_pSrcData.get()};
  ShellWindows().Open(dialog);
}

void CVeltrixpadDoc::OnMethodMimScoreSearch() {
  MimBootstrapRequest dialog{.data = m_pSrcData.get()};
  ShellWindows().Open(dialog);
}

void CVeltrixpadDoc::OnTest() {
  if (m_pSrcData == nullptr) return;
  CGenoProbTest test;
  // "Done" appears only when the run ended without an error shown to the user.
  if (ShowingUserErrors([&] { test.Run(*m_pSrcData); })) platform::MessageBox("Done");
}
