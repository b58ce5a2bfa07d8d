/*
 * Checks the declared row count of a platform table, recognises lines that cannot be its rows, and
 * words the errors for a table that stops before that count is reached.
 */
#include "import_export/soft_platform_rows.h"

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"

bool IsSoftFileLine(const std::string& line) {
  const std::string text = TrimWhitespace(line);
  // The test is on the trimmed text, so an indented "  !x" counts too; an empty or blank line
  // gives false.
  return text.starts_with("!") || text.starts_with("^");
}

std::optional<int> PlatformRowCount(const std::string& count, const std::string& path, int line_number,
                                    std::string& why) {
  const std::optional<int> K = WholeNumber(count);
  // Zero passes as a valid count, and `why` is written only on failure, so it keeps its old text
  // here.
  if (K && *K >= 0) return K;
  why = InputProblem(path, line_number,
                     FormatText("the platform's row count '%s' (!Platform_data_row_count) is not a whole "
                                "number of at least 0",
                                count.c_str()));
  return std::nullopt;
}

std::string PlatformTableEndsEarly(const std::string& path, int line_number, const std::string& line, int K,
                                   int read) {
  return InputProblem(path, line_number,
                      FormatText("'%s' is no row of the platform's table (a line that begins with '!' or "
                                 "'^'), and only %d of its %d rows (!Platform_data_row_count) stand before it",
                                 TrimWhitespace(line).c_str(), read, K));
}

// Names the path without a line number, unlike the other two messages, as the end of the file has
// no offending line to quote.
std::string PlatformTableCutShort(const std::string& path, int K, int read) {
  return FormatText("%s: the file ends after %d of the %d rows of the platform's table "
                    "(!Platform_data_row_count)",
                    path.c_str(), read, K);
}
