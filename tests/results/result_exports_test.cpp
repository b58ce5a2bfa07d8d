// The result exports: text and CSV tables of a backcross, an F2 and a
// multi-trait result with their QTL and trace-mark sections, the
// estimate-summary file, the Excel workbook read back, and the paths.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "graphs/graph_fixture.h"
#include "foundation/whole_file.h"
#include "platform/headless_services.h"
#include "result_files.h"
#include "results/qtl_info_file.h"
#include "results/result_exports.h"
#include "xlsx_reader.h"

namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// One chromosome c1 with markers at 0 and 10 cM and points at 0, 5 and
// 10 cM, all in interval 1. Slot 2 (the main LR) is -1, 9.21 (2 LOD) and
// 4.605; every other slot s holds s / 100 plus the position / 1000, so that
// each column of a layout shows where it comes from.
std::shared_ptr<CMappingResult> SmallResult(int traits, int cross_code, const std::string& code) {
  // The trailing 5.0 puts a point every 5 cM, so a trait has three points here. With more than one
  // trait the multi-trait tests treat the last one as the joint test.
  auto result = MakeResult({{"c1", {0.0, 10.0}}}, traits, cross_code,
                           [](int, int, double p, int s) {
                             if (s == 1) return 1.0;
                             // The three values cover separate cases: -1 is a negative LR, which
                             // the CSV table shows as LOD 0, while 9.21 / 4.605 and 4.605 / 4.605
                             // give exactly 2 and 1.
                             if (s == 2) return p == 0 ? -1.0 : p == 5 ? 9.21 : 4.605;
                             // An expected number can be traced back to its slot: 0.145 at 5 cM is
                             // 14 / 100 + 5 / 1000, so slot 14. In a LOD column multiply by 4.605
                             // first: 0.006515 at 0 cM gives 0.03, so slot 3.
                             return s / 100.0 + p / 1000.0;
                           },
                           5.0);
  result->m_mtraits = code;
  // Only three-character codes starting with 4, such as 410, 440 and 460, mark the result as
  // multi-trait; 210 and 220 leave the flag 0.
  result->m_mtflag = code.size() == 3 && code[0] == '4' ? 1 : 0;
  // The blank in the name matters to the estimate summary, which is expected to write it as
  // plant_height.
  result->m_traitnames[0] = "plant height";
  return result;
}

// The block has one line because the result has one chromosome. It holds two QTLs of seven
// numbers: position, additive and dominant effect, then the 1 LOD and 2 LOD intervals. The first
// sits on a point (5 cM); the second, at 7.3 cM, lies between points, so each export has to choose
// a point for its LOD and R2.
constexpr const char* kQtlFile =
    "=== QTL information ===\n// a //\n// b //\n-qtls of trait 1\n"
    "2 5.0 0.25 0.0 3.0 7.0 2.0 8.0 7.3 -0.5 0.0 6.0 9.0 5.0 10.0\n-end\n";

class ResultExportsTest : public ::testing::Test {
 protected:
  // The desktop's list of message boxes is shared by the whole process, so it is cleared on both
  // sides of a test; otherwise a box from another test would fail the checks that Messages() is
  // empty.
  void SetUp() override { platform::HeadlessDesktop().Reset(); }
  void TearDown() override { platform::HeadlessDesktop().Reset(); }

  // The export's view of a result, with the QTL file loaded and two marks:
  // one in the profile window (LR 9.21), one in the effect window (0.25).
  ResultExport Source(CMappingResult& result, const std::string& code, bool qtl = true) {
    ResultExport source;
    // Only the address is stored, so the caller's result has to outlive the returned source.
    source.result = &result;
    // The code is passed separately from the result's own m_mtraits, which lets a test pair a
    // valid result with a code that has no layout.
    source.mtraits = code;
    source.cross_code = result.m_crosscode;
    if (qtl) {
      source.qtl_path = folder.Write("r.qtl", kQtlFile);
      // Reading the file also fills the QTL lists inside the result, so this call changes the
      // caller's object and not just the source.
      EXPECT_EQ(ReadQtlInfoFile(result, source.qtl_path), 1);
      // Chromosomes count from 0 here and from 1 in the exported rows. The last field tells an LR
      // mark (true) from an effect mark (false): the CSV divides the first by 4.605 to get 2.0 and
      // writes 0.25 unchanged.
      source.marks = {{0, 5.0, 9.21, true}, {0, 7.5, 0.25, false}};
    }
    return source;
  }

