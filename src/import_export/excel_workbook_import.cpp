#include "import_export/excel_workbook_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <vector>

#include "dataset/mcd_text.h"
#include "dataset/mcd_tokens.h"
#include "foundation/cross_type.h"
#include "foundation/format_text.h"
#include "foundation/input_numbers.h"
#include "foundation/repeated_names.h"
#include "foundation/status_progress.h"
#include "foundation/text_scan.h"
#include "import_export/import_layouts.h"
#include "import_export/sheet_file.h"

namespace {

constexpr int kProgressRange = 31;
constexpr std::array<const char*, 6> kGenotypeNames{"AA  2  ", "Aa  1  ", "aa  0  ",
                                                     "A-  12 ", "a-  10 ", "--  -1 "};
constexpr std::array<const char*, 6> kDefaultSymbols{"2", "1", "0", "12", "10", "-1"};

// The cell's text; empty where the sheet has none.
std::string Cell(CSheetFile& sheet, int column, int row) {
  std::string text;
  sheet.ReadCell(text, column, row);
  return text;
}

// A count or value of the workbook that cannot be taken: the import stops
// with the reason, naming where it stands.
struct WorkbookProblem {
  std::string message;
};

// True every `every`-th of the items counted from 1.
bool IsProgressStep(int item, int every) { return (item + 1) % every == 0; }

class WorkbookImport {
 public:
  WorkbookImport(const std::string& path, CSheetFile& basic, CSheetFile& map, CSheetFile& cross,
                 StatusProgress& progress)
      : path_(path), basic_(basic), map_(map), cross_(cross), progress_(progress) {}

  // The source-data text; throws WorkbookProblem.
  std::string Text() {
    exportLayout_ = Cell(basic_, 12, 2) == "Yes";
    compact_ = Cell(basic_, 13, 2) == "No";
    ReadCounts();
    missing_ = Cell(basic_, 10, 2);
    WriteMap();
    progress_.Step();
    WriteCrossHeader();
    progress_.Step();
    if (exportLayout_) {
      WriteChromosomeCells();
    } else {
      WriteMarkerCells();
    }
    WriteTraits();
    WriteOtherTraits();
    text_ += "#endcross\n-quit\n-end\n";
    return std::move(text_);
  }

 private:
  // "<workbook>, sheet <sheet>, row <row>: <what>".
  std::string Where(const char* sheet, int row, const std::string& what) const {
    return FormatText("%s, sheet %s, row %d: ", path_.c_str(), sheet, row) + what;
  }

  // The whole number in BasDat's cell, at least `lowest` and at most
  // `highest`, the most `things` a source-data file holds.
  int Count(int column, int row, const char* what, int lowest, int highest, const char* things) {
    const std::string text = TrimWhitespace(Cell(basic_, column, row));
    const std::optional<int> count = WholeNumber(text);
    if (!count || *count < lowest) {
      throw WorkbookProblem{Where("BasDat", row, FormatText("the %s '%s' is not a whole number of at least %d", what,
                                                            text.c_str(), lowest))};
    }
    if (*count > highest) {
      throw WorkbookProblem{Where("BasDat", row, FormatText("the %s %d is more than the %d %s a data set holds",
                                                            what, *count, highest, things))};
    }
    return *count;
  }

  // Rows of the sheet below the `count` items that BasDat counts (rows 2
  // to count + 1) that hold something would be lost without a word: refused,
  // naming the first such cell.
  void RefuseRowsBeyond(CSheetFile& sheet, const char* name, int count, const char* what) {
    for (int row = count + 2; row <= sheet.TotalRows(); ++row) {
      for (int column = 1; column <= sheet.TotalColumns(); ++column) {
        const std::string cell = TrimWhitespace(Cell(sheet, column, row));
        if (cell.empty()) continue;
        throw WorkbookProblem{Where(name, row,
                                    FormatText("the cell '%s' (column %d) lies below the %d %s that BasDat "
                                               "counts (rows 2 to %d)",
                                               cell.c_str(), column, count, what, count + 1))};
      }
    }
  }

