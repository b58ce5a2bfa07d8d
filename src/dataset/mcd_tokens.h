#pragma once
// The symbols a source-data (".mcd") file can hold. The reader takes its
// symbols as tokens of a text from which comments, backquotes and commas
// have been taken out, so a symbol reads back as written only when it is one
// such token: not empty, without white space or control characters, without
// a comma (read as a point) or a backquote (dropped), and without "//" or
// "/*" (which begin comments). Every route that writes a symbol into a new
// file checks it here first.

#include <string>

// Why the symbol cannot stand in a source-data file ("it is empty", "it
// holds a blank", ...), or the empty text when it can.
std::string McdSymbolProblem(const std::string& symbol);

// "The genotype symbol '<symbol>' <place> cannot be written to a source data
// file: <problem>. ", or the empty text when the symbol can be; the place
// says where the symbol came from ("of Aa (line 10 of <x.csv>)").
std::string GenotypeSymbolMessage(const std::string& symbol, const std::string& place);

// The same for the symbol of a missing trait value ("The missing-trait
// symbol ...").
std::string MissingSymbolMessage(const std::string& symbol, const std::string& place);