  // Returning the texts rather than a count makes a failed check print what the boxes said.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::HeadlessDesktop().MessageBoxes()) texts.push_back(box.text);
    return texts;
  }

  ScratchDirectory folder;
};

TEST_F(ResultExportsTest, BackcrossCsvWithQtlAndMarks) {
  auto result = SmallResult(1, 2, "210");
  const ResultExport source = Source(*result, "210");
  EXPECT_EQ(ExportCsv(source, folder.File("bc.csv")), "The CSV map result file has been saved. ");
  // The backcross columns come from slots 2, 14, 17, 10 and 20. The first point's LR of -1 shows
  // as LOD 0 in the table, but the QTL at 7.3 cM, which falls back to that point, keeps a negative
  // LOD: -0.99 / 4.605 = -0.214984.
  const std::string csv =
      "Trait,Chromosome,Marker,Position(cM),LOD(H0:H1),R2(H0:H1),TR2(H0:H1),Additive(H1),S1\n"
      "1,1,1,0.000000,0.000000,0.140000,0.170000,0.100000,0.200000\n"
      "1,1,1,5.000000,2.000000,0.145000,0.175000,0.105000,0.205000\n"
      "1,1,1,10.000000,1.000000,0.150000,0.180000,0.110000,0.210000\n"
      "\nQTL_Infor\n"
      "Trait,Chromosome,Position(cM),LOD,Additive_effect,Dominant_effect,R2,LOD1_L(cM),"
      "LOD1_R(cM),LOD2_L(cM),LOD2_R(cM)\n"
      "1,1,5.000000,2.000000,0.250000,0.000000,0.145000,3.000000,7.000000,2.000000,8.000000\n"
      // 7.3 cM has no point within 0.1 cM: the chromosome's first point.
      "1,1,7.300000,-0.214984,-0.500000,0.000000,0.140000,6.000000,9.000000,5.000000,10.000000\n"
      "\nTrack_Infor\nChromosome,position,LOD(or Eff)\n"
      "1,5.000000,2.000000\n"
      "1,7.500000,0.250000\n";
  EXPECT_EQ(folder.Read("bc.csv"), csv);
  EXPECT_EQ(ExportText(source, folder.File("bc.txt")), "The Text Map result file has been saved. ");
  // The text export must equal the CSV with tabs for commas. Replacing every comma works because
  // no field or heading of this table contains one.
  std::string tabs = csv;
  std::replace(tabs.begin(), tabs.end(), ',', '\t');
  EXPECT_EQ(folder.Read("bc.txt"), tabs);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ResultExportsTest, F2AndMultiTraitCsvLayouts) {
  auto f2 = SmallResult(1, 3, "220");
  ExportCsv(Source(*f2, "220", false), folder.File("f2.csv"));
  // With no QTL file and no marks the output ends after the table. In column order the slots are
  // 2, 3, 4, 10, 11, 12, 13, 8, 9 and then 14 to 22, so two swapped columns would show up as wrong
  // numbers.
  EXPECT_EQ(folder.Read("f2.csv"),
            "Trait,Chromosome,Marker,Position(cM),LOD(H0:H3),LOD(H1:H3),LOD(H2:H3),Additive(H1),"
            "Additive(H3),Dominant(H2),Dominant(H3),LOD(H0:H1),LOD(H0:H2),R2(0:1),R2(0:2),R2(0:3),"
            "TR2(0:1),TR2(0:2),TR2(0:3),S1,S2,S3\n"
            "1,1,1,0.000000,0.000000,0.006515,0.008686,0.100000,0.110000,0.120000,0.130000,"
            "0.017372,0.019544,0.140000,0.150000,0.160000,0.170000,0.180000,0.190000,0.200000,"
            "0.210000,0.220000\n"
            "1,1,1,5.000000,2.000000,0.007600,0.009772,0.105000,0.115000,0.125000,0.135000,"
            "0.018458,0.020630,0.145000,0.155000,0.165000,0.175000,0.185000,0.195000,0.205000,"
            "0.215000,0.225000\n"
            "1,1,1,10.000000,1.000000,0.008686,0.010858,0.110000,0.120000,0.130000,0.140000,"
            "0.019544,0.021716,0.150000,0.160000,0.170000,0.180000,0.190000,0.200000,0.210000,"
            "0.220000,0.230000\n");

  // Two traits and the joint test, H3 against H1.
  auto multi = SmallResult(3, 3, "440");
  ExportCsv(Source(*multi, "440", false), folder.File("mt.csv"));
  const std::string text = folder.Read("mt.csv");
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "Trait,Chromosome,Marker,Position(cM),LOD(H0:H3),LOD(H1:H3),LOD(H0:H1),Additive(H3),"
            "Dominant(H3),Additive(H1)\n");
  // This is the joint test's last point, written as trait 3: slot 3 gives (0.03 + 0.01) / 4.605 =
  // 0.008686 and slot 8 gives 0.09 / 4.605 = 0.019544.
  EXPECT_NE(text.find("\n3,1,1,10.000000,1.000000,0.008686,0.019544,0.120000,0.140000,0.110000\n"),
            std::string::npos);
  // One heading line plus three traits of three points makes ten lines, so nothing follows the
  // table.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);

  // A code without a layout: the head of the first line and the list of codes.
  EXPECT_EQ(ExportCsv(Source(*f2, "-1", false), folder.File("bad.csv")).substr(0, 25),
            "Incorrect -mtraits code\n\n");
  // The columns common to the layouts are written before the code is looked up, so an unknown code
  // leaves a file holding just this unfinished line.
  EXPECT_EQ(folder.Read("bad.csv"), "Trait,Chromosome,Marker,Position(cM),");
  // A file that cannot be created.
  EXPECT_THAT([&] { ExportCsv(Source(*f2, "220", false), folder.File("no/f2.csv")); },
              ThrowsMessage<FileError>(StrEq("Veltrixpad cannot create the file <" +
                                             folder.File("no/f2.csv") + ">. ")));
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ResultExportsTest, EstimateSummaryOfTheQtl) {
  // The summary prints time 0 as local time; without a fixed zone the expected date line would
  // depend on the machine. The tzset call makes the C library take up the new value.
  setenv("TZ", "UTC", 1);
  tzset();
  auto result = SmallResult(1, 2, "210");
  // The returned source is not needed; the call is made for its side effect of loading the two
  // QTLs into the result, which EstsumText reads.
  Source(*result, "210");
  const std::string text = EstsumText(*result, "Veltrixpad, version 0.1", 0);
  // For the QTL at 7.3 cM the distances are 2.3 to the point at 5 cM and 2.7 to the one at 10 cM,
  // so its LOD, R2, TR2 and S repeat those of the first QTL. The CSV export falls back to the
  // first point instead.
  const std::string summary =
      "#      593808473   -filetype Estsum.out \n#\n#\tVeltrixpad, version 0.1\n"
      "#\tThis file was created by 'Save as ESTSUM File' in result graph window...\n#\n"
      "#\tThe creation date and time is at Thu Jan  1 00:00:00 1970\n"
      "#\n#\n# The following is for hypothesis test 10 and Intscan model 6\n#\n"
      "# Here is the data on the QTLS...\n#\n-t     1   is the number of traits\n"
      "#\n#\n-k     2\n# for trait -named plant_height which is -number     1\n#\n"
      "#      #  ..Chrom..Markr.    .Position.   .LOD Score.    .Additive.    .Dominance.      "
      ".R2.          .TR2.        .S.\n"
      "       1      1      1         5.0000        2.0000        0.2500        0.0000        "
      "0.1450        0.1750        0.2050\n"
      // No point within 0.2 cM of 7.3: the nearest one (5 cM).
      "       2      1      1         7.3000        2.0000       -0.5000        0.0000        "
      "0.1450        0.1750        0.2050\n"
      "#\n#   QTL1   QTL2   Type       Value\n#\n";
  EXPECT_EQ(text.substr(0, summary.size()), summary);
  // The model: Haldane fractions to the flanking markers at 0 and 10 cM.
  const std::string model =
      "#-t     1   is the number of traits\n"
      "#\n#\n-k     2\n# for trait -named plant_height which is -number     1\n#\n"
      "#      #  ..Chrom..Markr.    .RecombiL.    .RecombiR.    .Additive.    .Dominance\n"
      "-l     1      1      1         0.0476        0.0476        0.2500        0.0000\n"
      "-l     2      1      1         0.0679        0.0263       -0.5000        0.0000\n"
      "#\n#   QTL1   QTL2   Type       Value  \n#\n"
      "#\n#\n#End of this block of information\n#\n-end model\n#\n\n";
  // The size is checked first because the subtraction below is unsigned: a shorter text would wrap
  // around and make substr throw instead of failing with a readable message.
  ASSERT_GT(text.size(), model.size());
  EXPECT_EQ(text.substr(text.size() - model.size()), model);
  EXPECT_NE(text.find("#disregard this note.\n#\n#Below, those lines"), std::string::npos);

  const FlankingFractions fractions = FlankingRecombination(*result, 0, 1, 7.3);
  // Haldane's fraction is (1 - exp(-2d)) / 2 with d in Morgans. The left marker is 7.3 cM away, so
  // 2d is 0.146; the right one is 2.7 cM away, so 2d is 0.054.
  EXPECT_NEAR(fractions.left, (1 - std::exp(-0.146)) / 2, 1e-12);
  EXPECT_NEAR(fractions.right, (1 - std::exp(-0.054)) / 2, 1e-12);

  // Without QTL information every trait has "-k 0" and no QTL lines.
  auto plain = SmallResult(2, 3, "220");
  const std::string empty = EstsumText(*plain, "Veltrixpad", 0);
  int zero_counts = 0;
  // The search resumes one character on, not after the whole match, because the newline that ends
  // one match may also begin the next.
  for (std::size_t at = empty.find("\n-k     0\n"); at != std::string::npos;
       at = empty.find("\n-k     0\n", at + 1))
    ++zero_counts;
  EXPECT_EQ(zero_counts, 4);  // two traits, in both sections
  // QTL rows of the summary section start with this padded number and those of the model section
  // with -l, so the two searches cover both tables.
  EXPECT_EQ(empty.find("\n       1 "), std::string::npos);
  EXPECT_EQ(empty.find("\n-l "), std::string::npos);
}

