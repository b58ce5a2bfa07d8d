/*
 * Turns a MIM model into the text of a model file and back. Writing builds the whole text in
 * memory and then puts it out in one go. Reading goes from the file to its text, looks for the
 * source file's name, and then takes the words one after another in the order in which the writer
 * puts them, so the two sides have to change together. One word reader carries the place reached
 * and the first problem through the steps, and a read that fails hands back an empty model.
 */
#include "analyses/mim_workbench/mim_model_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <type_traits>
#include <vector>

#include "analyses/mim/qtl_map_position.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/path_parts.h"
#include "foundation/text_case.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

// Half a unit of the last decimal of the positions the files hold ("%8.1f").
constexpr double kMdsPositionRounding = 0.05;

// Writer and reader both build the name here, so the lower-cased form written into the heading is
// the same one that is searched for later.
std::string SourceName(const std::string& sourcePath) {
  return LowerCased(GetPathPart(sourcePath, 1));
}

// The words of a model file, read one by one as numbers. The first word
// that is refused is kept as the file's problem, with its line.
class WordReader {
 public:
  explicit WordReader(const std::string& text) {
    int line = 1;
    for (size_t at = 0; at < text.size();) {
      if (text[at] == '\n') ++line;
      if (IsTokenWhitespace(text[at])) {
        ++at;
        continue;
      }
      const size_t begin = at;
      while (at < text.size() && !IsTokenWhitespace(text[at])) ++at;
      words_.push_back({text.substr(begin, at - begin), line});
    }
  }

  // Moves behind "-Begin"; false when "-End" or the end of the words comes
  // first.
  bool SkipToBegin() {
    // Words in front of the marker, the heading with the file name among them, are passed over
    // without being read as values.
    for (; next_ < words_.size(); ++next_) {
      if (words_[next_].text == "-End") {
        return Refuse("\"-End\" comes before \"-Begin\"", words_[next_].line);
      }
      if (words_[next_].text == "-Begin") {
        ++next_;
        return true;
      }
    }
    return Refuse("there is no \"-Begin\"");
  }

  // The next word as a number of the named value; nothing (and the
  // problem kept) when it is missing, not a whole word of that type or not
  // finite.
  template <typename Number>
  std::optional<Number> Next(const char* what) {
    if (next_ >= words_.size()) {
      Refuse(FormatText("the file ends before the %s", what));
      return std::nullopt;
    }
    // The word counts as read before it is checked, so a refusal below takes its line from this
    // word and not from the one before.
    const std::string& word = words_[next_++].text;
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The conversion stops at the first character that does not fit, so the end has to be compared
    // too: "3.5" read as a whole number stops at the point and is refused instead of giving 3.
    bool read = error == std::errc() && end == word.data() + word.size();
    // The conversion accepts "inf" and "nan" as floating-point values, which a model cannot use.
    if constexpr (std::is_floating_point_v<Number>) read = read && std::isfinite(value);
    if (!read) {
      Refuse(FormatText("the %s \"%s\" is not a %s", what, word.c_str(),
                        std::is_floating_point_v<Number> ? "finite number" : "whole number"));
      return std::nullopt;
    }
    return value;
  }

  // The line of the last word read.
  int LastLine() const { return next_ == 0 ? 1 : words_[next_ - 1].line; }

  // Keeps what is wrong on the line (by default the last word's); always
  // false.
  bool Refuse(const std::string& what, int line = 0) {
    // Only the first problem is kept; a later call leaves both text and line as they are.
    if (problem_.empty()) {
      problem_ = what;
      line_ = line > 0 ? line : LastLine();
    }
    return false;
  }
  const std::string& Problem() const { return problem_; }
  int Line() const { return line_; }

 private:
  struct Word {
    std::string text;
    int line = 0;
  };
  std::vector<Word> words_;
  std::size_t next_ = 0;
  std::string problem_;
  int line_ = 0;
};

