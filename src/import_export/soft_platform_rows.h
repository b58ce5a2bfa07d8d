#pragma once
// The platform table of a GEO SOFT file as its two readers take it (the
// expression table and the trait list): the row count K that its line
// "!Platform_data_row_count = K" declares, and exactly K rows. A blank line
// is no row and is passed over; a line of the file's own (an attribute, a
// table's begin or end line, an entity line) before the K-th row ends the
// table early, and the readers refuse it.

#include <optional>
#include <string>

// A line of the file's own: behind white space it begins with "!" (an
// attribute, a table's begin or end line) or "^" (an entity: the next
// section). None is a row of a table.
bool IsSoftFileLine(const std::string& line);

// The row count that the word `count` of the row-count line (line
// `line_number` of the file at `path`) gives: a whole number of at least 0.
// Nothing otherwise, and `why` names the file, the line and the word.
std::optional<int> PlatformRowCount(const std::string& count, const std::string& path, int line_number,
                                    std::string& why);

// Why the platform's table of K rows cannot be read: `line` (line
// `line_number` of the file at `path`), a line of the file's own, stands
// where its row `read` + 1 belongs.
std::string PlatformTableEndsEarly(const std::string& path, int line_number, const std::string& line, int K,
                                   int read);

// Why the platform's table of K rows cannot be read: the file at `path`
// ends after `read` of them.
std::string PlatformTableCutShort(const std::string& path, int K, int read);
