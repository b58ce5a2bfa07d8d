/*
 * Builds the summary report of a MIM model out of finished texts and carries test results between
 * those texts and the model. ReadTestAllEffects takes the LR values from the effect table into the
 * model's statistics, and PatchSummaryLods prints these statistics as LOD values into the model
 * text, so they have to be filled in before it runs. The graph section is made straight from the
 * effect table. Tables are found by their headings and read by line and word position, so a change
 * to their layout has to be followed here.
 */
#include "analyses/mim_workbench/mim_model_summary.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/text_scan.h"

namespace {

// LOD = LR x this factor in the summary's effect columns.
constexpr double kLrToLod = 0.217;

// The place in this list is the type number that also indexes a pair's statistics, so the order
// must stay AA, AD, DA, DD.
constexpr const char* kPairTypes[] = {"AA", "AD", "DA", "DD"};

constexpr char kDescription[] =
    "#    Multiple Interval Mapping (MIM) Model\r\n#\r\n"
    "#    Y = u + a(1)x(1) + ... + a(m)x(m) + b(1,2)x(1)x(2) + ... + b(m-1,m)x(m-1)x(m) + "
    "e\r\n#\r\n"
    "#    Y is trait value\t\t\t\tu is model mean\r\n"
    "#    m is number of QTL\t\t\ta(k) is main effect of QTL k\r\n"
    "#    -x(k) is indicate variable\t\tb(i,j) is epistatic effect between QTL i and QTL j\r\n"
    "#    e is residual variance\r\n#\r\n";

constexpr char kGenotypicValueNote[] =
    "\r\n\r\nGenotypic value (Equation 14) is fully detailed in \r\n      "
    "<Estimating the genetic architecture of quantitative traits, 1999, Genet Res 74: "
    "279-289>\r\n\r\n"
    "QTL-Effects  : QTL contribution that is the estimated genotypic value as a diviation from "
    "the population mean\r\n\r\n";

// The section of the model text that begins with `marker`: its first line,
// then every line up to and including one of asterisks (or to the end).
std::string Section(const std::string& modelText, const char* marker) {
  // The heading is taken from the marker onwards, without anything that stands before it on its
  // line. A text without the marker gives an empty section.
  const std::size_t at = modelText.find(marker);
  if (at == std::string::npos) return "";
  int position = static_cast<int>(at);
  std::string section = "\r\n            " + GetNextLine(position, modelText) + "\r\n\r\n";
  for (std::string line = GetNextLine(position, modelText); !line.empty();
       line = GetNextLine(position, modelText)) {
    section += line + "\r\n";
    if (line.starts_with("**********")) break;
  }
  return section;
}

// Gives -1 for any other word, by which the callers recognize lines that hold no pair effect.
int PairType(const std::string& name) {
  for (int type = 0; type < 4; ++type) {
    if (name == kPairTypes[type]) return type;
  }
  return -1;
}

// The words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  int position = -1;
  for (std::string word = GetNextToken(position, line); !word.empty();
       word = GetNextToken(position, line)) {
    words.push_back(word);
  }
  return words;
}

// Replaces the line's word `k` (from 1), when it has one.
void ReplaceWord(std::string& line, int k, const std::string& text) {
  std::size_t start = 0;
  for (int word = 1;; ++word) {
    // The carriage return counts as a blank, so it is never part of a word and stays at the line's
    // end.
    start = line.find_first_not_of(" \t\r", start);
    if (start == std::string::npos) return;
    // The last word may have no blank behind it; the search then finds nothing and the line's
    // length serves as the end.
    const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
    if (word == k) {
      line.replace(start, end - start, text);
      return;
    }
    start = end;
  }
}

// The lines of a text, each without its line feed; joined again with line
// feeds, the text is the same.
std::vector<std::string> LinesOf(const std::string& text) {
  // A text that ends in a line feed gives an empty last line, which lets Joined put that line feed
  // back.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    if (l > 0) text += '\n';
    text += lines[l];
  }
  return text;
}

// The index of the next line after `l` that holds anything but whitespace,
// or the line count.
std::size_t NextFilledLine(const std::vector<std::string>& lines, std::size_t l) {
  // The step comes before the test, so a call from the line count returns one more than it.
  // Callers therefore compare with the line count by order and not by equality.
  for (++l; l < lines.size() && IsBlankLine(lines[l]); ++l) {
  }
  return l;
}

}  // namespace

std::string SummaryHeading(int modelIndex, int traitIndex) {
  return FormatText("\nResult of MIM analysis for Model %d of Trait %d \n", modelIndex + 1,
                    traitIndex + 1);
}

bool UsesModelSummaryReport(const CSourceData& data, int qtlCount) {
  return (data.m_crossType.starts_with("SF") || data.m_crossType.starts_with("B")) &&
         qtlCount <= kSummaryReportMaxQtl;
}

std::string WriteModelSummary(const std::string& modelText, const std::string& effectTable,
                              const std::string& genotypeSummary) {
  int position = 0;
  std::string report = "#    " + GetNextLine(position, modelText);
  report += "\r\n#\r\n#           Davozar AVI Veltrixian V2.5\r\n#\r\n";
  std::string seventh;
  // Reads on from the title line through the second to the seventh line and keeps only the last of
  // them.
  for (int line = 0; line < 6; ++line) seventh = GetNextLine(position, modelText);
  report += seventh + "\r\n#\r\n";
  report += kDescription;
  report += std::string(95, '#') + "\r\n\r\n\r\n\r\n";
  report += "            Estimates of QTL positions, effects and interactions\r\n";
  report += std::string(117, '-') + "\r\n";
  report += effectTable + "\r\n\r\n";
  report += Section(modelText, "This is the Variance-Covariance Matrix.");
  report += Section(modelText, "Here are the R2 values");
  report += kGenotypicValueNote;
  report += genotypeSummary;
  return report;
}

