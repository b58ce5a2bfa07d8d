#pragma once
// The one document of the workbench: everything the panes and the working
// windows share. It owns the working directory, the current file (its type,
// path and text), the current source-data file and data set, the result read
// for the last result graph, the current method, the working-window flag,
// the run state and the parameter blocks that the method commands collect
// for the working windows. It is never saved.
//
// Files are read from disk through one operation, OpenFileOfType: it loads a
// source data set, moves the working directory, records the current file,
// and tells the file tree (a posted private command) and the views.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analyses/category/category_trait_data.h"
#include "app/shell/window_registry.h"
#include "dataset/source_data.h"
#include "dataset/trait_file_path.h"
#include "platform/ui/document.h"

class CMappingResult;
struct CommandFacts;
class CMultiTraitSettingDlg;
class CMainFrame;

namespace platform::ui {
class View;
}

// The file tree's private command and its codes, read from m_treecmd when
// the tree handles the command.
inline constexpr int kTreeCommandId = 10001;
enum TreeCommand {
  kTreeAddCurrentFile = 1,
  kTreeCloseSelected = 3,
  kTreeReselectRemembered = 4,
  kTreeAddResultList = 11,
};

// The groups of the file tree; a file's group is its file type.
enum TreeGroup { kMessagesGroup = 0, kSourceGroup = 1, kResultGroup = 2, kTextGroup = 3 };

// The message text shown while the root of a tree group is selected.
const std::string& TreeGroupMessage(int group);

// True when the file can be opened for reading.
bool CanReadFile(const std::string& path);

// Which markers of a chromosome (their positions in map order) Tools >
// Delete Markers of Same Position keeps: each marker at least 0.01 cM from
// the next one, and the last.
std::vector<bool> SameMarkerPositionKeeps(const std::vector<double>& positions);

// The most entries the multi-trait result list holds.
inline constexpr int kResultListSize = 20;

class CVeltrixpadDoc : public platform::ui::Document {
 public:
  CVeltrixpadDoc();
  ~CVeltrixpadDoc() override;

  // The working directory becomes the process's current directory.
  bool OnNewDocument();
  // Opens a file given on the command line, dropped on the main window or
  // chosen from the recent-file list: always as source data, without the
  // progress bar. True when it loaded.
  bool OnOpenDocument(const std::string& path);
  // Reads a file of a type (kSourceFileKind, kResultFileKind or
  // kOtherFileKind) and makes it the current file; false, with the reason
  // shown to the user (or silently for an empty file), when it did not open.
  bool OpenFileOfType(const std::string& path, int type, LoadProgress progress);
  // Opens a source file with its progress shown and, when it opened, puts it
  // first in the recent-file list: a data set opened, imported, made or
  // simulated by the user.
  bool OpenSourceFileAsRecent(const std::string& path);

  // Shows a file in the desktop's text editor; when none is installed the
  // file opens as a text file of the workbench, its text in the text view.
  void ShowInTextEditor(const std::string& path);

  // The title: the current source file and the method.
  void UpdateTitle();
  // Posts the file tree's private command with a code (see TreeCommand).
  void PostTreeCommand(int code);
  // The working directory, also made the process's current directory (a
  // failure is ignored). While an analysis runs, the current directory
  // changes only when the run ends.
  void SetWorkingDirectory(const std::string& directory);

  // The working windows: each takes the upper right pane (m_working 1).
  // A window that is not available is reported, the method goes back to
  // the data summary, and false is returned.
  bool ShowSingleMarkerView() { return ShowWorkingView(FormSlot::kSingleMarker); }
  bool ShowImView() { return ShowWorkingView(FormSlot::kIm); }
  bool ShowCimView() { return ShowWorkingView(FormSlot::kCim); }
  bool ShowMimView() { return ShowWorkingView(FormSlot::kMim); }
  bool ShowBayesianView() { return ShowWorkingView(FormSlot::kBayesian); }
  bool ShowMultiTraitImView() { return ShowWorkingView(FormSlot::kMultiTraitIm); }
  bool ShowMultiTraitCimView() { return ShowWorkingView(FormSlot::kMultiTraitCim); }
  bool ShowCategoryMimView() { return ShowWorkingView(FormSlot::kCategoryMim); }
  // The regression test window, which no menu command shows (method 9).
  bool ShowRegressionTestView() {
    m_method = 9;
    return ShowWorkingView(FormSlot::kRegressionTest);
  }
  // Leaves the working window for the data summary and reselects the source
  // file remembered when the method started.
  void ReturnToHomeView();

