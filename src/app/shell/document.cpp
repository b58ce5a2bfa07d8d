/*
 * Holds the state the panes share: the current file, the loaded data set, the working directory
 * and whether a working window or a run is active. Opening goes through OpenFileOfType, which
 * reads the text, loads source data through LoadSourceData, then records the file as current,
 * posts a command to the file tree and updates the views. Each source gets a trait file that is
 * replaced only after a successful load and remembered with a stamp, so that later clean-up can
 * tell it from a user's file. Changes of directory wait while a run is active and are made by
 * EndRun.
 */
#include "app/shell/document.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/shell/application.h"
#include "app/shell/command_rules.h"
#include "app/shell/main_frame.h"
#include "app/shell/user_errors.h"
#include "app/shell/window_requests.h"
#include "dataset/mcd_text.h"
#include "dataset/source_data.h"
#include "dataset/trait_file_path.h"
#include "foundation/open_in_notepad.h"
#include "foundation/path_parts.h"
#include "foundation/whole_file.h"
#include "platform/current_directory.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"
#include "resources/resource_ids.h"
#include "results/mapping_result.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWarningsFile = "WarnErrMsg.txt";

// The start-up help shown for the "Messages" group.
std::string StartUpHelp() {
  return "\r\n  TO WORK WITH DATA FILES \r\n"
         "\r\n A. Click the NEW, OPEN or IMPORT buttons to create, open, or import source data "
         "files"
         "\r\n     1. NEW: to build a new Veltrixpad source file from prepared raw data files"
         "\r\n     2. OPEN: to open an existing Veltrixpad source file (*.mcd)"
         "\r\n     3. IMPORT: to import data files with other formats (.inp, .cro&.map, "
         ".raw&.mps, .xls)\r\n"
         "\r\n B. Select File-Simulation to create a simulation source dataset \r\n"
         "\r\n TO WORK WITH RESULT FILES "
         "\r\n Click the RESULT button, select View-Visualize Result, or select File-Open "
         "\r\n to open a mapping result file (*.qrt)"
         "\r\n"
         "\r\n......"
         "\r\n"
         "\r\n Note: Double-click on a tree item in the left pane of this window to open a file. ";
}

