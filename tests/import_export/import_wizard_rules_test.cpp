// The import wizard's rules and routes without its windows: when Finish is
// offered, the proposed names and target paths, and what a route writes or
// says.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../dataset/mcd_test_support.h"
#include "../foundation/in_scratch_folder.h"
#include "import_export/import_layouts.h"
#include "import_export/import_routes.h"
#include "import_export/import_wizard_rules.h"
#include "import_export/map_estimation.h"
#include "real_engine.h"

namespace {

using F = ImportFormat;

TEST(ImportWizardRules, FinishNeedsTheFilesOfTheFormatOrACrossFileWhoseMapIsInferred) {
  struct Case {
    F format;
    bool first, second, infer, finish;
  } cases[] = {
      {F::kInp, true, true, false, true},        {F::kInp, true, false, false, false},
      {F::kInp, false, true, false, false},      {F::kInp, false, true, true, true},
      {F::kInp, false, false, true, false},      {F::kSuiteOut, true, false, false, false},
      {F::kSuiteOut, true, true, false, true},   {F::kMapMaker, false, true, false, false},
      {F::kExcel, true, false, false, true},     {F::kExcel, false, false, false, false},
      {F::kCsv, true, false, false, true},       {F::kCsv, false, true, false, false},
      {F::kExpression, true, false, false, false}, {F::kExpression, true, true, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportFinishEnabled(c.format, c.first, c.second, c.infer), c.finish)
        << static_cast<int>(c.format) << " " << c.first << c.second << c.infer;
  }
}

TEST(ImportWizardRules, TheProposedNameCarriesTheWordOfTheFormatAndTheButton) {
  using B = ImportFileButton;
  struct Case {
    F format;
    B button;
    std::string chosen, name;
  } cases[] = {
      {F::kSuiteOut, B::kFirst, "/d/abc.map", "abc_out_In"},
      {F::kSuiteOut, B::kSecond, "/d/abc.cro", "abc__In"},
      {F::kMapMaker, B::kFirst, "abc.mps", "abc_mps_In"},
      {F::kMapMaker, B::kSecond, "abc.raw", "abc__In"},
      {F::kInp, B::kFirst, "/d/wheat.v2.inp", "wheat.v2_inp_In"},
      {F::kInp, B::kSecond, "cross.inp", "cross_inp_In"},
      {F::kExcel, B::kFirst, "book.xls", "book_xls_In"},
      {F::kCsv, B::kFirst, "/d/snps.csv", "snps_csv_In"},
      {F::kExpression, B::kFirst, "a.mcd", "a_mcd_In"},
      {F::kExpression, B::kExpress, "GSE1.soft", "GSE1_gene_In"},
      {F::kCsv, B::kFirst, "/d/noextension", "noextension_csv_In"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProposedImportName(c.chosen, ImportNameWord(c.format, c.button)), c.name) << c.chosen;
}

TEST(ImportWizardRules, TheTargetIsTheNameInTheDirectory) {
  EXPECT_EQ(ImportTargetPath("/data", "x"), "/data/x.mcd");
  EXPECT_EQ(ImportTargetPath("/data/", "x"), "/data/x.mcd");
  EXPECT_EQ(ImportTargetPath("", "x"), "x.mcd");  // the current directory
  // A name is needed: without one the file would be the hidden ".mcd".
  for (const char* none : {"", "  ", "\t"}) EXPECT_EQ(ImportNameProblem(none), "Please type a name for the new file. ");
  EXPECT_EQ(ImportNameProblem("x"), "");
}

class ImportRoutes : public InScratchFolder {
 protected:
  std::string Target() const { return folder().File("new.mcd"); }
  // The map and cross sections of the backcross fixture, written as files.
  std::string MapSection(const std::string& from = "", const std::string& to = "") const {
    const std::string text = McdFixture("backcross.mcd");
    return folder().Write("m.inp", Replaced(text.substr(0, text.find("#bycross")), from, to));
  }
  // Without the fixture's last line feed.
  std::string CrossSection(const std::string& from = "", const std::string& to = "") const {
    const std::string text = McdFixture("backcross.mcd");
    const std::size_t start = text.find("#bycross");
    return folder().Write("c.inp", Replaced(text.substr(start, text.size() - 1 - start), from, to));
  }
  // The new file as a document opens it; the file is removed, so that the
  // next case finds none.
  LoadedMcd TakeNewFile() const {
    LoadedMcd loaded = LoadMcdText(folder().Read("new.mcd"));
    std::filesystem::remove(Target());
    return loaded;
  }
  RealEngine engine;
};

TEST_F(ImportRoutes, InpSectionsAreJoinedIntoTheTarget) {
  const ImportRouteResult result =
      RunImportRoute(F::kInp, engine.drivers(), MapSection(), CrossSection(), Target());
  ASSERT_TRUE(result.ok()) << result.message;
  const std::string written = folder().Read("new.mcd");
  EXPECT_EQ(written.find("#FileID 123456789\n"), 0u);
  EXPECT_NE(written.find("\n----------------------\n#bycross\n"), std::string::npos);
  EXPECT_TRUE(written.ends_with("\n-quit\n-end\n")) << written;  // the text and a line break
  EXPECT_EQ(LoadMcdText(written).result, 1);
}

TEST_F(ImportRoutes, InpSectionsThatDoNotReadAreRefusedWithTheReadersMessage) {
  const std::string map = MapSection("m5                        20.00000", "m2 20.0");
  const ImportRouteResult result = RunImportRoute(F::kInp, engine.drivers(), map, CrossSection(), Target());
  EXPECT_EQ(result.message,
            "Marker name 'm2' is given twice: chromosome 1, marker 2 (line 'm2 12.50000') and "
            "chromosome 2, marker 2 (line 'm2 20.0'), Wrong source file format, operation failed. ");
  EXPECT_FALSE(Exists("new.mcd"));
}

// The reader would take every Aa for AA.
TEST_F(ImportRoutes, InpSectionsThatGiveTwoGenotypeClassesOneSymbolAreRefused) {
  const std::string cross = CrossSection("Aa\t1\t1", "Aa\t1\t2");
  const ImportRouteResult result = RunImportRoute(F::kInp, engine.drivers(), MapSection(), cross, Target());
  EXPECT_EQ(result.message,
            "The genotype symbol '2' of Aa (line 'Aa 1 2') is the symbol of AA too: a source data file "
            "would read every Aa as AA. Give each class a symbol of its own, Wrong source file format, "
            "operation failed. ");
  EXPECT_FALSE(Exists("new.mcd"));
}

// A trait value or position that is not wholly a number is refused, naming
// the line, in place of being copied into the new file ("1-2" read as 1);
// "." and the missing symbol are missing.
TEST_F(ImportRoutes, InpNumberTokensAreValuesMissingOrRefused) {
  for (const NumberTokenCase& c : kNumberTokenCases) {
    SCOPED_TRACE(c.token);
    const std::string token = c.token;
    const std::string cross = CrossSection("-missingtrait  .", "-missingtrait  NA");
    folder().Write("c.inp", Replaced(folder().Read("c.inp"), "3.600000", token));
    const ImportRouteResult trait = RunImportRoute(F::kInp, engine.drivers(), MapSection(), cross, Target());
    if (c.refused) {
      EXPECT_EQ(trait.message.rfind("Trait value '" + token +
                                        "' in trait 1, individual 5 is not a number (line 'weight 3.100000 ",
                                    0),
                0u)
          << trait.message;
      EXPECT_FALSE(Exists("new.mcd"));
    } else {
      ASSERT_TRUE(trait.ok()) << trait.message;
      const LoadedMcd loaded = TakeNewFile();
      ASSERT_EQ(loaded.result, 1) << loaded.Failure();
      ExpectTraitValue(loaded.data->m_traits[0].m_rawValues[4], c.value);
    }

    const ImportRouteResult position =
        RunImportRoute(F::kInp, engine.drivers(), MapSection("12.50000", token), CrossSection(), Target());
    if (!c.value) {
      EXPECT_EQ(position.message, "Marker position '" + token + "' of marker m2 on chromosome 1 is not a "
                                  "finite number (line 'm2 " + token + "'), Wrong source file format, "
                                  "operation failed. ");
      EXPECT_FALSE(Exists("new.mcd"));
      continue;
    }
    ASSERT_TRUE(position.ok()) << position.message;
    const LoadedMcd loaded = TakeNewFile();
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    EXPECT_EQ(loaded.data->m_markers[0][1].m_position, *c.value);
  }
}

// The same tokens when Orderer estimates the map: they reach its reader,
// whose cross file then becomes the new file's cross section. A refusal
// names the user's cross file and its line, not the copy Orderer read.
TEST_F(ImportRoutes, InpNumberTokensAreValuesMissingOrRefusedWhenTheMapIsEstimated) {
  const std::string cross_path = CrossSection("-missingtrait  .", "-missingtrait  NA");
  const std::string cross = folder().Read("c.inp");
  for (const NumberTokenCase& c : kNumberTokenCases) {
    SCOPED_TRACE(c.token);
    const std::string token = c.token;
    const ImportOutcome outcome = ImportInpEstimatingMap(
        engine.drivers(), Replaced(cross, "3.600000", token), cross_path, "est", {}, Target());
    if (c.refused) {
      EXPECT_EQ(outcome.message, cross_path + ", line 24: the trait value '" + token +
                                     "' of individual 5, trait 1 is not a number...");
      EXPECT_FALSE(Exists("new.mcd"));
      continue;
    }
    ASSERT_TRUE(outcome.ok()) << outcome.message;
    const LoadedMcd loaded = TakeNewFile();
    ASSERT_EQ(loaded.result, 1) << loaded.Failure();
    ExpectTraitValue(loaded.data->m_traits[0].m_rawValues[4], c.value);
  }
}

TEST_F(ImportRoutes, EachRouteSaysWhyNothingWasWritten) {
  const std::string text = folder().Write("plain.txt", "nothing of any format\n");
  struct Case {
    F format;
    std::string first, second, message;
  } cases[] = {
      // A Linkgen map without its "-f" line.
      {F::kSuiteOut, text, text, std::string("map or cross information file invalid  ") + kEngineLayoutHint},
      {F::kExcel, text, "", std::string("Veltrixpad cannot recognize the Excel file's format. ") + kExcelLayoutHint},
      {F::kCsv, text, "", std::string("Veltrixpad cannot recognize the CSV file's format. ") + kCsvLayoutHint},
      {F::kInp, folder().File("missing.inp"), text,
       "Veltrixpad cannot open the file <" + folder().File("missing.inp") + ">. "},
      // Two files that do not make a source data file's header.
      {F::kInp, text, text,
       std::string("Veltrixpad cannot recognize the INP files' format: Could not find token '-maximum', "
                   "wrong source file format, operation failed. ") +
           kInpLayoutHint},
  };
  for (const Case& c : cases) {
    const ImportRouteResult result = RunImportRoute(c.format, engine.drivers(), c.first, c.second, Target());
    EXPECT_EQ(result.message, c.message) << static_cast<int>(c.format);
    EXPECT_FALSE(Exists("new.mcd"));
  }
  // A target that cannot be created.
  const std::string nowhere = folder().File("no-such-folder/new.mcd");
  EXPECT_EQ(RunImportRoute(F::kInp, engine.drivers(), MapSection(), CrossSection(), nowhere).message,
            "Veltrixpad cannot create the file <" + nowhere + ">. ");
}

}  // namespace
