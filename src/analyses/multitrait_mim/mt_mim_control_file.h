#pragma once
// The control file of a multi-trait MIM analysis: the settings kept from one
// use of the parameter dialog to the next. Numbers in the file are 1-based
// (population, trait, chromosome, QTL and effect numbers are the settings'
// indexes plus 1). The populations behind "-populations" are the data set's;
// every other population number is that of a selected population.
//
//   -populations P n1 n2 ...
//   #population-1#
//   -traits T t1 t2 ...
//   -qtls m c1 x1 c2 x2 ...      (positions "%.2f"; an open slot is 0 0.00)
//   -epis a q11 q12 q21 q22 ...
//   #population-2#  ...
//   -pvsltest k
//   -p population count q1 q2 ...   (one line per pleiotropy test)
//   -gqtltest n
//   -str1   p t e   p t e   ...      (the tests' first effects, when n > 0)
//   -str2   p t e   ...              (their second effects)
//   -end

#include <istream>
#include <optional>
#include <string>

#include "analyses/multitrait_mim/mt_mim_file_numbers.h"
#include "analyses/multitrait_mim/mt_mim_settings.h"

class CSourceData;

// The control-file name the Method menu's dialog uses, and the names of the
// files a source's own analysis uses (after the source's name).
inline constexpr char kMtMimControlFileName[] = "MTMIM-CONTROL-FILE.txt";
inline constexpr char kMtMimControlFileSuffix[] = "-MTMIMControl.txt";

// The settings as the control file holds them.
std::string FormatMtMimControlFile(const MtMimSettings& settings);

// Writes the settings to the file; the empty text, or the message
// "Veltrixpad cannot create the file <path>. " when the file cannot be
// created (nothing is written then).
std::string WriteMtMimControlFile(const MtMimSettings& settings, const std::string& path);

// The control file of a new analysis: population 1 with its traits 1 and 2
// and one QTL on chromosome 1, 5.25 cM past the data set's first marker
// ("%7.2f"; at the chromosome's last marker when it is shorter, so that the
// file reads back), no pairs and no tests. Returns as WriteMtMimControlFile.
std::string WriteDefaultMtMimControlFile(const CSourceData& source, const std::string& path);

// Reads the settings from the file's white-space separated tokens, in the
// writer's order; keywords are taken as they come, except "-epis", which may
// be missing. The open-slot flags are cleared first. A chromosome number
// below 0 ends its QTL list and a first QTL of -1 ends its pair list: that
// slot and the later ones are open and the matching flag is set. The
// population and trait counts are lowered to the data set (the surplus
// numbers are passed over); a file cut short leaves the rest read as 0.
// Anything else the settings cannot hold is refused, and the settings stay
// as they were: a token that is not a number, a count beyond its list (20
// QTL, 200 pairs, 20 pleiotropy tests of up to 20 QTL, 100 genome-wide
// tests), a population or trait number outside the data set, a chromosome
// number above its chromosomes, a QTL position off its chromosome's markers
// (beyond the rounding of "%.2f"), a pair QTL outside its population's QTL,
// a pair of a QTL with itself, and pleiotropy QTL or genome-wide test
// populations, traits and effects (the main effects of the population's QTL
// and one per listed pair) that the settings read do not have. The refusal
// is an MtMimFileRefusal "<fileName>, line <n>: <what>", which names the
// place of a refused number of the lists.
void ReadMtMimControlFile(std::istream& in, const std::string& fileName, const CSourceData& source,
                          MtMimSettings& settings);

// The refusal ReadMtMimControlFile gives the settings as the writer puts
// them in a control file (its message names the settings' control file);
// nothing when they read back. The dialog keeps and saves no settings that
// it refuses.
std::optional<MtMimFileRefusal> MtMimControlFileRefusal(const MtMimSettings& settings,
                                                        const CSourceData& source);
