#pragma once
// The source-data (".mcd") file that the new-file wizard writes from what it
// collected: the map by chromosome with each marker's position ("%10.2f"),
// the cross with its translation table, the genotypes individual by
// individual, the traits ("%.4f") and the other traits; a position or value
// whose decimals there do not hold its first six significant digits is
// written with those digits (KeptDigits::kFirstSix). A missing trait
// value is written "." and "-missingtrait" names ".", whatever symbol the
// raw files used, so the file reads back with those values missing.

#include <string>

#include "import_export/import_outcome.h"
#include "import_export/new_file_data.h"

// The file's text.
std::string NewSourceFileText(const CNewFileData& data);

// Why the data cannot make a source-data file: genotype symbols that cannot
// make its translation table (GenotypeSymbolsProblem), a genotype that is
// not one of them (GenotypesProblem), a name of a marker,
// chromosome, individual, trait or other trait, or an other-trait value, that
// the file cannot hold (mcd_tokens.h), or two markers of one name; the empty
// text when they can.
std::string NewSourceFileProblem(const CNewFileData& data);

// Writes the text to the data's path, unless NewSourceFileProblem refuses
// it (with its message, writing nothing), once the source-data reader has
// read it back as the document reads a file it opens: the text goes to a file beside
// the target (the path and "~"), which replaces a file of the target's name
// only when it reads. Fails with the reader's message ("<reason>, Wrong
// source file format, operation failed. ", or the header check's), writing
// nothing, or with "Veltrixpad cannot create the file <path>. ".
ImportOutcome WriteSourceFile(const CNewFileData& data);

// How the wizard's grids show a trait value: "%.4f ", or "  .    " when it is
// missing.
std::string TraitValueCellText(double value);
