/*
 * Checks that the analysis refuses malformed input files with an exact message and leaves no
 * report behind. A table of cases drives the first test: each case edits a copy of one good set of
 * simulated files, which is written to a fresh folder and run. The text helpers make the edits,
 * and most messages name the file and line where reading stopped. The second test keeps the inputs
 * good and makes only the report impossible to create.
 */
#include "analyses/multi_location/test_run_inputs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "../../foundation/scratch_directory.h"
#include "analyses/multi_location/multi_location_test_run.h"
#include "test_run_fixture.h"

namespace multi_location {
namespace {

using Files = std::map<std::string, std::string>;

// Simulated once, on first use, and handed out as const; a case has to copy the map before
// editing, so no edit reaches the next case.
const Files& GoodFiles() {
  static const Files files = TestRunFiles(SimulateTestRun());
  return files;
}

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += line + "\n";
  return text;
}

// The text with line n (from 1) replaced by f(line).
std::string EditLine(const std::string& text, int n,
                     const std::function<std::string(std::string)>& f) {
  // Needs at least n lines, each ended by a newline. The newline stays outside what f sees, so f
  // can add a line by returning one with "\n" inside.
  size_t start = 0;
  for (int k = 1; k < n; ++k) start = text.find('\n', start) + 1;
  const size_t end = text.find('\n', start);
  return text.substr(0, start) + f(text.substr(start, end - start)) + text.substr(end);
}

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  // `from` must occur in the text: otherwise find gives npos and replace throws std::out_of_range.
  return text.replace(text.find(from), from.size(), to);
}

std::string DropLastLine(const std::string& text) {
  // Searching from size - 2 passes over the final newline: "a\nb\n" becomes "a\n", and a single
  // line becomes empty.
  return text.substr(0, text.rfind('\n', text.size() - 2) + 1);
}

