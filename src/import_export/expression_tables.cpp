#include "import_export/expression_tables.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "import_export/import_files.h"
#include "import_export/import_outcome.h"
#include "import_export/soft_platform_rows.h"

namespace {

void Show(const std::function<void(const std::string&)>& field, const std::string& text) {
  if (field) field(text);
}

std::string CannotOpenMessage(const std::string& path) {
  return "Veltrixpad cannot open the file <" + path + ">. ";
}

std::string NotFoundMessage(const std::string& key) {
  return "String '" + key + "' could not been found!";
}

std::string TokenOf(const std::vector<std::string>& tokens, std::size_t k) {
  return k < tokens.size() ? tokens[k] : std::string();
}

// The label of a platform row: its tokens behind the row's identifier,
// joined by "_". A row whose annotation is empty is labelled by its
// identifier: an empty label would be lost when the table is read back, and
// every later label would stand one place early.
std::string PlatformLabel(const std::string& line) {
  const std::vector<std::string> tokens = LineTokens(line);
  if (tokens.size() == 1) return tokens.front();
  std::string label;
  for (std::size_t k = 1; k < tokens.size(); ++k) label += (k > 1 ? "_" : "") + tokens[k];
  return label;
}

// The lines of a SOFT file, numbered from 1, with room to read a line again:
// a section ends at the line that begins the next one.
class SoftLines {
 public:
  // `read` lines of the file were read before.
  SoftLines(TextLineFile& file, int read) : file_(file), number_(read) {}

  bool Read(std::string& line) {
    if (held_) {
      line = std::move(*held_);
      held_.reset();
    } else if (!file_.ReadLine(line)) {
      return false;
    }
    ++number_;
    return true;
  }
  // Reads the next line that is not blank; false at the end of the file.
  bool ReadNonBlank(std::string& line) {
    while (Read(line)) {
      if (!IsBlankLine(line)) return true;
    }
    return false;
  }
  void ReadAgain(std::string line) {
    held_ = std::move(line);
    --number_;
  }
  // The number of the line read last.
  int number() const { return number_; }

 private:
  TextLineFile& file_;
  int number_;
  std::optional<std::string> held_;
};

// Reads lines up to the first that begins with the key, which `line` then
// holds; false at the end of the file. Blank lines are passed over: a blank
// line among the header lines ends no search.
bool FindLineStartingWith(SoftLines& lines, const std::string& key, std::string& line) {
  while (lines.Read(line)) {
    if (line.starts_with(key)) return true;
  }
  return false;
}

// The K rows of the platform's table: their labels in order, and the row of
// each row's identifier (its first token), by which the samples' rows name
// them.
struct PlatformRows {
  std::vector<std::string> labels;
  std::map<std::string, int> row_of_id;
};

// Takes the platform row on line `number` as the next row; false, with
// `why` naming the line, when its identifier was given before.
bool AddPlatformRow(PlatformRows& table, const std::string& line, int number, const std::string& path,
                    std::string& why) {
  const std::string id = TokenOf(LineTokens(line), 0);
  const int row = static_cast<int>(table.labels.size());
  if (!table.row_of_id.emplace(id, row).second) {
    why = InputProblem(path, number,
                       FormatText("the platform's row ID '%s' is given twice (rows %d and %d of its table)",
                                  id.c_str(), table.row_of_id[id] + 1, row + 1));
    return false;
  }
  table.labels.push_back(PlatformLabel(line));
  return true;
}

// Reads on behind the K-th row to the table's end (a line of the file's own
// or the end of the file); false, with `why` naming the first row beyond
// the K-th and both counts, when rows stand there.
bool HoldsNoRowsBeyond(SoftLines& lines, int K, const std::string& path, std::string& why) {
  std::string line;
  int rows = K;
  int first_beyond = 0;
  while (lines.ReadNonBlank(line) && !IsSoftFileLine(line)) {
    if (rows++ == K) first_beyond = lines.number();
  }
  if (rows == K) return true;
  why = InputProblem(path, first_beyond,
                     FormatText("the platform's table holds %d rows, more than the %d that "
                                "!Platform_data_row_count declares; this is row %d",
                                rows, K, K + 1));
  return false;
}

// The K rows of the platform's table, behind its begin line and its column
// names (a table of no rows needs none); a blank line is no row. A line of
// the file's own before the K-th row, or the end of the file, ends the
// table early; a row beyond the K-th, or an identifier given twice, makes
// it unreadable: nothing then, and `why` says where.
std::optional<PlatformRows> ReadPlatformRows(SoftLines& lines, int K, const std::string& path,
                                             std::string& why) {
  PlatformRows table;
  std::string line;
  // The column names (read = -1), then the rows.
  for (int read = -1; read < K; ++read) {
    const bool got = lines.ReadNonBlank(line);
    if (!got || IsSoftFileLine(line)) {
      if (K == 0) return table;
      why = got ? PlatformTableEndsEarly(path, lines.number(), line, K, std::max(read, 0))
                : PlatformTableCutShort(path, K, std::max(read, 0));
      return std::nullopt;
    }
    if (read >= 0 && !AddPlatformRow(table, line, lines.number(), path, why)) return std::nullopt;
  }
  if (!HoldsNoRowsBeyond(lines, K, path, why)) return std::nullopt;
  return table;
}

// A line that ends the section it stands in: the next entity ("^SAMPLE =
// ...").
bool EndsSoftSection(const std::string& line) { return line.starts_with("^"); }

// The sample rows of a conversion whose ID_REF names no platform row: a
// sample may hold probes that its platform's table lacks. They are passed
// over, counted and the first few named in the conversion's warning.
class RowsOfNoPlatformRow {
 public:
  void Add(const std::string& id, const std::string& sample, int line) {
    if (++count_ <= kNamed) {
      named_ += FormatText("%s'%s' of sample %s (line %d)", count_ > 1 ? ", " : "", id.c_str(),
                           sample.c_str(), line);
    }
  }

