#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"

#include <sstream>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_file_numbers.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

// The next token of a trait-pair line; a missing one is refused.
std::string Token(std::istringstream& words, const MtMimFileNumbers& numbers, const char* what) {
  std::string token;
  if (!(words >> token)) numbers.Refuse(FormatText("the %s is missing", what));
  return token;
}

// Finds the line's two traits by their names. Returns why the line is
// skipped (a name is missing, or names no trait of the data set: the file
// may list the pairs of other data sets too; or a trait beyond those that
// the population fitted holds), empty when both are found.
std::string FindPairTraits(std::istringstream& words, const CSourceData& source, int population,
                           MtMimTraitPairLine& line) {
  int* const traits[] = {&line.trait1, &line.trait2};
  for (int k = 0; k < 2; ++k) {
    std::string name;
    if (!(words >> name)) return FormatText("the name of trait %d is missing", k + 1);
    *traits[k] = FindTraitByName(source, name);
    if (*traits[k] < 0) {
      return FormatText("the trait \"%s\" is no trait of the data set", name.c_str());
    }
    if (*traits[k] >= PopulationTraitCount(source, population)) {
      return FormatText("the trait \"%s\" is no trait of population %d", name.c_str(),
                        population + 1);
    }
  }
  return "";
}

// The QTL count and each QTL's chromosome and position of a pair line whose
// traits were found, each checked.
void ReadPairQtl(std::istringstream& words, const MtMimFileNumbers& numbers,
                 const CSourceData& source, int maxQtl, MtMimQtlList& qtl) {
  qtl.count = numbers.Within(Token(words, numbers, "QTL count"), "QTL count", 0, maxQtl);
  for (int q = 0; q < qtl.count; ++q) {
    const int chromosome = numbers.Within(Token(words, numbers, "chromosome number"),
                                          "chromosome number", 1, source.m_chromosomeCount) -
                           1;
    qtl.chrom[q] = chromosome;
    qtl.pos[q] = numbers.Position(Token(words, numbers, "position"), source, chromosome, q);
  }
}

}  // namespace

std::string TraitPairTraitsRefusal(const CSourceData& source) {
  const int traits = PopulationTraitCount(source, 0);
  return traits < 2 ? FormatText("A trait pair needs two traits, but the data set has %d. ", traits)
                    : std::string();
}

std::string WriteDefaultTraitPairFile(const CSourceData& source, const std::string& path) {
  if (std::string refusal = TraitPairTraitsRefusal(source); !refusal.empty()) return refusal;
  // The QTL at 5 and 25 cM, each held on chromosome 1's markers; a position
  // moved onto them is written with the two decimals the reader allows for.
  const auto position = [&](double x) {
    const double held = MtMimPositionOnChromosome(source, 0, x);
    return held == x ? FormatText("%.1f", x) : FormatText("%.2f", held);
  };
  std::string text = "#begin\n";
  text += FormatText("001 %s  %s 2 1 %s 1 %s\n", source.TraitName(0).c_str(),
                     source.TraitName(1).c_str(), position(5.0).c_str(), position(25.0).c_str());
  text += "#end\n";
  return WriteMtMimTextFile(text, path);
}

std::string CopyTraitPairFile(const std::string& from, const std::string& to) {
  return WriteMtMimTextFile(ReadTextFileChars(from), to);
}

void MtMimPairLineNumbers::Add(int number) {
  if (count++ == 0) first = number;
  last = number;
}

MtMimTraitPairLines ReadTraitPairLines(std::istream& in, const std::string& fileName,
                                       const CSourceData& source, int population, int start,
                                       int maxQtl) {
  MtMimTraitPairLines read;
  MtMimFileNumbers numbers(fileName);
  std::string text;
  int fileLine = 0;
  while (ReadTextLine(in, text)) {
    ++fileLine;
    if (text.starts_with("#begin")) break;
  }
  for (int number = 1; ReadTextLine(in, text) && !text.starts_with("#end"); ++number) {
    ++fileLine;
    if (IsBlankLine(text)) continue;
    read.held.Add(number);
    std::istringstream words(text);
    std::string label;
    words >> label;  // a line that is not blank has its label
    MtMimTraitPairLine line;
    line.number = number;
    const std::string skip = FindPairTraits(words, source, population, line);
    if (skip.empty()) read.naming.Add(number);
    if (number < start) continue;
    if (!skip.empty()) {
      line.skipped = InputProblem(fileName, fileLine, skip);
    } else {
      numbers.AtLine(fileLine);
      ReadPairQtl(words, numbers, source, maxQtl, line.qtl);
    }
    read.lines.push_back(line);
  }
  return read;
}
