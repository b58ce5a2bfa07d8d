#pragma once
// GenotypeColumn: the genotypes of one marker, one per individual, each the
// symbol the file wrote. A genotype takes one byte, the number of its symbol
// in the column's table of distinct symbols (a data set uses a handful); a
// column that meets more symbols than one byte can number takes two bytes a
// genotype (then four), so that any symbols are kept as written. Number 0 is
// the empty symbol: a genotype never set is "".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class GenotypeColumn {
 public:
  GenotypeColumn() = default;
  // The symbols in their order.
  explicit GenotypeColumn(const std::vector<std::string>& symbols);

  std::size_t size() const { return m_codes.size() / m_width; }
  bool empty() const { return m_codes.empty(); }

  // Genotype i's symbol; the reference holds until the column next changes.
  const std::string& operator[](std::size_t i) const { return m_symbols[Code(i)]; }
  // True when the symbol is new to the column's table.
  bool Set(std::size_t i, std::string_view symbol);

  // Grows with empty genotypes or drops the last ones.
  void resize(std::size_t n);
  // n genotypes, each `symbol`.
  void assign(std::size_t n, std::string_view symbol);
  // Removes genotype i; the later ones move down and an empty one ends the
  // column, whose size stays.
  void RemoveKeepingSize(std::size_t i);
  // Puts k empty genotypes before genotype `at`; the later ones move up and
  // those beyond the end are dropped, so that the size stays.
  void InsertKeepingSize(std::size_t at, std::size_t k);

  // The first n symbols (n at most size()).
  std::vector<std::string> Symbols(std::size_t n) const;

 private:
  std::uint32_t Code(std::size_t i) const {
    if (m_width == 1) return m_codes[i];
    std::uint32_t code = 0;
    for (std::size_t b = m_width; b-- > 0;) code = code << 8 | m_codes[i * m_width + b];
    return code;
  }
  void PutCode(std::size_t i, std::uint32_t code);
  // The symbol's number; `added` true when it enters the table.
  std::uint32_t CodeOf(std::string_view symbol, bool& added);
  std::uint32_t CodeOf(std::string_view symbol) {
    bool added = false;
    return CodeOf(symbol, added);
  }
  // Doubles the bytes of every code.
  void Widen();

  std::vector<std::string> m_symbols{std::string()};  // [code] the symbol
  std::vector<std::uint8_t> m_codes;                  // m_width bytes a genotype, low byte first
  std::size_t m_width = 1;
};
