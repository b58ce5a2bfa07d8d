// Reading a ".qrt" file: the title, the information block and its keys; the
// data blocks are read in mapping_result_points.cpp and the MIM part in
// mapping_result_mim.cpp.

#include <algorithm>
#include <optional>

#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/status_progress.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"
#include "results/mapping_result.h"
#include "results/qrt_format.h"
#include "results/qrt_lines.h"

namespace {

// Other traits kept at most; a count beyond it in a damaged file would only
// exhaust memory (data sets hold a few hundred at most).
constexpr int kMaxOtherTraits = 10000;

// The steps of the reader's progress bar.
constexpr int kProgressRange = 8;

// The index of the first line at or after `from` that begins with the key;
// lines.size() when there is none.
std::size_t FindLine(const std::vector<std::string_view>& lines, std::size_t from,
                     std::string_view key) {
  while (from < lines.size() && !lines[from].starts_with(key)) ++from;
  return from;
}

// The number of lines that open a data block ("-s").
int CountBlockStarts(const std::vector<std::string_view>& lines) {
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), OpensQrtDataBlock));
}

// Whether the line has the form of a chromosome line of "-cnum": a name
// that is no key ("-...") and no comment ("#..."), then a whole number.
bool IsChromosomeLine(const LineTokens& tokens) {
  return tokens.Count() >= 2 && !tokens[0].starts_with('-') && !tokens[0].starts_with('#') &&
         WholeNumber(tokens[1]).has_value();
}

// The cross name that a file without "-cross" stands for: an F2 intercross
// for the result types of F2-type crosses, a backcross otherwise.
std::string AssumedCross(const std::string& code) {
  static constexpr const char* kF2Codes[] = {"120", "220", "320", "520", "430", "440",
                                             "450", "460", "30",  "31",  "32",  "34"};
  for (const char* f2 : kF2Codes) {
    if (code == f2) return "SF2";
  }
  return "B1";
}

// The line of the information-block text that holds the key at its start;
// nothing when the key is not in the text. `after` gets the position behind
// that line.
std::optional<std::string> KeyLine(const std::string& info, const std::string& key,
                                   int* after = nullptr) {
  const int found = FindTokenAtLineStart(info, key, 0, 0);
  if (found < 0) return std::nullopt;
  int position = found + 1;
  std::string line = GetNextLine(position, info);
  if (after != nullptr) *after = position;
  return line;
}

// The 1-based number in the file of the line of the information-block text
// that ends before `after` (a position KeyLine or GetNextLine left behind
// it); the block's first line is line `info_line` of the file, from 0.
int FileLineBefore(const std::string& info, std::size_t info_line, int after) {
  return static_cast<int>(info_line) + LineNumberAt(info, static_cast<std::size_t>(after - 1));
}

// The origin that the "-origin" key states; nothing when the block has no
// such key or it names no origin.
std::optional<QrtOrigin> StatedOrigin(const std::string& info) {
  const auto line = KeyLine(info, kQrtOriginKey);
  return line ? ParseQrtOrigin(LineTokens(*line).Text(1)) : std::nullopt;
}

// The numbers of the information block are read whole, each a token of its
// kind as the writers write it; a missing token reads as 0. Token k of the
// line (line `line` of the file, from 1) into `value`: Finite takes a finite
// number ("12abc", "nan" and "1e400" are none), Whole a whole number (a
// count; "1.5" and "2x" are none). False, with the problem in `error`,
// naming the file, the line and the token, for any other token.
bool Finite(const LineTokens& tokens, int k, int line, const std::string& path, double& value,
            std::string& error) {
  const std::optional<double> number = tokens[k].empty() ? 0.0 : FiniteNumber(tokens[k]);
  if (number) {
    value = *number;
    return true;
  }
  error =
      InputProblem(path, line, FormatText("\"%s\" is not a finite number", tokens.Text(k).c_str()));
  return false;
}

