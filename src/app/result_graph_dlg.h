#pragma once
// CResultGraphDlg: the modeless window that shows one loaded mapping result
// as LR or LOD profiles along the selected chromosomes with threshold lines
// (the profile window) above one kind of effect curve (the effect window).
// Its menu, toolbar and popup menu come from the resources; its display
// state, geometry and drawing live in ResultGraphDisplay (m_graph), which
// the commands change before they repaint.
//
// The window keeps one state per command of its menu (enabled, checked,
// text) that the menu and the toolbar both show; a command is available
// once the window has a handler for it (HandleCommand), and grayed before.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/dialog.h"
#include "results/graphs/result_graph_display.h"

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
  // The close box hides the window, as Exit does; it lives on.
  void OnClose() override;

  // Draws the graph on a printed page (paper fonts, margins, no toolbar
  // strip), then repaints the screen.
  void PrintPage(platform::ui::Canvas& canvas, platform::ui::Rect page);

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

 protected:
  // Makes a command of the menu available with its handler.
  void HandleCommand(int id, std::function<void()> handler);

 private:
  struct CommandLook {
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text;
  };

  void ApplyEffectCommandStates();
  void ApplyNavigationStates();
  void OnEffectCommand(int kind);
  void OnOneStandardDeviation();
  void OnOnePage();
  void LabelToolbar();

  std::map<int, CommandLook> m_commands;
  std::set<int> m_handled;
};
