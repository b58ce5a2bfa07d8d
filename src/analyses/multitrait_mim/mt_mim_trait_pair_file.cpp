#include "analyses/multitrait_mim/mt_mim_trait_pair_file.h"

#include <optional>
#include <sstream>

#include "analyses/mim/mt_mim_data.h"
#include "analyses/multitrait_mim/mt_mim_file_positions.h"
#include "analyses/multitrait_mim/mt_mim_text_file.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"

namespace {

// The numbers of one trait-pair line: the QTL count, then a chromosome
// number and a position per QTL.
class PairLineNumbers {
 public:
  PairLineNumbers(std::istringstream& words, std::string file, int line)
      : words_(words), file_(std::move(file)), line_(line) {}

  int Whole(const char* what, int low, int high) {
    const std::string token = Token(what);
    const std::optional<int> number = WholeNumber(token);
    if (!number) Refuse(FormatText("the %s \"%s\" is not a whole number", what, token.c_str()));
    if (*number < low || *number > high) {
      Refuse(FormatText("the %s %d is not between %d and %d", what, *number, low, high));
    }
    return *number;
  }
  double Finite(const char* what) {
    const std::string token = Token(what);
    const std::optional<double> number = FiniteNumber(token);
    if (!number) Refuse(FormatText("the %s \"%s\" is not a finite number", what, token.c_str()));
    return *number;
  }
  [[noreturn]] void Refuse(const std::string& what) const {
    throw UserError(InputProblem(file_, line_, what));
  }

 private:
  std::string Token(const char* what) {
    std::string token;
    if (!(words_ >> token)) Refuse(FormatText("the %s is missing", what));
    return token;
  }

  std::istringstream& words_;
  std::string file_;
  int line_;
};

}  // namespace

std::string WriteDefaultTraitPairFile(const CSourceData& source, const std::string& path) {
  const auto name = [&](int t) {
    if (source.m_largeTraitSet) {
      return t < static_cast<int>(source.m_allTraitNames.size()) ? source.m_allTraitNames[t]
                                                                  : std::string();
    }
    return t < source.TraitsInMemory() ? source.m_traits[t].m_name : std::string();
  };
  std::string text = "#begin\n";
  text += FormatText("001 %s  %s 2 1 5.0 1 25.0\n", name(0).c_str(), name(1).c_str());
  text += "#end\n";
  return WriteMtMimTextFile(text, path);
}

std::string CopyTraitPairFile(const std::string& from, const std::string& to) {
  return WriteMtMimTextFile(ReadTextFileChars(from), to);
}

std::vector<MtMimTraitPairLine> ReadTraitPairLines(std::istream& in, const std::string& fileName,
                                                   const CSourceData& source, int start,
                                                   int maxQtl) {
  std::vector<MtMimTraitPairLine> lines;
  std::string text;
  int fileLine = 0;
  while (std::getline(in, text)) {
    ++fileLine;
    if (text.starts_with("#begin")) break;
  }
  for (int number = 1; std::getline(in, text) && !text.starts_with("#end"); ++number) {
    ++fileLine;
    if (number < start) continue;
    std::istringstream words(text);
    std::string label, name1, name2;
    if (!(words >> label >> name1 >> name2)) continue;
    MtMimTraitPairLine line;
    line.number = number;
    line.trait1 = FindTraitByName(source, name1);
    line.trait2 = FindTraitByName(source, name2);
    if (line.trait1 < 0 || line.trait2 < 0) continue;
    PairLineNumbers numbers(words, fileName, fileLine);
    line.qtl.count = numbers.Whole("QTL count", 0, maxQtl);
    for (int q = 0; q < line.qtl.count; ++q) {
      const int chromosome =
          numbers.Whole("chromosome number", 1, source.m_chromosomeCount) - 1;
      const double position = numbers.Finite("position");
      const std::string problem = QtlPositionProblem(source, chromosome, position, q);
      if (!problem.empty()) numbers.Refuse(problem);
      line.qtl.chrom[q] = chromosome;
      line.qtl.pos[q] = HeldOnChromosome(source, chromosome, position);
    }
    lines.push_back(line);
  }
  return lines;
}