  // BasDat's counts, each checked against the sheets that hold what it
  // counts before anything is read by it.
  void ReadCounts() {
    chromosomes_ = Count(5, 2, "number of chromosomes (ChrNum)", 1, kMaxChromosomeCount, "chromosomes");
    if (chromosomes_ > basic_.TotalRows() - 2) {
      throw WorkbookProblem{Where(
          "BasDat", 2,
          FormatText("the number of chromosomes %d is more than the sheet lists marker counts of "
                     "(%d, in the rows below)",
                     chromosomes_, std::max(basic_.TotalRows() - 2, 0)))};
    }
    markerCounts_.clear();
    int total = 0;
    for (int k = 1; k <= chromosomes_; ++k) {
      // A chromosome holds markers: the reader refuses one without.
      markerCounts_.push_back(Count(5, k + 2, FormatText("marker count of chromosome %d", k).c_str(), 1,
                                    kMaxMarkersPerChromosome, "markers of a chromosome"));
      if (markerCounts_.back() > map_.TotalRows() - 1 - total) {
        throw WorkbookProblem{Where(
            "BasDat", k + 2,
            FormatText("the marker counts of chromosomes 1 to %d add up to more markers than the "
                       "sheet ChrDat lists (%d)",
                       k, std::max(map_.TotalRows() - 1, 0)))};
      }
      total += markerCounts_.back();
    }
    RefuseRowsBeyond(map_, "ChrDat", total, "markers");
    individuals_ = Count(6, 2, "sample size (SampleSize)", 1, kMaxSampleSize, "individuals");
    if (individuals_ > cross_.TotalRows() - 1) {
      throw WorkbookProblem{Where("BasDat", 2,
                                  FormatText("the sample size %d is more than the sheet CroDat "
                                             "lists individuals (%d)",
                                             individuals_, std::max(cross_.TotalRows() - 1, 0)))};
    }
    RefuseRowsBeyond(cross_, "CroDat", individuals_, "individuals");
    traits_ = Count(8, 2, "number of traits (TraitNum)", 0, kMaxTraitCount, "traits");
    otherTraits_ = Count(9, 2, "number of other traits (OTraitNum)", 0, kMaxOtherTraitCount, "other traits");
    if (traits_ + otherTraits_ == 0) {
      throw WorkbookProblem{Where("BasDat", 2,
                                  "the workbook has neither traits (TraitNum) nor other traits (OTraitNum): a "
                                  "data set needs one or the other")};
    }
  }

  // A setting of BasDat's row 2 written as it stands: one word, or none.
  std::string SettingCell(int column, const char* what) {
    const std::string text = TrimWhitespace(Cell(basic_, column, 2));
    if (text.empty()) return text;
    const std::string problem = McdSymbolProblem(text);
    if (!problem.empty()) {
      throw WorkbookProblem{Where("BasDat", 2, FormatText("the %s '%s' (column %d) cannot be written to a "
                                                         "source data file: %s",
                                                         what, text.c_str(), column, problem.c_str()))};
    }
    return text;
  }

  // The file identifier of BasDat's row 2, a word the source-data file
  // holds as it stands ("2x" is no 2); an empty cell stands for 0.
  std::string FileIdCell() {
    const std::string text = SettingCell(1, "file identifier (FileID)");
    return text.empty() ? "0" : text;
  }

  // The map function code of BasDat's row 2, a whole number ("1.5" is no
  // 1); an empty cell stands for 0.
  int MapFunctionCell() {
    const std::string text = TrimWhitespace(Cell(basic_, 3, 2));
    if (text.empty()) return 0;
    const std::optional<int> code = WholeNumber(text);
    if (!code) {
      throw WorkbookProblem{
          Where("BasDat", 2, FormatText("the map function (Function) '%s' is not a whole number", text.c_str()))};
    }
    return *code;
  }

  // The cross of BasDat's row 2, one the reader knows.
  std::string CrossCell() {
    const std::string cross = SettingCell(7, "cross type (Cross)");
    if (const std::string problem = CrossTypeProblem(cross); !problem.empty()) {
      throw WorkbookProblem{Where("BasDat", 2, problem)};
    }
    return cross;
  }

  // The traits and other traits stand in the columns after the genotypes.
  void CheckTraitColumns() const {
    const long long needed = 1LL + genotypeColumns_ + traits_ + otherTraits_;
    if (needed > cross_.TotalColumns()) {
      throw WorkbookProblem{Where(
          "BasDat", 2,
          FormatText("%d traits and %d other traits need %lld columns of the sheet CroDat, which "
                     "has %d",
                     traits_, otherTraits_, needed, cross_.TotalColumns()))};
    }
  }