  // The warning's sentence on them; empty when there are none.
  std::string Warning(const std::string& path) const {
    if (count_ == 0) return {};
    const std::string more = count_ > kNamed ? FormatText(" and %d more", count_ - kNamed) : "";
    return FormatText(
        "%d sample rows of %s name no row of the platform's table and were passed over: %s%s.",
        count_, path.c_str(), named_.c_str(), more.c_str());
  }

 private:
  static constexpr int kNamed = 3;
  int count_ = 0;
  std::string named_;
};

// The values of one sample, one per platform row in the platform's order:
// each row of the sample's table gives the value of the platform row its
// ID_REF names. A value that is no number is written as missing and
// counted; a platform row without a row in the sample's table is written as
// a rejected value.
class SampleValues {
 public:
  SampleValues(const PlatformRows& platform, RowsOfNoPlatformRow& passed_over)
      : platform_(platform), passed_over_(passed_over), cells_(platform.labels.size()) {}

  // The identifier of a platform row that the line's first word (its
  // ID_REF) names; empty when it names none.
  std::string PlatformRowNamed(const std::string& line) const {
    const std::string id = TokenOf(LineTokens(line), 0);
    return platform_.row_of_id.contains(id) ? id : std::string();
  }

  // Takes the sample row on line `number`; a row whose ID_REF names no
  // platform row is passed over and counted. False, with `why` naming the
  // sample and the line, for a row whose ID_REF an earlier row gave: which
  // of the two is meant cannot be told.
  bool Take(const std::string& line, int number, const std::string& sample, const std::string& path,
            std::string& why) {
    const std::vector<std::string> tokens = LineTokens(line);
    const std::string id = TokenOf(tokens, 0);
    const auto row = platform_.row_of_id.find(id);
    if (row == platform_.row_of_id.end()) {
      passed_over_.Add(id, sample, number);
      return true;
    }
    std::string& cell = cells_[static_cast<std::size_t>(row->second)];
    if (!cell.empty()) {
      why = InputProblem(path, number, FormatText("sample %s gives the row '%s' twice", sample.c_str(), id.c_str()));
      return false;
    }
    cell = Cell(tokens);
    return true;
  }

  // The values as the expression table holds them, 20 to a line.
  std::string Text() const {
    std::string text;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      text += cells_[k].empty() ? kRejected : cells_[k];
      if ((k + 1) % 20 == 0) text += "\n";
    }
    return text;
  }
  int written() const { return written_; }
  int not_numbers() const { return not_numbers_; }

