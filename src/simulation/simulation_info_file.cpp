/*
 * Turns a simulation study into the text of a ".qsi" file and back, and loads the QTL positions
 * and effects of one trait from a separate file. Reading and writing share one fixed order of
 * lines: study settings, map, trait means, then each trait's QTL and effect matrices, so a change
 * to the writer needs the same change in the reader. Numbers pass through a common checker that
 * throws a UserError naming the file and line. The ".qsi" reader fills the study record as it
 * goes, so a refusal leaves it partly changed, while the single-trait loader stores its values
 * only after the whole input has passed.
 */
#include "simulation/simulation_info_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

#include "dataset/mcd_text.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/random_numbers.h"
#include "foundation/text_scan.h"
#include "foundation/user_error.h"
#include "foundation/whole_file.h"
#include "simulation/qtl_placement.h"

namespace {

constexpr const char* kHeader = "== QTL Simulation Information ==";
constexpr const char* kFormatError = "Format of QTL Simulation Information file is not correct!!!";
constexpr const char* kQpeKeyword = "`QTLs-position-and-effect";
// Pair effects smaller than this in size are left blank in the summary table; the diagonal effects
// are printed whatever their size.
constexpr double kSmallestShownEffect = 0.0001;

// --- Writing ---

void AppendMatrixRows(const QtlMatrix& matrix, int n, std::string& text) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) text += FormatText("%12.4f ", matrix[i][j]);
    text += "\n";
  }
}

// The trait's QTL count, within what its matrices hold.
int MatrixSize(const CSimulationParams& params, int trait) {
  // The clamp keeps the row and column loops inside the matrix even when the stored count is
  // negative or too large.
  return std::clamp(params.m_traitqtl[static_cast<std::size_t>(trait)], 0, kSimMaxQtl);
}

// Writes one line per entry of m_qtlpos, while QsiReader expects one per chromosome and takes the
// matrix size from the sum of their counts. The text therefore reads back only if m_qtlpos[t] has
// m_chromnum lists and m_traitqtl equals the number of positions in them.
void AppendTrait(const CSimulationParams& params, int trait, std::string& text) {
  const auto t = static_cast<std::size_t>(trait);
  const int n = MatrixSize(params, trait);
  text += FormatText("-T%d\n", trait + 1);
  for (const std::vector<double>& positions : params.m_qtlpos[t]) {
    text += FormatText("%d ", static_cast<int>(positions.size()));
    for (double position : positions) text += FormatText("%10.2f ", position);
    text += "\n";
  }
  text += "\n";
  if (params.IsF2()) {
    // Additive rows come before dominance rows, the order in which ReadTraits takes them.
    AppendMatrixRows(params.m_addmatrix[t], n, text);
    text += "\n";
    AppendMatrixRows(params.m_dommatrix[t], n, text);
  } else {
    AppendMatrixRows(params.m_bceffect[t], n, text);
  }
  text += "\n";
}

// The first trait's QTL and the additive and additive-by-additive effects
// (the backcross matrix, or the SF2 additive matrix of the same layout).
void AppendSummary(const CSimulationParams& params, std::string& text) {
  // Both choices are existing matrices, so the reference binds without a copy. Trait 0 must exist.
  const QtlMatrix& effects = params.IsF2() ? params.m_addmatrix[0] : params.m_bceffect[0];
  const std::vector<double> positions = params.QtlPositions(0);
  const std::vector<int> chromosomes = params.QtlChromosomes(0);
  // The smaller of the two counts, since the loops below index the position list as well as the
  // matrix.
  const int n = std::min(MatrixSize(params, 0), static_cast<int>(positions.size()));
  text += "QTLs\t";
  for (int q = 0; q < n; ++q) text += FormatText("\tQTL-%d", q + 1);
  text += "\nPosition(cM)";
  for (int q = 0; q < n; ++q) text += FormatText("\t %.1f ", positions[static_cast<std::size_t>(q)]);
  text += "\nChromosome";
  for (int q = 0; q < n; ++q) {
    text += FormatText("\t  %d", chromosomes[static_cast<std::size_t>(q)] + 1);
  }
  text += "\nAdditive";
  for (int q = 0; q < n; ++q) text += FormatText("\t%.4f ", effects[q][q]);
  text += "\n\n";
  // Row j holds the pairs of QTL j with the later ones, so each pair appears once. With three QTL,
  // row 1 shows effects[0][1] and effects[0][2], and row 2 shows effects[1][2].
  for (int j = 1; j < n; ++j) {
    text += FormatText("QTL - %d", j);
    // These j + 1 tabs and the value's own place the first value under the heading of QTL j + 1:
    // row 1 uses three tabs, as the heading line does before QTL-2.
    for (int tab = 0; tab <= j; ++tab) text += "\t ";
    for (int k = j; k < n; ++k) {
      const double value = effects[j - 1][k];
      text += std::fabs(value) < kSmallestShownEffect ? std::string("\t      ")
                                                      : FormatText("\t%.4f ", value);
    }
    text += "\n";
  }
}

