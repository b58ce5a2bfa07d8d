/*
 * Decides whether a symbol or name can stand as one token of a source-data text, and words the
 * refusal when it cannot. The problem checks return a bare reason, with the empty text meaning
 * acceptance. The message functions wrap that reason with the kind of token and its place, and
 * pass an empty one through, so a caller needs to test only for emptiness. Marker positions and
 * keyword numbers are checked and shown here as well. No state is kept between calls.
 */
#include "dataset/mcd_tokens.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"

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
  // Tab and line breaks are control characters too, so the cases above must come first to give
  // their more exact reasons.
  return IsMcdControl(c) ? "it holds a control character" : nullptr;
}

std::string TokenMessage(const std::string& what, const std::string& token, const std::string& place,
                         const std::string& problem) {
  if (problem.empty()) return {};
  return "The " + what + " '" + token + "' " + place + " cannot be written to a source data file: " +
         problem + ". ";
}

}  // namespace

bool IsMcdControl(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the test below 0x20, so
  // UTF-8 letters would count as control characters without this cast.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

std::string ShownWithControls(const std::string& text) {
  std::string shown;
  for (char c : text) {
    shown += IsMcdControl(c) ? FormatText("\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)))
                             : std::string(1, c);
  }
  return shown;
}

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

std::string McdNameProblem(const std::string& name) {
  std::string problem = McdSymbolProblem(name);
  // The symbol check has to run first, since it reports an empty name and front() needs at least
  // one character. The '-' rule is for names alone: "--" is a valid genotype symbol.
  if (problem.empty() && name.front() == '-') {
    problem = "it begins with '-', which the file reads as the mark of a keyword";
  }
  return problem;
}

std::string GenotypeSymbolMessage(const std::string& symbol, const std::string& place) {
  return TokenMessage("genotype symbol", symbol, place, McdSymbolProblem(symbol));
}

std::string MissingSymbolMessage(const std::string& symbol, const std::string& place) {
  return TokenMessage("missing-trait symbol", symbol, place, McdSymbolProblem(symbol));
}

std::string ValueTokenMessage(const std::string& value, const std::string& place) {
  return TokenMessage("value", value, place, McdSymbolProblem(value));
}

std::string NameTokenMessage(const char* kind, const std::string& name, const std::string& place) {
  return TokenMessage(std::string(kind) + " name", name, place, McdNameProblem(name));
}

std::string TranslationSymbolsMessage(const std::array<std::string, 6>& symbols,
                                      const std::array<std::string, 6>& places) {
  // Each symbol is checked as a token before it is compared with the earlier ones, so two empty
  // symbols are reported as empty, not as shared. With "2" for both AA and Aa, g = 0 passes and g
  // = 1 returns the shared-symbol message.
  for (std::size_t g = 0; g < symbols.size(); ++g) {
    std::string message = GenotypeSymbolMessage(symbols[g], places[g]);
    if (!message.empty()) return message;
    message = SharedSymbolProblem(std::span(symbols).first(g + 1), places[g]);
    if (!message.empty()) return message + ". ";
  }
  return {};
}

std::string SharedSymbolProblem(std::span<const std::string> symbols, const std::string& place) {
  // The span must hold at least one symbol, as the unsigned size() - 1 would wrap around for none,
  // and no more than kGenotypeClasses has entries.
  const std::size_t g = symbols.size() - 1;
  for (std::size_t earlier = 0; earlier < g; ++earlier) {
    if (symbols[earlier] != symbols[g]) continue;
    return "The genotype symbol '" + symbols[g] + "' " + place + " is the symbol of " +
           kGenotypeClasses[earlier] + " too: a source data file would read every " +
           kGenotypeClasses[g] + " as " + kGenotypeClasses[earlier] +
           ". Give each class a symbol of its own";
  }
  return {};
}

std::string MarkerPositionProblem(double position) {
  // NaN compares false with everything, so it would slip through the bound test below. The bound
  // itself is accepted, on either side of 0.
  if (!std::isfinite(position)) return "is not a finite number";
  if (std::fabs(position) > kMaxMarkerPosition) {
    return FormatText("lies more than %.0f cM from 0, farther than any genetic map reaches",
                      kMaxMarkerPosition);
  }
  return {};
}

std::string MarkerPositionShown(const std::string& written, double position) {
  const std::optional<double> value = FiniteNumber(written);
  return value && *value == position ? written : FormatText("%.15g", position);
}

std::string McdLineShown(const std::string& line) {
  if (line.empty()) return {};
  constexpr std::size_t kShown = 60;
  return " (line '" + (line.size() > kShown ? line.substr(0, kShown) + "..." : line) + "')";
}

std::optional<int> KeywordWholeNumber(const std::string& token) {
  if (token.empty()) return 0;
  if (const std::optional<int> number = WholeNumber(token)) return number;
  // Digits behind a sign that WholeNumber takes, too many for an int.
  const bool negative = token[0] == '-';
  // Only one sign is skipped: "-99999999999" leaves eleven digits and gives INT_MIN, while "+-5"
  // leaves "-5" and is refused.
  const std::string_view digits =
      std::string_view(token).substr(negative || token[0] == '+' ? 1 : 0);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // all_of is true for an empty range, so a lone "-" or "+" needs the separate test.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isDigit)) return std::nullopt;
  return negative ? INT_MIN : INT_MAX;
}

std::string NotWholeNumberMessage(const char* what, const std::string& token) {
  return std::string(what) + " '" + token + "' is not a whole number";
}
