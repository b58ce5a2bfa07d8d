/*
 * Builds the message shown when a half-sib data set has no probability grid: what is wrong, and
 * what to do about it. MissingHalfSibGridMessage picks a case by the reason recorded in the data
 * set and fills it with the facts recorded beside it. Most cases go through NamedFileMessage,
 * which supplies the common frame around a cause and a remedy. RetryText ends the remedy according
 * to where the message is shown. The parts are joined as plain text, so each must fit the grammar
 * and punctuation of its neighbours.
 */
#include "dataset/half_sib_grid_absence.h"

#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// Ends in a colon and a blank because the remedy follows directly, beginning in lower case.
constexpr char kWithoutGrid[] =
    "read without the probability grid that half-sib mapping fits: ";

const char* RetryText(GridRetry retry) {
  switch (retry) {
    case GridRetry::kRunChain:
      return "run the analysis chain again.";
    case GridRetry::kOpenDataSet:
      return "open the data set again with File > Open.";
    case GridRetry::kReopenWindow:
      break;
  }
  // Each text finishes a sentence that runs "..., and %s", so it starts in lower case and brings
  // the full stop.
  return "then close this window, open the data set again with File > Open and open the window "
         "again.";
}

// "The probability file <name> that ... line names <what>, so ...".
std::string NamedFileMessage(const CSourceData& data, const std::string& what,
                             const std::string& todo) {
  // The cause must continue "line names ...", as "is empty" does, and the remedy must bring its
  // own full stop.
  return FormatText(
      "The probability file <%s> that the half-sib data set's \"-ProbFile\" line "
      "names %s, so the data set is %s%s",
      data.m_probFileName.c_str(), what.c_str(), kWithoutGrid, todo.c_str());
}

// Where the reader looked for the probability file.
const std::string& PathTried(const CSourceData& data) {
  // Without a recorded path the name from the data set stands in, so the message does not show
  // empty brackets. The reference points into the data set and holds as long as that does.
  return data.m_probGridFacts.path.empty() ? data.m_probFileName : data.m_probGridFacts.path;
}

// "line 3: what is wrong there", or what is wrong with the whole file.
std::string WhereInTheFile(const CSourceData& data) {
  const ProbGridAbsenceFacts& facts = data.m_probGridFacts;
  // Lines count from 1, so a smaller number marks a reason that concerns no single line.
  if (facts.line < 1) return facts.reason;
  return FormatText("line %d: %s", facts.line, facts.reason.c_str());
}

std::string CodesNotChromosomesMessage(const CSourceData& data, const std::string& again) {
  const ProbGridAbsenceFacts& facts = data.m_probGridFacts;
  const int number = facts.chromosome + 1;
  return NamedFileMessage(
      data,
      FormatText("gives point %d of chromosome %d the code %d on its line 1, not the chromosome's "
                 "number %d",
                 facts.point + 1, number, facts.code, number),
      FormatText("line 1 must give each grid point the number of its chromosome, from 1 (1 1 ... "
                 "2 2 ... 3 3 ...): write it so, and %s",
                 again.c_str()));
}

}  // namespace

std::string MissingHalfSibGridMessage(const CSourceData& data, GridRetry retry) {
  // The recorded reason is looked at only for half-sib data without a grid, so an empty result
  // tells the caller that nothing stands in the way.
  if (data.m_halfSib == 0 || !data.m_gridProbabilities.empty()) return "";
  const char* again = RetryText(retry);
  switch (data.m_probGridAbsence) {
    // Worded apart from NamedFileMessage, which would have no file name to quote.
    case ProbGridAbsence::kNoFileNamed:
      return FormatText(
          "The half-sib data set's \"-ProbFile\" line names no file, so it is %swrite the name of "
          "its probability file after \"-ProbFile\" on that line, and %s",
          kWithoutGrid, again);
    case ProbGridAbsence::kEmptyFile:
      return NamedFileMessage(
          data, "is empty",
          FormatText("write the grid into that file, or name the file that holds it, and %s",
                     again));
    // The path tried is shown beside the name as written, because a relative name is resolved
    // against the data set's folder and the two can differ.
    case ProbGridAbsence::kFileNotOpened:
      return NamedFileMessage(
          data, FormatText("could not be opened as <%s>", PathTried(data).c_str()),
          FormatText("put the file there, or name it as it is called (a relative name is taken "
                     "from the data set's folder, an absolute one as written), and %s",
                     again));
    case ProbGridAbsence::kNotRegularFile:
      return NamedFileMessage(
          data,
          FormatText("is %s, not a regular file (<%s>)", data.m_probGridFacts.fileKind.c_str(),
                     PathTried(data).c_str()),
          FormatText("name the file that holds the grid, and %s", again));
    case ProbGridAbsence::kBinaryFile:
      return NamedFileMessage(
          data, FormatText("is a binary file, not a text file (<%s>)", PathTried(data).c_str()),
          FormatText("name the text file that holds the grid, and %s", again));
    case ProbGridAbsence::kCodesNotChromosomes:
      return CodesNotChromosomesMessage(data, again);
    case ProbGridAbsence::kGridNotRead:
      return NamedFileMessage(
          data,
          FormatText("holds a grid that does not fit the data set (%s)",
                     WhereInTheFile(data).c_str()),
          FormatText("write the grid of the data set's chromosomes and individuals as they are "
                     "into that file, and %s",
                     again));
    case ProbGridAbsence::kNotEnoughMemory:
      return NamedFileMessage(
          data,
          FormatText("holds more than the memory can hold (%s)", WhereInTheFile(data).c_str()),
          FormatText("check that the file holds the grid of the data set's chromosomes and "
                     "individuals and no more, and %s",
                     again));
    // The remedy here is to split the data set, not to mend the file, so the retry text is left
    // out.
    case ProbGridAbsence::kLargeTraitSet:
      return FormatText(
          "A half-sib data set of more than %d traits is read without its probability grid, "
          "which half-sib mapping fits: split its traits into data sets of at most %d.",
          kTraitWindowSize, kTraitWindowSize);
    // Leaves the switch for the message below it, which also serves a value that matches no case.
    case ProbGridAbsence::kNoProbFileLine:
      break;
  }
  return FormatText(
      "The half-sib data set has no \"-ProbFile\" line, so it is %sadd a line \"-ProbFile <file>\" "
      "that names its probability file, below its trait blocks and above any \"-quit\" line, and "
      "%s",
      kWithoutGrid, again);
}
