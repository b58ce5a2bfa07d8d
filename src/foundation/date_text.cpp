/*
 * Formats a time from fixed name tables, which keeps the locale out of the day and month names.
 */
#include "foundation/date_text.h"

#include "foundation/format_text.h"

std::string DateText(std::time_t when) {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  localtime_r(&when, &local);
  // The day is padded with a blank, the clock fields with zeros; tm_year counts from 1900, so 109
  // prints as 2009.
  return FormatText("%s %s %2d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                    kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec, local.tm_year + 1900);
}