 private:
  static constexpr const char* kRejected = " . ";

  // The sixth number of the row, or a rejected value when the seventh (a
  // detection value; one that is no number counts 0) exceeds 0.001.
  std::string Cell(const std::vector<std::string>& tokens) {
    const std::optional<double> value = FiniteNumber(TokenOf(tokens, 5));
    const double detection = FiniteNumber(TokenOf(tokens, 6)).value_or(0.0);
    if (std::fabs(detection) > 0.001) return kRejected;
    if (!value) {
      ++not_numbers_;
      return kRejected;
    }
    ++written_;
    return FormatFixedNumber(*value, 0, 6, KeptDigits::kFirstSix) + " ";
  }

  const PlatformRows& platform_;
  RowsOfNoPlatformRow& passed_over_;
  std::vector<std::string> cells_;  // empty: no row of the sample's table
  int written_ = 0;
  int not_numbers_ = 0;
};

// Reads the rows of a sample's table, behind its column names (a table of
// no rows may have none), up to its end line or the line of the next
// section; a blank line is no row. The first line is the column names
// however they are written ("ID_REF", "\"ID_REF\"", "id_ref"), unless its
// first word names a platform row: false then, with `why` naming the sample
// and the line and saying that the column names belong above that row, as
// the row would be lost as the names; and false for a row of an ID_REF
// given before.
bool ReadSampleTable(SoftLines& lines, const std::string& sample, const std::string& path, SampleValues& values,
                     std::string& why) {
  std::string line;
  bool column_names = true;
  while (lines.ReadNonBlank(line) && TrimWhitespace(line) != "!sample_table_end") {
    if (EndsSoftSection(line)) {
      lines.ReadAgain(std::move(line));
      return true;
    }
    if (std::exchange(column_names, false)) {
      const std::string row = values.PlatformRowNamed(line);
      if (row.empty()) continue;
      why =
          InputProblem(path, lines.number(),
                       FormatText("the table of sample %s begins with a row, not with its column "
                                  "names: its first word '%s' names a row of the platform's "
                                  "table; the column-name line (ID_REF ...) must stand above the "
                                  "table's first row",
                                  sample.c_str(), row.c_str()));
      return false;
    }
    if (!values.Take(line, lines.number(), sample, path, why)) return false;
  }
  return true;
}

// The section of one sample, behind its "^SAMPLE" line: its first title
// word and its table, up to the line that begins the next section. False,
// with `why`, when its table cannot be read.
bool ReadSampleSection(SoftLines& lines, const std::string& sample, const std::string& path, std::string& title,
                       SampleValues& values, std::string& why) {
  std::string line;
  bool titled = false;
  bool tabled = false;
  while (lines.Read(line)) {
    if (EndsSoftSection(line)) {
      lines.ReadAgain(std::move(line));
      return true;
    }
    if (!titled && line.starts_with("!Sample_title")) {
      title = TokenOf(LineTokens(line), 2);
      titled = true;
    } else if (!tabled && line.starts_with("!sample_table_begin")) {
      if (!ReadSampleTable(lines, sample, path, values, why)) return false;
      tabled = true;
    }
  }
  return true;
}

// Moves to the next "^SAMPLE" line, which `line` then holds; false at the
// end of the file. Blank lines are passed over: they end no section and no
// table.
bool FindSample(SoftLines& lines, std::string& line) {
  while (lines.Read(line)) {
    if (line.starts_with("^SAMPLE")) return true;
  }
  return false;
}