  // Reads a result file and opens it in a result-graph window. A note on
  // the result that `note` gives (empty for none) is shown before the
  // window opens, so that the user reads it first.
  void ShowResultGraph(const std::string& path,
                       const std::function<std::string(const CMappingResult&)>& note = {});

  bool CanCloseFrame(platform::ui::Frame& frame) override;
  // The trait files that the workbench made, which the main frame deletes
  // when it is destroyed: each one given (m_traitfiles), but one over which
  // a data set has since been written and read, or that another write has
  // changed since the reader wrote it (a data set saved over it is the
  // user's).
  std::vector<std::string> TraitFilesToDelete() const;

  // File > Open: a file chosen in the open dialog, by its extension; File >
  // Close: the tree closes the selected file; File > Print: the text view
  // prints the current text.
  void OnFileOpen();
  void OnFileClose();
  void OnFilePrint();
  // Method > Multiple Traits IM-CIM Analysis: the setting dialog chooses the
  // traits, pairs, method and hypothesis, which become the multi-trait
  // fields below; the window of the method opens when at least two traits
  // were chosen.
  void OnMethodMultiTraits();
  // The answers of a setting dialog that ended with OK taken as that
  // command takes them; false (after the message) when fewer than two
  // traits were chosen.
  bool StartMultiTraitMethod(const CMultiTraitSettingDlg& answers);

  // The other commands of the main menu, the toolbar and the accelerators
  // (document_commands.cpp). Windows of other parts of the workbench open
  // through the shell's registry.
  void OnFileNew();
  void OnFileImport();
  void OnFileSave();  // the document is never saved under its own name
  void OnFileSaveAs();
  void OnFileSimulation();
  void OnFileExport();
  // The engine's basic statistics with the summaries of the marker
  // genotypes and other traits, opened as a text file.
  void OnViewDataSummary();
  void OnViewResultGraph();
  void OnMethodMim();
  void OnMethodMultiTraitMim();
  void OnMethodCategoryTrait();
  void OnMethodEqtlMim();
  void OnToolsWorkingDirectory();
  // Moves names between the traits and the other traits, then saves the
  // data set under a new name and opens it.
  void OnToolsCopyTraits();
  // Saves a copy of the data set without the markers that lie less than
  // 0.01 cM before the next one.
  void OnToolsDeleteSamePosition();
  void OnToolsNotepad();
  void OnToolsCalculator();
  void OnHelpManual();
  void OnToolsMultiLocationTest();
  void OnToolsRegression();
  void OnToolsChangeFilenames();
  void OnToolsEqtlWorking();
  // The LR profile of every trait at every half centiMorgan, written to
  // "<source name>-LR.txt" in the current directory.
  void OnToolsMimScore();
  void OnToolsScoreSimulation();
  void OnMethodMimScoreSearch();
  void OnTest();

  // An analysis run: the working windows call BeginRun when a run starts
  // and EndRun when it has ended (whatever their run state says). While a
  // run is active the current directory and the trait file of the running
  // source stay as they are.
  void BeginRun() { m_runactive = 1; }
  void EndRun();
  bool IsRunActive() const { return m_runactive != 0 || m_runstate != 0; }

  // The main frame around the document's views, or nullptr.
  CMainFrame* MainFrame() const;
  // What the commands' enabling rules read now (command_rules.h).
  CommandFacts CurrentCommandFacts() const;

  // --- Fields, as the windows share them ---

