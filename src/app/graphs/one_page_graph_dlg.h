#pragma once
// COnePageGraphDlg: the modal window that shows a mapping result as a page
// of small graphs, one per shown chromosome (OnePageGraph), with its menu of
// layout steps, font sizes and display switches; it prints itself on one
// page and copies itself to the clipboard.

#include "platform/ui/dialog.h"
#include "results/graphs/one_page_graph.h"

class COnePageGraphDlg : public platform::ui::Dialog {
 public:
  explicit COnePageGraphDlg(platform::ui::Window* owner = nullptr);

  // The page; the creator sets the result, the selections, the units and
  // the test before DoModal.
  OnePageGraph m_page;

  void OnPaint(platform::ui::Canvas& canvas) override;
  void OnSize(int cx, int cy) override;
  // Draws the page on a printed page, then repaints the screen.
  void PrintPage(platform::ui::Canvas& canvas, platform::ui::Rect page);

 private:
  // A display switch: flips the setting; its menu item shows the check.
  void Switch(int command, int OnePageGraph::*setting, bool erase = true);
  // A layout step within the setting's range; repaints only when it moved.
  void Step(int command, int OnePageGraph::*setting, int step, int low, int high);
  void OnCopy();
  void OnPrint();
};