ExpressionLabels ConvertSoftFile(TextLineFile& file, const std::string& express_path,
                                 const std::string& output_path, const ConversionProgress& progress) {
  ExpressionLabels result;
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  if (!out) return {{}, CannotCreateFileMessage(output_path), {}};
  out << "#BEGIN#\n";
  // The file's first line was read before.
  SoftLines platform(file, 1);
  std::string line;
  if (!FindLineStartingWith(platform, "!Platform_data_row_count", line)) {
    return {{}, NotFoundMessage("!Platform_data_row_count"), {}};
  }
  std::string why;
  const std::optional<int> K =
      PlatformRowCount(TokenOf(LineTokens(line), 2), express_path, platform.number(), why);
  if (!K) return {{}, why, {}};
  const auto writeLabelCount = [&out](int count) { out << FormatText("#TNUM# %d\n#TLAB#\n", count); };
  if (!FindLineStartingWith(platform, "!platform_table_begin", line)) {
    // The table stays incomplete with the row count that was declared.
    writeLabelCount(*K);
    return {{}, NotFoundMessage("!platform_table_begin"), {}};
  }
  const std::optional<PlatformRows> table = ReadPlatformRows(platform, *K, express_path, why);
  if (!table) return {{}, why, {}};
  result.labels = table->labels;
  writeLabelCount(*K);
  for (int k = 1; k <= *K; ++k) out << result.labels[k - 1] << (k % 20 == 0 ? "\n" : " ");

  // The samples are counted from the file's start, as they are read.
  file.Rewind();
  SoftLines counted(file, 0);
  int S = 0;
  while (FindSample(counted, line)) Show(progress.count, FormatText("    %d", ++S));
  out << FormatText("\n#SNUM# %d", S);
  file.Rewind();
  SoftLines lines(file, 0);
  int not_numbers = 0;
  RowsOfNoPlatformRow passed_over;
  for (int j = 1; j <= S; ++j) {
    Show(progress.count, FormatText(" %d / %d", j, S));
    const std::string accession = FindSample(lines, line) ? TokenOf(LineTokens(line), 2) : "";
    std::string title;
    SampleValues values(*table, passed_over);
    if (!ReadSampleSection(lines, accession, express_path, title, values, why)) return {{}, why, {}};
    out << FormatText("\n#%.5d#  %s  %s  ", j, accession.c_str(), title.c_str());
    out << values.Text() << FormatText("\n#RTNUM# %d\n", values.written());
    not_numbers += values.not_numbers();
  }
  out << "\n#END#\n";
  if (not_numbers > 0) {
    result.warning = FormatText("%d expression values of %s are not numbers and were set missing.",
                                not_numbers, express_path.c_str());
  }
  const std::string passed_over_warning = passed_over.Warning(express_path);
  if (!passed_over_warning.empty()) {
    result.warning += (result.warning.empty() ? "" : "\n") + passed_over_warning;
  }
  return result;
}

// The labels of an expression table: the K words behind "#BEGIN# #TNUM# K
// #TLAB#". A K that is no whole number of at least 0, or a table that ends
// before its K labels, gives the reason and no labels.
ExpressionLabels ReadExpressionLabels(const std::string& path) {
  std::ifstream file(path);
  std::string word;
  std::string count;
  for (int k = 1; k <= 4 && file >> word; ++k) {
    if (k == 3) count = word;
  }
  const std::optional<int> K = WholeNumber(count);
  if (!K || *K < 0) {
    return {{}, FormatText("%s: the label count '%s' (#TNUM#) is not a whole number of at least 0", path.c_str(),
                           count.c_str()),
            {}};
  }
  ExpressionLabels result;
  for (int k = 0; k < *K && file >> word; ++k) result.labels.push_back(word);
  if (static_cast<int>(result.labels.size()) < *K) {
    return {{}, FormatText("%s: the file ends after %zu of the %d labels (#TNUM#)", path.c_str(),
                           result.labels.size(), *K),
            {}};
  }
  return result;
}

// The records of the FASTA part of a gene file, found by the names in their
// header lines (">name ...").
class FastaRecords {
 public:
  FastaRecords(const std::string& path, const ConversionProgress& progress) : progress_(progress) {
    if (file_.Open(path)) SeekHeader();
  }

  // The sequence of the named record, searched from the record after the
  // last one read on and then from the first; empty when none has the name.
  std::string Find(const std::string& name) {
    for (int pass = 0; pass < 2; ++pass) {
      while (has_header_) {
        const std::string current = header_;
        std::string sequence = ReadRecord();
        if (current == name) return sequence;
      }
      if (!file_.IsOpen()) break;
      file_.Rewind();
      SeekHeader();
    }
    return {};
  }

 private:
  // Moves to the next header line; false at the end of the file.
  void SeekHeader() {
    std::string line;
    has_header_ = false;
    while (file_.ReadLine(line)) {
      if (line.starts_with(">")) {
        TakeHeader(line);
        return;
      }
    }
  }