bool Whole(const LineTokens& tokens, int k, int line, const std::string& path, int& value,
           std::string& error) {
  const std::optional<int> number = tokens[k].empty() ? 0 : WholeNumber(tokens[k]);
  if (number) {
    value = *number;
    return true;
  }
  error =
      InputProblem(path, line, FormatText("\"%s\" is not a whole number", tokens.Text(k).c_str()));
  return false;
}

}  // namespace

CMappingResult::CMappingResult(const std::string& path) { Read(path); }

void CMappingResult::Reset() { *this = CMappingResult(); }

void CMappingResult::Read(const std::string& path) {
  Reset();
  StatusProgress progress(kProgressRange);
  progress.Step();
  std::string text;
  try {
    text = ReadWholeFile(path);
  } catch (const FileError&) {
    m_errmsg = "Veltrixpad cannot open the selected file. ";
    return;
  }
  const std::vector<std::string_view> lines = SplitLines(text);
  const std::string info = ExtractQrtInfoBlock(lines, "-s");

  if (lines.empty() || !lines[0].starts_with(kQrtTitlePrefix)) {
    m_errmsg = "Worng QTL Result File Format! ";
    return;
  }
  std::size_t line = 0;
  if (!ReadTraitLine(lines, line, path)) return;
  progress.Step();
  if (!ReadChromosomeLines(lines, line, path)) return;
  AllocateProfiles();
  progress.Step();
  if (!ReadThresholdLine(lines, line, path)) return;
  if (!ReadInfoKeys(info, FindLine(lines, 0, "-tnum"), path)) return;
  progress.Step();

  const bool x_file = m_xchrom != -1;
  if (!(x_file ? CountPointsXChrom(lines, path) : CountPoints(lines, path))) return;
  progress.Step();
  if (!(x_file ? ReadPointsXChrom(lines, path) : ReadPoints(lines, path))) return;
  PlacePointsOnMap(StatedOrigin(info));
  progress.Step();
  m_warnmsg = WritePeakReport(ResultFolder(path), m_crosscode);
  progress.Step();
  AllocateQtlInformation();
  ReadMimPart(lines, path);
}

bool CMappingResult::ReadTraitLine(const std::vector<std::string_view>& lines, std::size_t& line,
                                   const std::string& path) {
  line = FindLine(lines, line, "-tnum");
  if (line == lines.size()) {
    m_errmsg = "Total trait numbers is not found! ";
    return false;
  }
  const LineTokens tokens(lines[line]);
  const int number = static_cast<int>(line) + 1;
  int count = 0;
  if (!Whole(tokens, 1, number, path, count, m_errmsg)) return false;
  if (count < 1) {
    m_errmsg = "Total trait numbers is not found! ";
    return false;
  }
  // Every trait has its data block, so a count beyond the file's blocks
  // cannot be right (and must not size the tables).
  if (count > CountBlockStarts(lines)) {
    m_errmsg = "Could not found token -s, wrong file format";
    return false;
  }
  m_tnum = count;
  m_traitnames.resize(m_tnum);
  m_traitsd.assign(m_tnum, -1.0);
  for (int t = 0; t < m_tnum; ++t) m_traitnames[t] = FormatText("Trait-%d", t + 1);
  // Names, then standard deviations, in one run of tokens; each run ends at
  // the first missing token.
  int token = 2;
  for (int t = 0; t < m_tnum && token < tokens.Count(); ++t) m_traitnames[t] = tokens.Text(token++);
  for (int t = 0; t < m_tnum && token < tokens.Count(); ++t) {
    if (!Finite(tokens, token, number, path, m_traitsd[t], m_errmsg)) return false;
    ++token;
  }
  ++line;
  return true;
}

