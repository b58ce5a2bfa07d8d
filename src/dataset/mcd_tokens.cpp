#include "dataset/mcd_tokens.h"

namespace {

const char* CharacterProblem(char c) {
  switch (c) {
    case ' ':
      return "it holds a blank";
    case '\t':
      return "it holds a tab";
    case '\n':
    case '\r':
      return "it holds a line break";
    case ',':
      return "it holds a comma, which the file reads as a point";
    case '`':
      return "it holds a backquote, which the file drops";
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f ? "it holds a control character" : nullptr;
}

std::string SymbolMessage(const char* kind, const std::string& symbol, const std::string& place) {
  const std::string problem = McdSymbolProblem(symbol);
  if (problem.empty()) return {};
  return "The " + std::string(kind) + " '" + symbol + "' " + place +
         " cannot be written to a source data file: " + problem + ". ";
}

}  // namespace

std::string McdSymbolProblem(const std::string& symbol) {
  if (symbol.empty()) return "it is empty";
  for (char c : symbol) {
    if (const char* problem = CharacterProblem(c)) return problem;
  }
  for (const char* comment : {"//", "/*"}) {
    if (symbol.find(comment) != std::string::npos) {
      return "it holds '" + std::string(comment) + "', which begins a comment in the file";
    }
  }
  return {};
}

std::string GenotypeSymbolMessage(const std::string& symbol, const std::string& place) {
  return SymbolMessage("genotype symbol", symbol, place);
}

std::string MissingSymbolMessage(const std::string& symbol, const std::string& place) {
  return SymbolMessage("missing-trait symbol", symbol, place);
}
