// "NewModel.txt" as the half-sib searches write it.

#include <cstdio>
#include <ctime>

#include "analyses/mim/half_sib/half_sib_mim.h"
#include "analyses/mim/mim_model_text.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"

namespace {

// Large trait sets keep their names in a list of their own, so the lookup has to follow
// m_largeTraitSet. An index outside the chosen list gives an empty name, and the model file is
// still written.
std::string TraitName(const CSourceData& source, int trait) {
  if (source.m_largeTraitSet) {
    return trait >= 0 && trait < static_cast<int>(source.m_allTraitNames.size())
               ? source.m_allTraitNames[trait]
               : std::string();
  }
  return trait >= 0 && trait < static_cast<int>(source.m_traits.size())
             ? source.m_traits[trait].m_name
             : std::string();
}

// "13:32:19 on Tuesday, 18 September 2007", in English whatever the locale.
std::string TimeText(std::time_t when) {
  // Indexed directly by tm_wday and tm_mon, which count from 0 at Sunday and January, so the order
  // of both tables is fixed.
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  std::tm t{};
  localtime_r(&when, &t);
  // tm_year counts from 1900, so 107 prints as 2007. The hour is that of the machine's time zone.
  return FormatText("%02d:%02d:%02d on %s, %02d %s %d", t.tm_hour, t.tm_min, t.tm_sec,
                    kDays[t.tm_wday], t.tm_mday, kMonths[t.tm_mon], t.tm_year + 1900);
}

}  // namespace

void WriteNewModelFile(int trait, const CSourceData& source, double logLikelihood, int count,
                       const int* chromosomes, const double* positions,
                       std::span<const double> additive, std::optional<double> criterion,
                       std::time_t when) {
  // Mode "w" empties an earlier model file. When the open fails nothing is written, and the void
  // return gives the caller no sign of it.
  std::FILE* out = std::fopen(kNewModelFileName, "w");
  if (out == nullptr) return;
  std::string text =
      "#       71450316   -filetype Locigen.out \n"
      "#\n"
      "#\tQTL Veltrixian v. 1.15c, May 2001\n"
      "#\tThis output file (NewModel.txt) was created by Mulscan...\n"
      "#\n";
  text += "#\tIt is " + TimeText(when) + "\n";
  text += "#\n#\n#\n#\n";
  text += kModelBlockStart;
  text += FormatText("-t     %d   is the number of traits\n", trait + 1);
  text += "#\n#\n";
  // The temporary text behind c_str() lives until the end of this full statement, which is long
  // enough for FormatText to read it.
  text += FormatText("-p     %10.4f    %s    is the model's log likelihood and BIC value\n",
                     logLikelihood, criterion ? FormatText("%.4f", *criterion).c_str() : "");
  text += "#\n#\n\n";
  text += FormatText("-k    %d\n", count);
  // Traits, and below them QTL and chromosomes, are counted from 0 in memory and from 1 in the
  // file: trait 0 is written as number 1.
  text += FormatText("# for trait -named %s which is  -number     %d\n",
                     TraitName(source, trait).c_str(), trait + 1);
  text += "#\n";
  text += "#      #  ..Chrom..Markr.    .RecombiL.    .RecombiR.    .Additive.    .Dominance\n";
  for (int q = 0; q < count; ++q) {
    // These defaults stand when the chromosome index is out of range: the row is still written,
    // with marker 1 and both recombination values 0, so the file has as many rows as the count on
    // the -k line.
    int marker = 1;
    double rLeft = 0.0;
    double rRight = 0.0;
    if (chromosomes[q] >= 0 && chromosomes[q] < source.m_chromosomeCount) {
      PositionToInterval(positions[q], chromosomes[q], marker, rLeft, rRight, source,
                         OnMarker::kKeep);
    }
    // The additive span may be shorter than the QTL list; QTL past its end get effect 0. Dominance
    // is fixed text in the row, always 0.0000.
    const double effect = q < static_cast<int>(additive.size()) ? additive[q] : 0.0;
    text += FormatText("-l     %d      %d      %d      %f     %f     %.7f        0.0000\n", q + 1,
                       chromosomes[q] + 1, marker, rLeft, rRight, effect);
  }
  // The heading of the pair table is written without rows, as this function takes no epistatic
  // effects.
  text += "#\n#   QTL1   QTL2   Type       Value  \n";
  text += kModelBlockEnd;
  std::fputs(text.c_str(), out);
  std::fclose(out);
}