bool CMappingResult::ReadChromosomeLines(const std::vector<std::string_view>& lines,
                                         std::size_t& line, const std::string& path) {
  line = FindLine(lines, line, "-cnum");
  if (line == lines.size()) {
    m_errmsg = "Total chromosome numbers is not found! ";
    return false;
  }
  int count = 0;
  if (!Whole(LineTokens(lines[line]), 1, static_cast<int>(line) + 1, path, count, m_errmsg)) {
    return false;
  }
  if (count < 1) {
    m_errmsg = "Total chromosome numbers is not found! ";
    return false;
  }
  // Blank lines stand for nothing here: before the first chromosome line,
  // as the writers put one, and between the lines (a CR LF written through a
  // text-mode stream reads as a line end and a blank line).
  const char* const incomplete = "The chromosome lines of -cnum are incomplete, wrong file format";
  if (lines.size() - line - 1 < static_cast<std::size_t>(count)) {
    m_errmsg = incomplete;
    return false;
  }
  m_cnum = count;
  m_chrnames.resize(m_cnum);
  m_mknum.resize(m_cnum);
  m_markers.resize(m_cnum);
  LineTokens tokens;
  for (int c = 0; c < m_cnum; ++c) {
    line = NextFilledLine(lines, line + 1);
    if (line == lines.size()) {
      m_errmsg = incomplete;
      return false;
    }
    tokens.Assign(lines[line]);
    m_chrnames[c] = tokens.Text(0);
    const int number = static_cast<int>(line) + 1;
    int count = 0;
    if (!Whole(tokens, 1, number, path, count, m_errmsg)) return false;
    // The line gives a name and a position for each of its markers: a pair
    // more or less would drop or invent a marker of the map.
    const int words = std::max(tokens.Count() - 2, 0);
    const long long needed = 2LL * count;
    if (count < 0 || words != needed) {
      m_errmsg = InputProblem(path, number,
                              FormatText("the chromosome line of %s counts %d markers and holds %d words "
                                         "behind the count, where a name and a position per marker make %lld",
                                         m_chrnames[c].c_str(), count, words, needed));
      return false;
    }
    m_mknum[c] = count;
    m_markers[c].resize(count);
    for (int m = 0; m < count; ++m) {
      m_markers[c][m].name = tokens.Text(2 + 2 * m);
      if (!Finite(tokens, 3 + 2 * m, number, path, m_markers[c][m].position, m_errmsg)) {
        return false;
      }
    }
  }
  // A chromosome line behind the last that "-cnum" counts would be lost.
  const std::size_t next = NextFilledLine(lines, line + 1);
  if (next < lines.size()) {
    tokens.Assign(lines[next]);
    if (IsChromosomeLine(tokens)) {
      m_errmsg = InputProblem(path, static_cast<int>(next) + 1,
                              FormatText("the chromosome line of %s stands beyond the %d that -cnum counts",
                                         tokens.Text(0).c_str(), m_cnum));
      return false;
    }
  }
  ++line;
  return true;
}

bool CMappingResult::ReadThresholdLine(const std::vector<std::string_view>& lines, std::size_t line,
                                       const std::string& path) {
  line = FindLine(lines, line, "-threshold");
  if (line == lines.size()) return true;
  const LineTokens tokens(lines[line]);
  for (int t = 0; t < m_tnum && t + 1 < tokens.Count(); ++t) {
    if (!Finite(tokens, t + 1, static_cast<int>(line) + 1, path, m_threshold[t], m_errmsg)) {
      return false;
    }
  }
  return true;
}

