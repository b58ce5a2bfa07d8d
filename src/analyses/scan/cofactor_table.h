#pragma once
// The cofactor table that Stepscan writes to "tmp.00r" for composite
// interval mapping, as the user edits it between the Stepscan and Intscan
// runs of a trait: the head of the file through its column-title line, then
// one row per chosen marker (chromosome, marker, rank, F statistic, degrees
// of freedom) between the lines "-start" and "-end". The user keeps some of
// the rows; the file is written again with those, ranked anew.

#include <string>
#include <vector>

struct CofactorRow {
  int chromosome = 0;
  int marker = 0;
  int rank = 0;
  int dof = 0;  // the fifth column
  bool selected = true;
  double f_statistic = 0.0;  // the fourth column
};

struct CofactorTable {
  std::string header;  // the lines through the column titles, each ended by "\r\n"
  std::vector<CofactorRow> rows;

  // The table of a cofactor file's text: the header is every non-blank line
  // up to and including the first whose first word is "Chromosome"; the
  // line behind it is skipped; the rows are the lines behind that up to the
  // first beginning with ten "-" (words behind the fifth are not read).
  // Every row is selected. An empty text gives an empty table.
  static CofactorTable Read(const std::string& text);

  // The numbers (1-based) of the selected rows, each followed by a blank.
  std::string SelectionText() const;
  // Selects exactly the rows whose numbers the text lists (separated by
  // blanks); numbers that name no row, and words that are not wholly a
  // whole number, are ignored.
  void SelectFromText(const std::string& text);
  // The text of the file with the selected rows only, in table order, ranked
  // 1, 2, ... in the order of their former ranks.
  std::string SelectedText() const;
};

// Reads "tmp.00r" (a missing file reads as empty).
CofactorTable ReadCofactorFile();
// Writes the table's selected rows to "tmp.00r": first to "tmp00r.txt",
// which then replaces "tmp.00r" (failures are ignored).
void RewriteCofactorFile(const CofactorTable& table);
