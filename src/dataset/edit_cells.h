#pragma once
// The inputs of the edit operations: cell arrays from the data dialogs and
// text lines of whitespace-separated tokens. A cell or token that is not
// there reads as the empty text.

#include <locale>
#include <sstream>
#include <string>
#include <vector>

// Cell `index` of the array; empty beyond its end.
inline const std::string& EditCell(const std::vector<std::string>& cells, long long index) {
  static const std::string kNone;
  return index >= 0 && index < static_cast<long long>(cells.size()) ? cells[static_cast<size_t>(index)]
                                                                     : kNone;
}

// The tokens of a text line, read one after the other; empty at the end.
class EditLineTokens {
 public:
  explicit EditLineTokens(const std::string& line) : m_stream(line) {
    m_stream.imbue(std::locale::classic());
  }
  std::string Next() {
    std::string token;
    m_stream >> token;
    return token;
  }

 private:
  std::istringstream m_stream;
};