// --- Reading ---

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  // The scan starts from -1 and each call moves the position on; an empty token marks the end of
  // the line.
  int position = -1;
  for (std::string token = GetNextToken(position, line); !token.empty();
       token = GetNextToken(position, line)) {
    tokens.push_back(token);
  }
  return tokens;
}

// Stops reading a file that is wrong, saying what is wrong with it; the
// window side shows the message.
[[noreturn]] bool Refuse(const std::string& message) { throw UserError(message); }

// The numbers of a file, each checked where it is read: a whole number
// (counts, codes, the seed) must be one, a decimal must be finite. A token
// that is not there reads as 0; anything else wrong is refused with the
// file, the line and the token (`line` tells the line of a token).
class NumberReader {
 public:
  // The line function is called only when a problem is reported, so it must give the line from the
  // caller's reading position at that moment.
  NumberReader(std::string path, std::function<int()> line)
      : m_path(std::move(path)), m_line(std::move(line)) {}

  bool Integer(const std::vector<std::string>& tokens, std::size_t k, const char* what,
               int& value) const {
    if (k >= tokens.size()) return (value = 0, true);
    return Integer(tokens[k], what, value);
  }
  bool Integer(const std::string& token, const char* what, int& value) const {
    const std::optional<int> number = WholeNumber(token);
    if (!number)
      return Problem(FormatText("the %s \"%s\" is not a whole number", what, token.c_str()));
    value = *number;
    return true;
  }
  // A whole number from `low` to `high`.
  bool Count(const std::vector<std::string>& tokens, std::size_t k, const char* what, int low,
             int high, int& value) const {
    // A missing token arrives here as 0, so a lower bound of 1 also refuses an absent count.
    if (!Integer(tokens, k, what, value)) return false;
    if (value >= low && value <= high) return true;
    return Problem(FormatText("the %s %d is not between %d and %d", what, value, low, high));
  }
  bool Number(const std::vector<std::string>& tokens, std::size_t k, const char* what,
              double& value) const {
    if (k >= tokens.size()) return (value = 0.0, true);
    return Number(tokens[k], what, value);
  }
  bool Number(const std::string& token, const char* what, double& value) const {
    const std::optional<double> number = FiniteNumber(token);
    if (number) return (value = *number, true);
    return Problem(FormatText("the %s \"%s\" is not a finite number", what, token.c_str()));
  }
  // The message of a value outside what the study can hold; always false.
  bool Problem(const std::string& what) const {
    // Refuse throws, so nothing is returned; the bool type lets callers write the refusal as a
    // return statement.
    return Refuse(InputProblem(m_path, m_line(), what));
  }

 private:
  std::string m_path;
  std::function<int()> m_line;
};

