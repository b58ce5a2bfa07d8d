#pragma once
// The one-page graph: the LR or LOD profiles of a mapping result as a page
// of small panels, one per shown chromosome, in rows and columns, so that a
// whole genome fits on one screen or one printed page; the empty panel of
// an X chromosome that the scans left out says so. Toolkit-free: the
// window (app/graphs/one_page_graph_dlg.h) holds one, steps its settings from its
// menu and asks it to paint; the headless chain paints it into a file.

#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "results/mapping_result.h"

namespace platform::ui {
class Canvas;
}

class OnePageGraph {
 public:
  // Handed over by the result graph.
  const CMappingResult* m_result = nullptr;
  std::vector<int> m_traitsel;   // per trait 1 when drawn
  std::vector<int> m_chromslot;  // +k shows chromosome k, -k hides it
  int m_panelmode = 1;
  int m_lrunits = 0;  // 1 LR, 0 LOD
  int m_testidx = 0;

  // Own settings (thousandths of the drawing rectangle where they are sizes).
  int m_rows = 3;
  int m_cols = 3;
  int m_vspace = 15;
  int m_hspace = 15;
  int m_titlesize = 20;
  int m_fontsize = 16;
  int m_showframe = 1;
  int m_colour = 0;
  int m_showthresh = 0;
  int m_marknum = 0;
  int m_samescale = 0;
  int m_printing = 0;

  // One panel: the chromosome (0-based) it shows and its rectangle.
  struct Panel {
    int chromosome = 0;
    platform::ui::Rect rect;
  };
  // The panels of a drawing rectangle, row by row, for the shown
  // chromosomes in slot order (at most rows x columns).
  std::vector<Panel> Panels(platform::ui::Rect area) const;

  // The largest statistic of the current test over the selected traits'
  // points on a chromosome (-1: on every shown chromosome), at least 3.
  double ScaleMaximum(int chromosome) const;

  // Paints the page: on screen into the client area (white), or, with
  // m_printing set, into a page's printable rectangle.
  void Paint(platform::ui::Canvas& canvas, platform::ui::Rect area) const;

  // The drawing rectangle of a printed page: 80 % of its width, no taller
  // than it is wide.
  static platform::ui::Rect PrintRect(platform::ui::Rect page);

 private:
  void PaintPanel(platform::ui::Canvas& canvas, const Panel& panel, platform::ui::Size size,
                  double common_maximum) const;
};

// Moves a setting by a step within [low, high]: true when it moved; a step
// that would leave the range sets the limit instead and returns false.
bool StepSetting(int& value, int step, int low, int high);