TEST(MultiLocationTestRunInputs, RefusesFilesThatDoNotFitTheirLayout) {
  const struct {
    const char* name;
    std::function<void(Files&)> edit;
    const char* message;  // after "<input folder>/"
  } cases[] = {
      {"missing file", [](Files& f) { f.erase("data-c2.txt"); },
       "data-c2.txt: the file cannot be opened"},
      {"short map", [](Files& f) { f["recmap.txt"] = Lines("0.5", 98); },
       "recmap.txt, line 98: the file ends after 98 numbers; 99 are needed"},
      {"long map", [](Files& f) { f["recmap.txt"] = Lines("0.5", 111); },
       "recmap.txt, line 111: the file holds more than 110 numbers"},
      {"word for a number",
       [](Files& f) {
         f["markinfo.txt"] = EditLine(f["markinfo.txt"], 1, [](auto) { return "x"; });
       },
       "markinfo.txt, line 1: \"x\" is not an integer"},
      {"column beyond the data",
       [](Files& f) {
         f["markinfo.txt"] = EditLine(f["markinfo.txt"], 5, [](auto) { return "106"; });
       },
       "markinfo.txt, line 5: marker column 106 is not between 1 and 105"},
      {"QTL off the map", [](Files& f) { f["qtlchr.txt"] = "8 " + f["qtlchr.txt"].substr(2); },
       "qtlchr.txt, line 1: QTL 1 is on chromosome 8; the map has 7"},
      {"QTL beyond its chromosome",
       [](Files& f) { f["qtlpos.txt"] = EditLine(f["qtlpos.txt"], 1, [](auto) { return "140"; }); },
       "qtlpos.txt, line 1: QTL 1 at 140 cM is not on chromosome 1 (0 to 134 cM)"},
      // Two QTL at one locus, or two markers reading one column, would
      // leave the fits nothing to tell them apart by.
      {"two QTL at one locus",
       [](Files& f) {
         // The first four characters, "1 2 ", hold the chromosomes of QTL 1 and 2. Both QTL now
         // lie on chromosome 1, and the loop gives them the same position.
         f["qtlchr.txt"] = "1 1 " + f["qtlchr.txt"].substr(4);
         for (int line : {1, 2}) {
           f["qtlpos.txt"] = EditLine(f["qtlpos.txt"], line, [](auto) { return "10"; });
         }
       },
       "qtlpos.txt, line 2: QTL 2 is at the locus of QTL 1 (chromosome 1, 10 cM)"},
      {"two markers reading one column",
       [](Files& f) {
         // Column 1 is valid in itself and no other marker reads it, since 37 m is first a
         // multiple of 105 at m = 105, beyond the 98 markers. The clash is between markers 1 and 2
         // alone.
         for (int line : {1, 2}) {
           f["markinfo.txt"] = EditLine(f["markinfo.txt"], line, [](auto) { return "1"; });
         }
       },
       "markinfo.txt, line 2: marker 2 reads data column 1, as marker 1 does"},
      {"long header word",
       [](Files& f) { f["data-c1.txt"] = ReplaceFirst(f["data-c1.txt"], "Entry", "EntryNumber1"); },
       "data-c1.txt, line 1: \"EntryNumber1\" (header word 1) is longer than 11 characters"},
      {"long record field",
       [](Files& f) {
         f["data-c1.txt"] = EditLine(
             f["data-c1.txt"], 2, [](std::string l) { return ReplaceFirst(l, " L1 ", " Loc12 "); });
       },
       "data-c1.txt, line 2: \"Loc12\" (the record of individual 1, replicate 1, location 1) is "
       "longer than 4 "
       "characters"},
      {"trait not a number",
       [](Files& f) {
         // The added word stands where the trait is expected. C number parsing accepts "nan", so
         // this case shows that such a value is refused.
         f["data-c2.txt"] = EditLine(f["data-c2.txt"], 1, [](std::string l) {
           return ReplaceFirst(l, " L1 ", " L1 nan ");
         });
       },
       "data-c2.txt, line 1: \"nan\" is not a number"},
      {"marker code",
       [](Files& f) {
         f["data-c2.txt"] = EditLine(
             f["data-c2.txt"], 8, [](std::string l) { return l.substr(0, l.rfind(' ')) + " 7"; });
       },
       "data-c2.txt, line 8: marker code \"7\" is not 0, 1, 2 or 3"},
      // A record written twice moved every later record by one place.
      {"record twice",
       [](Files& f) {
         f["data-c2.txt"] =
             EditLine(f["data-c2.txt"], 5, [](std::string l) { return l + "\n" + l; });
       },
       "data-c2.txt, line 1025: the file goes on after its 1024 records (128 individuals, 2 "
       "replicate blocks of 4 locations)"},
      {"short data file", [](Files& f) { f["data-c3.txt"] = DropLastLine(f["data-c3.txt"]); },
       "data-c3.txt, line 1023: the file ends before the record of individual 128, replicate 2, "
       "location 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so a report found below can only come from this run.
    ScratchDirectory folder;
    Files files = GoodFiles();
    c.edit(files);
    std::filesystem::create_directory(folder.File("txt"));
    for (const auto& [name, text] : files) folder.Write("txt/" + name, text);
    const MultiLocationTestOutcome outcome =
        RunMultiLocationTest(folder.File("txt"), folder.File(""));
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.message, folder.File("txt") + "/" + c.message);
    EXPECT_FALSE(std::filesystem::exists(folder.File(kTestReportName)));
  }
}

TEST(MultiLocationTestRunInputs, SaysWhenTheReportCannotBeCreated) {
  ScratchDirectory folder;
  std::filesystem::create_directory(folder.File("txt"));
  for (const auto& [name, text] : GoodFiles()) folder.Write("txt/" + name, text);
  // This folder is never created, so the run can fail only when it comes to the report.
  const std::string missing = folder.File("no-such-folder");
  const MultiLocationTestOutcome outcome = RunMultiLocationTest(folder.File("txt"), missing);
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.message, "The report " + missing + "/sss.txt cannot be created.");
}

}  // namespace
}  // namespace multi_location
