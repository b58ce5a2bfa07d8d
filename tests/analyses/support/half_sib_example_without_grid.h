#pragma once
// The half-sib example (examples/halfsib.mcd) as a user may hold it without
// its probability grid: its "-ProbFile" line left out, naming an empty file
// or naming a file that is not there; and the message that refuses its
// half-sib mapping in each case.

#include <string>
#include <vector>

#include "foundation/whole_file.h"

struct HalfSibWithoutGrid {
  const char* name;
  std::string probFileLine;  // "" to leave the line out
  const char* emptyFile;     // the empty file to write beside the data set, or nullptr
  std::string message;
};

inline std::vector<HalfSibWithoutGrid> HalfSibWithoutGridCases() {
  const std::string grid =
      "read without the probability grid that half-sib mapping fits: ";
  return {
      {"no -ProbFile line", "", nullptr,
       "The half-sib data set has no \"-ProbFile\" line, so it is " + grid +
           "add a line \"-ProbFile <file>\" that names its probability file and open the data set "
           "again."},
      {"an empty file", "-ProbFile empty.prob", "empty.prob",
       "The probability file <empty.prob> that the half-sib data set's \"-ProbFile\" line names "
       "is empty, so the data set is " + grid +
           "write the grid into that file, or name the file that holds it, and open the data set "
           "again."},
      {"a missing file", "-ProbFile absent.prob", nullptr,
       "The probability file <absent.prob> that the half-sib data set's \"-ProbFile\" line names "
       "could not be opened, so the data set is " + grid +
           "put the file beside the data set, or name it as it is called, and open the data set "
           "again."},
  };
}

// The example's text with its "-ProbFile" line replaced by `line` (left out
// when `line` is "").
inline std::string HalfSibExampleText(const std::string& line) {
  std::string text = ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/halfsib.mcd");
  const std::string own = "-ProbFile halfsib.prob\n";
  const std::size_t at = text.find(own);
  if (at != std::string::npos) text.replace(at, own.size(), line.empty() ? line : line + "\n");
  return text;
}
