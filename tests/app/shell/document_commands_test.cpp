// The document's commands on a fixture: the data summary's report (through
// the real Tallyer, with the marker and other-trait summaries), Save As,
// Copy Between Trait and OTrait, Delete Markers of Same Position, the
// windows that are not available yet, and the small commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "../../analyses/support/half_sib_example_without_grid.h"
#include "../workbench_fixture.h"
#include "analyses/category/category_trait_data.h"
#include "analyses/scan/analysis_chain.h"
#include "analyses/scan/bayesian_scan_library.h"
#include "analyses/scan/engine_drivers.h"
#include "app/shell/shell_requests.h"
#include "app/shell/workbench_windows.h"
#include "dataset/genotype_probabilities.h"
#include "engine/modules/module_list.h"
#include "foundation/path_parts.h"
#include "import_export/import_routes.h"
#include "platform/headless_services.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/headless_backend.h"
#include "resources/resource_ids.h"

namespace {

namespace ui = platform::ui;
namespace cmd = resources::cmd;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Runs commands through the main window as a menu choice would, with the dialogs answered from a
// script, and then looks at the files, the messages and the document they leave.
class DocumentCommandsTest : public WorkbenchTest {
 protected:
  // The members are already built when this body runs, so the registry can be filled here although
  // drivers_ was given a reference to it earlier.
  DocumentCommandsTest() { engine::register_engine_modules(modules_); }
  // The result says that the command was handled, not that it succeeded: a refused or failed
  // operation still returns true. Pumping until idle lets posted work finish before the test looks
  // at its effects.
  bool Run(int command) {
    const bool handled = frame().RouteCommand(command);
    script.PumpUntilIdle();
    return handled;
  }
  // Reads a written file back without going through the document, so the current data set stays as
  // it is. A result of 1 means success, and the trait text the reader produces goes into a stream
  // that is dropped.
  std::unique_ptr<CSourceData> Read(const std::string& path) {
    std::ostringstream traits;
    SourceFile source = ReadSourceFile(path, traits);
    EXPECT_EQ(source.result, 1) << source.error;
    return std::move(source.data);
  }
  // n must not be negative, since the cast would turn it into a huge length.
  static std::string Spaces(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
  // The user's guide's CSV of two populations imported as "data/lines.mcd"
  // (its second population in "data/lines-P2.mcd") and opened.
  void OpenImportedPopulations() {
    // The sample sizes 3 and 2 match the rows a1 to a3 and b1 to b2. Later tests recognise the
    // second population by the yield of b2, 5.5.
    const std::string csv =
        WriteFile("data/lines.csv",
                  "#START#\nPopulations,2\nSampleSize,3,2\nTraits,1,1\n"
                  "Chromosomes,1,1\nMarkers,3,3\nMapFunction,Kosambi\nCross,B1\n"
                  "Missing,.\nSymbols,A,H,B,C,D,-\nOTraits,0,0\nSNPS,N\n#END#\n"
                  ",m1,m2,m3,yield\nposition,0,10,25,\n,,,,\n,chr1,,,\n"
                  "a1,A,H,H,1.5\na2,H,H,A,2.0\na3,A,A,H,3.5\n"
                  ",m1,m2,m3,yield\nposition,0,10,25,\n,,,,\n,chr1,,,\n"
                  "b1,A,H,H,4.0\nb2,H,A,A,5.5\n");
    const std::string imported = folder().File("data/lines.mcd");
    // A fatal assertion ends this helper but not the test that called it, which is why callers
    // that depend on the data wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(ImportCsv(csv, imported).message, "");
    ASSERT_TRUE(Open(imported, kSourceFileKind));
    ASSERT_EQ(doc().m_pSrcData->m_populationCount, 2);
  }

  // The order of these three members matters: drivers_ is built from the other two, so they have
  // to be declared before it and are destroyed after it.
  engine::ModuleRegistry modules_;
  BayesianIntervalMapping bayesian_;
  EngineDrivers drivers_{modules_, bayesian_};
};

TEST_F(DocumentCommandsTest, TheDataSummaryFollowsTallyersReportWithTheGenotypeAndOtherTraitCounts) {
  // The summary is reached through a registered window, so the registration has to come before the
  // command is run.
  RegisterBasicStatistics(ShellWindows(), drivers_);
  // A dot in the folder's name does not cut the report's name.
  const std::string path = WriteFile("my.data/bc.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  ASSERT_TRUE(Run(cmd::kViewDataSummary));
  // The report lies beside the data set: "bc" loses its extension and gets "-tallyer.txt", while
  // the dot in "my.data" is left alone.
  const std::string report = folder().File("my.data") + "/bc-tallyer.txt";
  EXPECT_EQ(doc().m_filepath, report);
  EXPECT_EQ(doc().m_filetype, kOtherFileKind);
  const std::string text = ReadWholeFile(report);
  const std::size_t summary = text.find("\n                      Summary of Markers Information \n");
  ASSERT_NE(summary, std::string::npos);
  EXPECT_GT(summary, 0u);  // Tallyer's report comes first
  // 60 genotypes: 30 "2" (AA), 28 "1" (Aa), 2 "-" (--).
  const auto row = [](const char* name, const char* symbol, const char* count, const char* fraction) {
    // Rebuilds one line of the report with its fixed gaps. The caller passes symbol, count and
    // fraction already padded on the left, because their widths are part of what is compared.
    return Spaces(9) + name + Spaces(17) + symbol + Spaces(15) + count + Spaces(9) + fraction + "\n";
  };
  const std::string dashes = std::string(80, '-') + "\n";
  // The fractions are counts over 60 genotypes: 30/60 is 0.5000, 28/60 is 0.4667 and 2/60 is
  // 0.0333. Genotypes that do not occur still get a row, with a count of 0.
  EXPECT_THAT(text.substr(summary),
              StartsWith("\n                      Summary of Markers Information \n" + dashes +
                         dashes +
                         "   Marker-genotype   Marker-genotype-symbol     Number       Percentage\n" +
                         dashes + row("AA", "    2", "   30", " 0.5000") +
                         row("Aa", "    1", "   28", " 0.4667") + row("aa", "    0", "    0", " 0.0000") +
                         row("A-", "   12", "    0", " 0.0000") + row("a-", "   10", "    0", " 0.0000") +
                         row("--", "    -", "    2", " 0.0333") + "\n        Total"));
  EXPECT_THAT(text, HasSubstr(" 1.0000 \n" + dashes + dashes +
                              "\n                    Summary of Other Traits Information \n"));
  // The ten individuals split into five F and five M, so each value has the fraction 0.5000.
  EXPECT_THAT(text, HasSubstr("\nOTrait 1 -- sex\n   Type   Values     Number       Percentage\n" +
                              dashes + "    1      F           5           0.5000\n" +
                              "    2      M           5           0.5000\n\n" + dashes + dashes));
  EXPECT_THAT(script.MessageBoxTexts(), IsEmpty());
}

TEST_F(DocumentCommandsTest, AFailedFileOpenLeavesTheCurrentDataSetCurrent) {
  ASSERT_TRUE(Open(WriteFile("a/a.mcd", BackcrossText()), kSourceFileKind));
  const std::string b = WriteFile("b/b.mcd", BackcrossText());
  ASSERT_TRUE(Open(b, kSourceFileKind));
  // Holding a shared pointer keeps the object alive, so an equal address later really means the
  // same data set and not a new one at a reused address.
  const std::shared_ptr<CSourceData> current = doc().m_pSrcData;
  // With 100 characters the file is long enough to get as far as the header check, which is where
  // this failure is meant to happen.
  script.AnswerFile(WriteFile("bad.mcd", std::string(100, 'x')));
  ASSERT_TRUE(Run(cmd::kFileOpen));
  EXPECT_EQ(script.MessageBoxTexts().size(), 1u);  // the header check's message
  EXPECT_EQ(doc().m_pSrcData, current);
  EXPECT_EQ(doc().m_srcpath, b);
  // The second file opened, b, has slot 1 of the source group; the failed open must not move the
  // selection.
  EXPECT_EQ(tree().Selection(), (TreeSlot{kSourceGroup, 1}));
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheDataSetAndCtrlSWritesNothing) {
  const std::string path = WriteFile("bc.mcd", BackcrossText());
  ASSERT_TRUE(Open(path, kSourceFileKind));
  // The command counts as handled although it writes nothing, so the proof is the unchanged text
  // on the next line.
  ASSERT_TRUE(Run(cmd::kFileSave));
  EXPECT_EQ(ReadWholeFile(path), BackcrossText());

  const std::string copy = folder().File("copy.mcd");
  script.AnswerFile(copy);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  const ui::FileDialogRequest asked = script.Backend().FileDialogs().back();
  // The proposed name is the full path without its extension; the dialog gets "mcd" separately as
  // the default extension.
  EXPECT_EQ(asked.initial_name, folder().File("bc"));
  EXPECT_EQ(asked.default_extension, "mcd");
  EXPECT_TRUE(asked.overwrite_prompt);
  EXPECT_EQ(asked.filters[1].patterns, "*.xls;*.xlsx");
  // The copy is judged by reading it again rather than by its text: two traits, one other trait
  // and six markers have to survive the round trip.
  std::unique_ptr<CSourceData> saved = Read(copy);
  EXPECT_EQ(saved->m_traitCount, 2);
  EXPECT_EQ(saved->m_otherTraitCount, 1);
  EXPECT_EQ(saved->m_totalMarkers, 6);
  EXPECT_EQ(doc().m_srcpath, path);  // the current files stay

  // Both workbook names need the Excel writer: said, and nothing is written
  // (no source-data text under a workbook's name).
  for (const char* name : {"copy.xls", "copy.XLSX"}) {
    // The two names differ in extension and in case, so the test for a workbook name must accept
    // "xls" and "XLSX" alike.
    script.AnswerFile(folder().File(name));
    ASSERT_TRUE(Run(cmd::kFileSaveAs));
    EXPECT_FALSE(Exists(name)) << name;
  }
  // The messages add up over the whole test, in order: one success for the copy, then one refusal
  // for each workbook name.
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("File " + copy + " has been saved.   \r\n",
                          WindowNotAvailableText("Excel export"),
                          WindowNotAvailableText("Excel export")));
}

TEST_F(DocumentCommandsTest, SaveAsIntoAnotherFolderKeepsEveryPopulation) {
  OpenImportedPopulations();
  // The target folder is made first, so the save has an existing place for the copy and the
  // population file that goes with it.
  std::filesystem::create_directories(folder().File("elsewhere"));
  const std::string copy = folder().File("elsewhere/copy.mcd");
  script.AnswerFile(copy);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("File " + copy + " has been saved.   \r\n"));
  std::unique_ptr<CSourceData> saved = Read(copy);
  // A copy that had lost its second population would show here, in the warnings, the count or the
  // values. The 5.5 is the yield of b2, the second individual of the second population.
  EXPECT_EQ(saved->m_warnings, "");
  ASSERT_EQ(saved->m_populationCount, 2);
  EXPECT_EQ(saved->m_populations[1].m_sampleSize, 2);
  EXPECT_EQ(saved->m_populations[1].m_traitValues[1][0], 5.5);
  // Saved beside the data set, the copy reads the same population files.
  script.AnswerFile(folder().File("data/again.mcd"));
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  EXPECT_EQ(Read(folder().File("data/again.mcd"))->m_populationCount, 2);
}

// Another data set's population file of the same name beside the copy is
// replaced only when the user says so; one of the same text is no question.
TEST_F(DocumentCommandsTest, SaveAsAsksBeforeItReplacesAPopulationFileBesideTheCopy) {
  ASSERT_NO_FATAL_FAILURE(OpenImportedPopulations());
  // The file has the name of the second population's file but other text, which is the case that
  // calls for the question.
  const std::string theirs =
      WriteFile("elsewhere/lines-P2.mcd", "#FileID another data set's population\n");
  const std::string question = theirs + " exists already. Replace it?";
  const std::string copy = folder().File("elsewhere/copy.mcd");
  script.AnswerFile(copy);
  // Answers are queued before the command runs, because the dialog and the message box take them
  // while Run is still at work.
  script.AnswerMessageBox(platform::IDNO);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(question));
  EXPECT_EQ(script.Backend().MessageBoxes().back().style,
            platform::MB_YESNO | platform::MB_ICONQUESTION);
  // No must leave both files alone: the copy is not there and the other file keeps its text. The
  // question therefore has to come before anything is written.
  EXPECT_FALSE(Exists("elsewhere/copy.mcd"));
  EXPECT_EQ(ReadWholeFile(theirs), "#FileID another data set's population\n");

