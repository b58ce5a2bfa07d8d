#include "dataset/half_sib_grid_absence.h"

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

constexpr char kWithoutGrid[] =
    "read without the probability grid that half-sib mapping fits: ";

// "The probability file <name> that ... line names <what>, so ...".
std::string NamedFileMessage(const CSourceData& data, const char* what, const char* todo) {
  return FormatText("The probability file <%s> that the half-sib data set's \"-ProbFile\" line "
                    "names %s, so the data set is %s%s",
                    data.m_probFileName.c_str(), what, kWithoutGrid, todo);
}

}  // namespace

std::string MissingHalfSibGridMessage(const CSourceData& data) {
  if (data.m_halfSib == 0 || !data.m_gridProbabilities.empty()) return "";
  switch (data.m_probGridAbsence) {
    case ProbGridAbsence::kEmptyFile:
      return NamedFileMessage(data, "is empty",
                              "write the grid into that file, or name the file that holds it, "
                              "and open the data set again.");
    case ProbGridAbsence::kFileNotOpened:
      return NamedFileMessage(data, "could not be opened",
                              "put the file beside the data set, or name it as it is called, and "
                              "open the data set again.");
    case ProbGridAbsence::kLargeTraitSet:
      return FormatText(
          "A half-sib data set of more than %d traits is read without its probability grid, "
          "which half-sib mapping fits: split its traits into data sets of at most %d.",
          kTraitWindowSize, kTraitWindowSize);
    case ProbGridAbsence::kNoProbFileLine:
      break;
  }
  return std::string("The half-sib data set has no \"-ProbFile\" line, so it is ") + kWithoutGrid +
         "add a line \"-ProbFile <file>\" that names its probability file and open the data set "
         "again.";
}
