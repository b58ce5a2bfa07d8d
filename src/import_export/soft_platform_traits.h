#pragma once
// The trait list of a GEO SOFT platform file: the "!Platform_data_row_count
// = N" line gives the number of rows (a whole number, soft_platform_rows.h),
// and the N pairs of words that follow the word "SPOT_ID" (the first two
// columns of each row of the platform table) become the lines "<first>
// <second>" (seven blanks between them) of the list. Pairs do not reach
// across lines: a row whose second column is empty gives its first word
// twice. A blank line is no row, and nothing behind the N-th pair is read. A
// file without either word gives an empty list; a table that ends before
// its N rows (at a line of the file's own, "!..." or "^...", or at the end
// of the file) is refused, naming the line and both counts.

#include <istream>
#include <ostream>
#include <string>

// The list's name, in the current folder.
inline constexpr char kSoftTraitListFile[] = "Traits.txt";

// Reads the platform file's words and writes the list; returns the empty
// text, or why the table cannot be read (the messages call the file `name`).
std::string WriteSoftPlatformTraits(std::istream& platform, std::ostream& traits, const std::string& name);

// The same from file to file; returns the empty text, or why it could not be
// done (the table, or a file that cannot be opened, created or written). A
// table that cannot be read leaves the list as it was.
std::string ConvertSoftPlatformToTraits(const std::string& platform_path,
                                        const std::string& traits_path);
