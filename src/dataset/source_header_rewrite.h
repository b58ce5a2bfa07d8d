#pragma once
// The basic-information edit of a source-data file: its header facts (the
// missing-trait symbol, the genotype translation table, the cross type with
// its generation, the map function, the position type and units) rewritten
// in the file's text. A changed value is written in front of the old one,
// followed by the line-comment mark "//", so the old value stays in the file
// as a comment; a changed map function rewrites the marker positions the
// same way.

#include <array>
#include <string>

class CSourceData;

// The header facts as the dialog shows and edits them.
struct BasicInfoChoices {
  // The cross list's index (0 "B1" ... 10 "T(B2)RF(n)"), -1 for a cross that
  // the list does not hold: such a cross stays as it is.
  int cross = -1;
  int generation = 2;
  std::string missing;
  std::array<std::string, 6> symbols;  // AA, Aa, aa, A-, a-, --
  // The map list's index (0 Haldane, 1 Kosambi, 2 Fixed), -1 for a map
  // function that the list does not hold: it stays as it is.
  int map_function = -1;
  int position_type = 0;  // 0 position, 1 interval
  int units = 0;          // 0 cM, 1 M, 2 recombination fractions
};

// The items of the dialog's map lists, by the choices' indexes.
inline constexpr std::array<const char*, 3> kMapFunctionItems = {"Haldane", "Kosambi", "Fixed"};
inline constexpr std::array<const char*, 2> kPositionTypeItems = {"Position", "Interval"};
inline constexpr std::array<const char*, 3> kUnitsItems = {"cent Morgan", "Morgan",
                                                           "Recombination"};

// The header rewrite's codes (which keyword a value is written behind).
enum HeaderValueCode {
  kMissingSymbolValue = 1,
  kFirstSymbolValue = 2,  // 2 AA ... 7 --
  kCrossValue = 8,
  kMapFunctionValue = 9,
  kPositionTypeValue = 10,
  kUnitsValue = 11,
};

// The cross list's index of a cross text (any case) and the generation it
// names ("sf3" 5 and 3); -1 and generation 2 for a cross outside the list.
int CrossTypeIndex(const std::string& cross, int& generation);
// The cross text of a list index and generation ("SF3"); "B1" for an index
// outside the list.
std::string CrossTypeName(int index, int generation);

// The position type as the data set's reader takes it from the text: the
// second word of the first line that begins with "-type" (comments aside),
// or "interval", which the reader reads where there is none.
std::string GetPositionType(const std::string& text);
// As GetPositionType for "-Units" (or "-units"; the reader takes any word
// that begins with "-Unit" or "-unit"), or "cM" when there is none.
std::string GetUnitsText(const std::string& text);
// The list indexes of a position type ("inter..." 1, as the reader reads
// intervals, else 0) and of a units text ("m" 1, "r" 2, else 0; any case).
int PositionTypeIndex(const std::string& type);
int UnitsIndex(const std::string& units);

// Writes " <value> //" into the line that the reader takes the code's value
// from: behind the first word of the first line that begins with its
// keyword as the reader finds it ("-Cross" and "-missing..." in that case,
// behind the "#bycross" line; a mention of the keyword in a comment line
// ahead of it is passed over), and for the translation table in front of
// the symbol column of the class's line. A text without such a line stays
// as it is: false.
bool InsertHeaderValue(std::string& text, const std::string& value, int code);

// Writes each marker's value "%8.4f // " (with its first six significant
// digits where four decimals do not hold them) in front of the old value of
// its line in the map block that the reader takes (behind the first line
// that begins with "-start" behind the "-named" line), from the data set's
// positions: distances to the next marker (0 for a chromosome's last) for
// the interval type, positions otherwise; in Morgans for units 1 and as
// recombination fractions of the distances under the data set's map
// function with its parameter for units 2.
void RewriteMarkerPositions(std::string& text, const CSourceData& data, int position_type,
                            int units);

// The dialog's start: the facts of the data set and of its file's text.
BasicInfoChoices ReadBasicInfo(const CSourceData& data, const std::string& text);

// The text with every changed fact written into it, or the empty text with
// the reason in `refusal`, where nothing is to be written. A new map
// function rewrites the marker values: Haldane's and Kosambi's take the
// positions converted through each interval's recombination fraction under
// the data set's map function (MapParameterProblem: its parameter in its
// range; each fraction below 0.5 and giving back its interval's length,
// FractionFallsShort); another keeps them. Units that become
// recombination fractions, with a new map function or without, rewrite
// each interval as its fraction under the data set's function (the type
// "Interval", the positions ascending, each fraction at most 0.5: an
// unlinked interval is 0.5). Otherwise a new position type or units
// relabels the values as they stand. Whatever changed, the text is read as
// the data set's file is read when it opens, and is refused where it would
// no longer be read, or, for a half-sib data set, where its probability grid
// would no longer fit the positions it gives (HalfSibGridEditRefusal); so is
// a rewrite of the values for a map function, type or units that the file
// has no line for, and a new cross type, missing-trait symbol or genotype
// symbol that the file has no line for or would read as before. The
// refusals of the choices name them ("Changing the position type to
// "Interval" is refused, ..."). The data set's marker positions are
// converted where they are (and it then states the new function).
std::string RewriteSourceHeader(const std::string& text, CSourceData& data,
                                const BasicInfoChoices& choices, std::string& refusal);
