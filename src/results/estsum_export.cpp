// The estimate-summary export ("Save as ESTSUM File..."): the QTL of the
// result's QTL information with their profile statistics, then the same QTL
// as a model between "-start model" and "-end model" that the engine reads.

#include <ctime>

#include "foundation/date_text.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/result_exports.h"

namespace {

// The QTL of trait t in file order: chromosome by chromosome.
struct TraitQtl {
  // Counted from 0; the export prints it plus one.
  int chromosome;
  QtlInfoRecord qtl;
};
// Both parts of the export take their QTL from here, so the order and the numbers agree between
// them. The list is empty when the result's QTL flag is not 1 or when it holds no QTL lists for
// trait t. The trait is still written then, with a count of 0.
std::vector<TraitQtl> QtlOfTrait(const CMappingResult& result, int t) {
  std::vector<TraitQtl> list;
  if (result.m_qtlflag != 1 || t >= static_cast<int>(result.m_qtls.size())) return list;
  for (int c = 0; c < static_cast<int>(result.m_qtls[t].size()); ++c)
    for (const QtlInfoRecord& qtl : result.m_qtls[t][c]) list.push_back({c, qtl});
  return list;
}

// Writes the lines that open a trait's block in both parts. A trait beyond the stored names passes
// an empty name to TraitNameToken together with its index. The index counts from 0 and the file
// from 1: t = 0 with two QTL gives "-k     2" and "-number     1".
std::string TraitHead(const CMappingResult& result, int t, int count) {
  const std::string name =
      TraitNameToken(t < static_cast<int>(result.m_traitnames.size()) ? result.m_traitnames[t] : "", t);
  return FormatText("#\n#\n-k     %d\n# for trait -named %s which is -number     %d\n#\n", count,
                    name.c_str(), t + 1);
}

void AppendSummary(std::string& text, const CMappingResult& result) {
  text += FormatText(
      "#\n#\n# The following is for hypothesis test 10 and Intscan model 6\n#\n"
      "# Here is the data on the QTLS...\n#\n-t     %d   is the number of traits\n",
      result.m_tnum);
  // Runs over the result's trait count, not over the stored lists, so the number of blocks matches
  // the "-t" line above.
  for (int t = 0; t < result.m_tnum; ++t) {
    const std::vector<TraitQtl> list = QtlOfTrait(result, t);
    text += TraitHead(result, t, static_cast<int>(list.size()));
    text +=
        "#      #  ..Chrom..Markr.    .Position.   .LOD Score.    .Additive.    .Dominance.      "
        ".R2.          .TR2.        .S.\n";
    // Starts again for each trait, so QTL numbers are unique only within their trait.
    int number = 0;
    for (const TraitQtl& entry : list) {
      // The stored QTL has its position and effects; the marker, the likelihood ratio and the R2,
      // TR2 and S values come from the profile point looked up for that position.
      const ProfilePointFacts point =
          FindProfilePoint(result, t, entry.chromosome, entry.qtl.position);
      // The columns follow the heading written above, so the two must be changed together. The
      // likelihood ratio is divided to give the LOD score. Chromosome index 2 prints as 3, while
      // the marker is printed just as the lookup returned it.
      text += FormatText(
          "      %2d     %2d     %2d       %8.4f      %8.4f      %8.4f      %8.4f      %8.4f      "
          "%8.4f      %8.4f\n",
          ++number, entry.chromosome + 1, point.marker, entry.qtl.position, point.lr / kLrPerLod,
          entry.qtl.additive, entry.qtl.dominance, point.r2, point.tr2, point.s);
    }
    // Heading of the interaction table. No rows are written under it.
    text += "#\n#   QTL1   QTL2   Type       Value\n#\n";
  }
}

// Writes the same QTL again as "-l" lines, each placed by its recombination fractions with the
// flanking markers where the summary gives a position. Explanations and headings begin with '#';
// the trait count does too here ("#-t"), unlike in the summary. The "-start model" and "-end
// model" tokens must enclose all the trait blocks, since they mark the part that is read back.
void AppendModel(std::string& text, const CMappingResult& result) {
  text += FormatText(
      "#\n#\n#End of this block of information\n#\n"
      "#The following section is formatted just like an Locigen.out file.\n"
      "#If this is a part of an Estsum.out file, it is here just in case\n"
      "#you want to use it as input for Popugen or Intscan.   Otherwise,\n"
      "#the information between the start and end tokens is identical to\n"
      "#what has been written above.  If this is an Locigen.out file,\n"
      "#disregard this note.\n#\n"
      "#Below, those lines that start with a minus sign and an l (-l)\n"
      "#define loci, while those that start with a minus sign and an i (-i)\n"
      "#define epistatic interactions between the loci previously defined.\n"
      "#The loci must be defined before the interactions can be defined.\n"
      "#For some experimental designs, some interactions will be ignored.\n"
      "#\n-start model\n#\n# Here is the data on the QTLS...\n#\n"
      "#-t     %d   is the number of traits\n",
      result.m_tnum);
  for (int t = 0; t < result.m_tnum; ++t) {
    const std::vector<TraitQtl> list = QtlOfTrait(result, t);
    text += TraitHead(result, t, static_cast<int>(list.size()));
    text += "#      #  ..Chrom..Markr.    .RecombiL.    .RecombiR.    .Additive.    .Dominance\n";
    int number = 0;
    for (const TraitQtl& entry : list) {
      const int marker = FindProfilePoint(result, t, entry.chromosome, entry.qtl.position).marker;
      // Uses the marker found just above, the same one the line prints, so the fractions belong to
      // the interval named in the file.
      const FlankingFractions fractions =
          FlankingRecombination(result, entry.chromosome, marker, entry.qtl.position);
      text += FormatText("-l    %2d     %2d     %2d       %8.4f      %8.4f      %8.4f      %8.4f\n",
                         ++number, entry.chromosome + 1, marker, fractions.left, fractions.right,
                         entry.qtl.additive, entry.qtl.dominance);
    }
    text += "#\n#   QTL1   QTL2   Type       Value  \n#\n";
  }
  text += "#\n#\n#End of this block of information\n#\n-end model\n#\n";
}

}  // namespace

// Takes the time as an argument and does not read the clock, so a caller can ask for the text of a
// chosen moment. The file type line comes first, then the origin lines, the summary and the model.
std::string EstsumText(const CMappingResult& result, const std::string& program,
                       std::time_t when) {
  std::string text = "#      593808473   -filetype Estsum.out \n#\n";
  // Joined as plain text and not passed through FormatText, so a percent sign in the program's
  // name is not taken for a format.
  text += "#\t" + program + "\n";
  text += "#\tThis file was created by 'Save as ESTSUM File' in result graph window...\n#\n";
  text += "#\tThe creation date and time is at " + DateText(when) + "\n";
  AppendSummary(text, result);
  AppendModel(text, result);
  return text + "\n";
}

// Builds the whole text in memory before the file is written, stamped with the current time. It
// returns nothing and catches nothing, so an exception from either step goes to the caller.
void ExportEstsum(const CMappingResult& result, const std::string& program,
                  const std::string& path) {
  WriteTextFile(EstsumText(result, program, std::time(nullptr)), path);
}
