#include "import_export/expression_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "foundation/format_text.h"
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
// joined by "_".
std::string PlatformLabel(const std::string& line) {
  const std::vector<std::string> tokens = LineTokens(line);
  std::string label;
  for (std::size_t k = 1; k < tokens.size(); ++k) label += (k > 1 ? "_" : "") + tokens[k];
  return label;
}

// One sample's values: the rows of its table, up to K of them.
void WriteSampleValues(TextLineFile& file, std::ofstream& out, int K) {
  std::string line;
  int written = 0;
  if (FindKey(file, "!sample_table_begin", line)) {
    file.ReadLine(line);  // the column names
    for (int row = 1; row <= K && file.ReadLine(line) && line != "!sample_table_end"; ++row) {
      const std::vector<std::string> tokens = LineTokens(line);
      const double value = std::atof(TokenOf(tokens, 5).c_str());
      const double detection = std::atof(TokenOf(tokens, 6).c_str());
      if (std::fabs(detection) > 0.001) {
        out << " . ";
      } else {
        out << FormatText("%f ", value);
        ++written;
      }
      if (row % 20 == 0) out << "\n";
    }
  }
  out << FormatText("\n#RTNUM# %d\n", written);
}

ExpressionLabels ConvertSoftFile(TextLineFile& file, const std::string& output_path,
                                 const ConversionProgress& progress) {
  ExpressionLabels result;
  std::ofstream out(output_path, std::ios::binary | std::ios::trunc);
  if (!out) return {{}, CannotCreateFileMessage(output_path)};
  out << "#BEGIN#\n";
  std::string line;
  if (!FindKey(file, "!Platform_data_row_count", line)) {
    return {{}, NotFoundMessage("!Platform_data_row_count")};
  }
  const auto writeLabelCount = [&out](int count) { out << FormatText("#TNUM# %d\n#TLAB#\n", count); };
  const int declared = std::max(std::atoi(TokenOf(LineTokens(line), 2).c_str()), 0);
  if (!FindKey(file, "!platform_table_begin", line)) {
    // The table stays incomplete with the row count that was declared.
    writeLabelCount(declared);
    return {{}, NotFoundMessage("!platform_table_begin")};
  }
  // The rows are the table's lines up to its end line, however many the
  // row count says there are.
  file.ReadLine(line);  // the column names
  while (file.ReadLine(line) && TrimWhitespace(line) != "!platform_table_end") {
    result.labels.push_back(PlatformLabel(line));
  }
  const int K = static_cast<int>(result.labels.size());
  writeLabelCount(K);
  for (int k = 1; k <= K; ++k) out << result.labels[k - 1] << (k % 20 == 0 ? "\n" : " ");

  int S = 0;
  while (FindKey(file, "^SAMPLE", line)) Show(progress.count, FormatText("    %d", ++S));
  out << FormatText("\n#SNUM# %d", S);
  file.Rewind();
  for (int j = 1; j <= S; ++j) {
    Show(progress.count, FormatText(" %d / %d", j, S));
    const std::string accession = FindKey(file, "^SAMPLE", line) ? TokenOf(LineTokens(line), 2) : "";
    const std::string title = FindKey(file, "!Sample_title", line) ? TokenOf(LineTokens(line), 2) : "";
    out << FormatText("\n#%.5d#  %s  %s  ", j, accession.c_str(), title.c_str());
    WriteSampleValues(file, out, K);
  }
  out << "\n#END#\n";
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
  if (!file.Open(express_path)) return {{}, CannotOpenMessage(express_path)};
  std::string first;
  file.ReadLine(first);
  if (first == "#BEGIN#") return {ReadExpressionLabels(express_path), {}};
  return ConvertSoftFile(file, output_path, progress);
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
