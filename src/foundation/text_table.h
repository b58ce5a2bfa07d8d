#pragma once
// Tables of texts read from files of rows and columns.
//
// Fields are split either at white space (separator '\0': the tokens of
// GetNextToken) or at one separator character (SplitNextField), outside the
// double quotation marks of a quoted field (SplitDelimitedCells). A table is
// an array of `rows` rows of `columns` strings, owned by the caller and freed
// with FreeCStringTable(table, rows) ("foundation/one_based_arrays.h").

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_line_file.h"

// Opens the file; when it cannot be opened, throws FileError
// ("foundation/whole_file.h") with the message "The input file '<path>' was
// not opened\n".
void OpenTableFile(const std::string& path, TextLineFile& file);

// Opens directory + name (the directory ends with its separator; the name
// alone when the directory is "NULL") as OpenTableFile does.
void OpenTableFileInDirectory(const std::string& directory, const std::string& name,
                              TextLineFile& file);

// The number of lines behind the first `header_lines` lines that are not
// empty after trimming white space; the file is then back at its start.
int CountTableRows(TextLineFile& file, int header_lines);

// The largest number of fields of a line behind the first `header_lines`
// lines (each line trimmed; with a separator, empty fields count); the file
// is then back at its start.
int CountTableColumns(TextLineFile& file, char separator, int header_lines);

// The cells of a line of delimited text, cut at every separator (which must
// not be empty) that stands outside a quoted cell: a line that ends with a
// separator ends with an empty cell. A cell that begins with a double
// quotation mark which a later one on the line closes is quoted, as
// spreadsheets and R write text cells: its text is what stands between the
// two marks, where a separator is part of the text and a doubled mark stands
// for one, followed by what stands behind the closing mark up to the next
// separator. Any other cell, also one whose opening mark is never closed,
// is its text as it stands.
std::vector<std::string> SplitDelimitedCells(std::string_view line, std::string_view separator);

// The field at the position (-1 before the first field) up to the next
// separator outside a quoted field, read as SplitDelimitedCells reads a
// cell; the position moves behind that separator, or to the end of the line
// when there is none (a separator that ends the line belongs to no field).
// At or past the end of the line the field is empty and the position is the
// line's end, also on an empty line, so that a loop that takes fields while
// the position is inside the line ends.
std::string SplitNextField(const std::string& line, int& position, char separator);

// Reads the table of directory + name (as OpenTableFileInDirectory) behind
// `header_lines` lines: one row per line that is not empty after trimming,
// each trimmed line split into `columns` fields (missing fields empty, extra
// fields dropped). A file that cannot be opened throws as OpenTableFile
// does; a file without data lines gives null with rows and columns 0.
std::string** ReadTextTable(const std::string& directory, const std::string& name, int& rows,
                            int& columns, char separator, int header_lines);

// Reads the table of the path behind `header_lines` lines: every line as it
// stands is a row, a blank line a row of empty fields, up to the last line
// that holds anything but white space. The column count is `column_count`,
// or counted when it is negative (-1). Failures as ReadTextTable.
std::string** ReadTextTableFile(const std::string& path, int& rows, int& columns, int column_count,
                                char separator, int header_lines);

// The separator is a char and the header count an int; other argument types
// (an int separator, the two swapped) do not compile. Write '\0' for white
// space.
template <typename Separator>
requires(!std::same_as<Separator, char>) std::string** ReadTextTable(const std::string&,
                                                                     const std::string&, int&, int&,
                                                                     Separator, int) = delete;
template <typename Separator>
requires(!std::same_as<Separator, char>) std::string** ReadTextTableFile(const std::string&, int&,
                                                                         int&, int, Separator,
                                                                         int) = delete;