  script.AnswerFile(copy);
  // The file beside the copy still differs after the No, so the same command asks again; this time
  // the Yes lets it replace the file.
  script.AnswerMessageBox(platform::IDYES);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  const std::string saved = "File " + copy + " has been saved.   \r\n";
  // The list still holds the question of the first try, so the second try adds two entries, the
  // question and the success.
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(question, question, saved));
  // The replaced file must equal the population file of the opened data set exactly, which is what
  // makes the next save pass without a question.
  EXPECT_EQ(ReadWholeFile(theirs), ReadWholeFile(folder().File("data/lines-P2.mcd")));
  std::unique_ptr<CSourceData> reopened = Read(copy);
  EXPECT_EQ(reopened->m_warnings, "");
  ASSERT_EQ(reopened->m_populationCount, 2);
  EXPECT_EQ(reopened->m_populations[1].m_traitValues[1][0], 5.5);

  // The population file beside the copy is the same now: no question.
  const std::string again = folder().File("elsewhere/again.mcd");
  script.AnswerFile(again);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(question, question, saved, "File " + again + " has been saved.   \r\n"));
}

// Copy Between Trait and OTrait and Delete Markers of Same Position write
// the copy the same way: No to the question writes nothing.
TEST_F(DocumentCommandsTest, EveryCommandThatWritesACopyAsksBeforeItReplacesAFileBesideIt) {
  ShellWindows().RegisterWindow<CopyTraitRequest>([](CopyTraitRequest&) {});
  ASSERT_NO_FATAL_FAILURE(OpenImportedPopulations());
  const std::string theirs = WriteFile("elsewhere/lines-P2.mcd", "#FileID theirs\n");
  for (int command : {cmd::kToolsCopyTraits, cmd::kToolsDeleteSamePosition}) {
    SCOPED_TRACE(command);
    // Messages are counted from here, so that each pass must add exactly one, whatever the earlier
    // pass left in the list.
    const std::size_t shown = script.MessageBoxTexts().size();
    script.AnswerFile(folder().File("elsewhere/copy.mcd"));
    script.AnswerMessageBox(platform::IDNO);
    ASSERT_TRUE(Run(command));
    ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
    EXPECT_EQ(script.MessageBoxTexts().back(), theirs + " exists already. Replace it?");
    EXPECT_FALSE(Exists("elsewhere/copy.mcd"));
    EXPECT_EQ(ReadWholeFile(theirs), "#FileID theirs\n");
  }
}

