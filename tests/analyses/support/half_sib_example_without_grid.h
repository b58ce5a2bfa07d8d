#pragma once
// The half-sib example (examples/halfsib.mcd) as a user may hold it without
// its probability grid: its "-ProbFile" line left out or naming no file;
// naming an empty file, a file that is not there, a device, the example's
// grid with line 1 numbering the chromosomes from 0, or with a position
// beyond its chromosome; and the message that refuses its half-sib mapping
// in each case.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/whole_file.h"

struct HalfSibWithoutGrid {
  const char* name;
  std::string probFileLine;  // "" to leave the line out
  const char* file;          // the file to write beside the data set, or nullptr
  std::string fileText;      // its text
  std::string message;       // "{folder}" stands for the data set's folder

  // The message for the data set read from `folder`, where the user mends
  // the grid and then, in a window, closes the window, opens the data set
  // again with File > Open and opens the window again (a window keeps the
  // data set it was opened on); for a command that takes the current data
  // set (`in_window` false), opens the data set again.
  std::string MessageIn(const std::string& folder, bool in_window = true) const {
    std::string text = message;
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"{folder}", folder},
          {"{retry}", in_window ? "then close this window, open the data set again with File > "
                                  "Open and open the window again."
                                : "open the data set again with File > Open."}}) {
      const std::size_t at = text.find(mark);
      if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
  }
};

// The example's probability file with line 1 numbering the chromosomes from
// 0 (0 0 ... 1 1 ... 2 2 ...).
inline std::string HalfSibExampleGridFromZero() {
  const std::string grid =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/halfsib.prob");
  const std::size_t end = grid.find('\n');
  std::istringstream codes(grid.substr(0, end));
  std::string line;
  for (int code = 0; codes >> code;) line += (line.empty() ? "" : " ") + std::to_string(code - 1);
  return line + grid.substr(end);
}

// The example's probability file with the last point of chromosome 1 (54
// cM, on a chromosome ending at 54.5875 cM) moved to 70 cM.
inline std::string HalfSibExampleGridWithAPointAt70() {
  const std::string grid =
      ReadWholeFile(std::string(VELTRIX_TEST_DATA) + "/../../examples/halfsib.prob");
  const std::string last = " 53.5 54 0 ";
  return grid.substr(0, grid.find(last)) + " 53.5 70 0 " + grid.substr(grid.find(last) + last.size());
}

inline std::vector<HalfSibWithoutGrid> HalfSibWithoutGridCases() {
  const std::string grid = "read without the probability grid that half-sib mapping fits: ";
  const std::string named = "that the half-sib data set's \"-ProbFile\" line names ";
  return {
      {"no -ProbFile line", "", nullptr, "",
       "The half-sib data set has no \"-ProbFile\" line, so it is " + grid +
           "add a line \"-ProbFile <file>\" that names its probability file, below its trait "
           "blocks and above any \"-quit\" line, and {retry}"},
      {"a -ProbFile line naming no file", "-ProbFile", nullptr, "",
       "The half-sib data set's \"-ProbFile\" line names no file, so it is " + grid +
           "write the name of its probability file after \"-ProbFile\" on that line, and "
           "{retry}"},
      {"an empty file", "-ProbFile empty.prob", "empty.prob", "",
       "The probability file <empty.prob> " + named + "is empty, so the data set is " + grid +
           "write the grid into that file, or name the file that holds it, and {retry}"},
      {"a missing file", "-ProbFile absent.prob", nullptr, "",
       "The probability file <absent.prob> " + named +
           "could not be opened as <{folder}/absent.prob>, so the data set is " + grid +
           "put the file there, or name it as it is called (a relative name is taken from the "
           "data set's folder, an absolute one as written), and {retry}"},
      {"a device", "-ProbFile /dev/null", nullptr, "",
       "The probability file </dev/null> " + named +
           "is a character device, not a regular file (</dev/null>), so the data set is " + grid +
           "name the file that holds the grid, and {retry}"},
      {"a grid numbering the chromosomes from 0", "-ProbFile from0.prob", "from0.prob",
       HalfSibExampleGridFromZero(),
       "The probability file <from0.prob> " + named +
           "gives point 1 of chromosome 1 the code 0 on its line 1, not the chromosome's number "
           "1, so the data set is " + grid +
           "line 1 must give each grid point the number of its chromosome, from 1 (1 1 ... 2 2 "
           "... 3 3 ...): write it so, and {retry}"},
      {"a grid position beyond its chromosome", "-ProbFile beyond.prob", "beyond.prob",
       HalfSibExampleGridWithAPointAt70(),
       "The probability file <beyond.prob> " + named +
           "holds a grid that does not fit the data set (line 2: the grid position 70 cM is not "
           "on chromosome 1 (0 to 54.5875 cM)), so the data set is " + grid +
           "write the grid of the data set's chromosomes and individuals as they are into that "
           "file, and {retry}"},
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