// What is wrong with a QTL position on chromosome c (from 0) of the study's
// map: "" when it lies between the chromosome's first and last marker.
std::string QtlPositionProblem(const CSimulationParams& params, int c, double position) {
  // Both end markers belong to the chromosome: with markers from 0 to 25.5 cM, 25.5 is accepted
  // and 25.6 is not. A chromosome without markers sets no limits. The test relies on ascending
  // marker positions, which ReadMap enforces.
  const std::vector<double>& markers = params.m_markerpos[static_cast<std::size_t>(c)];
  if (markers.empty() || (position >= markers.front() && position <= markers.back())) return {};
  return FormatText("the QTL at %g cM is not on chromosome %d (%g to %g cM)", position, c + 1,
                    markers.front(), markers.back());
}

// Reads the text front to back, with m_position as the single cursor that every step moves on.
// m_numbers holds a function bound to this object, so a copied reader would still report lines
// from the original.
class QsiReader {
 public:
  QsiReader(CSimulationParams& params, std::string text, const std::string& path)
      : m_params(params), m_text(std::move(text)), m_numbers(path, [this] {
          // NextLine has already moved past the line whose tokens are being checked, so the lookup
          // steps back by one. The max keeps the value from going negative before it becomes
          // unsigned.
          return LineNumberAt(m_text, static_cast<std::size_t>(std::max(m_position - 1, 0)));
        }) {}

  bool Read() {
    // The sections build on each other: the map supplies the chromosome count and marker ranges,
    // and the trait header sizes the arrays that ReadTraits fills.
    if (NextLine() != kHeader) return Fail(kFormatError);
    return ReadStudyLines() && ReadMap() && ReadTraitHeader() && ReadTraits();
  }

 private:
  std::string NextLine() { return GetNextLine(m_position, m_text); }

  // Throws like Refuse, and has a bool type so that it can stand in a return or after ||.
  [[noreturn]] bool Fail(const std::string& message) { Refuse(message); }

  // The next line's tokens when its first token is the keyword.
  bool KeywordLine(const char* keyword, std::vector<std::string>& tokens) {
    // The line is consumed whether or not it matches, so keywords cannot be optional or change
    // places.
    tokens = Tokens(NextLine());
    if (!tokens.empty() && tokens[0] == keyword) return true;
    return Fail(FormatText("Could not find token %s, Wrong file format!!!", keyword));
  }

  bool ReadStudyLines() {
    std::vector<std::string> tokens;
    int seed = 0;
    if (!KeywordLine("-Ranseed", tokens) || !m_numbers.Integer(tokens, 1, "seed", seed)) {
      return false;
    }
    m_params.m_seed = ValidRandomSeed(seed);
    if (!KeywordLine("-Replication", tokens) ||
        !m_numbers.Count(tokens, 1, "replicate count", 1, kSimMaxReplicates, m_params.m_repnum)) {
      return false;
    }
    if (!KeywordLine("-Samples", tokens) ||
        !m_numbers.Count(tokens, 1, "sample size", 1, kMaxSampleSize, m_params.m_samplesize)) {
      return false;
    }
    if (!KeywordLine("-Cross", tokens)) return false;
    // A missing or unknown cross name is not refused: the study keeps the cross it had before.
    if (const int cross = SimCrossCode(tokens.size() > 1 ? tokens[1] : ""); cross >= 0) {
      m_params.m_cross = cross;
    }
    if (!KeywordLine("-Mapfunction", tokens) ||
        !m_numbers.Integer(tokens, 1, "map function", m_params.m_mapfunc)) {
      return false;
    }
    if (m_params.m_mapfunc != 0 && m_params.m_mapfunc != 1) {
      return m_numbers.Problem(FormatText(
          "the map function %d is neither 0 (Haldane) nor 1 (Kosambi)", m_params.m_mapfunc));
    }
    if (!KeywordLine("-Gamets", tokens)) return false;
    // The keyword itself is token 0, hence the extra one. Further tokens after the last code are
    // ignored.
    if (tokens.size() < 1 + m_params.m_genocode.size()) return Fail(kFormatError);
    for (std::size_t g = 0; g < m_params.m_genocode.size(); ++g) m_params.m_genocode[g] = tokens[g + 1];
    return true;
  }