// A copy named as the population file it names beside itself would lose
// the data set (into another folder) or the population (beside the data
// set): every command that writes a copy refuses the name, naming it, and
// writes nothing; another name still saves.
TEST_F(DocumentCommandsTest, ACopyNamedAsItsOwnPopulationFileIsRefusedAndNothingIsWritten) {
  ShellWindows().RegisterWindow<CopyTraitRequest>([](CopyTraitRequest&) {});
  ASSERT_NO_FATAL_FAILURE(OpenImportedPopulations());
  std::filesystem::create_directories(folder().File("elsewhere"));
  // Takes a picture of the folder as a map from path to text. Comparing two such maps finds files
  // that were added, removed or changed; empty folders do not show up in it.
  const auto files = [&] {
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder().File("")))
      if (entry.is_regular_file()) texts[entry.path().string()] = ReadWholeFile(entry.path());
    return texts;
  };
  // Taken after the import and after "elsewhere" is made, so all later differences come from the
  // commands under test.
  const std::map<std::string, std::string> before = files();
  for (int command : {cmd::kFileSaveAs, cmd::kToolsCopyTraits, cmd::kToolsDeleteSamePosition}) {
    // The first name would collide with the population file that the copy brings along, the second
    // with the one already in use by the opened data set. Three commands with two names make six
    // refusals.
    for (const std::string& copy :
         {folder().File("elsewhere/lines-P2.mcd"), folder().File("data/lines-P2.mcd")}) {
      SCOPED_TRACE(std::to_string(command) + " " + copy);
      const std::size_t shown = script.MessageBoxTexts().size();
      // No answer to a message box is queued: the refusal is a plain message, not the question
      // whether to replace a file.
      script.AnswerFile(copy);
      ASSERT_TRUE(Run(command));
      ASSERT_EQ(script.MessageBoxTexts().size(), shown + 1);
      EXPECT_EQ(script.MessageBoxTexts().back(),
                "The data set cannot be saved as <" + copy +
                    ">: it names a population file of that name, which is kept beside it. "
                    "Choose another name. ");
      EXPECT_EQ(files(), before);
    }
  }

  // This name shares the stem "lines" with the population file but is not equal to it, so it must
  // be accepted.
  const std::string copy = folder().File("elsewhere/lines.mcd");
  script.AnswerFile(copy);
  ASSERT_TRUE(Run(cmd::kFileSaveAs));
  EXPECT_EQ(script.MessageBoxTexts().back(), "File " + copy + " has been saved.   \r\n");
  std::unique_ptr<CSourceData> reopened = Read(copy);
  EXPECT_EQ(reopened->m_warnings, "");
  ASSERT_EQ(reopened->m_populationCount, 2);
  EXPECT_EQ(reopened->m_populations[1].m_traitValues[1][0], 5.5);
}