  // The number in a cell of ChrDat or CroDat; refused when it is not one.
  double NumberCell(CSheetFile& sheet, const char* name, int column, int row, const std::string& what) {
    const std::string text = TrimWhitespace(Cell(sheet, column, row));
    const std::optional<double> value = FiniteNumber(text);
    if (!value) {
      throw WorkbookProblem{
          Where(name, row, FormatText("%s '%s' (column %d) is not a number", what.c_str(), text.c_str(), column))};
    }
    return *value;
  }

  // Stops the import with the problem, when there is one.
  static void RefuseIf(const std::string& problem) {
    if (!problem.empty()) throw WorkbookProblem{problem};
  }

  // "(sheet <sheet>, row <row>, column <column>)".
  static std::string CellPlace(const char* sheet, int column, int row) {
    return FormatText("(sheet %s, row %d, column %d)", sheet, row, column);
  }

  // The name in a cell of ChrDat or CroDat, trimmed; refused when a
  // source-data file cannot hold it.
  static std::string NameCell(CSheetFile& sheet, const char* name, const char* kind, int column, int row) {
    std::string text = TrimWhitespace(Cell(sheet, column, row));
    RefuseIf(NameTokenMessage(kind, text, CellPlace(name, column, row)));
    return text;
  }

  void WriteMap() {
    int most = 0;
    for (int count : markerCounts_) most = std::max(most, count);
    text_ += "#FileID\t " + FileIdCell() + "\n#bychromosome\n";
    text_ += "-type\t " + SettingCell(2, "map type (Type)") + "\n";
    text_ += FormatText("-function\t %d\n", MapFunctionCell());
    text_ += "-Units\t " + SettingCell(4, "map units (Units)") + "\n";
    text_ += FormatText("-chromosomes\t %d\n", chromosomes_);
    text_ += FormatText("-maximum %d\n-named yes\n-start\n", most);
    int markerRow = 2;  // ChrDat lists the markers of every chromosome in turn
    std::vector<std::string> names;
    for (int k = 1; k <= chromosomes_; ++k) {
      const int count = markerCounts_[static_cast<std::size_t>(k - 1)];
      // An empty name is refused too: the reader would take the count after it for the name.
      text_ += "-Chromosome\t " + NameCell(map_, "ChrDat", "chromosome", 1, k + 1) + FormatText("\t %d\n", count);
      for (int m = 0; m < count; ++m, ++markerRow) {
        const std::string name = NameCell(map_, "ChrDat", "marker", 2, markerRow);
        const double position = NumberCell(map_, "ChrDat", 3, markerRow, "the position of marker " + name);
        if (const std::string problem = MarkerPositionProblem(position); !problem.empty()) {
          throw WorkbookProblem{Where("ChrDat", markerRow,
                                      FormatText("the position %s cM of marker %s (column 3) %s",
                                                 MarkerPositionShown(TrimWhitespace(Cell(map_, 3, markerRow)),
                                                                     position)
                                                     .c_str(),
                                                 name.c_str(), problem.c_str()))};
        }
        names.push_back(name);
        text_ += name + "\t " + FormatFixedNumber(position, 0, 4, KeptDigits::kFirstSix) + "\n";
      }
    }
    if (const std::optional<RepeatedName> repeated = FindRepeatedName(names)) {
      const auto row = [](std::size_t k) { return FormatText("row %d", static_cast<int>(k) + 2); };
      RefuseIf(RepeatedMarkerMessage(names[repeated->second], row(repeated->first),
                                     row(repeated->second)) +
               " of the sheet ChrDat. ");
    }
    text_ += "-stop\n#endchromosome\n---------------------------------------\n";
  }

