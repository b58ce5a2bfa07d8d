// The examples of the user's guide's import layouts, taken from the guide
// itself and brought in through the route of their format: each makes a data
// set that the source-data reader reads, holding what the example shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "foundation/format_text.h"
#include "foundation/missing_value.h"
#include "foundation/text_scan.h"
#include "foundation/text_table.h"
#include "foundation/whole_file.h"
#include "import_export/expression_tables.h"
#include "import_export/import_layouts.h"
#include "import_export/import_routes.h"
#include "import_export/new_file_raw_data.h"
#include "import_export/new_source_file.h"
#include "real_engine.h"
#include "workbook_test_support.h"

namespace {

const std::string& Guide() {
  static const std::string guide = ReadWholeFile(VELTRIX_USER_GUIDE);
  return guide;
}

std::string Unescaped(std::string text) {
  for (const auto& [entity, character] :
       std::vector<std::pair<std::string, std::string>>{{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), character);
  }
  return text;
}

// The element with the id, from behind its opening tag to its closing tag.
std::string Element(const std::string& tag, const std::string& id) {
  const std::size_t open = Guide().find("<" + tag + " id=\"" + id + "\">");
  EXPECT_NE(open, std::string::npos) << id;
  if (open == std::string::npos) return {};
  const std::size_t start = Guide().find('>', open) + 1;
  return Guide().substr(start, Guide().find("</" + tag + ">", start) - start);
}

std::string Example(const std::string& id) { return Unescaped(Element("pre", id)); }

// A table's rows of cell texts, its heading row first.
SheetRows Table(const std::string& id) {
  const std::string table = Element("table", id);
  SheetRows rows;
  for (std::size_t row = table.find("<tr>"); row != std::string::npos; row = table.find("<tr>", row + 1)) {
    const std::size_t end = table.find("</tr>", row);
    rows.emplace_back();
    for (std::size_t cell = table.find("<t", row + 4); cell < end; cell = table.find("<t", cell + 1)) {
      const std::size_t start = table.find('>', cell) + 1;
      rows.back().push_back(Unescaped(table.substr(start, table.find("</t", start) - start)));
      cell = table.find("</t", start);
    }
  }
  return rows;
}

class GuideExamples : public InScratchFolder {
 protected:
  // The data set the route wrote.
  std::unique_ptr<CSourceData> Imported(const ImportRouteResult& result, const std::string& target) {
    EXPECT_EQ(result.message, "");
    LoadedMcd loaded = LoadMcdText(folder().Read(target), target);
    EXPECT_EQ(loaded.result, 1) << target << ": " << loaded.Failure();
    return std::move(loaded.data);
  }