TEST_F(DocumentCommandsTest, CopyBetweenTraitsAndOtherTraitsSavesTheNewDataSetAndOpensIt) {
  // The handler plays the user. It first checks the lists the command offers, then fills in the
  // choice and sets ok, which the command reads after the window returns.
  ShellWindows().RegisterWindow<CopyTraitRequest>([](CopyTraitRequest& request) {
    EXPECT_THAT(request.traits, ElementsAre("weight", "height"));
    EXPECT_THAT(request.other_traits, ElementsAre("sex"));
    request.traits = {"weight", "sex"};
    request.other_traits = {"sex", "height"};
    request.ok = true;
  });
  ASSERT_TRUE(Open(WriteFile("bc.mcd", BackcrossText()), kSourceFileKind));
  const std::string target = folder().File("bc_new.mcd");
  script.AnswerFile(target);
  ASSERT_TRUE(Run(cmd::kToolsCopyTraits));
  EXPECT_EQ(script.Backend().FileDialogs().back().initial_name, folder().File("bc_new"));
  EXPECT_EQ(doc().m_srcpath, target);
  // The chosen lists add to the data set and remove nothing: "height" was left out of the traits,
  // yet weight, height and the new "sex" make 3. The other traits grow from 1 to 2 in the same
  // way.
  ASSERT_EQ(doc().m_pSrcData->m_traitCount, 3);
  EXPECT_EQ(doc().m_pSrcData->m_traits[2].m_name, "sex");
  ASSERT_EQ(doc().m_pSrcData->m_otherTraitCount, 2);
  EXPECT_EQ(doc().m_pSrcData->m_otherTraits[1].m_name, "height");
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre("File " + target + ", which has new trait (otrait) values, has been saved.   \r\n"));
}

