#include "import_export/expression_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_line_file.h"
#include "foundation/text_scan.h"
#include "import_export/import_files.h"
#include "import_export/import_outcome.h"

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

// The line of the key, or none.
bool FindKey(TextLineFile& file, const std::string& key, std::string& line) {
  line = key;
  return FindLineStartingWith(file, line);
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

// A row of the platform's table: a line that holds anything but white
// space and is none of the file's own lines, which begin with "^" (an
// entity: the next section) or "!" (an attribute, or a table's begin or end
// line, also one that stands out of its place).
bool IsPlatformRow(const std::string& line) {
  const std::string text = TrimWhitespace(line);
  return !text.empty() && text.front() != '^' && text.front() != '!';
}

// The lines of a SOFT file, with room to read a line again: a section ends
// at the line that begins the next one.
class SoftLines {
 public:
  explicit SoftLines(TextLineFile& file) : file_(file) {}

  bool Read(std::string& line) {
    if (held_) {
      line = std::move(*held_);
      held_.reset();
      return true;
    }
    return file_.ReadLine(line);
  }
  void ReadAgain(std::string line) { held_ = std::move(line); }

 private:
  TextLineFile& file_;
  std::optional<std::string> held_;
};

// A line that ends the section it stands in: the next entity ("^SAMPLE =
// ...") or an empty line.
bool EndsSoftSection(const std::string& line) { return line.empty() || line.starts_with("^"); }

// The values of one sample's table, at most K of them; rows of the section
// behind its table are no values, and neither are the rows of the next
// section. A value that is no number is written as missing and counted.
struct SampleValues {
  std::string text;  // the values as the expression table holds them
  int written = 0;
  int not_numbers = 0;
};

void ReadSampleTable(SoftLines& lines, int K, SampleValues& values) {
  std::string line;
  lines.Read(line);  // the column names
  int row = 0;
  while (lines.Read(line) && line != "!sample_table_end") {
    if (EndsSoftSection(line)) {
      lines.ReadAgain(std::move(line));
      return;
    }
    if (++row > K) continue;  // rows beyond the platform's are passed over
    const std::vector<std::string> tokens = LineTokens(line);
    const std::optional<double> value = FiniteNumber(TokenOf(tokens, 5));
    // A detection value that is no number counts 0.
    const double detection = FiniteNumber(TokenOf(tokens, 6)).value_or(0.0);
    if (std::fabs(detection) > 0.001) {
      values.text += " . ";
    } else if (!value) {
      values.text += " . ";
      ++values.not_numbers;
    } else {
      values.text += FormatFixedNumber(*value, 0, 6, KeptDigits::kFirstSix) + " ";
      ++values.written;
    }
    if (row % 20 == 0) values.text += "\n";
  }
}

// The section of one sample, behind its "^SAMPLE" line: its first title
// word and its table, up to the line that begins the next section.
void ReadSampleSection(SoftLines& lines, int K, std::string& title, SampleValues& values) {
  std::string line;
  bool titled = false;
  bool tabled = false;
  while (lines.Read(line)) {
    if (EndsSoftSection(line)) {
      lines.ReadAgain(std::move(line));
      return;
    }
    if (!titled && line.starts_with("!Sample_title")) {
      title = TokenOf(LineTokens(line), 2);
      titled = true;
    } else if (!tabled && line.starts_with("!sample_table_begin")) {
      ReadSampleTable(lines, K, values);
      tabled = true;
    }
  }
}

// Moves to the next "^SAMPLE" line, which `line` then holds; false at an
// empty line or the end of the file.
bool FindSample(SoftLines& lines, std::string& line) {
  while (lines.Read(line) && !line.empty()) {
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
  std::string line;
  if (!FindKey(file, "!Platform_data_row_count", line)) {
    return {{}, NotFoundMessage("!Platform_data_row_count"), {}};
  }
  const auto writeLabelCount = [&out](int count) { out << FormatText("#TNUM# %d\n#TLAB#\n", count); };
  const int declared = std::max(std::atoi(TokenOf(LineTokens(line), 2).c_str()), 0);
  if (!FindKey(file, "!platform_table_begin", line)) {
    // The table stays incomplete with the row count that was declared.
    writeLabelCount(declared);
    return {{}, NotFoundMessage("!platform_table_begin"), {}};
  }
  // The rows are the table's lines behind its column names up to its end
  // line (or any other line that is no row), however many the row count
  // says there are; a table ended before its column names has none.
  if (file.ReadLine(line) && IsPlatformRow(line)) {
    while (file.ReadLine(line) && IsPlatformRow(line)) result.labels.push_back(PlatformLabel(line));
  }
  const int K = static_cast<int>(result.labels.size());
  writeLabelCount(K);
  for (int k = 1; k <= K; ++k) out << result.labels[k - 1] << (k % 20 == 0 ? "\n" : " ");

  // The samples are counted from the file's start, as they are read: the
  // platform's table may end at the first one's line.
  file.Rewind();
  int S = 0;
  while (FindKey(file, "^SAMPLE", line)) Show(progress.count, FormatText("    %d", ++S));
  out << FormatText("\n#SNUM# %d", S);
  file.Rewind();
  SoftLines lines(file);
  int not_numbers = 0;
  for (int j = 1; j <= S; ++j) {
    Show(progress.count, FormatText(" %d / %d", j, S));
    const std::string accession = FindSample(lines, line) ? TokenOf(LineTokens(line), 2) : "";
    std::string title;
    SampleValues values;
    ReadSampleSection(lines, K, title, values);
    out << FormatText("\n#%.5d#  %s  %s  ", j, accession.c_str(), title.c_str());
    out << values.text << FormatText("\n#RTNUM# %d\n", values.written);
    not_numbers += values.not_numbers;
  }
  out << "\n#END#\n";
  if (not_numbers > 0) {
    result.warning = FormatText("%d expression values of %s are not numbers and were set missing.",
                                not_numbers, express_path.c_str());
  }
  return result;
}

// The labels of an expression table: the K words behind "#BEGIN# #TNUM# K
// #TLAB#".
std::vector<std::string> ReadExpressionLabels(const std::string& path) {
  std::ifstream file(path);
  std::string word;
  int K = 0;
  for (int k = 1; k <= 4 && file >> word; ++k) {
    if (k == 3) K = std::max(std::atoi(word.c_str()), 0);
  }
  std::vector<std::string> labels;
  for (int k = 0; k < K && file >> word; ++k) labels.push_back(word);
  return labels;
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
std::string Bases(const std::string& sequence, const std::string& start_text,
                  const std::string& end_text) {
  const long long start = std::max(std::atoll(start_text.c_str()), 1LL);
  const long long end =
      std::min(std::atoll(end_text.c_str()), static_cast<long long>(sequence.size()));
  if (start > end) return {};
  return sequence.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
}

}  // namespace

bool FindLineStartingWith(TextLineFile& file, std::string& key) {
  std::string line;
  while (file.ReadLine(line) && !line.empty()) {
    if (line.starts_with(key)) {
      key = line;
      return true;
    }
  }
  return false;
}

ExpressionLabels ConvertExpressionFile(const std::string& express_path,
                                       const std::string& output_path,
                                       const ConversionProgress& progress) {
  TextLineFile file;
  if (!file.Open(express_path)) return {{}, CannotOpenMessage(express_path), {}};
  std::string first;
  file.ReadLine(first);
  if (first == "#BEGIN#") return {ReadExpressionLabels(express_path), {}, {}};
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
  out << "#BEGIN#\n";
  const int K = static_cast<int>(labels.size());
  int matches = 0;
  std::string sequence_name;
  std::string sequence;
  while (!line.empty()) {
    features.ReadLine(line);
    if (line == "##FASTA") break;
    const std::size_t id = line.find("ID=");
    const std::size_t name = line.find(";Name=");
    if (id == std::string::npos || name == std::string::npos || name < id + 3) continue;
    const std::string identifier = line.substr(id + 3, name - id - 3);
    const std::vector<std::string> tokens = LineTokens(line);
    for (int k = 0; k < K; ++k) {
      if (labels[k] != identifier) continue;
      out << FormatText("#%d# %s ", k + 1, identifier.c_str());
      out << TokenOf(tokens, 0) << " " << TokenOf(tokens, 3) << " " << TokenOf(tokens, 4) << " ";
      Show(progress.count, FormatText(" %d / %d", matches, K));
      if (TokenOf(tokens, 0) != sequence_name) {
        sequence_name = TokenOf(tokens, 0);
        sequence = records.Find(sequence_name);
      }
      out << Bases(sequence, TokenOf(tokens, 3), TokenOf(tokens, 4)) << "\n";
      ++matches;
    }
  }
  out << FormatText("\n#TOTAL# %d\n#END#\n", matches);
  Show(progress.count, " ");
  Show(progress.record, " ");
  return {};
}
