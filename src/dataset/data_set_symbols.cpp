/*
 * Translates genotypes between two symbol tables by way of the row they share: a symbol is looked
 * up in the text's table and replaced by the data set's symbol in the same row. The result has the
 * text's chromosomes, markers and individuals; neither input is changed.
 */
#include "dataset/data_set_symbols.h"

#include <cstddef>

#include "dataset/source_data.h"

namespace {

// The data set's symbol of the genotype that `symbol` stands for in the
// text's table; null when it stands for none.
const std::string* DataSetSymbol(const CSourceData& text, const CSourceData& data,
                                 const std::string& symbol) {
  const bool halfSib = text.m_halfSib == 1 && data.m_halfSib == 1;
  const int genotypes = halfSib ? kGenotypeSymbolCount : kTranslationTableRows;
  for (int g = 0; g < genotypes; ++g) {
    // The first matching row wins if the text's table uses one symbol twice.
    if (text.m_genotypeSymbols[g] == symbol) return &data.m_genotypeSymbols[g];
  }
  return nullptr;
}

}  // namespace

DataSetGenotypes GenotypesInDataSetSymbols(const CSourceData& text, const CSourceData& data) {
  const std::string& missing = data.m_genotypeSymbols[kTranslationTableRows - 1];
  const std::size_t n = static_cast<std::size_t>(text.m_sampleSize);
  DataSetGenotypes genotypes;
  genotypes.columns.resize(static_cast<std::size_t>(text.m_chromosomeCount));
  for (int c = 0; c < text.m_chromosomeCount; ++c) {
    for (int k = 0; k < text.m_markerCounts[c]; ++k) {
      const GenotypeColumn& written = text.m_markers[c][k].m_genotypes;
      GenotypeColumn& column = genotypes.columns[c].emplace_back();
      column.resize(n);
      for (std::size_t i = 0; i < n; ++i) {
        const std::string* symbol = DataSetSymbol(text, data, written[i]);
        // Only the first unknown symbol is recorded; the loop goes on, so the columns are complete
        // even then and the caller decides whether to accept them.
        if (!symbol && !genotypes.firstOutside) {
          genotypes.firstOutside = {written[i], c, k, static_cast<int>(i)};
        }
        column.Set(i, symbol ? *symbol : missing);
      }
    }
  }
  return genotypes;
}