  // The trait file given to each source file read (by its path): the file
  // beside it into which the reader writes every trait value, and from which
  // the runs of its data sets page their traits. No two source files share
  // one, and none is a file that lay on disk before the workbench made it;
  // they are deleted at exit (TraitFilesToDelete).
  std::map<std::string, std::string> m_traitfiles;
  // Each trait file's stamp as the reader left it (by its path).
  std::map<std::string, FileStamp> m_traitFileStamps;
  double m_emprec = 1e-6;  // EM precision of the Design III MIM path
  int m_d3adjw = 0;        // "Adjusting the w Values for Design III"
  int m_mimtrait = 0;      // trait (or other trait) of the MIM windows
  int m_mimtrait2 = 0;     // the second population's trait (Design III)
  int m_d3num = -1;        // Design III number of the data set
  std::string m_workdir;   // working directory
  // Every folder made the working directory (each once): the engine's
  // temporary files in them go at exit.
  std::vector<std::string> m_workdirs;
  int m_ctotrait = 0;      // other trait of the category analysis
  CCategoryTraitData m_ctdata;  // its block, filled and sorted
  // Multi-trait selection: per trait 1 when selected; the pairs of selected
  // traits; pairwise flag, IM (0) or CIM (1), hypothesis code, typed list.
  std::vector<int> m_mtflags;
  int m_mtpairnum = 0;
  std::vector<std::pair<int, int>> m_mtpairs;
  int m_mtpairwise = 0;
  int m_mtcim = 0;
  int m_mtcode = 0;
  std::string m_mtlist;
  // Result files of a multi-trait run for tree command 11: count, tree
  // group, path and text of each.
  int m_rltnum = 0;
  int m_rltgroup[kResultListSize] = {};
  std::string m_rltpath[kResultListSize];
  std::string m_rlttext[kResultListSize];
  platform::ui::View* m_pTreeView = nullptr;
  int m_treecmd = 0;
  // The current file: 0 a tree group's message, 1 source data, 2 mapping
  // result, 3 text; -1 after a click that hit nothing.
  int m_filetype = 0;
  std::string m_filetext;
  std::string m_srcpath;  // the current source-data file
  std::string m_filepath;
  // The current data set (the file tree keeps one per listed source file)
  // and the result read for the last result graph. Windows that keep using
  // one after the document moves on hold their own reference.
  std::shared_ptr<CSourceData> m_pSrcData;
  std::shared_ptr<CMappingResult> m_pResult;
  int m_treesel = 0;   // slot of the selected tree item in its group (-1: a root)
  int m_treememo = 0;  // source slot remembered when a method starts
  int m_runstate = 0;  // 0 idle; 1, 2, 3, 6, 9 while a working window runs
  int m_runactive = 0;  // 1 while any analysis run is active
  int m_srcloaded = 0;  // 1 once a source file was loaded outside a working window
  int m_working = 0;    // 1 while a working window takes the upper right pane
  int m_method = 0;     // current method code
  int m_printreq = 0;   // 1 asks the text view to print the current text
  int m_msgindex = 0;   // tree group whose root was clicked last

 private:
  // Every command of the rule table (command_rules.h) is enabled by its rule.
  void InstallCommandRules();
  void InstallDocumentCommands();
  // A Method command that opens a working window: the remembered source,
  // the run state (Single Marker Analysis keeps it), the method code and the
  // title, then the window.
  enum class RunStateOnMethod { kKept, kReset };
  void OnMethodCommand(int command, int method, FormSlot slot, RunStateOnMethod run_state);
  bool LoadSourceData(const std::string& path, const std::string& text, LoadProgress progress);
  // The trait file of a source file: the one it was given before, else one
  // that no other source file has and that is not on disk.
  std::string TraitFileFor(const std::string& source_path) const;
  // The reader's warnings of the data set just read: written to a text file
  // in `folder` (the data set's own) that opens in the text view, and a
  // message box that points to it.
  void ShowReaderWarnings(const std::string& folder);
  bool ShowWorkingView(FormSlot slot);
  // Sets the document's title and the main window's caption.
  void ShowTitle(const std::string& title);

  std::string m_pendingdir;  // a working directory to enter when the run ends
};
