#pragma once
// The mapping engine's map and cross files made into source-data (".mcd")
// text. The callers read the input files whole and write the text returned.

#include <functional>
#include <string>

#include "import_export/import_outcome.h"

// Joins a map section and a cross section that are already in the
// source-data grammar (the map and cross parts the export writes, or the
// engine's "map.inp" and "cross.inp"): an engine header line of the map
// without "#FileID" becomes a "#FileID" line and a "#bychromosome" line, the
// map's first "-quit" and "-end" go, the cross file's own first header line
// is commented out, and the cross part gets "-quit" and "-end" when it lacks
// them. Never fails.
std::string JoinMapAndCrossSections(std::string map_text, std::string cross_text);

// Rewrites a Linkgen text map (file type "Linkgen.out") and a Popugen cross
// text (file type "Popugen.out") as source-data text: a map of positions
// (each chromosome from the place of its first marker, row 0 of the
// interval table, on), the genotype codes unchanged (the translation table maps each code to itself),
// individuals named "I-1", "I-2", ..., traits and other traits by name; a
// map function that takes a parameter (5 to 8) keeps the map's "-p" value.
// The empty text when a line the conversion needs is missing; also when the
// cross text has no "-s" line or its individual blocks are shorter than its
// counts say, and then with the error "Wrong cross file format!". A count
// (chromosomes, markers of a chromosome, sample size, traits, other traits)
// that is not a whole number of at least 0 (1 for the chromosomes) fails
// with "<file>, line <n>: ..." naming the count and its text; the names
// are those the messages give the two files. A map that names two markers
// alike fails with a message naming both places. What no data set can
// hold fails with its file and line: a sample size below 1, a cross the
// reader does not know, a name or value a source-data file cannot hold
// (McdNameProblem, McdSymbolProblem), an interval or trait value that is
// no finite number ("." is a missing trait value), a marker whose code is
// "-2" (no score read) for every individual. A cross without traits needs
// no trait-name block. The text made is read back as the document opens a
// file, and what the reader refuses fails with its message.
ConvertedText ConvertSuiteFilesToSource(const std::string& map_text, const std::string& cross_text,
                                        const std::string& map_name = "the map file",
                                        const std::string& cross_name = "the cross file");

// What the conversion's messages call one of its texts, and where they say a
// line of it stands. Without `line_of_name`: "<file>, line <n>" of the text
// itself. A route whose texts the engine made from the user's own files
// (the MapMaker import) names such a file as `file` and gives, for a
// chromosome, marker or trait name, the 1-based line of that file that
// holds it (0 when none does); the messages then name that line, or the
// file alone, and never a line of the engine's text.
struct SuiteTextSource {
  std::string file;
  std::function<int(const std::string& name)> line_of_name;
};

// The same, with the messages' places given by the two sources.
ConvertedText ConvertSuiteFilesToSource(const std::string& map_text, const std::string& cross_text,
                                        const SuiteTextSource& map_source, const SuiteTextSource& cross_source);
