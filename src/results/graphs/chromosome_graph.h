#pragma once
// The chromosome graph: the genetic map of a data set drawn as vertical bars
// with arched ends, in up to five columns and six rows a page, the markers as
// ticks with their positions on the left and their names on the right, and
// QTL positions entered by the user as red boxes over their intervals. It
// pages through the chromosomes that do not fit, draws the shown ones in the
// chosen order and, for maps of at most 65 markers a chromosome, can space
// the labels in proportion to map distance. The window (app/graphs/chrom_graph_dlg.h)
// holds one and changes its settings; it knows no window and no toolkit.
//
// Sizes are thousandths of the drawing rectangle's height (fonts, space) or
// width; a chromosome of zero length is drawn as one of 1 cM.

#include <array>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"

class CSourceData;

namespace platform::ui {
class Canvas;
}

// A QTL the user added: its chromosome (0-based), position and interval
// (cM; a negative end is not set).
struct QtlPositionRecord {
  int chromosome = 0;
  double position = 0.0;
  double left = -1.0;
  double right = -1.0;
};

inline constexpr int kQtlPositionCapacity = 50;
inline constexpr int kChromosomeGraphPages = 10;
inline constexpr int kChromosomeGraphRows = 6;
inline constexpr int kChromosomeGraphColumns = 5;
// At most this many marker labels fit the height of a bar.
inline constexpr int kMarkerLabelRows = 65;

class ChromosomeGraph {
 public:
  explicit ChromosomeGraph(const CSourceData* data = nullptr);

  const CSourceData* m_data = nullptr;
  int m_chromnum = 0;
  int m_columns = 4;
  int m_markfont = 16;  // marker labels, thousandths of the height
  int m_namefont = 20;  // chromosome names
  int m_space = 30;     // between chromosomes of a column
  int m_numberlabels = 0;  // 1: "C01" ... in place of the names
  int m_proportional = 0;  // 1: labels spaced by map distance
  int m_labelqtl = 0;      // 1: QTL boxes carry their position
  std::vector<QtlPositionRecord> m_qtls =
      std::vector<QtlPositionRecord>(kQtlPositionCapacity);
  int m_qtlcount = 0;

  // Per display slot: shown and drawn flags, the row and column it was
  // drawn in; the chromosome each slot shows.
  std::vector<int> m_shown;
  std::vector<int> m_drawn;
  std::vector<int> m_row;
  std::vector<int> m_col;
  std::vector<int> m_order;
  // Per chromosome: its rank in the selection (from 1; 0 not selected).
  std::vector<int> m_rank;
  // Per chromosome, from the last paint.
  std::vector<int> m_labelstep;
  std::vector<double> m_spacing;
  std::vector<int> m_barheight;

  int m_page = 0;
  std::array<std::vector<int>, kChromosomeGraphPages> m_history;
  // (x of the bar, y of its bottom) of the chromosome drawn in each row and
  // column; (0, 0) when empty.
  std::array<std::array<platform::ui::Point, kChromosomeGraphColumns>, kChromosomeGraphRows>
      m_slots{};
  int m_printing = 0;

  // Draws the current page: on screen into the client rectangle, or, with
  // m_printing set, onto a printed page.
  void Paint(platform::ui::Canvas& canvas, platform::ui::Rect area);

  // The label steps, spacing factors and bar heights for a marker font
  // height in pixels.
  void ComputeScales(int marker_font_height);

  // Pages: false when every shown chromosome is drawn or the last page is
  // reached.
  bool NextPage();
  void FirstPage();
  // The drawn flags as they stood before the current page, so that it is
  // drawn again.
  void RestorePage();
  bool AllShownDrawn() const;

  // Proportional labels are possible when no chromosome has more than 65
  // markers; false when it is not. The marker font is cut to 20 (on) or 24.
  bool ToggleProportional();

  // Takes the selection ranks: the first n slots (n selected) show the
  // chromosomes in rank order, the others are hidden.
  void ApplySelection();

 private:
  void DrawChromosome(platform::ui::Canvas& canvas, int slot, int row, int column);
  void PlaceChromosomes(platform::ui::Canvas& canvas);
  double Length(int chromosome) const;
  int MarkerCount(int chromosome) const;
  double MarkerPosition(int chromosome, int marker) const;

  // The geometry of the last paint.
  platform::ui::Rect m_rect;
  int m_markheight = 0;
  int m_nameheight = 0;
  int m_spacepx = 0;
};

// "1,2,5" for ranks: the chromosome numbers in rank order, comma-separated.
std::string ChromosomeListText(const std::vector<int>& ranks);
// Reads a list of numbers and ranges ("8,2,1,10-12") into ranks (1, 2, ...
// in the order given), each number read whole ("2x" names no chromosome);
// an empty text leaves them unchanged; no valid item ranks chromosome 1
// alone.
void ReadChromosomeList(const std::string& text, std::vector<int>& ranks);

// Takes the three texts of a QTL (position, interval ends) into a record:
// an end not set yet takes the position; a left end above the position or
// a right end below it becomes the position.
void UpdateQtlPosition(QtlPositionRecord& record, double position, double left, double right);
