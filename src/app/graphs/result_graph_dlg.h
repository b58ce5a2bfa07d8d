#pragma once
// CResultGraphDlg: the modeless window that shows one loaded mapping result
// as LR or LOD profiles along the selected chromosomes with threshold lines
// (the profile window) above one kind of effect curve (the effect window).
// Its menu, toolbar and popup menu come from the resources; its display
// state, geometry and drawing live in ResultGraphDisplay (m_graph), which
// the commands change before they repaint.
//
// Commands: opening, adding and saving result files, printing and copying
// the graph, the exports (result_graph_files.cpp); stepping and selecting
// traits and chromosomes, the display switches, the parameters and
// hypothesis dialogs (result_graph_commands.cpp); QTL information, the
// marks file, tracing and the popup menu (result_graph_qtl.cpp).
//
// The window keeps one state per command of its menu (enabled, checked,
// text) that the menu and the toolbar both show; the trait and chromosome
// steps and the display switches answer from the display state itself.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/ui/dialog.h"
#include "results/graphs/result_graph_display.h"

struct ResultExport;

class CResultGraphDlg : public platform::ui::Dialog {
 public:
  CResultGraphDlg();

  // The display state; the creator sets m_result, m_path, m_name and
  // m_folder before CreateModeless.
  ResultGraphDisplay m_graph;

  bool OnInitDialog() override;
  bool OnUpdateCommandUI(platform::ui::CommandState& state) override;
  void OnPaint(platform::ui::Canvas& canvas) override;
  void OnSize(int cx, int cy) override;
  void OnInput(const platform::ui::InputEvent& event) override;
  // The close box hides the window, as Exit does; it lives on.
  void OnClose() override;

  // Draws the graph on a printed page (paper fonts, margins, no toolbar
  // strip), then repaints the screen.
  void PrintPage(platform::ui::Canvas& canvas, platform::ui::Rect page);

  // Reads a result file and shows it in place of the current one: 1, or 0
  // after the reader's message (the current result stays).
  int OpenResultFile(const std::string& path);

  // Command state, shown by the menu item and the toolbar button alike.
  void EnableCommand(int id, bool on = true);
  void CheckCommand(int id, bool on = true);
  void SetCommandText(int id, const std::string& text);
  bool IsCommandEnabled(int id) const;
  bool IsCommandChecked(int id) const;

  // Applies the defaults after the result changed: the display state and
  // the command states that follow the result (effect kinds by cross and
  // result type, navigation by trait and chromosome counts, the hypothesis
  // command), and the window title.
  void ResetForResult();

 private:
  struct CommandLook {
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text;
  };

  // The state of the commands that follow the display: the steps by what
  // is shown, the switches by their setting.
  void AnswerFromDisplay(platform::ui::CommandState& state) const;
  void ApplyEffectCommandStates();
  void ApplyNavigationStates();
  void OnEffectCommand(int kind);
  void OnOneStandardDeviation();
  void OnOnePage();
  void LabelToolbar();

  // result_graph_commands.cpp
  void RegisterNavigation();
  void OnStepTrait(int direction);
  void OnStepChromosome(int direction);
  void OnSelectTraits();
  void OnSelectChromosomes();
  void OnShowAllTraits();
  void OnShowAllChromosomes();
  void RegisterSwitches();
  void OnDisplayParameters();
  void OnHypothesis();

  // result_graph_files.cpp
  void RegisterFileCommands();
  void OnOpen();
  void OnAdd();
  void OnSaveToNewName();
  void OnPrint();
  void OnCopy();
  ResultExport ExportSource() const;
  // Asks for the export file (its name, its filter's text and extension)
  // and, unless cancelled, writes it under the wait cursor; then shows the
  // message the writer gives, or why it could not write.
  void RunExport(const std::string& name, const std::string& filter, const std::string& extension,
                 const std::function<std::string(const std::string&)>& write);

  // result_graph_qtl.cpp
  void OnShowQtlInformation();
  void OnMarksToQtlFile();
  void ShowContextMenu(platform::ui::Point at);

  std::map<int, CommandLook> m_commands;
  // Where the pointer was last seen while tracing.
  std::optional<platform::ui::Point> m_tracepoint;
};