  RealEngine engine;
};

// The examples of one cross (6 individuals, or 4 in the workbook and engine
// examples): two chromosomes of 3 and 2 markers at 0, 10, 25 and 0, 16.5 cM.
void ExpectTheExampleCross(const CSourceData& d, int individuals) {
  ASSERT_EQ(d.m_chromosomeCount, 2);
  EXPECT_EQ(d.m_markerCounts[0], 3);
  EXPECT_EQ(d.m_markerCounts[1], 2);
  EXPECT_EQ(d.m_sampleSize, individuals);
  EXPECT_EQ(d.m_markers[1][1].m_name, "m5");
  EXPECT_NEAR(d.m_markers[0][2].m_position, 25.0, 0.05);
  EXPECT_NEAR(d.m_markers[1][1].m_position, 16.5, 0.05);
  ASSERT_EQ(d.m_traitCount, 1);
  EXPECT_EQ(d.m_traits[0].m_name, "yield");
  EXPECT_DOUBLE_EQ(d.m_traits[0].m_rawValues[1], 2.5);
  EXPECT_TRUE(IsMissingValue(d.m_traits[0].m_rawValues[2]));
}

// Each population of the data set holds its block of the CSV: per
// individual its genotypes (markers in chromosome order) and trait values.
// Population 1 is the data set's own, the others are its population tables.
void ExpectTheCsvPopulations(const CSourceData& d, const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<int> sizes;
  std::vector<int> traits;
  bool table = false;
  for (std::string_view line : SplitLines(csv)) {
    const std::vector<std::string> cells = SplitDelimitedCells(line, ",");
    if (table) {
      rows.push_back(cells);
    } else if (cells[0] == "#END#") {
      table = true;
    } else if (cells[0] == "SampleSize" || cells[0] == "Traits") {
      for (std::size_t c = 1; c < cells.size(); ++c)
        (cells[0] == "Traits" ? traits : sizes).push_back(std::stoi(cells[c]));
    }
  }
  ASSERT_EQ(d.m_populationCount, static_cast<int>(sizes.size()));
  std::size_t block = 0;
  for (std::size_t p = 0; p < sizes.size(); block += static_cast<std::size_t>(sizes[p]) + 4, ++p) {
    const std::size_t markers = rows[block].size() - 1 - static_cast<std::size_t>(traits[p]);
    ASSERT_EQ(markers, static_cast<std::size_t>(d.m_totalMarkers));
    const CPopulationInfo& population = d.m_populations[p];
    for (int i = 0; i < sizes[p]; ++i) {
      const std::vector<std::string>& cells = rows[block + 4 + static_cast<std::size_t>(i)];
      SCOPED_TRACE(FormatText("population %zu, individual %s", p + 1, cells[0].c_str()));
      std::size_t column = 1;
      for (int c = 0; c < d.m_chromosomeCount; ++c) {
        for (int k = 0; k < d.m_markerCounts[c]; ++k, ++column) {
          EXPECT_EQ(p == 0 ? d.m_markers[c][k].m_genotypes[i] : population.m_genotypes[c][k][i],
                    cells[column]);
        }
      }
      for (int t = 0; t < traits[p]; ++t, ++column) {
        const double value = p == 0 ? d.m_traits[t].m_rawValues[i] : population.m_traitValues[i][t];
        if (cells[column] == ".") {
          EXPECT_TRUE(IsMissingValue(value));
        } else {
          EXPECT_EQ(value, std::stod(cells[column]));
        }
      }
    }
  }
}

TEST_F(GuideExamples, CsvFilesOfOneAndOfSeveralPopulations) {
  folder().Write("cross.csv", Example("example-csv-one"));
  const std::unique_ptr<CSourceData> one =
      Imported(ImportCsv(folder().File("cross.csv"), folder().File("cross_csv_In.mcd")), "cross_csv_In.mcd");
  ExpectTheExampleCross(*one, 6);
  EXPECT_EQ(one->m_otherTraits[0].m_valueStrings[1], "M");

  folder().Write("lines.csv", Example("example-csv-populations"));
  const std::unique_ptr<CSourceData> lines =
      Imported(ImportCsv(folder().File("lines.csv"), folder().File("lines_csv_In.mcd")), "lines_csv_In.mcd");
  ASSERT_EQ(lines->m_populationCount, 2) << lines->m_warnings;
  EXPECT_EQ(lines->m_warnings, "");
  ExpectTheCsvPopulations(*lines, Example("example-csv-populations"));
}

// Each cell in double quotation marks, as spreadsheets and R's write.csv
// write text cells: a doubled mark inside is one mark, and a comma inside is
// part of the cell (here in labels, which are not read).
std::string QuotedCsv(const std::string& csv) {
  std::string quoted;
  for (std::string_view line : SplitLines(csv)) {
    std::string cells;
    for (const std::string& cell : SplitDelimitedCells(line, ",")) {
      cells += (cells.empty() ? "\"" : ",\"") + cell + "\"";
    }
    quoted += cells + "\n";
  }
  quoted = Replaced(quoted, "\"Populations\"", "\"Populations, in all\"");
  return Replaced(quoted, "\"Missing\"", "\"Missing \"\"trait\"\" value\"");
}

TEST_F(GuideExamples, CsvFilesWithQuotedCellsReadAsThePlainOnes) {
  for (const char* example : {"example-csv-one", "example-csv-populations"}) {
    SCOPED_TRACE(example);
    const std::string plain = Example(example);
    folder().Write("plain.csv", plain);
    folder().Write("quoted.csv", QuotedCsv(plain));
    ASSERT_NE(folder().Read("quoted.csv").find("\"Missing \"\"trait\"\" value\",\".\""), std::string::npos);
    const std::unique_ptr<CSourceData> read =
        Imported(ImportCsv(folder().File("plain.csv"), folder().File("plain_csv_In.mcd")), "plain_csv_In.mcd");
    const std::unique_ptr<CSourceData> quoted =
        Imported(ImportCsv(folder().File("quoted.csv"), folder().File("quoted_csv_In.mcd")), "quoted_csv_In.mcd");
    ASSERT_TRUE(read && quoted);
    ExpectSameDataSet(*read, *quoted);
    EXPECT_EQ(Replaced(folder().Read("quoted-P1.mcd"), "quoted-P2", "plain-P2"), folder().Read("plain-P1.mcd"));
  }
}

// The text with each line of commas alone (a row of empty cells) written as
// `blank`, as a text editor or a tool that drops trailing commas writes it.
std::string EmptyRowsAs(const std::string& csv, const std::string& blank) {
  std::string text;
  for (std::string_view line : SplitLines(csv)) {
    const bool commas = !line.empty() && line.find_first_not_of(',') == std::string_view::npos;
    text += (commas ? blank : std::string(line)) + "\n";
  }
  return text;
}

// The layout's row of empty cells between the positions and the chromosome
// names, written as an empty line, keeps its place: the file reads as the
// one with the commas, also with a row of empty cells or an empty line
// behind the last individual, which is no individual, and with an empty
// line before the table's first row. The empty line was
// passed over: every later row moved up, the chromosomes were named by
// individual i1's genotypes, and an individual of empty cells was made up.
TEST_F(GuideExamples, CsvFilesWhoseEmptyRowsAreEmptyLinesReadAsThePlainOnes) {
  for (const char* example : {"example-csv-one", "example-csv-populations"}) {
    const std::string plain = Example(example);
    folder().Write("plain.csv", plain);
    const std::unique_ptr<CSourceData> read =
        Imported(ImportCsv(folder().File("plain.csv"), folder().File("plain_csv_In.mcd")), "plain_csv_In.mcd");
    for (const std::string& csv :
         {EmptyRowsAs(plain, ""), EmptyRowsAs(plain, " \t"), EmptyRowsAs(plain, "") + ",,,,,,,\n",
          EmptyRowsAs(plain, "") + "\n\n", EmptyRowsAs(plain + ",,,,,,,\n", ""),
          Replaced(EmptyRowsAs(plain, ""), "#END#\n", "#END#\n\n")}) {
      SCOPED_TRACE(std::string(example) + ":\n" + csv);
      folder().Write("empty.csv", csv);
      const std::unique_ptr<CSourceData> empty =
          Imported(ImportCsv(folder().File("empty.csv"), folder().File("empty_csv_In.mcd")), "empty_csv_In.mcd");
      ASSERT_TRUE(read && empty);
      ExpectSameDataSet(*read, *empty);
      EXPECT_EQ(Replaced(folder().Read("empty-P1.mcd"), "empty-P2", "plain-P2"), folder().Read("plain-P1.mcd"));
    }
  }
}

// Empty lines between two populations' blocks only part them, as they
// always did: the file reads as the one without them, also when each
// block's empty row is an empty line too.
TEST_F(GuideExamples, EmptyLinesBetweenThePopulationsBlocksPartThem) {
  const std::string plain = Example("example-csv-populations");
  folder().Write("plain.csv", plain);
  const std::unique_ptr<CSourceData> read =
      Imported(ImportCsv(folder().File("plain.csv"), folder().File("plain_csv_In.mcd")), "plain_csv_In.mcd");
  // Population 2's block begins behind population 1's last individual.
  for (const std::string& csv : {Replaced(plain, "3.5\n,m1", "3.5\n\n \n,m1"),
                                 Replaced(EmptyRowsAs(plain, ""), "3.5\n,m1", "3.5\n\n,m1")}) {
    SCOPED_TRACE(csv);
    ASSERT_NE(csv, plain);
    folder().Write("parted.csv", csv);
    const std::unique_ptr<CSourceData> parted =
        Imported(ImportCsv(folder().File("parted.csv"), folder().File("parted_csv_In.mcd")), "parted_csv_In.mcd");
    ASSERT_TRUE(read && parted);
    ExpectSameDataSet(*read, *parted);
    EXPECT_EQ(folder().Read("parted-P2.mcd"), folder().Read("plain-P2.mcd"));
  }
}

TEST_F(GuideExamples, ExcelWorkbooksOfBothLayouts) {
  const SheetRows basic = Table("example-basdat");
  WriteTextWorkbook(folder().File("cross.xlsx"),
                    {{"BasDat", basic}, {"ChrDat", Table("example-chrdat")}, {"CroDat", Table("example-crodat")}});
  const std::unique_ptr<CSourceData> workbook =
      Imported(ImportExcel(folder().File("cross.xlsx"), folder().File("cross_xls_In.mcd")), "cross_xls_In.mcd");
  ExpectTheExampleCross(*workbook, 4);

  SheetRows older_basic = basic;
  older_basic[1].back() = "";  // New_Format
  WriteTextWorkbook(folder().File("older.xlsx"), {{"BasDat", older_basic},
                                                  {"ChrDat", Table("example-chrdat")},
                                                  {"CroDat", Table("example-crodat-older")}});
  const std::unique_ptr<CSourceData> older =
      Imported(ImportExcel(folder().File("older.xlsx"), folder().File("older_xls_In.mcd")), "older_xls_In.mcd");
  ExpectSameDataSet(*workbook, *older);
}

TEST_F(GuideExamples, MapMakerInpAndEngineFiles) {
  folder().Write("cross.maps", Example("example-mapmaker-maps"));
  folder().Write("cross.raw", Example("example-mapmaker-raw"));
  ExpectTheExampleCross(*Imported(ImportMapMaker(engine.drivers(), folder().File("cross.maps"),
                                                 folder().File("cross.raw"), folder().File("mapmaker.mcd")),
                                  "mapmaker.mcd"),
                        6);

  folder().Write("Mcross.inp", Example("example-inp-map"));
  folder().Write("Ccross.inp", Example("example-inp-cross"));
  ExpectTheExampleCross(
      *Imported(ImportInp(folder().File("Mcross.inp"), folder().File("Ccross.inp"), folder().File("inp.mcd")),
                "inp.mcd"),
      6);

  folder().Write("cross.map", Example("example-engine-map"));
  folder().Write("cross.cro", Example("example-engine-cross"));
  ExpectTheExampleCross(*Imported(ImportSuiteOut(folder().File("cross.map"), folder().File("cross.cro"),
                                                 folder().File("out.mcd")),
                                  "out.mcd"),
                        4);
}

// Comments naming the header keywords in the map and cross files, and
// backquotes behind their counts, change nothing; a count that is no whole
// number on its own line is still refused.
TEST_F(GuideExamples, InpFilesWithCommentsNamingHeaderKeywordsReadAsTheFilesWithoutThem) {
  const std::string map = Example("example-inp-map");
  const std::string cross = Example("example-inp-cross");
  const auto import = [&](const std::string& map_text, const std::string& cross_text) {
    return ImportInp(folder().Write("Mcross.inp", map_text), folder().Write("Ccross.inp", cross_text),
                     folder().File("inp.mcd"));
  };
  const std::unique_ptr<CSourceData> plain = Imported(import(map, cross), "inp.mcd");
  ASSERT_TRUE(plain);
  for (const HeaderCommentCase& c : kHeaderCommentCases) {
    SCOPED_TRACE(std::string(c.ahead) + c.keyword + c.behind);
    const std::unique_ptr<CSourceData> read =
        Imported(import(WithHeaderComment(map, c), WithHeaderComment(cross, c)), "inp.mcd");
    if (read) ExpectSameDataSet(*read, *plain);
  }
  EXPECT_EQ(import(Replaced(map, "-maximum 3", "// -maximum 3\n-maximum 3x"), cross).message,
            "Veltrixpad cannot recognize the INP files' format: Maximum marker number '3x' is not a "
            "whole number (line '-maximum 3x'), Wrong source file format, operation failed. " +
                std::string(kInpLayoutHint));
}

// The text with each line ended by a carriage return alone, as older Mac
// programs and the "CSV (Macintosh)" choice of spreadsheets write it.
std::string MacLines(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

// Every route reads the files of each example whose lines end in CR alone
// as it reads them with LF: the same data set, the same tables.
TEST_F(GuideExamples, FilesWithLinesEndedByCrAloneReadAsTheirLfForms) {
  using Route = std::function<ImportRouteResult(const std::string& first, const std::string& second,
                                                const std::string& target)>;
  struct Case {
    const char* first;
    const char* second;  // none for the CSV
    Route route;
    // The MapMaker route converts the raw file with Popugen, whose file id
    // is the run's seed, taken from the clock: two imports a second apart
    // carry different ids, whatever their line ends.
    bool id_from_clock = false;
  };
  const Case cases[] = {
      {"example-csv-one", nullptr, [](const std::string& csv, const std::string&,
                                      const std::string& target) { return ImportCsv(csv, target); }},
      {"example-mapmaker-maps", "example-mapmaker-raw",
       [this](const std::string& maps, const std::string& raw, const std::string& target) {
         return ImportMapMaker(engine.drivers(), maps, raw, target);
       },
       true},
      {"example-inp-map", "example-inp-cross", ImportInp},
      {"example-engine-map", "example-engine-cross", ImportSuiteOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    std::unique_ptr<CSourceData> read[2];
    for (int mac = 0; mac < 2; ++mac) {
      const std::string prefix = mac ? "cr-" : "lf-";
      const auto write = [&](const char* example) {
        const std::string text = Example(example);
        return folder().Write(prefix + example, mac ? MacLines(text) : text);
      };
      const std::string target = prefix + "target.mcd";
      read[mac] = Imported(c.route(write(c.first), c.second ? write(c.second) : "", folder().File(target)),
                           target);
    }
    if (!read[0] || !read[1]) continue;
    if (c.id_from_clock) read[1]->m_fileId = read[0]->m_fileId;
    ExpectSameDataSet(*read[0], *read[1]);
  }

  for (int mac = 0; mac < 2; ++mac) {
    const std::string prefix = mac ? "cr-" : "lf-";
    folder().Write(prefix + "study.soft", mac ? MacLines(Example("example-soft")) : Example("example-soft"));
    folder().Write(prefix + "study.gff", mac ? MacLines(Example("example-gff3")) : Example("example-gff3"));
    const ExpressionLabels expression = ConvertExpressionFile(prefix + "study.soft", prefix + "study.express");
    EXPECT_EQ(expression.message, "");
    EXPECT_EQ(expression.labels, std::vector<std::string>({"gene1", "gene2"})) << prefix;
    EXPECT_EQ(ConvertGeneFile(prefix + "study.gff", expression.labels, prefix + "study.gene"), "");
  }
  EXPECT_EQ(folder().Read("cr-study.express"), folder().Read("lf-study.express"));
  EXPECT_EQ(folder().Read("cr-study.gene"), folder().Read("lf-study.gene"));
}

TEST_F(GuideExamples, ExpressionAndGeneFiles) {
  folder().Write("study.soft", Example("example-soft"));
  folder().Write("study.gff", Example("example-gff3"));
  const ExpressionLabels expression = ConvertExpressionFile("study.soft", "study.express");
  EXPECT_EQ(expression.message, "");
  EXPECT_EQ(expression.labels, std::vector<std::string>({"gene1", "gene2"}));
  EXPECT_EQ(ConvertGeneFile("study.gff", expression.labels, "study.gene"), "");
  EXPECT_EQ(folder().Read("study.gene"),
            "#BEGIN#\n#1# gene1 chr1 3 6 GTAC\n#2# gene2 chr1 1 4 ACGT\n\n#TOTAL# 2\n#END#\n");
}

TEST_F(GuideExamples, ARawFileOfTheNewFileWizard) {
  CNewFileData data;
  data.m_nchrom = 2;
  data.m_nmarker[0] = 3;
  data.m_nmarker[1] = 2;
  data.m_nind = 10;
  data.m_ntrait = 1;
  data.m_notrait = 1;
  data.m_path = folder().File("new.mcd");
  EXPECT_EQ(SendRawData(data, RawDataFile::kOneFile, Example("example-raw-format1")), "");
  ASSERT_TRUE(WriteSourceFile(data).ok());
  LoadedMcd loaded = LoadMcdText(folder().Read("new.mcd"), "new.mcd");
  ASSERT_EQ(loaded.result, 1) << loaded.Failure();
  EXPECT_EQ(loaded.data->m_sampleSize, 10);
  EXPECT_EQ(loaded.data->m_individualNames[9], "i10");
  EXPECT_EQ(loaded.data->m_traits[0].m_name, "yield");
  EXPECT_TRUE(IsMissingValue(loaded.data->m_traits[0].m_rawValues[2]));
}

}  // namespace