// Each marker is compared with its next neighbour, and the last one stays. In {0.0, 0.01, 0.015,
// 0.015} the gaps are 0.01, 0.005 and 0: the first is not below 0.01 and keeps its marker, the
// other two drop theirs. No positions give no flags.
TEST_F(DocumentCommandsTest, MarkersLessThanAHundredthOfACentiMorganBeforeTheNextAreLeftOut) {
  struct Case {
    std::vector<double> positions;
    std::vector<bool> keep;
  } cases[] = {{{0.0, 0.005, 10.0}, {false, true, true}},
               {{5.0}, {true}},
               {{0.0, 0.01, 0.015, 0.015}, {true, false, false, true}},
               {{}, {}}};
  for (const Case& c : cases) EXPECT_EQ(SameMarkerPositionKeeps(c.positions), c.keep);

  std::string text = BackcrossText();
  // Both strings have eight characters, so the columns of the file stay in place. The smaller
  // number brings the first two markers of chromosome 1 closer than 0.01 cM.
  text.replace(text.find("12.50000"), 8, "0.005000");
  const std::string path = WriteFile("bc.mcd", text);
  ASSERT_TRUE(Open(path, kSourceFileKind));
  const std::string target = folder().File("thin.mcd");
  script.AnswerFile(target);
  ASSERT_TRUE(Run(cmd::kToolsDeleteSamePosition));
  // Here the dialog starts with a bare file name, whereas Save As and the trait copy propose a
  // full path.
  EXPECT_EQ(script.Backend().FileDialogs().back().initial_name, "bc-new.mcd");
  std::unique_ptr<CSourceData> thin = Read(target);
  ASSERT_EQ(thin->m_markerCounts[0], 2);
  // Of m1 and m2 the earlier one goes, so the list now starts with m2. Its fifth genotype is the
  // missing one, which shows that names and genotypes were moved together.
  EXPECT_EQ(thin->m_markers[0][0].m_name, "m2");
  EXPECT_EQ(thin->m_markers[0][1].m_name, "m3");
  EXPECT_EQ(thin->m_markers[0][0].m_genotypes[4], "-");
  // Chromosome 2 has no close markers and keeps its three.
  EXPECT_EQ(thin->m_markerCounts[1], 3);
  EXPECT_EQ(doc().m_srcpath, path);  // not opened
  EXPECT_EQ(doc().m_pSrcData->m_markerCounts[0], 3);
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("The new mcd file is created"));
}

