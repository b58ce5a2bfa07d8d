/*
 * Cuts one status line in two for display, handing back the text unchanged where no cut fits.
 */
#include "analyses/mim_workbench/mim_progress_lines.h"

std::string BreakAfterDash(const std::string& line) {
  const std::size_t dash = line.find('-');
  if (dash == std::string::npos || dash + 3 > line.size()) return line;
  return line.substr(0, dash + 3) + "\r\n" + line.substr(dash + 3);
}

std::string SplitAtColon(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return line;
  // The character on either side of the colon goes too: "Step : 5" becomes "Step" and " 5".
  const std::string before = line.substr(0, colon == 0 ? 0 : colon - 1);
  const std::string after = colon + 2 <= line.size() ? line.substr(colon + 2) : "";
  return before + "\r\n " + after;
}
