#pragma once
// The export dialog's choices apart from its window: the names of the target
// files of each form, the lists it offers (the other-trait values whose
// individuals can be left out, all chromosomes, the first traits), and the
// trait selection it reads.

#include <string>
#include <vector>

class CSourceData;

// The forms of the export, in the order of the dialog's radio buttons.
enum class ExportForm {
  kInp = 0,                     // map and cross sections in the source-data grammar
  kSuiteOut = 1,                // Linkgen's map and Popugen's cross files
  kExcel = 2,                   // a workbook
  kWithoutOtherTraitValue = 3,  // ".mcd" without the individuals of one other-trait value
  kReversedChromosomes = 4,     // ".mcd" with chosen chromosomes reversed
  kSelectedTraits = 5,          // ".mcd" with the chosen traits only
};

// The names the dialog proposes for a base name: the map and cross files
// ("M<base>.inp" and "C<base>.inp"; "<base>.map" and "<base>.cro"), or the one
// file ("<base>.xls", "<base>-delot.mcd", "<base>-rchr.mcd",
// "<base>-stt%.3d.mcd" with the selection file's number); `second` is empty
// for the one-file forms.
struct ExportNames {
  std::string first;
  std::string second;
};
ExportNames ExportTargetNames(ExportForm form, const std::string& base, int selection_number);

// "1,2,...,c": every chromosome.
std::string AllChromosomesText(int chromosomes);
// True when the text of the "Chrom. Number:" box names chromosomes to
// reverse: one or more entries, between commas or blanks, each a whole
// number from 1 to `chromosomes`; otherwise `why` names the box and the
// first entry it refuses ("Chrom. Number: \"2x\" is not a whole number from
// 1 to 4.").
bool ReversedChromosomeListValue(const std::string& text, int chromosomes, std::string& why);
// "1-t" with t the number of traits, at most 120.
std::string FirstTraitsText(int traits);

// One flag per trait (0 or 1) for a selection. A selection that begins with a
// digit is a comma-separated list of trait numbers n and ranges a-b (from 1;
// a range from a above b selects nothing); anything else is a list of trait
// names separated by white space, each selecting the first trait of that
// name compared without letter case. Empty items, a range without its second
// number, numbers outside 1 to t and names of no trait select nothing.
std::vector<int> ParseTraitSelection(const std::string& selection,
                                     const std::vector<std::string>& trait_names);

// The entries "(k)name--(value)" of the other-trait values: for each other
// trait k (from 1) in order, its distinct values in order of first
// appearance (the first 50), when it has at least two; the first 100 in all.
std::vector<std::string> CollectOtherTraitValues(const CSourceData& data);

// The names of every trait of the data set (also of a large trait set).
std::vector<std::string> ExportTraitNames(const CSourceData& data);