TEST_F(DocumentCommandsTest, WindowsOfOtherPartsAreRequestedOrSaidToBeMissing) {
  // No window is registered for these two commands yet. Each is handled all the same and says so
  // in a message, which the list at the end of the test expects first.
  ASSERT_TRUE(Run(cmd::kFileNew));
  ASSERT_TRUE(Run(cmd::kMethodEqtlMim));
  // From here on the same command finds a window. The handler writes the file itself and reports
  // it through finished and path, and the command then opens it.
  ShellWindows().RegisterWindow<NewFileWizardRequest>([this](NewFileWizardRequest& request) {
    EXPECT_EQ(request.workdir, doc().m_workdir);
    request.finished = true;
    request.path = WriteFile("new/made.mcd", BackcrossText());
  });
  ASSERT_TRUE(Run(cmd::kFileNew));
  EXPECT_EQ(doc().m_srcpath, folder().File("new/made.mcd"));
  // Made and imported data sets join the recent files as opened ones do.
  ShellWindows().RegisterWindow<ImportWizardRequest>([this](ImportWizardRequest& request) {
    request.finished = true;
    request.directory = folder().File("imported");
    request.path = WriteFile("imported/cross.mcd", BackcrossText());
  });
  ASSERT_TRUE(Run(cmd::kFileImport));
  EXPECT_EQ(doc().m_srcpath, folder().File("imported/cross.mcd"));
  // The most recent file comes first, so the imported one stands before the one made earlier.
  EXPECT_THAT(app->RecentFiles(),
              ElementsAre(folder().File("imported/cross.mcd"), folder().File("new/made.mcd")));

  // One trait goes straight to the MIM window; it is not there yet.
  std::string one = BackcrossText();
  // The count in the header and the rows have to agree: the first edit sets it to one, the second
  // takes out the "height" row up to the end of the trait block.
  one.replace(one.find("-traits 2"), 9, "-traits 1");
  one.erase(one.find("height "), one.find("-stop traits") - one.find("height "));
  ASSERT_TRUE(Open(WriteFile("one.mcd", one), kSourceFileKind));
  ASSERT_TRUE(Run(cmd::kMethodMim));
  // A window that is not available must leave no method and no working state behind, or the
  // commands that need an idle document would stay disabled.
  EXPECT_EQ(doc().m_method, 0);
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_THAT(script.MessageBoxTexts(),
              ElementsAre(WindowNotAvailableText("new-file wizard"), WindowNotAvailableText("eQTL MIM"),
                          "   Veltrixpd has created the source data file.   \r\n"
                          "   .............................................   \r\n\r\n"
                          "  The new source data file has been saved.   \r\n",
                          "   Veltrixpd has created the source data file from imported data.  \r\n"
                          "   .............................................   \r\n\r\n"
                          "  The new source data file has been saved.   \r\n",
                          WindowNotAvailableText(FormSlotName(FormSlot::kMim))));
}