  void WriteCrossHeader() {
    text_ += FormatText("#bycross\n-Samplesize\t %d\n", individuals_);
    text_ += "-Cross\t " + CrossCell() + "\n";
    text_ += FormatText("-traits\t %d\n", traits_);
    if (otherTraits_ > 0) text_ += FormatText("-otraits\t %d\n", otherTraits_);
    text_ += "-missingtrait\t " + missing_ + "\n-case yes\n-TranslationTable\n";
    RefuseIf(MissingSymbolMessage(missing_, "(sheet BasDat, row 2, column 10)"));
    std::array<std::string, 6> symbols;
    std::array<std::string, 6> places;
    for (std::size_t g = 0; g < symbols.size(); ++g) {
      const int row = static_cast<int>(g) + 2;
      symbols[g] = Cell(basic_, 11, row);
      if (symbols[g].empty()) symbols[g] = kDefaultSymbols[g];
      places[g] = FormatText("of %s ", kGenotypeClasses[g]) + CellPlace("BasDat", 11, row);
    }
    RefuseIf(TranslationSymbolsMessage(symbols, places));
    for (std::size_t g = 0; g < symbols.size(); ++g) text_ += kGenotypeNames[g] + symbols[g] + "\n";
    text_ += "-start individuals markers\n";
  }

  void StepIndividuals(int i) {
    if (IsProgressStep(i, individuals_ / 20 + 1)) progress_.Step();
  }

  // The name of individual i (from 1), in column 1 of CroDat.
  std::string IndividualName(int i) { return NameCell(cross_, "CroDat", "individual", 1, i + 1); }

  // Writes the genotype codes of individual i's cell in the column: its
  // words, or in compact mode each character that is not white space.
  // Refused unless it holds `count` codes, each one a source-data file can
  // hold; `markers` says whose they are ("chromosome 2", "the markers from
  // 3 on").
  void WriteCodeCell(int i, int column, int count, const std::string& markers, bool compact) {
    const std::string cell = Cell(cross_, column, i + 1);
    std::vector<std::string> codes;
    if (compact) {
      for (char code : cell) {
        if (!std::isspace(static_cast<unsigned char>(code))) codes.emplace_back(1, code);
      }
    } else {
      SplitTokens(cell, &codes);
    }
    if (static_cast<int>(codes.size()) != count) {
      throw WorkbookProblem{Where("CroDat", i + 1,
                                  FormatText("the genotypes of %s (column %d) are %d, not %d",
                                             markers.c_str(), column, static_cast<int>(codes.size()), count))};
    }
    for (const std::string& code : codes) {
      RefuseIf(GenotypeSymbolMessage(code, "of " + markers + " " + CellPlace("CroDat", column, i + 1)));
      text_ += code + " ";
    }
  }

  // One cell per chromosome; in compact mode each character is one code.
  void WriteChromosomeCells() {
    genotypeColumns_ = chromosomes_;
    for (int i = 1; i <= individuals_; ++i) {
      text_ += IndividualName(i) + "  ";
      for (int k = 1; k <= chromosomes_; ++k) {
        WriteCodeCell(i, k + 1, markerCounts_[static_cast<std::size_t>(k - 1)], FormatText("chromosome %d", k),
                      compact_);
        text_ += "  ";
      }
      text_ += "\n";
      StepIndividuals(i - 1);
    }
  }

  // One cell per marker from column 2 on, unless a long cell holds the rest.
  void WriteMarkerCells() {
    int total = 0;
    for (int count : markerCounts_) total += count;
    genotypeColumns_ = total;
    for (int i = 1; i <= individuals_; ++i) {
      const std::string individual = IndividualName(i);
      text_ += individual + " ";
      bool rest = false;
      int before = 0;
      for (int k = 0; k < chromosomes_ && !rest; ++k) {
        const int count = markerCounts_[static_cast<std::size_t>(k)];
        for (int m = 0; m < count && !rest; ++m) {
          std::string code = TrimWhitespace(Cell(cross_, 2 + before + m, i + 1));
          if (code.size() > 6) {
            WriteCodeCell(i, 2 + before + m, total - before - m,
                          FormatText("the markers from %d on", before + m + 1), false);
            rest = true;
            genotypeColumns_ = 1;
            continue;
          }
          const std::size_t point = code.find('.');
          if (code.size() >= 3 && point != std::string::npos) code.resize(point);
          RefuseIf(GenotypeSymbolMessage(
              code, FormatText("of individual %s, marker %d (sheet CroDat, row %d, column %d)",
                               individual.c_str(), before + m + 1, i + 1, 2 + before + m)));
          text_ += code + " ";
        }
        before += count;
      }
      text_ += "\n";
      StepIndividuals(i - 1);
    }
  }