// Fills the pair in the file's order: two QTL indexes, four flags, four values. The indexes are
// checked after all ten words, so that refusal names the line of the pair's last word. On false
// the pair may be partly filled.
bool ReadPair(WordReader& words, int qtlCount, int number, CMimEpistasisRow& pair) {
  int* const integers[] = {&pair.qtl1, &pair.qtl2, &pair.flagAA, &pair.flagAD, &pair.flagDA,
                           &pair.flagDD};
  for (int* target : integers) {
    const std::optional<int> value = words.Next<int>("pair value");
    if (!value) return false;
    *target = *value;
  }
  for (double* target : {&pair.valueAA, &pair.valueAD, &pair.valueDA, &pair.valueDD}) {
    const std::optional<double> value = words.Next<double>("pair effect");
    if (!value) return false;
    *target = *value;
  }
  // With 3 QTL the indexes 0 to 2 are in the model, so the pair 1 and 3 is refused, as is 1 and 1.
  const auto inModel = [qtlCount](int q) { return q >= 0 && q < qtlCount; };
  if (inModel(pair.qtl1) && inModel(pair.qtl2) && pair.qtl1 != pair.qtl2) return true;
  return words.Refuse(FormatText("pair %d names QTL %d and %d of a model of QTL 0 to %d", number,
                                 pair.qtl1, pair.qtl2, qtlCount - 1));
}

// The model behind "-Begin" and its QTL count, or the status that ends the
// read.
MdsReadResult::Status ReadModel(WordReader& words, const CSourceData& data, int maxQtl,
                                MimModel& model) {
  using Status = MdsReadResult::Status;
  const std::optional<int> count = words.Next<int>("QTL count");
  if (!count) return Status::kWrongFile;
  // The count is checked before it sizes the rows, and has a status of its own apart from the
  // other wrong values.
  if (*count < 1 || *count > maxQtl) {
    words.Refuse(FormatText("the QTL count %d is not from 1 to %d", *count, maxQtl));
    return Status::kQtlCountOutOfRange;
  }
  model.qtl.assign(*count, CMimQtlRow{});
  // A position can be checked only once its chromosome is known, which stands further on in the
  // file. Its line is kept so that the message points at the position.
  std::vector<int> positionLines;
  for (CMimQtlRow& row : model.qtl) {
    const std::optional<double> position = words.Next<double>("position");
    if (!position) return Status::kWrongFile;
    row.position = *position;
    positionLines.push_back(words.LastLine());
  }
  for (int q = 0; q < *count; ++q) {
    CMimQtlRow& row = model.qtl[q];
    const std::optional<int> chromosome = words.Next<int>("chromosome");
    if (!chromosome) return Status::kWrongFile;
    row.chromosome = *chromosome;
    if (row.chromosome < 0 || row.chromosome >= data.m_chromosomeCount) {
      words.Refuse(FormatText("QTL %d names chromosome %d (counted from 0) of a map of %d", q + 1,
                              row.chromosome, data.m_chromosomeCount));
      return Status::kWrongFile;
    }
    // A position that only the rounding took off the chromosome is moved to that end: 112.1606
    // written as 112.2 is 0.0394 too far, within the 0.05 allowed. A text comes back only for one
    // that is refused.
    const std::string off =
        PlaceRoundedQtlPosition(data, row.chromosome, row.position, kMdsPositionRounding);
    if (!off.empty()) {
      words.Refuse(FormatText("QTL %d: %s", q + 1, off.c_str()), positionLines[q]);
      return Status::kWrongFile;
    }
  }
  // The file holds the additive effects of all QTL first and then all dominance effects, so the
  // outer loop runs over the effects and not over the QTL.
  for (double CMimQtlRow::*effect : {&CMimQtlRow::additive, &CMimQtlRow::dominance}) {
    for (CMimQtlRow& row : model.qtl) {
      const std::optional<double> value = words.Next<double>("effect");
      if (!value) return Status::kWrongFile;
      row.*effect = *value;
    }
  }
  const std::optional<int> pairCount = words.Next<int>("pair count");
  if (!pairCount) return Status::kWrongFile;
  if (*pairCount < 0 || *pairCount > kMimMaxPairRows) {
    words.Refuse(FormatText("the pair count %d is not from 0 to %d", *pairCount, kMimMaxPairRows));
    return Status::kWrongFile;
  }
  model.pairs.assign(*pairCount, CMimEpistasisRow{});
  for (int k = 0; k < *pairCount; ++k) {
    if (!ReadPair(words, *count, k + 1, model.pairs[k])) return Status::kWrongFile;
  }
  return Status::kRead;
}

}  // namespace