TEST_F(DocumentCommandsTest, ACategoryTraitOfOneCategoryIsRefusedWithTheReason) {
  // The handler only picks choice 1 and has no say in the refusal, which must come from the check
  // of the data afterwards.
  ShellWindows().RegisterWindow<CategoryMethodRequest>(
      [](CategoryMethodRequest& request) { request.choice = 1; });
  std::string text = BackcrossText();
  // 36 is the length of the row that is replaced: 17 characters up to the first value, then ten
  // letters and nine blanks. With M throughout, a single category is left.
  text.replace(text.find("sex              M F F M M F M F F M"), 36,
               "sex              M M M M M M M M M M");
  ASSERT_TRUE(Open(WriteFile("bc.mcd", text), kSourceFileKind));
  ASSERT_TRUE(Run(cmd::kMethodCategoryTrait));
  // The expected text is taken from the function that finds the problem, so the wording is kept in
  // one place.
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre(CategoryTraitProblem(*doc().m_pSrcData, 0)));
  EXPECT_EQ(doc().m_working, 0);
  EXPECT_EQ(doc().m_method, 0);
}

TEST_F(DocumentCommandsTest, TheSmallCommandsDoTheirOneThing) {
  ASSERT_TRUE(Open(WriteFile("bc.mcd", BackcrossText()), kSourceFileKind));
  ASSERT_TRUE(Run(cmd::kToolsChangeFilenames));
  ASSERT_TRUE(Run(cmd::kTest));
  EXPECT_TRUE(Exists(kGenoProbFileName));
  // The setting is split at the blank into program and argument, so the launch is expected to have
  // two elements.
  platform::AppSettings().WriteString("Programs", "Calculator", "my-calc --quiet");
  ASSERT_TRUE(Run(cmd::kToolsCalculator));
  EXPECT_THAT(platform::HeadlessDesktop().Launched().back(), ElementsAre("my-calc", "--quiet"));
  // Two messages for three commands: the calculator starts without one.
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("Finshed!      ", "Done"));
}

TEST_F(DocumentCommandsTest, TheManualAndTheEditorStartOrTheMessageSaysWhyNot) {
  const std::string settings = platform::AppSettings().Path();
  // The user's guide is looked for beside the program.
  ASSERT_TRUE(Run(cmd::kHelpManual));
  ASSERT_EQ(script.MessageBoxTexts().size(), 1u);
  EXPECT_THAT(script.MessageBoxTexts()[0],
              AllOf(StartsWith("Veltrixpad cannot find its user's manual <"),
                    HasSubstr("/Veltrixpad.html>. ")));
  const std::string guide = WriteFile("docs/guide.html", "<html></html>");
  // The setting is changed while the program runs, and the next command must already use it.
  platform::AppSettings().WriteString("Programs", "Manual", guide);
  ASSERT_TRUE(Run(cmd::kHelpManual));
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot open its user's manual <" + guide +
                ">: no program to show it is installed (xdg-open). Open it with a web browser, or "
                "name one as ManualViewer in the section [Programs] of " + settings + ". ");
  // Now a program to show the guide can be found, so the command that has just failed succeeds
  // without a change to the settings.
  const std::string opener = programs.Install("xdg-open");
  ASSERT_TRUE(Run(cmd::kHelpManual));
  // The list holds all launches so far. A single entry also proves that the two failed tries
  // started nothing.
  EXPECT_THAT(platform::HeadlessDesktop().Launched(), ElementsAre(ElementsAre(opener, guide)));

  // Tools > Notepad starts the desktop editor, or says how to name one.
  ASSERT_TRUE(Run(cmd::kToolsNotepad));
  EXPECT_THAT(platform::HeadlessDesktop().Launched().back(), ElementsAre(editor));
  const std::size_t messages = script.MessageBoxTexts().size();
  {
    // While this object lives no program is found on the path, and the block limits that to the
    // one command inside it.
    ProgramsOnPath none;
    ASSERT_TRUE(Run(cmd::kToolsNotepad));
  }
  // Still the guide and the first editor; the try without programs added a message but no launch.
  EXPECT_EQ(platform::HeadlessDesktop().Launched().size(), 2u);
  ASSERT_EQ(script.MessageBoxTexts().size(), messages + 1);
  EXPECT_EQ(script.MessageBoxTexts().back(),
            "Veltrixpad cannot find a desktop text editor: name one as Notepad in the section "
            "[Programs] of " + settings + ". ");
}

