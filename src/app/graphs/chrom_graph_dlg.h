#pragma once
// CChromGraphDlg: the modal window that draws the genetic map of the current
// data set (ChromosomeGraph), with its menu: copy and print the page, page
// through the chromosomes, proportional labels, QTL positions, the
// chromosomes drawn and their order, and the sizes of fonts, spaces and
// columns. Tools > Draw Chromosome Graph opens it through the shell's
// registry (RegisterChromosomeGraphWindow).

#include "platform/ui/dialog.h"
#include "results/graphs/chromosome_graph.h"

class CSourceData;

class CChromGraphDlg : public platform::ui::Dialog {
 public:
  explicit CChromGraphDlg(const CSourceData& data, platform::ui::Window* owner = nullptr);

  ChromosomeGraph m_graph;

  void OnPaint(platform::ui::Canvas& canvas) override;
  void OnSize(int cx, int cy) override;
  bool OnUpdateCommandUI(platform::ui::CommandState& state) override;
  // Draws the current page on a printed page, then shows the first page.
  void PrintPage(platform::ui::Canvas& canvas, platform::ui::Rect page);

 private:
  void OnCopy();
  void OnPrint();
  void OnProportional();
  void OnAddQtl();
  void OnSelectChromosomes();
  // A setting step (first page only): repaints always, or only when the
  // value moved (`moved_only`).
  void Step(int command, int ChromosomeGraph::*setting, int step, int low, int high,
            bool moved_only);
  // The marker font's largest size: smaller with proportional labels.
  int MarkerFontLimit() const;
};

// Plugs the window into the shell's registry (ChromosomeGraphRequest).
void RegisterChromosomeGraphWindow();
