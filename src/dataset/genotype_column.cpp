/*
 * Stores each genotype as a small code into a table of symbols, and translates between the two.
 * Set looks the symbol up through CodeOf, which may append it to the table and first call Widen,
 * and PutCode then writes the code at the width now in force. Codes are positions in the table, so
 * symbols no longer used keep their entries until assign starts the table afresh.
 */
#include "dataset/genotype_column.h"

#include <algorithm>

GenotypeColumn::GenotypeColumn(const std::vector<std::string>& symbols) {
  resize(symbols.size());
  for (std::size_t i = 0; i < symbols.size(); ++i) Set(i, symbols[i]);
}

bool GenotypeColumn::Set(std::size_t i, std::string_view symbol) {
  bool added = false;
  // CodeOf runs before PutCode's body, so a widening it causes is complete before the code is
  // written. Index i must be below size(), as nothing here checks it.
  PutCode(i, CodeOf(symbol, added));
  return added;
}

void GenotypeColumn::PutCode(std::size_t i, std::uint32_t code) {
  if (m_width == 1) {
    m_codes[i] = static_cast<std::uint8_t>(code);
    return;
  }
  for (std::size_t b = 0; b < m_width; ++b, code >>= 8) {
    m_codes[i * m_width + b] = static_cast<std::uint8_t>(code & 0xff);
  }
}

namespace {

// The symbols of a column are a few bytes long: compared byte by byte, as a
// call of the C library's memcmp for each would cost more than the bytes.
bool SameSymbol(const std::string& known, std::string_view symbol) {
  if (known.size() != symbol.size()) return false;
  for (std::size_t b = 0; b < symbol.size(); ++b) {
    if (known[b] != symbol[b]) return false;
  }
  return true;
}

}  // namespace

std::uint32_t GenotypeColumn::CodeOf(std::string_view symbol, bool& added) {
  const auto known = std::find_if(m_symbols.begin(), m_symbols.end(),
                                  [symbol](const std::string& s) { return SameSymbol(s, symbol); });
  if (known != m_symbols.end()) return static_cast<std::uint32_t>(known - m_symbols.begin());
  // One byte numbers 256 symbols, 0 to 255: with 256 in the table, the next one gets code 256 and
  // needs two bytes.
  if (m_width < 4 && m_symbols.size() == std::size_t{1} << (8 * m_width)) Widen();
  m_symbols.emplace_back(symbol);
  added = true;
  return static_cast<std::uint32_t>(m_symbols.size() - 1);
}

void GenotypeColumn::Widen() {
  // size() and Code() both divide the bytes by m_width, so the count and the codes are taken
  // before the width changes.
  const std::size_t n = size();
  std::vector<std::uint32_t> codes(n);
  for (std::size_t i = 0; i < n; ++i) codes[i] = Code(i);
  m_width *= 2;
  m_codes.assign(n * m_width, 0);
  for (std::size_t i = 0; i < n; ++i) PutCode(i, codes[i]);
}

void GenotypeColumn::resize(std::size_t n) { m_codes.resize(n * m_width, 0); }

void GenotypeColumn::assign(std::size_t n, std::string_view symbol) {
  m_symbols.assign(1, std::string());
  m_codes.assign(n, 0);
  m_width = 1;
  const std::uint32_t code = CodeOf(symbol);
  // The fresh table gives the symbol code 0 or 1, so one byte a genotype suffices.
  std::fill(m_codes.begin(), m_codes.end(), static_cast<std::uint8_t>(code));
}

void GenotypeColumn::RemoveKeepingSize(std::size_t i) {
  if (i >= size()) return;
  const auto at = m_codes.begin() + static_cast<std::ptrdiff_t>(i * m_width);
  m_codes.erase(at, at + static_cast<std::ptrdiff_t>(m_width));
  m_codes.insert(m_codes.end(), m_width, 0);
}

void GenotypeColumn::InsertKeepingSize(std::size_t at, std::size_t k) {
  if (at > size()) return;
  const std::size_t bytes = m_codes.size();
  // Position `at` equal to size() is accepted: the zeros then go behind the last genotype and the
  // resize cuts them off again.
  m_codes.insert(m_codes.begin() + static_cast<std::ptrdiff_t>(at * m_width), k * m_width, 0);
  m_codes.resize(bytes);
}

std::vector<std::string> GenotypeColumn::Symbols(std::size_t n) const {
  std::vector<std::string> symbols;
  symbols.reserve(n);
  for (std::size_t i = 0; i < n; ++i) symbols.push_back((*this)[i]);
  return symbols;
}