TEST_F(DocumentCommandsTest, TheMimScoreProfileOfHalfSibDataWithoutTheirGridIsRefused) {
  for (const HalfSibWithoutGrid& c : HalfSibWithoutGridCases()) {
    SCOPED_TRACE(c.name);
    // Some cases have no extra file and carry a null name. The data set itself is written under
    // one name in each pass, so it replaces that of the pass before.
    if (c.file != nullptr) WriteFile(c.file, c.fileText);
    const std::string source = WriteFile("hs.mcd", HalfSibExampleText(c.probFileLine));
    ASSERT_TRUE(Open(source, kSourceFileKind));
    const std::size_t messages = script.MessageBoxTexts().size();
    ASSERT_TRUE(Run(cmd::kToolsMimScore));
    ASSERT_EQ(script.MessageBoxTexts().size(), messages + 1);
    // The tool takes the current data set: opening it again is enough.
    EXPECT_EQ(script.MessageBoxTexts().back(), c.MessageIn(GetPathPart(source, 0), false));
    // The refusal has to come before the output is opened, so that not even an empty result file
    // is left.
    EXPECT_FALSE(std::filesystem::exists(folder().File("hs-LR.txt")));
  }
}

TEST_F(DocumentCommandsTest, TheMimScoreProfileHasEveryHalfCentiMorganOfEveryTrait) {
  ASSERT_TRUE(Open(WriteFile("bc.mcd", BackcrossText()), kSourceFileKind));
  ASSERT_TRUE(Run(cmd::kToolsMimScore));
  EXPECT_THAT(script.MessageBoxTexts(), ElementsAre("End of operation - result at < bc-LR.txt>"));
  std::istringstream lines(ReadWholeFile(folder().File("bc-LR.txt")));
  std::vector<std::string> headers;
  std::vector<double> positions;
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    // Each trait has its own pair of header lines. They are collected apart, so that the other
    // lines can be read as three numbers.
    if (line.starts_with("Trait") || line.starts_with("Position")) {
      headers.push_back(line);
      continue;
    }
    double position = 0, lr = 0, effect = 0;
    // All three numbers must convert; fewer would mean that the layout of the rows has changed.
    ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf", &position, &lr, &effect), 3) << line;
    EXPECT_GE(lr, -1e-3) << line;  // a QTL never fits worse than none
    // One trait has 152 rows, 61 for chromosome 1 (30.0 / 0.5 + 1) and 91 for chromosome 2 (45.0 /
    // 0.5 + 1). The positions of the first trait are enough, since the second runs over the same
    // ones.
    if (rows < 152) positions.push_back(position);
    ++rows;
  }
  EXPECT_THAT(headers, ElementsAre("Trait = 1", "Position  LR  effect", "Trait = 2",
                                   "Position  LR  effect"));
  // Chromosome 1 from 0 to 30.0 cM, chromosome 2 from 0 to 45.0 cM.
  EXPECT_EQ(rows, 2 * (61 + 91));
  // Index 60 is the last row of chromosome 1, 61 the first of chromosome 2, where positions start
  // at 0 again, and 151 the last row of the trait.
  EXPECT_EQ(positions[60], 30.0);
  EXPECT_EQ(positions[61], 0.0);
  EXPECT_EQ(positions[151], 45.0);
}

}  // namespace
