/*
 * Parses the text of a cofactor table into a header and rows, lets a caller mark rows by number,
 * and builds the text again from the marked rows. Read leaves every row selected; SelectionText
 * and SelectFromText translate between those marks and a list of row numbers, and SelectedText
 * drops the unmarked rows and renumbers the ranks. RewriteCofactorFile puts that text back under
 * the name that ReadCofactorFile reads.
 */
#include "analyses/scan/cofactor_table.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "analyses/scan/engine_work_files.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/text_scan.h"
#include "foundation/whole_file.h"

namespace {

constexpr const char* kRewrittenFile = "tmp00r.txt";

std::string FirstWord(const std::string& line) {
  int position = -1;
  return GetNextToken(position, line);
}

CofactorRow ParseRow(const std::string& line) {
  std::vector<std::string> words;
  SplitTokens(line, &words);
  // Missing words become empty strings, which atoi and atof turn into 0, so a short line still
  // gives a full row.
  words.resize(std::max<std::size_t>(words.size(), 5));
  CofactorRow row;
  row.chromosome = std::atoi(words[0].c_str());
  row.marker = std::atoi(words[1].c_str());
  row.rank = std::atoi(words[2].c_str());
  row.f_statistic = std::atof(words[3].c_str());
  row.dof = std::atoi(words[4].c_str());
  return row;
}

}  // namespace

CofactorTable CofactorTable::Read(const std::string& text) {
  CofactorTable table;
  int position = 0;
  std::string line;
  do {
    line = GetNextLine(position, text);
    if (line.empty()) return table;
    table.header += line + "\r\n";
  } while (FirstWord(line) != "Chromosome");
  GetNextLine(position, text);  // the dashes and "-start"
  for (line = GetNextLine(position, text); !line.empty() && !line.starts_with("----------");
       line = GetNextLine(position, text)) {
    table.rows.push_back(ParseRow(line));
  }
  return table;
}

std::string CofactorTable::SelectionText() const {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].selected) text += FormatText("%d ", static_cast<int>(i) + 1);
  return text;
}

void CofactorTable::SelectFromText(const std::string& text) {
  for (CofactorRow& row : rows) row.selected = false;
  std::vector<std::string> words;
  SplitTokens(text, &words);
  for (const std::string& word : words) {
    // A word that is no whole number becomes 0 and fails the range test: with three rows, "1 3 9
    // x" selects rows 1 and 3.
    const int number = WholeNumber(word).value_or(0);
    if (number >= 1 && number <= static_cast<int>(rows.size())) rows[number - 1].selected = true;
  }
}

std::string CofactorTable::SelectedText() const {
  std::vector<CofactorRow> kept;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept),
               [](const CofactorRow& row) { return row.selected; });
  // New ranks in the order of the former ones; rows keep their table order.
  std::vector<std::size_t> by_rank(kept.size());
  for (std::size_t i = 0; i < by_rank.size(); ++i) by_rank[i] = i;
  // by_rank holds indexes into kept: former ranks 5, 2, 9 sort to indexes 1, 0, 2, and the rows
  // get ranks 2, 1, 3. The stable sort keeps equal ranks in table order.
  std::stable_sort(by_rank.begin(), by_rank.end(),
                   [&](std::size_t a, std::size_t b) { return kept[a].rank < kept[b].rank; });
  for (std::size_t r = 0; r < by_rank.size(); ++r) kept[by_rank[r]].rank = static_cast<int>(r) + 1;

  const std::string dashes(55, '-');
  std::string text = header + dashes + "              -start\r\n";
  for (const CofactorRow& row : kept) {
    text += FormatText("\n%10d %10d %10d %15.5f %10d", row.chromosome, row.marker, row.rank,
                       row.f_statistic, row.dof);
  }
  // "-end" lands on the last row's own line, where ParseRow ignores it as a sixth word; the dashes
  // behind it stop Read.
  return text + "              -end\r\n" + dashes + "\r\n" + dashes + "\r\n";
}

CofactorTable ReadCofactorFile() { return CofactorTable::Read(ReadTextFileChars(kCofactorFile)); }

void RewriteCofactorFile(const CofactorTable& table) {
  // The new text is written out before the old file is deleted.
  WriteTextFile("\n\n" + table.SelectedText(), kRewrittenFile);
  DeleteQuietly(kCofactorFile);
  std::error_code ignored;
  std::filesystem::rename(kRewrittenFile, kCofactorFile, ignored);
}