  bool ReadMap() {
    std::vector<std::string> tokens;
    if (!KeywordLine("-Chromosomes", tokens) ||
        !m_numbers.Count(tokens, 1, "chromosome count", 1, kSimMaxChromosomes,
                         m_params.m_chromnum)) {
      return false;
    }
    for (int c = 0; c < m_params.m_chromnum; ++c) {
      const auto chromosome = static_cast<std::size_t>(c);
      tokens = Tokens(NextLine());
      int markers = 0;
      if (!m_numbers.Count(tokens, 0, "marker count", 1, kSimMaxMarkers, markers)) return false;
      m_params.m_markernum[chromosome] = markers;
      // The count was read from token 0, so the list is not empty here. Positions beyond the
      // announced number are ignored.
      if (static_cast<int>(tokens.size()) - 1 < markers) {
        return m_numbers.Problem(
            FormatText("chromosome %d announces %d markers but gives %d positions", c + 1, markers,
                       static_cast<int>(tokens.size()) - 1));
      }
      std::vector<double>& positions = m_params.m_markerpos[chromosome];
      positions.clear();
      std::vector<std::string>& labels = m_params.m_markername[chromosome];
      labels.clear();
      for (int m = 0; m < markers; ++m) {
        double position = 0.0;
        if (!m_numbers.Number(tokens[static_cast<std::size_t>(m) + 1], "marker position",
                              position)) {
          return false;
        }
        // Equal neighbours pass: 0, 10, 10 is accepted and 0, 10, 9.9 is refused.
        if (!positions.empty() && position < positions.back()) {
          return m_numbers.Problem(
              FormatText("the marker position %g cM lies before the one before it (%g cM)",
                         position, positions.back()));
        }
        positions.push_back(position);
        // The file carries no marker names, so names the study had before are replaced by the
        // default ones.
        labels.push_back(DefaultMarkerLabel(c, m));
      }
    }
    // Reached after exactly m_chromnum map lines, so a surplus or missing chromosome line is
    // refused here or at its marker count.
    return NextLine() == "-Stop" || Fail(kFormatError);
  }

  bool ReadTraitHeader() {
    std::vector<std::string> tokens;
    if (!KeywordLine("-Traits", tokens) ||
        !m_numbers.Count(tokens, 1, "trait count", 1, kSimMaxTraits, m_params.m_traitnum)) {
      return false;
    }
    // The keyword is spelled as QsiText writes it; changing one side alone would make written
    // files unreadable.
    if (!KeywordLine("-Tratimean", tokens)) return false;
    for (int t = 0; t < m_params.m_traitnum; ++t) {
      if (!m_numbers.Number(tokens, static_cast<std::size_t>(t) + 1, "trait mean",
                            m_params.m_traitmean[static_cast<std::size_t>(t)])) {
        return false;
      }
    }
    // Must follow both the chromosome and trait counts and come before ReadTraits, which indexes
    // the per-trait arrays.
    m_params.SizeTraitArrays();
    return true;
  }

  bool ReadMatrix(QtlMatrix& matrix, int n) {
    // Clears the whole matrix first, so entries outside the n by n block are zero and not left
    // from an earlier study. With n = 0 no line is read.
    matrix = QtlMatrix{};
    for (int i = 0; i < n; ++i) {
      const std::vector<std::string> row = Tokens(NextLine());
      for (int j = 0; j < n; ++j) {
        if (!m_numbers.Number(row, static_cast<std::size_t>(j), "effect", matrix[i][j]))
          return false;
      }
    }
    return true;
  }