// The log-likelihood and the criterion are not written, so a model read back has 0 for both.
// Effects keep four decimals and positions one, which is why the reader allows for rounding.
std::string MdsFileText(const MimModel& model, const std::string& sourcePath,
                        std::optional<int> creationMethod) {
  std::string text = FormatText("#This file includes parameters of a MIM model for source file -> %s\n",
                                SourceName(sourcePath).c_str());
  text += "-Begin\n";
  text += FormatText("%d\n", model.QtlCount());
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.1f\t", row.position);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8d\t", row.chromosome);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.additive);
  text += "\n";
  for (const CMimQtlRow& row : model.qtl) text += FormatText("%8.4f\t", row.dominance);
  text += "\n";
  text += FormatText("\n%d\n", model.PairCount());
  for (const CMimEpistasisRow& pair : model.pairs) {
    text += FormatText("%d  %d  ", pair.qtl1, pair.qtl2);
    text += FormatText("%d  %d  ", pair.flagAA, pair.flagAD);
    text += FormatText("%d  %d  ", pair.flagDA, pair.flagDD);
    text += FormatText("%.4f  %.4f ", pair.valueAA, pair.valueAD);
    text += FormatText("%.4f  %.4f ", pair.valueDA, pair.valueDD);
  }
  if (creationMethod) text += FormatText("\n%d\n", *creationMethod);
  text += "\n-End\n";
  return text;
}

bool WriteMdsFile(const std::string& path, const MimModel& model, const std::string& sourcePath,
                  std::optional<int> creationMethod) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << MdsFileText(model, sourcePath, creationMethod);
  // Closing writes out what is still buffered, so a failure at that point, such as a full disk,
  // shows in the state returned below.
  file.close();
  return static_cast<bool>(file);
}

// For "data/mouse.txt", trait index 0 and model index 2 the name is "mouse-t1-md3.mds".
std::string DefaultMdsFileName(const std::string& sourcePath, int traitIndex, int modelIndex) {
  return std::filesystem::path(sourcePath).stem().string() +
         FormatText("-t%d-md%d.mds", traitIndex + 1, modelIndex + 1);
}

std::string MdsReadResult::Message(const std::string& path) const {
  switch (status) {
    case Status::kCannotOpen:
      return FormatText("Veltrixpad cannot open the file <%s>. ", path.c_str());
    case Status::kOtherSource:
      return kMdsOtherSourceMessage;
    case Status::kWrongFile:
    case Status::kQtlCountOutOfRange:
      return problem.empty() ? std::string(kMdsWrongFileMessage)
                             : std::string(kMdsWrongFileMessage) + "\n" +
                                   InputProblem(path, line, problem);
    case Status::kRead:
      break;
  }
  return "";
}

MdsReadResult ReadMdsText(const std::string& text, const std::string& sourcePath,
                          const CSourceData& data, const MdsLayout& layout) {
  MdsReadResult result;
  // The name is searched anywhere in the file, as written: in lower case.
  if (text.find(SourceName(sourcePath)) == std::string::npos) {
    result.status = MdsReadResult::Status::kOtherSource;
    return result;
  }
  WordReader words(text);
  if (!words.SkipToBegin()) {
    result.status = MdsReadResult::Status::kWrongFile;
  } else {
    result.status = ReadModel(words, data, layout.maxQtl, result.model);
  }
  if (result.status == MdsReadResult::Status::kRead && layout.creationMethod) {
    const std::optional<int> method = words.Next<int>("creation method");
    if (method) {
      result.creationMethod = *method;
    } else {
      result.status = MdsReadResult::Status::kWrongFile;
    }
  }
  if (result.status == MdsReadResult::Status::kRead) {
    // The file may list its QTL in any order, and its pairs refer to that order. Sorting therefore
    // waits until the pairs are read, and renumbers them along with the rows.
    SortModel(result.model);
  } else {
    // The read may have stopped halfway through the rows, so what was filled so far is dropped.
    result.model = MimModel();
    result.problem = words.Problem();
    result.line = words.Line();
  }
  return result;
}

MdsReadResult ReadMdsFile(const std::string& path, const std::string& sourcePath,
                          const CSourceData& data, const MdsLayout& layout) {
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    MdsReadResult result;
    result.status = MdsReadResult::Status::kCannotOpen;
    return result;
  }
  return ReadMdsText(text, sourcePath, data, layout);
}
