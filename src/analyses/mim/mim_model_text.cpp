#include "analyses/mim/mim_model_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "dataset/source_data.h"
#include "analyses/mim/mim_map_function.h"
#include "analyses/mim/qtl_map_position.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/map_functions.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

bool IsHaldane(const CSourceData& data) {
  return MimMapFunction(data.m_mapFunction) == MapFunction::kHaldane;
}

bool IsMarker(const CSourceData& data, int chromosome, int marker) {
  return chromosome >= 1 && chromosome <= data.m_chromosomeCount && marker >= 1 &&
         marker <= data.m_markerCounts[chromosome - 1];
}

// The texts' own heading lines, before the model block.
constexpr char kFileHeading[] =
    "#      494622685   -filetype Locigen.out \n"
    "#\n"
    "#\tQTL Veltrixian v. 1.17e, 27 August 2003\n"
    "#\tThis output file (mletestPhase1.mqt) was created by MULSCAN.EXE...\n"
    "#\n"
    "#\tIt is 14:22:50 on Monday, 07 May 2001\n"
    "#\n"
    "#\n"
    "#\n"
    "#\n";

std::string QtlLine(int q, const CMimQtlRow& row, const CSourceData& data) {
  int leftMarker = 0;
  double rLeft = 0.0;
  double rRight = 0.0;
  if (row.chromosome >= 0 && row.chromosome < data.m_chromosomeCount) {
    PositionToInterval(row.position, row.chromosome, leftMarker, rLeft, rRight, data);
  }
  return FormatText("-l\t %d\t %d\t %d\t %f\t %f\t %9.4f\t %9.4f\n", q + 1, row.chromosome + 1,
                    leftMarker, rLeft, rRight, row.additive, row.dominance);
}

std::string PairLines(const CMimEpistasisRow& pair) {
  const struct {
    int flag;
    const char* type;
    double value;
  } effects[4] = {{pair.flagAA, "AA", pair.valueAA},
                  {pair.flagAD, "AD", pair.valueAD},
                  {pair.flagDA, "DA", pair.valueDA},
                  {pair.flagDD, "DD", pair.valueDD}};
  std::string lines;
  for (const auto& effect : effects) {
    if (effect.flag != 1) continue;
    lines += FormatText("-i     %d      %d     %s\t \t %.4f\n", pair.qtl1 + 1, pair.qtl2 + 1,
                        effect.type, effect.value);
  }
  return lines;
}

// The whitespace-separated words of a model text, read in turn. Numbers
// must be whole words: an integer within the range of int, a finite
// decimal. The first word that is refused is kept as the text's problem,
// with the file and its line.
class ModelTextWords {
 public:
  ModelTextWords(std::string text, std::string fileName)
      : text_(std::move(text)), fileName_(std::move(fileName)) {}

  // The next word; empty at the end of the text.
  std::string Next() {
    while (at_ < text_.size() && IsTokenWhitespace(text_[at_])) ++at_;
    start_ = at_;
    while (at_ < text_.size() && !IsTokenWhitespace(text_[at_])) ++at_;
    return text_.substr(start_, at_ - start_);
  }
  // Stands behind the next word equal to the keyword; false at the end.
  bool SkipTo(const char* keyword) {
    for (std::string word = Next(); !word.empty(); word = Next()) {
      if (word == keyword) return true;
    }
    return false;
  }
  // The same within the model block: false (standing behind it) at "-end",
  // which closes the block, as at the end of the text.
  bool SkipToInBlock(const char* keyword) {
    for (std::string word = Next(); !word.empty() && word != kBlockEnd; word = Next()) {
      if (word == keyword) return true;
    }
    return false;
  }
  // Whether the last word read was the block's end.
  bool AtBlockEnd() const { return text_.compare(start_, at_ - start_, kBlockEnd) == 0; }

  static constexpr char kBlockEnd[] = "-end";
  bool Int(int& value, const char* what) {
    const std::string word = Next();
    const std::optional<int> number = WholeNumber(word);
    if (!number)
      return Refuse(FormatText("the %s \"%s\" is not a whole number", what, word.c_str()));
    value = *number;
    return true;
  }
  bool Double(double& value, const char* what) {
    const std::string word = Next();
    const std::optional<double> number = FiniteNumber(word);
    if (!number)
      return Refuse(FormatText("the %s \"%s\" is not a finite number", what, word.c_str()));
    value = *number;
    return true;
  }
  // Keeps what is wrong with the last word read; always false.
  bool Refuse(const std::string& what) {
    if (problem_.empty()) problem_ = InputProblem(fileName_, LineNumberAt(text_, start_), what);
    return false;
  }
  // A number that is not there (the end of the text, or a word that is not
  // a number where an optional one may stand) is no problem after all.
  void Forgive() { problem_.clear(); }
  const std::string& Problem() const { return problem_; }