bool CMappingResult::ReadInfoKeys(const std::string& info, std::size_t info_line,
                                  const std::string& path) {
  if (const auto line = KeyLine(info, "-mtraits")) {
    m_mtraits = LineTokens(*line).Text(1);
    m_mtflag = IsMultiTraitCode(m_mtraits) ? 1 : 0;
  }
  int after = 0;
  if (const auto line = KeyLine(info, "-otrait", &after)) {
    int count = 0;
    const LineTokens tokens(*line);
    if (!Whole(tokens, 1, FileLineBefore(info, info_line, after), path, count, m_errmsg)) {
      return false;
    }
    ReadOtherTraits(tokens, count);
  }
  const auto cross_line = KeyLine(info, "-cross");
  m_cross = cross_line ? LineTokens(*cross_line).Text(1) : AssumedCross(m_mtraits);
  m_crosscode = ParseCrossType(m_cross, &m_gen, &m_design3, &m_halfsib);
  if (m_crosscode == -1) {
    m_errmsg = FormatText("Cross type <%s> is not valid (valid example: B1,SF2 etc.)",
                          m_cross.c_str());
    return false;
  }
  if (const auto line = KeyLine(info, "-xchrom", &after)) {
    const LineTokens tokens(*line);
    // The writers give the X chromosome's whole number among the file's
    // chromosomes. Any other value names none, and the blocks of the file
    // (one per trait and chromosome, the X read in its own layout) cannot be
    // read without it.
    const std::optional<int> x = WholeNumber(tokens[1]);
    if (!x || *x < 1 || *x > m_cnum) {
      m_errmsg = InputProblem(path, FileLineBefore(info, info_line, after),
                              FormatText("the X chromosome \"%s\" is not a chromosome number "
                                         "from 1 to %d",
                                         tokens.Text(1).c_str(), m_cnum));
      return false;
    }
    m_xchrom = *x;
    m_xcross = tokens.Text(2);
  }
  if (KeyLine(info, "-SNPpos", &after)) return ReadSnpPositions(info, after, info_line, path);
  return true;
}

void CMappingResult::ReadOtherTraits(const LineTokens& tokens, int count) {
  m_otnum = std::clamp(count, 0, kMaxOtherTraits);
  m_otnames.assign(m_otnum, std::string());
  for (int k = 0; k < m_otnum && k + 2 < tokens.Count(); ++k) m_otnames[k] = tokens.Text(k + 2);
  for (int k = 0; k < m_otnum; ++k) {
    if (m_otnames[k].empty()) continue;
    m_otlist += m_otnames[k];
    if (k != m_otnum - 1) m_otlist += ",";
  }
}

bool CMappingResult::ReadSnpPositions(const std::string& info, int position, std::size_t info_line,
                                      const std::string& path) {
  m_snpflag = 1;
  LineTokens tokens;
  for (int c = 0; c < m_cnum; ++c) {
    const std::string line = GetNextLine(position, info);
    if (line.empty()) {
      m_errmsg = "The SNP positions of -SNPpos are incomplete, wrong file format";
      return false;
    }
    tokens.Assign(line);
    const int number = FileLineBefore(info, info_line, position);
    int count = 0;
    if (!Whole(tokens, 1, number, path, count, m_errmsg)) return false;
    // A line for each chromosome in turn, with a position for each of its
    // markers.
    if (count != m_mknum[c]) {
      m_errmsg = InputProblem(path, number,
                              FormatText("chromosome %d has %d markers, its SNP line counts %d",
                                         c + 1, m_mknum[c], count));
      return false;
    }
    m_chrnames[c] = tokens.Text(0);
    for (int m = 0; m < count; ++m) {
      if (!Finite(tokens, 2 + m, number, path, m_markers[c][m].snp, m_errmsg)) return false;
    }
  }
  return true;
}

void CMappingResult::AllocateProfiles() {
  m_threshold.assign(m_tnum, kDefaultThreshold);
  m_ptnum.assign(m_cnum, std::vector<int>(m_tnum, 0));
  m_points.assign(m_cnum, std::vector<std::vector<QrtPoint>>(m_tnum));
  m_failedPoints.assign(m_cnum, std::vector<std::vector<int>>(m_tnum));
}

void CMappingResult::AllocateQtlInformation() {
  m_qtlflag = 0;
  m_qtltotal = 0;
  m_qtlnum.assign(m_tnum, std::vector<int>(m_cnum, 0));
  m_qtls.assign(m_tnum, std::vector<std::vector<QtlInfoRecord>>(m_cnum));
  m_epinum.assign(m_tnum, 0);
  m_epis.assign(m_tnum, std::vector<QtlEpistasisRecord>(kEpistasisRecordCount));
}