  bool ReadTraits() {
    for (int k = 0; k < m_params.m_traitnum; ++k) {
      const auto t = static_cast<std::size_t>(k);
      const std::string header = FormatText("-T%d", k + 1);
      // Traits must come in ascending order without gaps, because the expected header is built
      // from the loop counter.
      if (NextLine() != header) {
        return Fail("Could not find (in wrong place) token " + header + ", Wrong file format!!!");
      }
      int n = 0;
      for (int c = 0; c < m_params.m_chromnum; ++c) {
        const std::vector<std::string> tokens = Tokens(NextLine());
        int count = 0;
        if (!m_numbers.Integer(tokens, 0, "QTL count", count)) return false;
        // Comparing with the room left avoids adding an unchecked count to n, which could
        // overflow. With n = 3 already read, at most kSimMaxQtl - 3 more are accepted.
        if (count < 0 || count > kSimMaxQtl - n) return Fail(QtlCountProblem(k));
        n += count;
        m_params.m_chromqtl[t][static_cast<std::size_t>(c)] = count;
        std::vector<double>& positions = m_params.m_qtlpos[t][static_cast<std::size_t>(c)];
        positions.clear();
        for (int q = 0; q < count; ++q) {
          double position = 0.0;
          if (!m_numbers.Number(tokens, static_cast<std::size_t>(q) + 1, "QTL position",
                                position)) {
            return false;
          }
          if (const std::string problem = QtlPositionProblem(m_params, c, position);
              !problem.empty()) {
            return m_numbers.Problem(problem);
          }
          positions.push_back(position);
        }
      }
      // The total over the chromosomes becomes the trait's QTL count and the size of the matrices
      // that follow.
      m_params.m_traitqtl[t] = n;
      // The && keeps the order of the file: the dominance rows are read only after all additive
      // rows.
      const bool read = m_params.IsF2() ? ReadMatrix(m_params.m_addmatrix[t], n) &&
                                              ReadMatrix(m_params.m_dommatrix[t], n)
                                        : ReadMatrix(m_params.m_bceffect[t], n);
      if (!read) return false;
    }
    return true;
  }

  CSimulationParams& m_params;
  std::string m_text;
  int m_position = 0;
  NumberReader m_numbers;
};

// The text of a ".qsi" file with tabs as blanks; throws FileError ("File
// <path> Can Not Open") when it cannot be opened.
std::string ReadQsiText(const std::string& path) {
  // This short-lived stream only tests whether the file opens, so that the error carries this
  // message.
  if (!std::ifstream(path))
    throw FileError(path, FormatText("File <%s> Can Not Open", path.c_str()));
  std::string text = ReadTextFileChars(path);
  // One character replaces another, so offsets into the text still give the right line numbers.
  for (char& c : text) {
    if (c == '\t') c = ' ';
  }
  return text;
}

}  // namespace

std::string QsiText(const CSimulationParams& params) {
  std::string text = std::string(kHeader) + "\n\n";
  // Writes m_drawnseed and not m_seed, since m_seed moves on with each draw. Reading the file puts
  // this number, after ValidRandomSeed, into m_seed.
  text += FormatText("-Ranseed %d\n-Replication %d\n-Samples %d\n-Cross %s\n-Mapfunction %d\n",
                     params.m_drawnseed, params.m_repnum, params.m_samplesize, params.CrossName(),
                     params.m_mapfunc);
  text += "-Gamets ";
  // Codes are separated by blanks alone, so an empty code or one with a blank inside would shift
  // the codes when read back.
  for (const std::string& code : params.m_genocode) text += code + " ";
  text += FormatText("\n-Chromosomes %d\n", params.m_chromnum);
  for (int c = 0; c < params.m_chromnum; ++c) {
    const auto chromosome = static_cast<std::size_t>(c);
    // The count comes from m_markernum and the positions from m_markerpos, so the two must agree;
    // a count above the number of positions is refused on reading. Positions are kept to 0.01 cM.
    text += FormatText("%d ", params.m_markernum[chromosome]);
    for (double position : params.m_markerpos[chromosome]) text += FormatText("%6.2f ", position);
    text += "\n";
  }
  text += FormatText("-Stop\n\n-Traits %d\n-Tratimean ", params.m_traitnum);
  for (int t = 0; t < params.m_traitnum; ++t) {
    text += FormatText("%10.4f ", params.m_traitmean[static_cast<std::size_t>(t)]);
  }
  text += "\n";
  for (int t = 0; t < params.m_traitnum; ++t) AppendTrait(params, t, text);
  // QsiReader stops after the last trait's matrix, so the end line and the summary are for people
  // and are not read back.
  text += "\n\n== End of QTL Simulation Information ==\n\n\n" + std::string(72, '-') + "\n\n";
  AppendSummary(params, text);
  return text;
}