  void WriteTraits() {
    CheckTraitColumns();
    text_ += "-stop individuals markers\n-start traits\n";
    for (int d = 0; d < traits_; ++d) {
      const int column = genotypeColumns_ + 2 + d;
      const std::string name = NameCell(cross_, "CroDat", "trait", column, 1);
      text_ += name + "\t ";
      for (int j = 1; j <= individuals_; ++j) {
        const std::string value = Cell(cross_, column, j + 1);
        if (!value.empty() && value != missing_) {
          const double number =
              NumberCell(cross_, "CroDat", column, j + 1, "the value of trait " + name);
          text_ += FormatFixedNumber(number, 0, 4, KeptDigits::kFirstSix) + " ";
        } else {
          text_ += "  " + missing_ + "  ";
        }
        if (j % 8 == 0) text_ += "\n";
      }
      text_ += "\n";
      if (IsProgressStep(d, traits_ / 5 + 1)) progress_.Step();
    }
    text_ += "-stop traits\n";
  }

  // Individual j's value (from 1) of the other trait in the column; an empty
  // cell is missing.
  std::string OtherTraitValue(const std::string& name, int column, int j) {
    const std::string value = TrimWhitespace(Cell(cross_, column, j + 1));
    if (value.empty()) return missing_;
    RefuseIf(ValueTokenMessage(value, "of other trait " + name + " " + CellPlace("CroDat", column, j + 1)));
    return value;
  }

  void WriteOtherTraits() {
    if (otherTraits_ <= 0) return;
    text_ += "-start otraits\n";
    for (int e = 0; e < otherTraits_; ++e) {
      const int column = traits_ + genotypeColumns_ + 2 + e;
      const std::string name = NameCell(cross_, "CroDat", "other-trait", column, 1);
      text_ += name + "\t ";
      for (int j = 1; j <= individuals_; ++j) text_ += OtherTraitValue(name, column, j) + " ";
      text_ += "\n";
      if (IsProgressStep(e, otherTraits_ / 3 + 1)) progress_.Step();
    }
    text_ += "-stop otraits\n";
  }

  const std::string& path_;
  CSheetFile& basic_;
  CSheetFile& map_;
  CSheetFile& cross_;
  StatusProgress& progress_;
  bool exportLayout_ = true;
  bool compact_ = false;
  int chromosomes_ = 0;
  int individuals_ = 0;
  int traits_ = 0;
  int otherTraits_ = 0;
  int genotypeColumns_ = 0;
  std::string missing_;
  std::vector<int> markerCounts_;
  std::string text_;
};

// The sheet, or null with the reason: the reader's when the workbook cannot
// be read, else the layout a workbook must have.
std::unique_ptr<CSheetFile> OpenSheet(const std::string& path, const char* name,
                                      std::string& message) {
  auto sheet = std::make_unique<CSheetFile>(path, name, false);
  if (sheet->TotalRows() > 0 || sheet->TotalColumns() > 0) return sheet;
  message = sheet->Readable() ? FormatText("The workbook %s has no sheet '%s' holding data. ", path.c_str(), name) +
                                    kExcelLayoutHint
                              : sheet->LastError();
  return nullptr;
}

}  // namespace

ConvertedText ImportExcelWorkbook(const std::string& path) {
  StatusProgress progress(kProgressRange);
  // A file that is no workbook would be read as the text of every sheet.
  if (CSheetFile::KindOfPath(path) == CSheetFile::Kind::kText) return ConvertedText::WrongFormat();
  std::string missing;
  const auto basic = OpenSheet(path, "BasDat", missing);
  if (!basic) return ConvertedText::Failed(missing);
  const auto map = OpenSheet(path, "ChrDat", missing);
  if (!map) return ConvertedText::Failed(missing);
  const auto cross = OpenSheet(path, "CroDat", missing);
  if (!cross) return ConvertedText::Failed(missing);
  try {
    return ConvertedText::Made(WorkbookImport(path, *basic, *map, *cross, progress).Text());
  } catch (const WorkbookProblem& problem) {
    return ConvertedText::Failed(problem.message);
  }
}
