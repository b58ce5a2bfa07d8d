/*
 * Composes the text of a ranking file: ranking_header gives its top lines, and each
 * ranking_section call gives one complete section to append after them. The method selects the
 * title, and method 3 also changes the column titles and adds "ranks" to both markers. Rows are
 * neither checked nor sorted.
 */
#include "ranking_fixture.h"

#include "foundation/format_text.h"

namespace engine::testing {
namespace {

std::string rule() { return std::string(55, '-'); }

const char* title(int method) {
  switch (method) {
    case 3:
      return "\n#\n-Intscan  analysis converted to ranks for -trait %d";
    case 2:
      return "\n#\n-FB Stepwise regression analysis for -trait %d";
    case 1:
      return "\n#\n-Backward Stepwise regression analysis for -trait %d";
    default:
      return "\n#\n-Forward Stepwise regression analysis for -trait %d";
  }
}

}  // namespace

std::string ranking_header() {
  return "#          4321   -filetype Stepscan.out \n#\n#\tQTL Veltrixian v. 1.17e, 27 August "
         "2003\n#\tThis output file (tmp.00r) was created by Stepscan...\n#\n#\tIt is 10:11:12 "
         "on Monday, 01 December 2003\n#\n#";
}

std::string ranking_section(int method, int trait, const std::vector<RankedMarker>& rows) {
  const bool converted = method == 3;
  std::string text = FormatText(title(method), trait);
  text += "\n# 1 DOF in the numerator: The given DOF is for the denominator...\n";
  text += rule() + "\n" + rule();
  text += converted ? "\nChromosome    Marker      WhichQTL     LRStat      Model\n"
                    : "\nChromosome    Marker      Rank         F-Stat      DOF\n";
  text += rule() + "              -start" + (converted ? " ranks" : "");
  // Each row starts with its line break instead of ending with one, so "-end" lands on the line of
  // the last row, or on the "-start" line when there are no rows.
  for (const RankedMarker& row : rows) {
    text += FormatText("\n%10d%10d%10d%15.5f%10d", row.chromosome, row.marker, row.rank,
                       row.statistic, 200 - row.rank);
  }
  text += converted ? "              -end  ranks\n" : "              -end\n";
  text += rule() + "\n" + rule() + "\n";
  return text;
}

}  // namespace engine::testing