void WriteQsiFile(const CSimulationParams& params, const std::string& path) {
  std::ofstream file = CreateTextFile(path);
  file << QsiText(params);
  FinishTextFile(file, path);
}

void ReadQsiFile(CSimulationParams& params, const std::string& path) {
  // The result of Read can be dropped because each failure leaves by an exception.
  QsiReader(params, ReadQsiText(path), path).Read();
}

// Returns false when the file does not fit the trait, by its keyword or its QTL counts, and throws
// when a number is malformed or a position is off the map. The trait's QTL count and the marker
// map must already be set, and the count must not exceed kSimMaxQtl, the size of the matrices.
bool LoadQpeFile(CSimulationParams& params, int trait, const std::string& path) {
  const std::string text = ReadTextFile(path);
  int position = -1;
  // Tokens are taken from the whole text in sequence, so the number of values per line is not
  // checked.
  auto next = [&] { return GetNextToken(position, text); };
  const NumberReader numbers(
      path, [&] { return LineNumberAt(text, static_cast<std::size_t>(std::max(position, 0))); });
  const auto t = static_cast<std::size_t>(trait);
  const int n = params.m_traitqtl[t];
  if (next() != kQpeKeyword) return false;
  int listed = 0;
  if (!numbers.Integer(next(), "QTL count", listed)) return false;
  if (listed != n) return false;
  std::vector<int> counts;
  int total = 0;
  for (int c = 0; c < params.m_chromnum; ++c) {
    int count = 0;
    if (!numbers.Integer(next(), "QTL count", count)) return false;
    if (count < 0 || count > kSimMaxQtl) {
      return numbers.Problem(
          FormatText("the QTL count %d is not between 0 and %d", count, kSimMaxQtl));
    }
    // More QTL than the trait has: not this trait's file.
    if (count > n - total) return false;
    counts.push_back(count);
    total += count;
  }
  // Too few QTL also means another trait's file: with n = 3, counts of 1, 1 and 0 end here, while
  // 2 and 2 already stop at the second chromosome.
  if (total != n) return false;
  std::vector<std::vector<double>> positions;
  for (int c = 0; c < params.m_chromnum; ++c) {
    // The reference is used only until the next emplace_back, which may move the lists.
    std::vector<double>& chromosome = positions.emplace_back();
    for (int q = 0; q < counts[static_cast<std::size_t>(c)]; ++q) {
      double x = 0.0;
      if (!numbers.Number(next(), "QTL position", x)) return false;
      if (const std::string problem = QtlPositionProblem(params, c, x); !problem.empty()) {
        return numbers.Problem(problem);
      }
      chromosome.push_back(x);
    }
  }
  QtlMatrix first{};
  QtlMatrix second{};
  for (int i = 0; i < n; ++i) {
    // A backcross file gives the upper triangle row by row, and each value is mirrored below: two
    // QTL need three numbers, for [0][0], [0][1] and [1][1]. An SF2 file gives all entries, each
    // as an additive value followed by its dominance value, so two QTL need eight. This differs
    // from the ".qsi" layout, where one full matrix follows the other.
    for (int j = params.IsF2() ? 0 : i; j < n; ++j) {
      if (!numbers.Number(next(), "effect", first[i][j])) return false;
      if (params.IsF2()) {
        if (!numbers.Number(next(), "effect", second[i][j])) return false;
      } else {
        first[j][i] = first[i][j];
      }
    }
  }
  // The study is changed only from here on, so a false return or a refusal above leaves the trait
  // as it was.
  params.m_chromqtl[t] = counts;
  params.m_qtlpos[t] = positions;
  if (params.IsF2()) {
    params.m_addmatrix[t] = first;
    params.m_dommatrix[t] = second;
  } else {
    params.m_bceffect[t] = first;
  }
  // Comes last because it is given only the study and the trait number, and so must find the new
  // positions and effects already stored.
  BuildQtlGenotypeMatrix(params, trait);
  return true;
}
