#pragma once
// CSV files in the program's own layout, with one or more populations and
// optionally SNP data, made into source-data files.
//
// The header (0-based lines, fields split at commas, the first field of
// lines 1 to 10 a label): line 0 "#START#"; 1 the population count P; 2 the
// sample size of each population; 3 their trait counts; 4 their chromosome
// counts; 5 the marker counts of population 1's chromosomes, then population
// 2's, ...; 6 the map function ("haldane" in any case is 1, anything else
// 2); 7 the cross; 8 the missing-trait symbol; 9 the genotype symbols of AA,
// Aa, aa, A-, a- and --; 10 the other-trait counts; then the optional SNP
// line "SNPS,Y" (or "SNPS,N") and the end line "#END#". The table follows
// (a line of it that is empty is a row of empty cells):
// per population a block of its sample size plus 4 rows: marker, trait and
// other-trait names; the map type word and the marker positions (or
// intervals); a row not read; each chromosome's label in the column of its
// first marker; then per individual its name, genotypes, trait values and
// other-trait values.

#include <string>
#include <vector>

#include "import_export/import_outcome.h"

// The file's lines `first` to `last` (0-based), no further than its number
// of non-empty lines; none when it cannot be opened.
std::vector<std::string> ReadFileLines(const std::string& path, int first, int last);

// A table of text cells, each row as many cells as the widest line has.
class CsvTable {
 public:
  // Reads the rows of the file behind its header lines: each line, trimmed
  // of white space at its ends, split at commas (SplitNextField), from the
  // first to the last line that holds anything but white space. An empty
  // line between them is a row of empty cells, as a text editor or a tool
  // that drops trailing commas writes one: the rows behind it keep their
  // places. A file that cannot be opened gives no rows.
  CsvTable(const std::string& path, int header_lines);

  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return columns_; }
  // The 1-based line of the file that row `row` stands for when that line
  // is empty; 0 when the row is a line that holds anything.
  int EmptyLineAt(int row) const { return empty_line_of_row_[static_cast<std::size_t>(row)]; }
  const std::string& Cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }

 private:
  std::vector<std::vector<std::string>> cells_;
  std::vector<int> empty_line_of_row_;
  int columns_ = 0;
};

// Writes one source-data file per population, "<base>-P<p>.mcd", where the
// base is a path without extension, and returns the texts of all
// populations one after another (the first file lists the others by name
// without folder, "-population"). The empty text when the header lines
// (0 to 10) or the table do not hold what the counts require; the error
// "Veltrixpad cannot create the file <path>. " when a file cannot be
// written. Nothing is written, and the error says why, naming the line or
// cell, when the source-data reader would refuse a file or a file would lose
// data: a count out of the reader's range (1 to 3000 individuals, 1 to 500
// chromosomes of 1 to 1000 markers, at most 100000 traits and 1000 other
// traits, and traits or other traits), a cross type the reader does not know,
// a genotype or missing-trait symbol that cannot stand in a source-data file
// (mcd_tokens.h), two markers of one name, a position or interval that is no
// number or lies off any genetic map (MarkerPositionProblem; SNP positions
// need only be finite), a trait value that is neither a number nor the
// missing-trait symbol, or a row with data beyond the last population's
// block. An empty missing-trait symbol is ".". Every file is read back
// before it is in place (WriteReadSourceFiles), so a file the reader
// refuses is never left. Empty genotype cells are written as "*" and
// reported once in the warning, with their count and the first place. The
// data set is read with the first population's map: a population whose map
// (its chromosome count, their marker counts, its marker names in order) is
// not that one is named in the warning with its first difference, as the
// data set opens without it and the populations after it.
ConvertedText WriteSnpPopulationFiles(const std::string& base_path,
                                      const std::vector<std::string>& header_lines,
                                      const CsvTable& table, bool snp);

// Reads the CSV file and writes its population files beside the target file
// (named after the CSV file); returns the text for the target as
// WriteSnpPopulationFiles does, or the empty text when the header is not in
// the layout. A UTF-8 byte-order mark before "#START#" is passed over.
ConvertedText ImportSnpCsv(const std::string& csv_path, const std::string& target_path);