 private:
  std::string text_;
  std::string fileName_;
  size_t at_ = 0;
  size_t start_ = 0;
  std::string problem_;
};

// One "-l" line's numbers into a QTL row; false when they do not read or
// name no place on the data set's map.
bool ReadQtlLine(ModelTextWords& words, const CSourceData& data, CMimQtlRow& row) {
  int line = 0;
  int chromosome = 0;
  int marker = 0;
  double rLeft = 0.0;
  double rRight = 0.0;
  if (!words.Int(line, "QTL number") || !words.Int(chromosome, "chromosome") ||
      !words.Int(marker, "marker") || !words.Double(rLeft, "recombination fraction") ||
      !words.Double(rRight, "recombination fraction") || !words.Double(row.additive, "effect") ||
      !words.Double(row.dominance, "effect")) {
    return false;
  }
  if (chromosome < 1 || chromosome > data.m_chromosomeCount) {
    return words.Refuse(FormatText("QTL %d is on chromosome %d; the map has %d", line, chromosome,
                                   data.m_chromosomeCount));
  }
  // The left marker of an interval: the last marker has none on its right
  // (unless it is the chromosome's only one).
  const int markers = data.m_markerCounts[chromosome - 1];
  if (!IsMarker(data, chromosome, marker) || (marker == markers && markers > 1)) {
    return words.Refuse(
        FormatText("QTL %d names marker %d, which begins no interval of chromosome %d", line,
                   marker, chromosome));
  }
  // The fraction to the left marker places the QTL; the one to the right is
  // below 0 only beyond the last marker, where the last interval is used.
  if (!(rLeft >= 0.0 && rLeft < 0.5) || !(std::fabs(rRight) < 0.5)) {
    return words.Refuse(
        FormatText("QTL %d has the recombination fractions %g (left, from 0 to 0.5) and %g (right, "
                   "between -0.5 and 0.5)",
                   line, rLeft, rRight));
  }
  row.chromosome = chromosome - 1;
  row.position = IntervalToPosition(chromosome, marker, rLeft, data);
  const std::string off = QtlPositionProblem(data, row.chromosome, row.position);
  if (!off.empty()) return words.Refuse(FormatText("QTL %d: %s", line, off.c_str()));
  return true;
}

// The flag and value of an effect type of a pair; nothing for a word that
// names no type.
struct PairEffect {
  int* flag;
  double* value;
};
std::optional<PairEffect> EffectOfType(CMimEpistasisRow& pair, const std::string& type) {
  if (type == "AA") return PairEffect{&pair.flagAA, &pair.valueAA};
  if (type == "AD") return PairEffect{&pair.flagAD, &pair.valueAD};
  if (type == "DA") return PairEffect{&pair.flagDA, &pair.valueDA};
  if (type == "DD") return PairEffect{&pair.flagDD, &pair.valueDD};
  return std::nullopt;
}

// The "-i" lines up to "-end" into pair rows. False for a pair line that
// does not read, names a QTL the model does not have or a type other than
// AA, AD, DA and DD, for more pairs than a model holds and for a QTL line
// beyond the model's `qtlCount`.
bool ReadPairLines(ModelTextWords& words, int qtlCount, int& pairCount, CMimEpistasisRow* pairs) {
  for (int k = 0; k < kMimMaxPairRows; ++k) pairs[k] = CMimEpistasisRow{};
  for (std::string word = words.Next(); !word.empty() && word != "-end"; word = words.Next()) {
    if (word == "-l") {
      return words.Refuse(FormatText("a QTL line stands beyond the model's %d QTL", qtlCount));
    }
    if (word != "-i") continue;
    int first = 0;
    int second = 0;
    double value = 0.0;
    if (!words.Int(first, "QTL number") || !words.Int(second, "QTL number")) return false;
    const std::string type = words.Next();
    CMimEpistasisRow probe;
    if (!EffectOfType(probe, type)) {
      return words.Refuse(
          FormatText("the pair type \"%s\" is none of AA, AD, DA and DD", type.c_str()));
    }
    if (!words.Double(value, "effect")) return false;
    for (int qtl : {first, second}) {
      if (qtl < 1 || qtl > qtlCount) {
        return words.Refuse(FormatText("the pair names QTL %d; the model has %d", qtl, qtlCount));
      }
    }
    const int i = first - 1;
    const int j = second - 1;
    int k = 0;
    while (k < pairCount && !(pairs[k].qtl1 == i && pairs[k].qtl2 == j)) ++k;
    if (k == pairCount) {
      if (pairCount == kMimMaxPairRows) {
        return words.Refuse(
            FormatText("the model has more epistatic pairs than a model holds (%d)",
                       kMimMaxPairRows));
      }
      pairs[pairCount].qtl1 = i;
      pairs[pairCount].qtl2 = j;
      ++pairCount;
    }
    const PairEffect effect = *EffectOfType(pairs[k], type);
    *effect.flag = 1;
    *effect.value = value;
  }
  return true;
}

