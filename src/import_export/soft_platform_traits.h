#pragma once
// The trait list of a GEO SOFT platform file: the "!Platform_data_row_count
// = N" line gives the number of rows, and the N pairs of words that follow
// the word "SPOT_ID" (the first two columns of each row of the platform
// table) become the lines "<first>       <second>" (seven blanks) of the
// list. Pairs do not reach across lines: a row whose second column is empty
// gives its first word twice. A file without either word gives an empty
// list; a table that ends before its N rows gives the rows it has: the
// pairs end at the end line "!platform_table_end" and at the next entity's
// line ("^...").

#include <istream>
#include <ostream>
#include <string>

// The list's name, in the current folder.
inline constexpr char kSoftTraitListFile[] = "Traits.txt";

// Reads the platform file's words and writes the list.
void WriteSoftPlatformTraits(std::istream& platform, std::ostream& traits);

// The same from file to file; returns the empty text, or why it could not be
// done (a file that cannot be opened, created or written).
std::string ConvertSoftPlatformToTraits(const std::string& platform_path,
                                        const std::string& traits_path);
