/*
 * Fills the new-file wizard's tables from the collected data and holds two small helpers for its
 * pages. Each fill function passes its column list to ShapeGrid, which empties and resizes the
 * grid, and then writes one row per chromosome or individual below the header row. The data are
 * only read here, but the step 2 page reads two columns of its grid back into them, so column
 * positions matter beyond this code.
 */
#include "app/import/new_file_grids.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/format_text.h"
#include "foundation/text_scan.h"
#include "import_export/new_file_map_input.h"
#include "import_export/new_source_file.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;

// The header is borrowed, not copied, so the string behind it must outlive the call to ShapeGrid.
struct Column {
  const char* header;
  int width;  // twips
};

// A column is widened to show its header (up to a point: the traits'
// header lists every trait): the widths suit a narrower dialog font than
// this platform's, about 120 twips (8 pixels) a character.
int FittedWidth(const Column& column) {
  constexpr int kTwipsPerCharacter = 120;
  constexpr int kWidestFitted = 3600;
  const int header = static_cast<int>(std::string(column.header).size());
  // "Chromosome label" has 16 characters, so (16 + 2) * 120 = 2160 replaces its preset 1600. The
  // growth stops at 3600, reached with 28 characters; a preset width above that would still stand.
  return std::max(column.width, std::min((header + 2) * kTwipsPerCharacter, kWidestFitted));
}

// The caller's row count includes the header row. Clearing first keeps cells of an earlier, larger
// data set from showing through.
void ShapeGrid(ui::FlexGrid& grid, int rows, const std::vector<Column>& columns) {
  grid.Clear();
  grid.SetRows(rows);
  grid.SetCols(static_cast<int>(columns.size()));
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  for (int col = 0; col < static_cast<int>(columns.size()); ++col) {
    grid.SetColWidth(col, FittedWidth(columns[col]));
    grid.SetTextMatrix(0, col, columns[col].header);
  }
}

// Needs at least count labels; "A" and "B" give "A,B", and a count of 0 gives an empty text.
std::string Joined(const std::vector<std::string>& labels, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += (k > 0 ? "," : "") + labels[k];
  return text;
}

}  // namespace

void FillChromosomeGrid(ui::FlexGrid& grid, const CNewFileData& data) {
  ShapeGrid(grid, data.m_nchrom + 1,
            {{"Chromosome", 1050}, {"Chromosome label", 1600}, {"Marker number", 1300},
             {"", 1700}, {"", 1700}});
  for (int c = 0; c < data.m_nchrom; ++c) {
    grid.SetTextMatrix(c + 1, 0, FormatText("        %d", c + 1));
    // CNewFilePage2::ReadGridBack stores columns 1 and 2 again as label and marker number, so the
    // label goes in without padding: added blanks would become part of it.
    grid.SetTextMatrix(c + 1, 1, data.m_chrlabel[c]);
    grid.SetTextMatrix(c + 1, 2, FormatText("%5d", data.m_nmarker[c]));
  }
}

void FillMarkerGrid(ui::FlexGrid& grid, const CNewFileData& data) {
  ShapeGrid(grid, data.m_nchrom + 1,
            {{"Chr", 400}, {"Chr-Label", 900}, {"Mk-Num", 750}, {"        Marker labels", 2850},
             {"       Marker positions", 2500}});
  for (int c = 0; c < data.m_nchrom; ++c) {
    grid.SetTextMatrix(c + 1, 0, FormatText(" %d", c + 1));
    grid.SetTextMatrix(c + 1, 1, data.m_chrlabel[c]);
    grid.SetTextMatrix(c + 1, 2, FormatText("%5d", data.m_nmarker[c]));
    grid.SetTextMatrix(c + 1, 3, MarkerLabelsText(data, c));
    grid.SetTextMatrix(c + 1, 4, MarkerPositionsText(data, c));
  }
}

void FillMapGrid(ui::FlexGrid& grid, const CNewFileData& data) {
  ShapeGrid(grid, data.m_nchrom + 1,
            {{"ChrNum", 700}, {"ChrLab", 700}, {"MkNum", 650}, {"   Marker label", 2730},
             {"   Marker position", 2730}});
  for (int c = 0; c < data.m_nchrom; ++c) {
    grid.SetTextMatrix(c + 1, 0, FormatText("     %d", c + 1));
    // The two leading blanks are for display only; the review page does not read this grid back.
    grid.SetTextMatrix(c + 1, 1, "  " + data.m_chrlabel[c]);
    grid.SetTextMatrix(c + 1, 2, FormatText("%5d", data.m_nmarker[c]));
    grid.SetTextMatrix(c + 1, 3, MarkerLabelsText(data, c));
    grid.SetTextMatrix(c + 1, 4, MarkerPositionsText(data, c));
  }
}

void FillCrossGrid(ui::FlexGrid& grid, const CNewFileData& data) {
  const bool others = data.m_notrait > 0;
  const std::string traits = Joined(data.m_traitlabel, data.m_ntrait);
  const std::string other_traits = Joined(data.m_otraitlabel, data.m_notrait);
  // The trait headers point into the two joined strings above, which therefore have to stay alive
  // and unchanged until ShapeGrid returns.
  std::vector<Column> columns = {{"Individual", 800},
                                 {"            Marker genotypes", others ? 3300 : 3600},
                                 {traits.c_str(), others ? 2000 : 2800}};
  if (others) columns.push_back({other_traits.c_str(), 1100});
  ShapeGrid(grid, data.m_nind + 1, columns);
  for (int i = 0; i < data.m_nind; ++i) {
    grid.SetTextMatrix(i + 1, 0, data.IndividualLabel(i));
    grid.SetTextMatrix(i + 1, 1, data.Genotypes(i));
    std::string values;
    // All trait values of an individual share one cell, in the order of the labels in the header.
    // No separator is added here, so the spacing is up to TraitValueCellText; other traits get a
    // blank after each value.
    for (int t = 0; t < data.m_ntrait; ++t) values += TraitValueCellText(data.TraitValue(i, t));
    grid.SetTextMatrix(i + 1, 2, values);
    // Without other traits the grid has three columns, and column 3 does not exist.
    if (!others) continue;
    std::string other_values;
    for (int o = 0; o < data.m_notrait; ++o) other_values += data.OtherTraitValue(i, o) + " ";
    grid.SetTextMatrix(i + 1, 3, other_values);
  }
}

// Leading blanks and tabs are skipped, but the rest of the line must match exactly, so the heading
// in new_file_map_pages.cpp has to change together with this text.
bool IsDataFormatHelp(const std::string& text) {
  int position = 0;
  const std::string line = GetNextLine(position, text);
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line.substr(first) == "--- DATA FORMAT ---";
}

void StartNotepad() {
  ui::Application* application = ui::Application::Instance();
  // Does nothing when there is no application or main window to route the command through.
  if (application == nullptr || application->MainWindow() == nullptr) return;
  application->MainWindow()->RouteCommand(resources::cmd::kToolsNotepad);
}