// Reads a model text from "-k" on (the caller has read the "-p" line of
// "NewModel.txt"). 1 when a model of at least one QTL was read. The model
// block ends at "-end": its QTL count, QTL lines and pair lines stand
// before it, the QTL lines first.
int ReadModelFromQtlCount(ModelTextWords& words, const CSourceData& data, int& qtlCount,
                          CMimQtlRow* qtl, int& pairCount, CMimEpistasisRow* pairs) {
  int count = 0;
  if (!words.SkipToInBlock("-k")) {
    if (words.AtBlockEnd()) words.Refuse("the model block ends before its QTL count \"-k\"");
    return 0;
  }
  if (!words.Int(count, "QTL count")) return 0;
  if (count < 0) return words.Refuse(FormatText("the QTL count %d is negative", count));
  if (count > kMimMaxQtlRows) {
    return words.Refuse(
        FormatText("the QTL count %d is more than a model holds (%d)", count, kMimMaxQtlRows));
  }
  if (count == 0) return 0;
  for (int q = 0; q < count; ++q) {
    if (!words.SkipToInBlock("-l")) {
      return words.Refuse(
          FormatText("the model block ends after %d of its %d QTL lines", q, count));
    }
    if (!ReadQtlLine(words, data, qtl[q])) return 0;
  }
  int pairsRead = 0;
  if (!ReadPairLines(words, count, pairsRead, pairs)) return 0;
  qtlCount = count;
  pairCount = pairsRead;
  return 1;
}

// Whether a line holds the word that ends a model block.
bool HoldsBlockEnd(const std::string& line) {
  int at = -1;
  for (std::string word = GetNextToken(at, line); !word.empty(); word = GetNextToken(at, line)) {
    if (word == ModelTextWords::kBlockEnd) return true;
  }
  return false;
}

// Replaces the `index`-th word of the line (the line's first word is word 0)
// by the text, keeping everything around it; false when the line has fewer
// words.
bool ReplaceWord(std::string& line, int index, const std::string& text) {
  size_t at = 0;
  for (int word = 0;; ++word) {
    while (at < line.size() && IsTokenWhitespace(line[at])) ++at;
    if (at == line.size()) return false;
    size_t end = at;
    while (end < line.size() && !IsTokenWhitespace(line[end])) ++end;
    if (word == index) {
      line.replace(at, end - at, text);
      return true;
    }
    at = end;
  }
}

}  // namespace

int PositionToInterval(double position, int chromosome, int& leftMarker, double& rLeft,
                       double& rRight, const CSourceData& data, OnMarker onMarker) {
  const bool haldane = IsHaldane(data);
  leftMarker = 0;
  rLeft = 0.0;
  rRight = 0.0;
  const int n =
      chromosome >= 0 && chromosome < data.m_chromosomeCount ? data.m_markerCounts[chromosome] : 0;
  if (n == 0) return haldane ? 0 : 1;
  const std::vector<CMarkerInfo>& markers = data.m_markers[chromosome];
  // A chromosome of one marker: both flanks are that marker.
  int k = n == 1 ? 0 : n - 1;
  for (int i = 1; i < n; ++i) {
    if (markers[i].m_position > position) {
      k = i;
      break;
    }
  }
  const double left = markers[n == 1 ? 0 : k - 1].m_position;
  double dL = (position - left) * 0.01;
  double dR = (markers[k].m_position - position) * 0.01;
  if (onMarker == OnMarker::kMoveIntoInterval && std::fabs(dL) < 0.0001) {
    dL += 0.001;
    dR -= 0.001;
  }
  if (onMarker == OnMarker::kMoveIntoInterval && std::fabs(dR) < 0.0001) {
    dL -= 0.001;
    dR += 0.001;
  }
  leftMarker = n == 1 ? 1 : k;
  rLeft = RecombinationFraction(dL, haldane);
  rRight = RecombinationFraction(dR, haldane);
  return haldane ? 0 : 1;
}