  void TakeHeader(const std::string& line) {
    header_ = TokenOf(LineTokens(line.substr(1)), 0);
    has_header_ = true;
  }

  // The lines behind the header up to the next header, an empty line or the
  // end of the file.
  std::string ReadRecord() {
    std::string sequence;
    std::string line;
    int lines = 0;
    has_header_ = false;
    while (file_.ReadLine(line) && !line.empty()) {
      if (line.starts_with(">")) {
        TakeHeader(line);
        break;
      }
      sequence += line;
      Show(progress_.record, FormatText("  %d", ++lines));
    }
    if (!has_header_ && line.empty()) SeekHeader();
    Show(progress_.record, " end");
    return sequence;
  }

  TextLineFile file_;
  const ConversionProgress& progress_;
  std::string header_;
  bool has_header_ = false;
};

// The bases from `start` to `end` (1-based, both included) that lie in the
// sequence.
std::string Bases(const std::string& sequence, int start, int end) {
  const long long first = std::max(start, 1);
  const long long last = std::min(static_cast<long long>(end), static_cast<long long>(sequence.size()));
  if (first > last) return {};
  return sequence.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// The start or end (`what`) of a feature of the gene file, a whole number;
// nothing otherwise, and `why` names the line and the feature.
std::optional<int> FeatureBound(const std::string& text, const char* what, const std::string& feature,
                                const std::string& path, int line_number, std::string& why) {
  const std::optional<int> bound = WholeNumber(text);
  if (!bound) {
    why = InputProblem(path, line_number,
                       FormatText("the %s '%s' of feature %s is not a whole number", what, text.c_str(),
                                  feature.c_str()));
  }
  return bound;
}

}  // namespace

ExpressionLabels ConvertExpressionFile(const std::string& express_path,
                                       const std::string& output_path,
                                       const ConversionProgress& progress) {
  TextLineFile file;
  if (!file.Open(express_path)) return {{}, CannotOpenMessage(express_path), {}};
  std::string first;
  file.ReadLine(first);
  if (first == "#BEGIN#") return ReadExpressionLabels(express_path);
  return ConvertSoftFile(file, express_path, output_path, progress);
}

std::string ConvertGeneFile(const std::string& gene_path, const std::vector<std::string>& labels,
                            const std::string& output_path, const ConversionProgress& progress) {
  TextLineFile features;
  if (!features.Open(gene_path)) return CannotOpenMessage(gene_path);
  FastaRecords records(gene_path, progress);
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  if (!out) return CannotCreateFileMessage(output_path);
  std::string line;
  features.ReadLine(line);
  int line_number = 1;
  out << "#BEGIN#\n";
  const int K = static_cast<int>(labels.size());
  int matches = 0;
  std::string sequence_name;
  std::string sequence;
  while (!line.empty()) {
    features.ReadLine(line);
    ++line_number;
    if (line == "##FASTA") break;
    const std::size_t id = line.find("ID=");
    const std::size_t name = line.find(";Name=");
    if (id == std::string::npos || name == std::string::npos || name < id + 3) continue;
    const std::string identifier = line.substr(id + 3, name - id - 3);
    const std::vector<std::string> tokens = LineTokens(line);
    for (int k = 0; k < K; ++k) {
      if (labels[k] != identifier) continue;
      std::string why;
      const std::optional<int> start = FeatureBound(TokenOf(tokens, 3), "start", identifier, gene_path, line_number, why);
      const std::optional<int> end =
          start ? FeatureBound(TokenOf(tokens, 4), "end", identifier, gene_path, line_number, why) : std::nullopt;
      if (!end) return why;
      out << FormatText("#%d# %s ", k + 1, identifier.c_str());
      out << TokenOf(tokens, 0) << " " << TokenOf(tokens, 3) << " " << TokenOf(tokens, 4) << " ";
      Show(progress.count, FormatText(" %d / %d", matches, K));
      if (TokenOf(tokens, 0) != sequence_name) {
        sequence_name = TokenOf(tokens, 0);
        sequence = records.Find(sequence_name);
      }
      out << Bases(sequence, *start, *end) << "\n";
      ++matches;
    }
  }
  out << FormatText("\n#TOTAL# %d\n#END#\n", matches);
  Show(progress.count, " ");
  Show(progress.record, " ");
  return {};
}
