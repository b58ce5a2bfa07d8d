#pragma once
// The new-file wizard's first three steps apart from their windows: the
// cross types with their genotype symbols, the coupling of the map settings,
// and the chromosome and marker data sent from the bulk-data edit window
// (white-space separated tokens over all lines, taken only at the exact
// count).

#include <array>
#include <string>
#include <vector>

#include "import_export/new_file_data.h"

// The cross types in the order of the first step's list: "B1", "B2", "Ri0",
// "Ri1", "Ri2", "SFn", "RFn", "T(B1)SFn", "T(B1)RFn", "T(B2)SFn", "T(B2)RFn".
const std::vector<std::string>& NewFileCrossNames();

// The cross as the source file names it: "B1" ..., "SF7", "T(B2)RF3" (the n
// of the last six is the generation).
std::string NewFileCrossText(int cross_index, int generation);

// The genotype symbols a cross type starts with, which of their fields the
// user may change, and whether the generation applies. The fields that do
// not apply hold the placeholders "*1", "*2" and "*3"; the class that stands
// for a missing genotype holds "*".
struct CrossSymbols {
  std::array<std::string, kGenotypeClassCount> symbols;
  std::array<bool, kGenotypeClassCount> editable;
  bool generation = false;
};
CrossSymbols GenotypeSymbolsOfCross(int cross_index);

// Why the six genotype symbols (AA, Aa, aa, A-, a-, --) of step 1 cannot
// make the translation table of a source-data file: a symbol the file cannot
// hold (an empty one among them), or two classes sharing one (the file would
// read every genotype of the second class as the first); the empty text when
// they can (TranslationSymbolsMessage).
std::string GenotypeSymbolsProblem(const std::array<std::string, kGenotypeClassCount>& symbols);

// The map settings whose choice changes the others.
enum class MapSetting { kFunction, kPositionType, kUnits };

// Applies the coupling after the user changed one setting: a Fixed map
// function gives intervals in recombination fractions; positions, cM or
// Morgans leave Fixed for Haldane; recombination fractions need Fixed
// intervals, and Haldane or Kosambi leave them for cM.
void CoupleMapSettings(MapSetting changed, int& map_function, int& position_type, int& units);

// "Number of data in Edit Window is too many, should be %d.     ", "... is not
// enough, ..." when the count differs from the expected one; empty when equal.
std::string EditWindowCountMessage(int found, int expected);

// The chromosome labels (with labels) and marker numbers of every chromosome
// in order. Returns the message that refuses the text (wrong count, a marker
// number outside 0 to 500) with nothing stored, or the empty text after
// storing it.
std::string SendChromosomeData(CNewFileData& data, const std::string& text, bool with_labels);

// The step of chromosome data is complete when the last chromosome has
// markers.
bool ChromosomeDataComplete(const CNewFileData& data);

// The marker labels, or the positions (decimal numbers by their leading
// number), of every marker in map order. Returns the count message, or the
// message that refuses a position a map cannot hold (PositionProblem), with
// nothing stored; or the empty text after storing them.
std::string SendMarkerData(CNewFileData& data, const std::string& text, bool positions);

// Why a marker position, in the data's position type and units, cannot
// stand in a map: it is not finite, a position lies outside -10000 to 10000
// cM (-100 to 100 Morgans), an interval is negative, or a recombination
// fraction lies outside 0 to below 0.5; the empty text when it can.
std::string PositionProblem(const CNewFileData& data, double position);

// True when the first or second position of chromosome 1 is not 0.0: the
// positions have been given.
bool HasPositions(const CNewFileData& data);

// Texts of the wizard's grids: a chromosome's marker labels each followed by
// one blank, and its positions each as "%5.1f " joined, leading blanks
// removed.
std::string MarkerLabelsText(const CNewFileData& data, int chromosome);
std::string MarkerPositionsText(const CNewFileData& data, int chromosome);

// A token read as an integer by its leading number, as the C library reads
// it: text that does not start with a number gives 0.
int LeadingInteger(const std::string& token);