double IntervalToPosition(int chromosome, int marker, double rLeft, const CSourceData& data) {
  if (!IsMarker(data, chromosome, marker)) return 0.0;
  return data.m_markers[chromosome - 1][marker - 1].m_position +
         100.0 * MapDistance(rLeft, IsHaldane(data));
}

bool WriteMimModelFile(int traitIndex, int qtlCount, const CMimQtlRow* qtl, int pairCount,
                       const CMimEpistasisRow* pairs, const CSourceData& data, double logLikelihood,
                       double bic, const std::string& fileName) {
  std::ofstream file = CreateTextFile(fileName.empty() ? kMimModelFileName : fileName);
  const std::string traitName = traitIndex >= 0 && traitIndex < data.TraitsInMemory()
                                    ? data.m_traits[traitIndex].m_name
                                    : std::string();
  std::string text = std::string(kFileHeading) + kModelBlockStart;
  text += FormatText("-t     %d   is the number of traits\n#\n#\n", data.m_traitCount);
  text += FormatText("#\n-p     %f    %f    is the model's log likelihood and BIC value\n#\n#\n#\n",
                     logLikelihood, bic);
  text += FormatText("-k     %d\n", qtlCount);
  text += FormatText("# for trait -named %s which is -number  %d\n#\n", traitName.c_str(),
                     traitIndex + 1);
  text +=
      "#      #  .  .Chrom.    .Markr.    .RecombiL.    .RecombiR.    .Additive.    "
      ".Dominance\n";
  for (int q = 0; q < qtlCount; ++q) text += QtlLine(q, qtl[q], data);
  text += "#\n#   QTL1   QTL2   Type       Value\n";
  for (int k = 0; k < pairCount; ++k) text += PairLines(pairs[k]);
  text += kModelBlockEnd;
  file << text;
  file.close();
  return !file.fail();
}

int ReadMimModelFile(const CSourceData& data, int& qtlCount, CMimQtlRow* qtl, int& pairCount,
                     CMimEpistasisRow* pairs, const std::string& fileName,
                     std::string* problem) {
  qtlCount = 0;
  pairCount = 0;
  ModelTextWords words(ReadTextFileChars(fileName), fileName);
  const int read = ReadModelFromQtlCount(words, data, qtlCount, qtl, pairCount, pairs);
  if (problem != nullptr) *problem = words.Problem();
  return read;
}

int ReadNewModelFile(int& qtlCount, CMimQtlRow* qtl, int& pairCount, CMimEpistasisRow* pairs,
                     const CSourceData& data, double* criteria, std::string* problem) {
  qtlCount = 0;
  pairCount = 0;
  criteria[0] = 0.0;
  criteria[1] = 0.0;
  ModelTextWords words(ReadTextFileChars(kNewModelFileName), kNewModelFileName);
  int read = 0;
  // The "-p" line belongs to the model block: one behind its end is none
  // of the model's.
  if (!words.SkipToInBlock("-p")) {
    if (words.AtBlockEnd()) words.Refuse("the model block ends before its log-likelihood \"-p\"");
  } else if (words.Double(criteria[0], "log-likelihood")) {
    // A model without a criterion value leaves its field empty: 0 then.
    if (!words.Double(criteria[1], "BIC")) {
      criteria[1] = 0.0;
      words.Forgive();
    }
    read = ReadModelFromQtlCount(words, data, qtlCount, qtl, pairCount, pairs);
  }
  if (problem != nullptr) *problem = words.Problem();
  return read;
}

bool UpdateNewModelFile(const std::vector<double>& effects, int mode) {
  std::remove(kOldNewModelFileName);
  if (std::rename(kNewModelFileName, kOldNewModelFileName) != 0) return false;
  TextLineFile old;
  if (!old.Open(kOldNewModelFileName)) return false;
  std::ofstream file = CreateTextFile(kNewModelFileName);
  size_t next = 0;
  const auto replace = [&](std::string& line, int word, const char* format) {
    if (next < effects.size()) ReplaceWord(line, word, FormatText(format, effects[next]));
    ++next;
  };
  // The lines are told apart as the reader tells its words apart: QTL lines
  // begin with "-l", pair lines with "-i", and the block ends with the line
  // that holds the word "-end", wherever it stands on it.
  std::string line;
  while (old.ReadLine(line)) {
    int at = -1;
    const std::string first = GetNextToken(at, line);
    if (first == "-l") {
      replace(line, 6, "%.7f");
      if (mode == 1) replace(line, 7, "%.7f");
    } else if (first == "-i") {
      replace(line, 4, "%.4f");
    }
    file << line << "\n";
    if (HoldsBlockEnd(line)) {
      file << "#\n";
      break;
    }
  }
  file.close();
  return !file.fail();
}
