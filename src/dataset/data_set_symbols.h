#pragma once
// The genotypes of a source-data text read beside a data set (a further
// population's file, a simulated replicate) in the data set's symbols. The
// text writes each genotype with the symbol of its own translation table,
// and the data set's analyses read every genotype with the data set's
// table: each is put in as the data set's symbol of the genotype it stands
// for.

#include <optional>
#include <string>
#include <vector>

#include "dataset/genotype_column.h"

class CSourceData;

// A genotype of the text that is none of its translation table's symbols.
struct GenotypeOutsideTable {
  std::string symbol;
  int chromosome = 0;  // from 0
  int marker = 0;      // from 0
  int individual = 0;  // from 0
};

struct DataSetGenotypes {
  // [chromosome][marker]: a genotype for each individual of the text.
  std::vector<std::vector<GenotypeColumn>> columns;
  // The first genotype outside the text's table (chromosome by chromosome,
  // marker by marker, individual by individual), if any.
  std::optional<GenotypeOutsideTable> firstOutside;
};

// Every genotype of `text`, which is on the map of `data`, as the data
// set's symbol of the genotype that it stands for in the text's table (the
// half-sib classes too when both are half-sib data). A genotype outside the
// text's table is put in as the data set's missing genotype, which is how
// the analyses read a symbol outside the data set's own table; kept as
// written it could be one of the data set's symbols and be read as that
// genotype.
DataSetGenotypes GenotypesInDataSetSymbols(const CSourceData& text, const CSourceData& data);
