/*
 * Builds the complete text of a source-data file from the wizard's data and writes it once the
 * data pass their checks. The Append functions each add one section to the same string, in a fixed
 * order, and refuse nothing themselves, so WriteSourceFile asks NewSourceFileProblem first. The
 * Problem functions return the empty text for data that can be written, and otherwise the first
 * message found, which ends the search.
 */
#include "import_export/new_source_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "dataset/mcd_tokens.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/repeated_names.h"
#include "import_export/import_files.h"
#include "import_export/new_file_map_input.h"
#include "import_export/new_file_raw_data.h"

namespace {

// The -missingtrait line and the trait rows both take this symbol; were they to differ, a missing
// value would no longer be marked as one.
constexpr const char* kWrittenMissingSymbol = ".";

void AppendMap(const CNewFileData& data, std::string& text) {
  static const char* const kUnits[] = {"cM", "M", "r"};
  text += "#FileID 1438801284\n#bychromosome\n";
  text += FormatText("-type %s\n", data.m_postype == 1 ? "interval" : "position");
  // The map function is held from 0 and written from 1: an m_mapfunc of 1 gives "-function 2".
  text += FormatText("-function %d\n", data.m_mapfunc + 1);
  // The clamp keeps the index inside the three unit names: a value of 5 is written as "r", -1 as
  // "cM".
  text += FormatText("-Units %s\n", kUnits[std::clamp(data.m_units, 0, 2)]);
  int maximum = 0;
  for (int c = 0; c < data.m_nchrom; ++c) maximum = std::max(maximum, data.m_nmarker[c]);
  text += FormatText("-chromosomes %d\n-maximum %d\n-named yes\n-start\n", data.m_nchrom, maximum);
  for (int c = 0; c < data.m_nchrom; ++c) {
    text += "-Chromosome " + data.m_chrlabel[c] + "\n";
    for (int k = 0; k < data.m_nmarker[c]; ++k)
      text += "  " + data.MarkerLabel(c, k) + " " +
              FormatFixedNumber(data.MarkerPosition(c, k), 10, 2, KeptDigits::kFirstSix) + "\n";
  }
  // Closes the map and opens the cross section, so the cross header has to be appended next.
  text += "-stop\n\n#bycross\n";
}

void AppendCrossHeader(const CNewFileData& data, std::string& text) {
  // The entries stand in the order of m_symbol, one for each genotype class, and end in the blanks
  // that part code and symbol: a first symbol "2" gives the row "AA    2   2".
  static const char* const kClasses[] = {"AA    2   ", "Aa    1   ", "aa    0   ",
                                         "A-   12   ", "a-   10   ", "--   -1   "};
  text += FormatText("-SampleSize %d\n", data.m_nind);
  text += "-Cross " + NewFileCrossText(data.m_crossidx, data.m_generation) + "\n";
  text += FormatText("-traits %d\n-otraits %d\n", data.m_ntrait, data.m_notrait);
  text += FormatText("-missingtrait %s\n-case yes\n-TranslationTable\n", kWrittenMissingSymbol);
  for (int g = 0; g < kGenotypeClassCount; ++g) text += kClasses[g] + data.m_symbol[g] + "\n";
}

void AppendIndividuals(const CNewFileData& data, std::string& text) {
  text += "-start individuals markers\n";
  for (int i = 0; i < data.m_nind; ++i)
    text += "  " + data.IndividualLabel(i) + "   " + data.Genotypes(i) + "\n";
  text += "-stop individuals markers\n";
}

// The table is turned compared with the individuals' block: each trait has one row, holding a
// value per individual in the order of that block.
void AppendTraits(const CNewFileData& data, std::string& text) {
  text += "-start traits\n";
  for (int t = 0; t < data.m_ntrait; ++t) {
    text += "  " + data.m_traitlabel[t] + "  ";
    for (int i = 0; i < data.m_nind; ++i) {
      const double value = data.TraitValue(i, t);
      // The test comes first because a missing value is held as a number and would otherwise be
      // written as one.
      text += IsMissingValue(value) ? std::string("  ") + kWrittenMissingSymbol + "  "
                                    : FormatFixedNumber(value, 0, 4, KeptDigits::kFirstSix) + "  ";
    }
    text += "\n\n";
  }
  text += "-stop traits\n";
}

void AppendOtherTraits(const CNewFileData& data, std::string& text) {
  if (data.m_notrait < 1) return;
  text += "-start otraits\n";
  for (int o = 0; o < data.m_notrait; ++o) {
    text += "  " + data.m_otraitlabel[o] + "  ";
    // An empty value adds only its blank, which leaves the row one token short.
    for (int i = 0; i < data.m_nind; ++i) text += data.OtherTraitValue(i, o) + " ";
    text += "\n\n";
  }
  text += "-stop otraits\n";
}

// Why a marker name cannot be written (a name the file cannot hold, or one
// given twice), or the empty text.
std::string MarkerNamesProblem(const CNewFileData& data) {
  // Both lists grow together, so one index finds a name and its place. They run over the whole
  // map: a name used on chromosome 1 and again on chromosome 3 counts as repeated.
  std::vector<std::string> names;
  std::vector<std::string> places;
  for (int c = 0; c < data.m_nchrom; ++c) {
    for (int k = 0; k < data.m_nmarker[c]; ++k) {
      names.push_back(data.MarkerLabel(c, k));
      places.push_back(FormatText("chromosome %d, marker %d", c + 1, k + 1));
      const std::string message = NameTokenMessage("marker", names.back(), "(step 3, " + places.back() + ")");
      if (!message.empty()) return message;
    }
  }
  const std::optional<RepeatedName> repeated = FindRepeatedName(names);
  if (!repeated) return {};
  return RepeatedMarkerMessage(names[repeated->second], places[repeated->first],
                               places[repeated->second]) +
         " of the new file's map. ";
}

// Why a name of a chromosome, individual, trait or other trait, or an
// other-trait value, cannot be written, or the empty text.
std::string OtherNamesProblem(const CNewFileData& data) {
  // Each loop below also tests this message, so the first problem stops the loops behind it and is
  // the one returned.
  std::string message;
  // The file names a chromosome without a name by its number.
  for (int c = 0; c < data.m_nchrom && message.empty(); ++c) {
    if (data.m_chrlabel[c].empty()) continue;
    message = NameTokenMessage("chromosome", data.m_chrlabel[c], FormatText("(step 2, chromosome %d)", c + 1));
  }
  for (int i = 0; i < data.m_nind && message.empty(); ++i)
    message = NameTokenMessage("individual", data.IndividualLabel(i), FormatText("(step 5, individual %d)", i + 1));
  for (int t = 0; t < data.m_ntrait && message.empty(); ++t)
    message = NameTokenMessage("trait", data.m_traitlabel[t], FormatText("(step 5, trait %d)", t + 1));
  for (int o = 0; o < data.m_notrait && message.empty(); ++o) {
    message = NameTokenMessage("other-trait", data.m_otraitlabel[o], FormatText("(step 5, other trait %d)", o + 1));
    // A value never sent is empty: the read-back refuses the file then.
    for (int i = 0; i < data.m_nind && message.empty(); ++i) {
      if (data.OtherTraitValue(i, o).empty()) continue;
      message = ValueTokenMessage(data.OtherTraitValue(i, o),
                                  FormatText("of other trait %s, individual %d (step 5)",
                                             data.m_otraitlabel[o].c_str(), i + 1));
    }
  }
  return message;
}

}  // namespace

std::string NewSourceFileText(const CNewFileData& data) {
  std::string text;
  AppendMap(data, text);
  AppendCrossHeader(data, text);
  AppendIndividuals(data, text);
  AppendTraits(data, text);
  AppendOtherTraits(data, text);
  text += "-quit\n-end\n";
  return text;
}

std::string NewSourceFileProblem(const CNewFileData& data) {
  // The symbols are checked before the genotypes because the genotypes are compared with them.
  std::string message = GenotypeSymbolsProblem(data.m_symbol);
  if (message.empty()) message = GenotypesProblem(data);
  if (message.empty()) message = MarkerNamesProblem(data);
  if (message.empty()) message = OtherNamesProblem(data);
  return message;
}

ImportOutcome WriteSourceFile(const CNewFileData& data) {
  if (std::string problem = NewSourceFileProblem(data); !problem.empty())
    return ImportOutcome::Failed(std::move(problem));
  return WriteReadSourceFile(data.m_path, NewSourceFileText(data));
}

// Unlike the file, the grid has four decimals whatever the size: 0.00001234 shows as 0.0000, while
// AppendTraits keeps its digits.
std::string TraitValueCellText(double value) {
  return IsMissingValue(value) ? "  .    " : FormatText("%.4f ", value);
}
