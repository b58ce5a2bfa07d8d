#pragma once
// Expression and gene tables for expression-QTL work: a GEO SOFT family file
// made into the expression table ".express", and a GFF3 gene annotation file
// with its FASTA part made into the gene sequence table ".gene" for the genes
// that the expression table names.
//
// ".express": "#BEGIN#", "#TNUM# <K>", "#TLAB#" and the K labels (20 to a
// line), "#SNUM# <S>", then per sample "#<5-digit number>#  <accession>
// <title>  " with one value per platform row (" . " for a rejected one, 20
// to a line) and "#RTNUM# <values written>", and "#END#".
// ".gene": "#BEGIN#", per matched feature "#<label number># <id> <sequence>
// <start> <end> <bases>", "#TOTAL# <matches>", "#END#".

#include <functional>
#include <string>
#include <vector>

// Progress texts of a conversion, for two text fields of the window: the
// count (samples counted, sample or feature in work) and the lines read of
// the sequence being read.
struct ConversionProgress {
  std::function<void(const std::string&)> count;
  std::function<void(const std::string&)> record;
};

struct ExpressionLabels {
  std::vector<std::string> labels;  // one per platform row
  std::string message;              // why the conversion stopped; empty when it did not
  std::string warning;              // what the user should know about a table written
};

// A SOFT file (one whose first line is not "#BEGIN#") is converted into the
// expression table at the output path; a file that already is an expression
// table is only read (a label count that is no whole number, or a table
// short of its labels, gives the reason). Returns the labels. The conversion stops with "String
// '!Platform_data_row_count' could not been found!" or "String
// '!platform_table_begin' could not been found!" (the table then left
// incomplete), or when a file cannot be opened or created. Blank lines are
// passed over everywhere. The platform's rows are the K lines of its table
// behind its column names, K the row count of "!Platform_data_row_count =
// K" (soft_platform_rows.h): a row count that is no whole number, a line of
// the file's own ("!...", "^...") before the K-th row or the end of the
// file stops the conversion naming the line (or the file's end), K and the
// rows read; so does a row between the K-th and the table's end (naming
// both counts) and a row whose identifier (its first token) an earlier row
// has. A platform row's label is its tokens behind the first joined by "_",
// or the first alone when there are no others (an empty annotation), so
// that the table reads back with every label. Each sample row gives the
// value of the platform row its ID_REF (first token) names: its sixth
// number unless the seventh exceeds 0.001 in absolute value (a seventh that
// is no number counts 0). A sample row whose ID_REF names no platform row
// is passed over, and the warning counts such rows and names the first few
// with their samples and lines; a row whose ID_REF an earlier row of the
// sample gave, and a sample table whose first line is a row and not its
// column names (a line that begins with "ID_REF"), stop the conversion
// naming the sample and the line. Each sample writes one value per platform
// row, in the platform's order, a platform row without a row in the sample's table
// as a rejected value (" . "). Only the rows of a table are read: a
// sample's table, and its section, ends at its end line or the line of the
// next entity ("^SAMPLE = ..."). A value that is no finite number is
// written as missing (" . "), and the warning counts them.
ExpressionLabels ConvertExpressionFile(const std::string& express_path,
                                       const std::string& output_path,
                                       const ConversionProgress& progress = {});

// Writes the gene table for the features of the GFF3 file whose "ID="
// attribute (up to ";Name=") equals a label, each with the bases from its
// start to its end position (1-based, both included, cut to its sequence)
// of the FASTA record whose header names its sequence. The features end at
// a blank line or at "##FASTA". Returns why it could not be done (a file
// that cannot be opened or created, a wanted feature whose start or end is
// no whole number, naming its line), else the empty text.
std::string ConvertGeneFile(const std::string& gene_path, const std::vector<std::string>& labels,
                            const std::string& output_path, const ConversionProgress& progress = {});