// A path as an absolute, normalised path, so that it stays valid when the
// current directory moves.
std::string AbsolutePath(const std::string& path) {
  // The error code keeps a failure from throwing; the path then comes back as given. Normalising
  // works on the text alone, so /a/b/../c becomes /a/c.
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// The text of a file as the document keeps it: up to its first NUL byte.
std::string TextUpToNul(std::string bytes) {
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return bytes;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr && *home != '\0' ? home : "/";
}

// For clean-up where a missing file or a failed removal must not interrupt the caller: the
// error-code overload does not throw for file system errors.
void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

// Groups 0 to 3 index the table; any other number gives an empty text. Both are static, so the
// returned reference stays valid.
const std::string& TreeGroupMessage(int group) {
  static const std::string messages[] = {
      StartUpHelp(),
      "Tree Root of QTL Mapping Source Data Files List (*.mcd).\r\n"
      "\r\nNote: Double Click to Open a Source Data File.\r\n",
      "Tree Root of QTL Mapping Result Files List (*.qrt).\r\n"
      "\r\nNote: Double Click to Open a Result File.\r\n",
      "Tree Root of Text Files List (*.txt).\r\n"
      "Note: Any files as long as the extend filename is not 'mcd' or 'qrt').\r\n"
      "\r\nNote: Double Click to Open a Text File.\r\n",
  };
  static const std::string none;
  return group >= 0 && group < 4 ? messages[group] : none;
}

bool CanReadFile(const std::string& path) { return std::ifstream(path).is_open(); }

CVeltrixpadDoc::CVeltrixpadDoc() {
  SetTitle("Start");
  InstallDocumentCommands();
  InstallCommandRules();
}

void CVeltrixpadDoc::InstallCommandRules() {
  for (const CommandRuleRow& row : DocumentCommandRules()) {
    // The row is captured by copy, while the facts are gathered anew at each update, so the answer
    // follows the document's present state.
    OnUpdateCommand(row.command, [this, row](platform::ui::CommandState& state) {
      state.Enable(IsCommandEnabled(row, CurrentCommandFacts()));
    });
  }
}

CommandFacts CVeltrixpadDoc::CurrentCommandFacts() const {
  CommandFacts facts;
  facts.source_loaded = m_srcloaded != 0;
  facts.working_window = m_working != 0;
  facts.run_active = IsRunActive();
  // Without a data set the counts stay 0, which fails the rules that ask for traits or
  // populations.
  if (m_pSrcData != nullptr) {
    facts.traits = m_pSrcData->m_traitCount;
    facts.other_traits = m_pSrcData->m_otherTraitCount;
    facts.populations = m_pSrcData->m_populationCount;
    facts.genotype_classes = m_pSrcData->m_genotypeClassCount;
  }
  facts.file_type = m_filetype;
  facts.tree_selection = m_treesel;
  return facts;
}

CVeltrixpadDoc::~CVeltrixpadDoc() = default;

bool CVeltrixpadDoc::OnNewDocument() {
  std::string current = platform::CurrentDirectory();
  m_workdir = current.empty() ? HomeFolder() : current;
  return true;
}

bool CVeltrixpadDoc::OnOpenDocument(const std::string& path) {
  return OpenFileOfType(path, kSourceFileKind, LoadProgress::kHidden);
}

// A failure returns before the current-file fields are set here. A source that does not load is
// shown as text instead, and that may make it the current file under kOtherFileKind.
bool CVeltrixpadDoc::OpenFileOfType(const std::string& given_path, int type,
                                    LoadProgress progress) {
  const std::string path = AbsolutePath(given_path);
  std::string text;
  try {
    text = TextUpToNul(ReadWholeFile(path));
  } catch (const FileError&) {
    platform::MessageBox("Veltrixpad cannot open the file <" + path + ">. ");
    return false;
  }
  // A file that is empty or begins with a NUL byte ends here without a message.
  if (text.empty()) return false;
  if (type == kSourceFileKind) {
    // The text was cut at its first NUL, so UTF-16 text in Latin letters, where every second byte
    // is 0, is only a few bytes long here. That is why the message mentions Unicode.
    if (text.size() < 100) {
      platform::MessageBox(
          " It's not a valid QTL mapping source data file. \r\n\r\n"
          " Note: Veltrixpad could not read files with Unicode text format. ");
      return false;
    }
    if (!LoadSourceData(path, text, progress)) {
      ShowInTextEditor(path);
      return false;
    }
    // While a working window is active, the source path, the title and the working directory stay
    // those of its analysis.
    if (m_working == 0) {
      m_srcpath = path;
      m_srcloaded = 1;
      SetWorkingDirectory(GetPathPart(path, 0));
      UpdateTitle();
    }
    // Once the title and the summary name the new file: they show while the
    // warning box is up. The warnings are the data set's: they go beside it.
    ShowReaderWarnings(GetPathPart(path, 0));
  } else if (type == kResultFileKind) {
    SetWorkingDirectory(GetPathPart(path, 0));
  }
  // Set only now because ShowReaderWarnings may open the warnings file through this same method
  // and make it current; these lines make the source file current again.
  m_filetype = type;
  m_filepath = path;
  m_filetext = std::move(text);
  PostTreeCommand(kTreeAddCurrentFile);
  UpdateAllViews(nullptr);
  return true;
}

bool CVeltrixpadDoc::LoadSourceData(const std::string& path, const std::string& text,
                                    LoadProgress progress) {
  int sample_size = 1;
  int chromosomes = 1;
  int max_markers = 2;
  // The header is checked before anything is built, since the data set is constructed with these
  // three sizes; a non-empty text means refusal.
  std::string error = CheckSourceHeader(text, sample_size, chromosomes, max_markers);
  if (!error.empty()) {
    platform::MessageBox(error);
    return false;
  }
  auto data = std::make_shared<CSourceData>(sample_size, chromosomes, max_markers);
  data->m_fileName = GetPathPart(path, 1);
  data->m_folder = GetPathPart(path, 0);
  // The reader writes every trait value into the data set's own trait file
  // beside it. It writes a fresh copy that replaces the old file only once
  // the load succeeded, and never the file of the source a run is reading
  // (the working window's).
  const std::string trait_path = TraitFileFor(path);
  // True when the source that is being read again is the one under analysis. The fresh copy is
  // then dropped and the existing trait file stays as the run knows it.
  const bool trait_file_in_use = IsRunActive() && path == m_srcpath;
  const std::string fresh_path = trait_path + "~";
  std::ofstream trait_file(fresh_path, std::ios::binary | std::ios::trunc);
  const int loaded =
      data->ReadMcd(trait_file, text, progress);
  // Closed before the rename, so that buffered values are written out and a failed write shows in
  // the stream's state, which is tested below.
  trait_file.close();
  if (loaded == 0) {
    RemoveQuietly(fresh_path);
    platform::MessageBox(data->m_errorText + ", Wrong source file format, operation failed. ");
    return false;
  }
  // Stays clear when the rename is skipped, so a trait file in use does not count as a failure.
  std::error_code renamed;
  if (trait_file_in_use) RemoveQuietly(fresh_path);
  else fs::rename(fresh_path, trait_path, renamed);
  // The stamp records the file as this load left it; TraitFilesToDelete compares it later. A file
  // in use was not rewritten, so its old stamp stands.
  if (const std::optional<FileStamp> stamp = StampOf(trait_path); stamp && !trait_file_in_use)
    m_traitFileStamps.insert_or_assign(trait_path, *stamp);
  // A trait file that could not be written or renamed is reported only when m_largeTraitSet is
  // nonzero, and the load still goes on.
  if ((!trait_file || renamed) && data->m_largeTraitSet != 0)
    platform::MessageBox(CannotCreateFileMessage(trait_path));
  m_traitfiles.insert_or_assign(path, trait_path);
  data->m_traitFile = trait_path;
  // The current data set is replaced only here, so each failure above leaves the previous one in
  // place.
  m_pSrcData = std::move(data);
  return true;
}

// Finds the trait file for a source: the one given before if it is still ours, otherwise a free
// path beside which no "~" file lies.
std::string CVeltrixpadDoc::TraitFileFor(const std::string& source_path) const {
  // A file read again keeps its trait file, unless a data set has since been
  // written over it and read (it is the user's now).
  if (const auto given = m_traitfiles.find(source_path);
      given != m_traitfiles.end() && !m_traitfiles.contains(given->second))
    return given->second;
  // Every other file on disk is left alone: the user's own, another
  // workbench's trait file, a source file. The reader's fresh copy ("~")
  // must not replace one either.
  return FreeTraitFilePath(source_path, [this](const std::string& candidate) {
    // A candidate is also taken when another source was given it, even if that file is not on disk
    // at the moment.
    return LiesOnDisk(candidate) || LiesOnDisk(candidate + "~") ||
           std::any_of(m_traitfiles.begin(), m_traitfiles.end(),
                       [&candidate](const auto& given) { return given.second == candidate; });
  });
}

// A trait file is listed only if it was not itself opened as a source, has a recorded stamp, and
// still matches that stamp. One changed since the load is thereby kept.
std::vector<std::string> CVeltrixpadDoc::TraitFilesToDelete() const {
  std::vector<std::string> files;
  for (const auto& [source, trait_file] : m_traitfiles) {
    const auto made = m_traitFileStamps.find(trait_file);
    if (!m_traitfiles.contains(trait_file) && made != m_traitFileStamps.end() &&
        StampOf(trait_file) == made->second)
      files.push_back(trait_file);
  }
  return files;
}

void CVeltrixpadDoc::ShowReaderWarnings(const std::string& folder) {
  if (m_pSrcData->m_warnings.empty()) return;
  const std::string path = (fs::path(folder) / kWarningsFile).string();
  if (ShowingUserErrors([&] { WriteTextFile(m_pSrcData->m_warnings, path); }))
    OpenFileOfType(path, kOtherFileKind, LoadProgress::kShown);
  platform::MessageBox("  Please check warnning error messages in file <WarnErrMsg.txt>. ");
}

void CVeltrixpadDoc::ShowInTextEditor(const std::string& path) {
  // The document's own text view is the fallback when the editor does not start. CanReadFile comes
  // first so that an unreadable file does not raise a second message.
  if (!OpenInNotepad(path) && CanReadFile(path))
    OpenFileOfType(path, kOtherFileKind, LoadProgress::kShown);
}

void CVeltrixpadDoc::UpdateTitle() { ShowTitle(MakeDataTitle(m_srcpath, m_method)); }

void CVeltrixpadDoc::ShowTitle(const std::string& title) {
  SetTitle(title);
  if (CMainFrame* frame = MainFrame()) frame->UpdateFrameTitle(title);
}

// m_treecmd holds a single code, so a second call before the view has handled the first replaces
// it. OpenDocumentFile empties the message loop after each file for this reason.
void CVeltrixpadDoc::PostTreeCommand(int code) {
  m_pTreeView = FirstView();
  m_treecmd = code;
  if (m_pTreeView != nullptr && m_pTreeView->IsCreated()) m_pTreeView->PostCommand(kTreeCommandId);
}

// m_workdir changes at once, but the process's current directory does not move during a run, which
// relies on files there. With two calls in one run, the later directory wins.
void CVeltrixpadDoc::SetWorkingDirectory(const std::string& directory) {
  m_workdir = directory;
  if (std::find(m_workdirs.begin(), m_workdirs.end(), directory) == m_workdirs.end())
    m_workdirs.push_back(directory);
  if (IsRunActive()) {
    m_pendingdir = directory;
    return;
  }
  m_pendingdir.clear();
  platform::ChangeCurrentDirectory(directory);
}

void CVeltrixpadDoc::EndRun() {
  // Cleared before IsRunActive is asked. If that still reports a run, the pending directory is
  // kept for a later call.
  m_runactive = 0;
  if (m_pendingdir.empty() || IsRunActive()) return;
  platform::ChangeCurrentDirectory(m_pendingdir);
  m_pendingdir.clear();
}

// The frame is found through the views, so the result is null until a view sits in a main frame;
// callers must test it.
CMainFrame* CVeltrixpadDoc::MainFrame() const {
  for (platform::ui::View* view : Views())
    if (auto* frame = dynamic_cast<CMainFrame*>(view->GetParentFrame())) return frame;
  return nullptr;
}

bool CVeltrixpadDoc::ShowWorkingView(FormSlot slot) {
  // Tested before m_working is set: otherwise a slot with no window would leave commands disabled
  // and the frame refusing to close.
  if (!ShellWindows().HasForm(slot)) {
    platform::MessageBox(WindowNotAvailableText(FormSlotName(slot)));
    m_method = 0;
    UpdateTitle();
    return false;
  }
  m_working = 1;
  if (CMainFrame* frame = MainFrame()) frame->ShowFormView(slot);
  return true;
}

// The flags are cleared before UpdateTitle, because the title is made from m_method.
void CVeltrixpadDoc::ReturnToHomeView() {
  m_working = 0;
  m_method = 0;
  UpdateTitle();
  if (CMainFrame* frame = MainFrame()) frame->ShowFormView(FormSlot::kDataSummary);
  PostTreeCommand(kTreeReselectRemembered);
}

// A warning is shown and the graph still opens; an error stops it. The note is asked for only once
// the result is known to be readable.
void CVeltrixpadDoc::ShowResultGraph(
    const std::string& path, const std::function<std::string(const CMappingResult&)>& note) {
  auto result = std::make_shared<CMappingResult>(path);
  m_pResult = result;
  if (!result->m_warnmsg.empty()) platform::MessageBox(result->m_warnmsg);
  if (!result->m_errmsg.empty()) {
    platform::MessageBox("Veltrixpad cannot recognize the selected result file's format. ");
    return;
  }
  if (const std::string text = note ? note(*result) : std::string(); !text.empty())
    platform::MessageBox(text);
  // The request takes over the local pointer, while m_pResult keeps its own share of the result.
  ResultGraphRequest request{path, GetPathPart(path, 0), GetPathPart(path, 2), std::move(result)};
  ShellWindows().Open(request);
}

bool CVeltrixpadDoc::CanCloseFrame(platform::ui::Frame& /*frame*/) {
  if (m_working == 0) return true;
  platform::MessageBox("You should finish current operation first.  ");
  return false;
}

void CVeltrixpadDoc::OnFileOpen() {
  using platform::ui::FileFilter;
  const FileFilter source{"Source Files (*.mcd)", "*.mcd"};
  const FileFilter result{"Result Files (*.qrt)", "*.qrt"};
  const FileFilter text{"Text Files (*.txt)", "*.txt"};
  platform::ui::FileDialogRequest request;
  // The kind of the current file comes first in the list, with source files as the default.
  if (m_filetype == kOtherFileKind) request.filters = {text, source, result};
  else if (m_filetype == kResultFileKind) request.filters = {result, source, text};
  else request.filters = {source, result, text};
  request.filters.push_back({"All Files (*.*)", "*.*"});
  std::optional<std::string> path = platform::ui::ChooseOpenFile(request);
  if (!path) return;
  // The kind comes from the path, not from the filter the user picked.
  const int type = GetFileKind(*path);
  // A file that fails to load leaves the current data set current; its
  // text may have become the current text (ShowInTextEditor).
  if (type == kSourceFileKind) OpenSourceFileAsRecent(*path);
  else OpenFileOfType(*path, type, LoadProgress::kShown);
}

bool CVeltrixpadDoc::OpenSourceFileAsRecent(const std::string& path) {
  if (!OpenFileOfType(path, kSourceFileKind, LoadProgress::kShown)) return false;
  // m_filepath is used rather than the argument because it holds the absolute path, which stays
  // valid when the directory changes.
  if (CVeltrixpadApp* app = CVeltrixpadApp::Instance()) app->AddToRecentFileList(m_filepath);
  return true;
}

void CVeltrixpadDoc::OnFileClose() {
  // The source in slot 0 is not closed, matching the kNotFirstSource rule.
  if (m_filetype != kSourceFileKind || m_treesel != 0) PostTreeCommand(kTreeCloseSelected);
}

void CVeltrixpadDoc::OnFilePrint() {
  // Set before the update, so the request already stands when the views are called.
  m_printreq = 1;
  UpdateAllViews(nullptr);
}