TEST_F(ResultExportsTest, ExcelWorkbookReadsBack) {
  auto result = SmallResult(1, 2, "210");
  ResultExport source = Source(*result, "210");
  source.trace = true;
  EXPECT_EQ(ExportExcel(source, folder.File("bc.xlsx")), "The Excel file has been created. ");
  XlsxReader book(folder.File("bc.xlsx"));
  // The order matters below, since Cells() picks a sheet by its number: 1 for LR, 2 for QTLs and 3
  // for Points.
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"LR", "QTLs", "Points"}));
  auto lr = book.Cells(1);
  const std::vector<std::string> head = {"Trait", "Chromosome", "Marker", "Position", "LR0",
                                         "R0",    "TR0",        "a0",     "S0"};
  for (std::size_t i = 0; i < head.size(); ++i)
    EXPECT_EQ(lr[std::string(1, char('A' + i)) + "1"], head[i]);
  // Point 2: position in Morgans, raw LR, R2, TR2, additive, S.
  EXPECT_EQ(lr["A3"], "1");
  EXPECT_DOUBLE_EQ(std::stod(lr["D3"]), 0.05);
  EXPECT_DOUBLE_EQ(std::stod(lr["E3"]), 9.21);
  EXPECT_DOUBLE_EQ(std::stod(lr["H3"]), 0.105);
  // Row 1 is the heading and rows 2 to 4 are the points. The check uses count because operator[]
  // on the map would insert the missing cell.
  EXPECT_EQ(lr.count("A5"), 0u);
  auto qtls = book.Cells(2);
  EXPECT_EQ(qtls["K1"], "LOD2_R");
  EXPECT_DOUBLE_EQ(std::stod(qtls["C2"]), 0.05);  // 5 cM
  EXPECT_DOUBLE_EQ(std::stod(qtls["D2"]), 9.21);  // LR to two decimals
  EXPECT_DOUBLE_EQ(std::stod(qtls["H3"]), 0.06);  // 6 cM
  auto points = book.Cells(3);
  EXPECT_EQ(points["C1"], "LR");
  EXPECT_DOUBLE_EQ(std::stod(points["C2"]), 9.21);
  EXPECT_DOUBLE_EQ(std::stod(points["C3"]), 0.25);

  // A multi-trait backcross: marker labels, and the joint trait's effects 0.
  auto multi = SmallResult(2, 2, "410");
  // The marker is renamed to a single letter, yet the label expected in D2 is Mk-1-1, so the sheet
  // does not show this name.
  multi->m_markers[0][0].name = "a";
  ExportExcel(Source(*multi, "410", false), folder.File("mt.xlsx"));
  XlsxReader mt(folder.File("mt.xlsx"));
  EXPECT_EQ(mt.SheetNames(), std::vector<std::string>{"LR"});
  auto cells = mt.Cells(1);
  // The label column moves the LR from column E to F, and a0 follows it directly in G, with no R2
  // columns between them.
  EXPECT_EQ(cells["D1"], "Marker_Label");
  EXPECT_EQ(cells["G1"], "a0");
  EXPECT_EQ(cells["D2"], "Mk-1-1");
  EXPECT_DOUBLE_EQ(std::stod(cells["G2"]), 0.1);
  // Trait 1 fills rows 2 to 4 and the joint trait rows 5 to 7, so row 6 is the joint trait's point
  // at 5 cM.
  EXPECT_EQ(cells["A5"], "2");
  EXPECT_DOUBLE_EQ(std::stod(cells["F6"]), 9.21);
  // Slot 10 holds 0.105 at this point, so the zero comes from the export and not from the data.
  EXPECT_EQ(cells["G6"], "0");

  // Multi-trait F2 results of the GxE codes have no layout.
  auto gxe = SmallResult(2, 3, "460");
  EXPECT_EQ(ExportExcel(Source(*gxe, "460", false), folder.File("gxe.xlsx")),
            "Veltrixpad cannot write a result of the type 460 to Excel. ");
  // The type is refused before any file is created, unlike the CSV export, which leaves its
  // partial heading behind.
  EXPECT_FALSE(std::filesystem::exists(folder.File("gxe.xlsx")));
  EXPECT_THAT([&] { ExportExcel(source, folder.File("no/bc.xlsx")); },
              ThrowsMessage<FileError>(StrEq("Veltrixpad cannot create the file <" +
                                             folder.File("no/bc.xlsx") + ">. ")));
  EXPECT_TRUE(Messages().empty());
}

TEST(ExportPathTest, KeepsThePathAsChosenAndForcesTheExtension) {
  // The extension is compared without regard to case, and the path keeps the case it was given in.
  EXPECT_EQ(ExportPath("/Data/Run/OUT.CSV", ".csv"), "/Data/Run/OUT.CSV");
  EXPECT_EQ(ExportPath("/Data/out", ".csv"), "/Data/out.csv");
  // A different extension is not replaced; the required one is added after it.
  EXPECT_EQ(ExportPath("/Data/out.txt", ".csv"), "/Data/out.txt.csv");
  EXPECT_EQ(ExportPath("hyper-I-MapRlt.TXT", ".txt"), "hyper-I-MapRlt.TXT");
  EXPECT_EQ(ExportPath("/Data/Hyper/hyper-I-MapRlt", ".csv"), "/Data/Hyper/hyper-I-MapRlt.csv");
}

}  // namespace
