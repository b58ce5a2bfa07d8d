#include "analyses/bayesian/bim_parameters.h"

#include <cerrno>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>
#include <type_traits>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace bayesian {
namespace {

// The lines of the file by role, as indexes into the file's lines; the
// chromosome and position lines exist only in the long layout.
struct LineRoles {
  int revjump = 0;
  int burnin = 1;
  int niter = 2;
  int nqtl = 3;
  int start_chromosomes = -1;
  int start_positions = -1;
  int start_values = 4;
  int mu_prior = 5;
  int sigsq_prior = 6;
  int add_prior = 7;
  int dom_prior = 8;
  int qtl_prior = 9;
};

constexpr int kLongLayoutLines = 12;

LineRoles RolesOf(std::size_t line_count) {
  LineRoles roles;
  if (line_count < kLongLayoutLines) return roles;
  roles.start_chromosomes = 4;
  roles.start_positions = 5;
  roles.start_values = 6;
  roles.mu_prior = 7;
  roles.sigsq_prior = 8;
  roles.add_prior = 9;
  roles.dom_prior = 10;
  roles.qtl_prior = 11;
  return roles;
}

std::vector<std::string> WordsOf(std::string_view line) {
  std::istringstream stream{std::string(line)};
  stream.imbue(std::locale::classic());
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The option bits of revjump behind "0x".
std::optional<long> ParseHexNumber(const std::string& word) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(word.c_str(), &end, 16);
  if (end == word.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

bool IsHexText(const std::string& word) {
  return word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
}

// Reads the values of the lines into the parameters, noting every default
// that replaces a value that was there.
class ParameterReader {
 public:
  ParameterReader(const std::vector<std::string_view>& lines, std::vector<std::string>* notes)
      : lines_(lines), notes_(notes) {}

  // The words of the line with the index (none for a line the file lacks).
  std::vector<std::string> Words(int index) const {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return {};
    return WordsOf(lines_[static_cast<std::size_t>(index)]);
  }

  // Field `field` of the line as a number of its kind (`parse`) that `valid`
  // accepts; else the value keeps its default, noted when the field was there.
  template <class T, class Parse, class Valid>
  void Field(int index, int field, const char* name, Parse parse, Valid valid, T& value) {
    const std::vector<std::string> words = Words(index);
    if (field >= static_cast<int>(words.size())) return;
    const std::string& word = words[static_cast<std::size_t>(field)];
    const auto read = parse(word);
    if (read && valid(*read)) {
      value = static_cast<T>(*read);
      return;
    }
    Note(index, FormatText("%s \"%s\" is not valid; ", name, word.c_str()) +
                    (std::is_integral_v<T> ? FormatText("%d", static_cast<int>(value))
                                           : FormatText("%g", static_cast<double>(value))) +
                    " is used");
  }
  template <class Valid>
  void Number(int index, int field, const char* name, Valid valid, double& value) {
    Field(index, field, name, FiniteNumber, valid, value);
  }
  template <class Valid>
  void Whole(int index, int field, const char* name, Valid valid, int& value) {
    Field(index, field, name, WholeNumber, valid, value);
  }

  void Note(int index, const std::string& text) {
    if (notes_ != nullptr) notes_->push_back(FormatText("nval.dat line %d: ", index + 1) + text);
  }

 private:
  const std::vector<std::string_view>& lines_;
  std::vector<std::string>* notes_;
};

// Line 1: a decimal 0 to 4 is the prior on the number of QTL itself; any
// other value is a set of option bits whose lowest hexadecimal digit is that
// prior, 0 there meaning Poisson (the option entries carry no prior digit).
void ReadRevjump(ParameterReader& reader, int index, BimParameters& p) {
  const std::vector<std::string> words = reader.Words(index);
  if (words.empty()) return;
  const std::string& word = words[0];
  const bool hex = IsHexText(word);
  const std::optional<long> value =
      hex ? ParseHexNumber(word.substr(2)) : std::optional<long>(WholeNumber(word));
  if (!value || *value < 0) {
    reader.Note(index, "revjump \"" + word + "\" is not valid; 1 (Poisson) is used");
    return;
  }
  if (!hex && *value <= 4) {
    p.count_prior = static_cast<CountPrior>(*value);
    return;
  }
  const long digit = *value & 0xF;
  if (digit > 4) reader.Note(index, "revjump \"" + word + "\" names no prior; Poisson is used");
  p.count_prior = digit >= 1 && digit <= 4 ? static_cast<CountPrior>(digit) : CountPrior::kPoisson;
  p.architecture = static_cast<Architecture>((*value >> 8) & 0x3);
  p.long_range_moves = (*value & 0x800000) == 0;
}

// Lines 5 and 6: up to nqtl chromosomes and positions; a word that does not
// read ends the list there.
void ReadStartingQtl(ParameterReader& reader, const LineRoles& roles, BimParameters& p) {
  for (const std::string& word : reader.Words(roles.start_chromosomes)) {
    if (static_cast<int>(p.start_chromosomes.size()) >= p.nqtl) break;
    const std::optional<int> chromosome = WholeNumber(word);
    if (!chromosome || *chromosome < 1) {
      reader.Note(roles.start_chromosomes, "chromosome \"" + word + "\" is not valid");
      break;
    }
    p.start_chromosomes.push_back(*chromosome);
  }
  for (const std::string& word : reader.Words(roles.start_positions)) {
    if (static_cast<int>(p.start_positions.size()) >= p.nqtl) break;
    const std::optional<double> position = FiniteNumber(word);
    if (!position || *position < 0.0) {
      reader.Note(roles.start_positions, "position \"" + word + "\" is not valid");
      break;
    }
    p.start_positions.push_back(*position);
  }
}

}  // namespace

BimParameters ReadBimParameters(const std::string& text, std::vector<std::string>* notes) {
  const std::string normalised = CrLfToLf(text);
  const std::vector<std::string_view> lines = SplitLines(normalised);
  const LineRoles roles = RolesOf(lines.size());
  ParameterReader reader(lines, notes);
  BimParameters p;
  const auto any = [](double) { return true; };
  const auto positive = [](double v) { return v > 0.0; };

  ReadRevjump(reader, roles.revjump, p);
  // The burn-in is a proportion of niter.
  reader.Number(
      roles.burnin, 0, "burnin", [](double v) { return v >= 0.0 && v <= 1.0; }, p.burnin);
  reader.Number(
      roles.burnin, 1, "preburn", [](double v) { return v >= 0.0 && v <= 1.0; }, p.preburn);
  reader.Whole(
      roles.niter, 0, "niter", [](long v) { return v >= 1 && v <= kMaxIterations; }, p.niter);
  reader.Whole(
      roles.niter, 1, "nby", [](long v) { return v >= 1 && v <= kMaxIterations; }, p.nby);
  if (p.nby > p.niter) {
    reader.Note(roles.niter, FormatText("nby %d is above niter; %d is used", p.nby, p.niter));
    p.nby = p.niter;
  }
  reader.Whole(
      roles.nqtl, 0, "nqtl", [](long v) { return v >= 0 && v <= kMaxQtl; }, p.nqtl);
  ReadStartingQtl(reader, roles, p);
  reader.Number(roles.start_values, 0, "mu", any, p.start_mu);
  reader.Number(roles.start_values, 1, "sigmasq", any, p.start_sigmasq);
  reader.Number(roles.mu_prior, 0, "mu.prior.mn", any, p.mu_prior_mn);
  reader.Number(roles.mu_prior, 1, "mu.prior.sd", any, p.mu_prior_sd);
  reader.Number(roles.sigsq_prior, 0, "sigsq.prior.a", positive, p.sigsq_prior_a);
  reader.Number(roles.sigsq_prior, 1, "sigsq.prior.b", any, p.sigsq_prior_b);
  reader.Number(roles.add_prior, 0, "add.prior.mn", any, p.add_prior_mn);
  reader.Number(roles.add_prior, 1, "add.prior.sd", any, p.add_prior_sd);
  reader.Number(roles.dom_prior, 0, "dom.prior.mn", any, p.dom_prior_mn);
  reader.Number(roles.dom_prior, 1, "dom.prior.sd", any, p.dom_prior_sd);
  const bool geometric = p.count_prior == CountPrior::kGeometric;
  reader.Number(
      roles.qtl_prior, 0, "qtl.prior.mn",
      [geometric](double v) { return geometric ? v > 1.0 : v > 0.0; }, p.qtl_prior_mean);
  return p;
}

BimParameters LoadBimParameters(const std::string& path, std::vector<std::string>* notes) {
  try {
    return ReadBimParameters(ReadWholeFile(path), notes);
  } catch (const FileError&) {
    if (notes != nullptr)
      notes->push_back(path + " cannot be read; the default parameters are used");
    return BimParameters{};
  }
}

}  // namespace bayesian