void ReadTestAllEffects(const std::string& effectTable, MimModel& model) {
  const std::vector<std::string> lines = LinesOf(effectTable);
  // The first two lines are the table's heading, and a blank line ends the table.
  for (std::size_t l = 2; l < lines.size() && !IsBlankLine(lines[l]); ++l) {
    const std::vector<std::string> words = Words(lines[l]);
    if (words.size() < 5) continue;
    const double lr = std::atof(words[3].c_str());
    const std::string& type = words[4];
    if (type == "Additive" || type == "Dominant") {
      // The texts count QTL from 1 and the model from 0, so "2" is row 1. A number outside the
      // model is skipped.
      const int qtl = std::atoi(words[0].c_str()) - 1;
      if (qtl >= 0 && qtl < model.QtlCount()) model.qtl[qtl].statistics[type == "Additive" ? 0 : 1] = lr;
      continue;
    }
    const int kind = PairType(type);
    const int found = FindPair(model, std::atoi(words[1].c_str()) - 1, std::atoi(words[2].c_str()) - 1);
    if (kind >= 0 && found >= 0) model.pairs[found].statistics[kind] = lr;
  }
}

void PatchSummaryLods(std::string& modelText, const MimModel& model, bool f2) {
  std::vector<std::string> lines = LinesOf(modelText);
  std::size_t l = 0;
  while (l < lines.size() && lines[l].find("QTL(pair)     Type     Chrom") == std::string::npos) ++l;
  if (l == lines.size()) return;
  l = NextFilledLine(lines, l);  // the rule under the heading
  // Lines are matched to QTL by order alone: one line for each QTL, or two with f2, additive
  // before dominance. The model must hold its QTL in the order of the text.
  for (const CMimQtlRow& row : model.qtl) {
    if ((l = NextFilledLine(lines, l)) >= lines.size()) break;
    // An LR of 10 becomes 10 x 0.217 = 2.17. Only the sixth word is exchanged, and the blanks
    // around it stay.
    ReplaceWord(lines[l], 6, FormatText("%6.2f", row.statistics[0] * kLrToLod));
    if (!f2) continue;
    if ((l = NextFilledLine(lines, l)) >= lines.size()) break;
    ReplaceWord(lines[l], 6, FormatText("%6.2f", row.statistics[1] * kLrToLod));
  }
  for (l = NextFilledLine(lines, l); l < lines.size() && !lines[l].starts_with("----------");
       l = NextFilledLine(lines, l)) {
    const std::vector<std::string> words = Words(lines[l]);
    if (words.size() < 4) continue;
    const int kind = PairType(words[2]);
    // The second word has one character in front of its number, which is stepped over: with 3
    // behind it the QTL index is 2. The pair is found in either order.
    const int found =
        FindPair(model, std::atoi(words[0].c_str()) - 1, std::atoi(words[1].c_str() + 1) - 1);
    if (kind < 0 || found < 0) continue;
    ReplaceWord(lines[l], 4, FormatText("%7.3f", model.pairs[found].statistics[kind] * kLrToLod));
  }
  modelText = Joined(lines);
}

std::string GraphEffectSection(const std::string& effectTable, bool f2) {
  const std::vector<std::string> lines = LinesOf(effectTable);
  std::string section = "-startme\n";
  bool epistatic = false;
  for (std::size_t l = 2; l < lines.size() && !lines[l].starts_with("----------"); ++l) {
    std::vector<std::string> words = Words(lines[l]);
    if (words.size() < 2) continue;
    words.erase(words.begin());  // the row number
    // Counts words from 0 after the row number is gone, and gives 0 for a word the line lacks.
    const auto number = [&words](std::size_t k) {
      return k < words.size() ? std::atof(words[k].c_str()) : 0.0;
    };
    const auto word = [&words](std::size_t k) { return k < words.size() ? words[k] : ""; };
    if (words[1] == "X") {
      // QTL, "X", type, chromosome, position, effect, LR.
      const int qtl = std::atoi(words[0].c_str()) - 1;
      const int chromosome = static_cast<int>(number(3)) - 1;
      const double position = number(4);
      section += FormatText("%d %d %6.1f %f %f %s\n", qtl, chromosome, position, number(6),
                            number(5), word(2).c_str());
      if (!f2 || l + 1 >= lines.size()) continue;
      // The dominance line (QTL, "X", type, effect, LR), then the combined
      // test, which the graph leaves out.
      std::vector<std::string> dominance = Words(lines[++l]);
      if (!dominance.empty()) dominance.erase(dominance.begin());
      const auto at = [&dominance](std::size_t k) {
        return k < dominance.size() ? std::atof(dominance[k].c_str()) : 0.0;
      };
      // The dominance line has no chromosome or position of its own, so those of the additive line
      // are written again.
      section += FormatText("%d %d %6.1f %f %f %s\n", qtl, chromosome, position, at(4), at(3),
                            dominance.size() > 2 ? dominance[2].c_str() : "");
      // Together with the loop's own step this moves past the third line of the QTL.
      ++l;
      continue;
    }
    // QTL 1, QTL 2, type, effect, LR.
    if (!epistatic) section += "-endm\n";
    // The "-endm" line is written once, before the first pair; a table without pairs gets none.
    epistatic = true;
    // The -1 stands where a QTL line has its index and so tells the two kinds of line apart; the
    // LR again comes before the effect.
    section += FormatText("%d %d %d %f %f %s\n", -1, std::atoi(words[0].c_str()) - 1,
                          std::atoi(words[1].c_str()) - 1, number(4), number(3), word(2).c_str());
  }
  return section + "-ende\n";
}
