/*
 * Checks which shell commands are enabled, first against the rule table alone and then through the
 * main window. A situation is turned into a set of facts, the facts go to a command's rule, and
 * the answer is compared with one character of an expectation string. The same strings serve the
 * fixture test at the end, where a real data set, the working flag and a run bring the document
 * into four of the seven situations. A new command or situation therefore has to be entered in the
 * shared expectations too.
 */
#include "app/shell/command_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../workbench_fixture.h"
#include "resources/resource_ids.h"

namespace {

namespace cmd = resources::cmd;

// The situations the rules tell apart, in the order of the columns below.
enum Situation { kNone, kTwoTraits, kOneTraitF2, kNoTrait, kTwoPopulations, kWorking, kRunning };
// Must equal the number of enumerators: the first test casts 0 to 6 back to Situation and uses the
// same number as the index into the strings.
constexpr int kSituations = 7;

// The base is a loaded file with two traits, one other trait, one population and two genotype
// classes, and the switch changes what differs from it. kTwoTraits takes the default branch and is
// the base itself.
CommandFacts Facts(Situation situation) {
  CommandFacts facts;
  if (situation == kNone) return facts;
  facts.source_loaded = true;
  facts.file_type = 1;
  facts.traits = 2;
  facts.other_traits = 1;
  facts.populations = 1;
  facts.genotype_classes = 2;
  switch (situation) {
    case kOneTraitF2:
      facts.traits = 1;
      facts.other_traits = 0;
      facts.genotype_classes = 3;
      break;
    case kNoTrait:
      facts.traits = 0;
      break;
    case kTwoPopulations:
      facts.traits = 1;
      facts.other_traits = 0;
      facts.populations = 2;
      break;
    case kRunning:
      facts.run_active = true;
      // A run also counts as a working window here, so the last two columns differ by run_active
      // alone.
      [[fallthrough]];
    case kWorking:
      facts.working_window = true;
      break;
    default:
      break;
  }
  return facts;
}

// The string is indexed by the numeric value of Situation, so it needs seven characters in the
// order of the enumerators.
struct Expected {
  int command;
  const char* enabled;  // one '1' or '0' per situation
};

// Every command of the table, enabled ('1') or not in each situation:
//                    none, 2 traits, 1 trait F2, no trait, 2 populations, working, running
const Expected kExpected[] = {
    {cmd::kFileNew, "1111111"},
    {cmd::kFileOpen, "1111111"},
    {cmd::kFileClose, "0000000"},  // the first source file is current (see below)
    {cmd::kFileSaveAs, "0111110"},  // a run may rename or page the traits it writes
    {cmd::kFileImport, "1111110"},
    {cmd::kFileSimulation, "1111111"},
    {cmd::kFileExport, "0111110"},
    {cmd::kFilePrint, "0111111"},
    {cmd::kViewDataSummary, "0111110"},
    {cmd::kViewResultGraph, "1111111"},
    {cmd::kMethodSingleMarker, "0110100"},
    {cmd::kMethodIm, "0110100"},
    {cmd::kMethodCim, "0110100"},
    {cmd::kMethodMim, "0110100"},
    {cmd::kMethodMultiTraitMim, "0100100"},
    {cmd::kMethodMultiTraits, "0100000"},
    {cmd::kMethodCategoryTrait, "0101000"},
    {cmd::kMethodBayesian, "0110100"},
    {cmd::kMethodEqtlMim, "1111111"},
    {cmd::kToolsWorkingDirectory, "1111100"},
    {cmd::kToolsChromosomeGraph, "0111111"},
    {cmd::kToolsCopyTraits, "0111100"},
    {cmd::kToolsDeleteSamePosition, "0110100"},
    {cmd::kToolsNotepad, "1111111"},
    {cmd::kToolsCalculator, "1111111"},
    {cmd::kHelpManual, "1111111"},
    {cmd::kToolsMultiLocationTest, "1111111"},
    {cmd::kToolsRegression, "1111111"},
    {cmd::kToolsChangeFilenames, "1111111"},
    {cmd::kToolsEqtlWorking, "1111111"},
    {cmd::kToolsMimScore, "0110100"},
    {cmd::kToolsScoreSimulation, "0110100"},
    {cmd::kMethodMimScoreSearch, "0100100"},
    {cmd::kTest, "1111111"},
};

TEST(CommandRulesTest, EachCommandIsEnabledByItsRuleInEverySituation) {
  for (const Expected& expected : kExpected) {
    const CommandRuleRow* row = FindCommandRule(expected.command);
    ASSERT_NE(row, nullptr) << expected.command;
    for (int s = 0; s < kSituations; ++s) {
      // For kMethodMultiTraitMim the string "0100100" has its '1' at 1 and 4, so two traits or two
      // populations enable it, while the single trait of the F2 at 2 does not.
      EXPECT_EQ(IsCommandEnabled(*row, Facts(static_cast<Situation>(s))), expected.enabled[s] == '1')
          << "command " << expected.command << " in situation " << s;
    }
  }
}

// The converse of the test above: that one finds a rule for each expectation, this one an
// expectation for each rule. A command with two rows shows up as a failed insert into the set.
TEST(CommandRulesTest, TheTableHasOneRowPerCommandAndEveryRowIsExpectedHere) {
  std::set<int> seen;
  for (const CommandRuleRow& row : DocumentCommandRules()) {
    EXPECT_TRUE(seen.insert(row.command).second) << "two rows for " << row.command;
    bool listed = false;
    for (const Expected& expected : kExpected) listed = listed || expected.command == row.command;
    EXPECT_TRUE(listed) << "command " << row.command << " has no expected row in this test";
  }
}

TEST(CommandRulesTest, CloseNeedsAFileOtherThanTheFirstSource) {
  const CommandRuleRow& close = *FindCommandRule(cmd::kFileClose);
  // Slot 0 is refused for file type 1 but allowed for types 2 and 3, so the slot matters for
  // source files alone; types 0 and -1 are refused.
  struct Case {
    int file_type;
    int slot;
    bool enabled;
  } cases[] = {{0, 0, false}, {-1, 0, false}, {1, 0, false}, {1, 1, true}, {2, 0, true}, {3, 0, true}};
  for (const Case& c : cases) {
    CommandFacts facts;
    facts.file_type = c.file_type;
    facts.tree_selection = c.slot;
    EXPECT_EQ(IsCommandEnabled(close, facts), c.enabled) << c.file_type << " " << c.slot;
  }
}

class DocumentCommandRulesTest : public WorkbenchTest {
 protected:
  // The commands of the table that the main window enables now.
  std::set<int> EnabledNow() {
    std::set<int> enabled;
    for (const CommandRuleRow& row : DocumentCommandRules())
      if (frame().IsCommandEnabled(row.command)) enabled.insert(row.command);
    return enabled;
  }
  static std::set<int> ExpectedIn(Situation situation) {
    std::set<int> enabled;
    for (const Expected& expected : kExpected)
      if (expected.enabled[situation] == '1') enabled.insert(expected.command);
    return enabled;
  }
};

TEST_F(DocumentCommandRulesTest, TheMainWindowAsksTheDocumentsRules) {
  EXPECT_EQ(EnabledNow(), ExpectedIn(kNone));
  ASSERT_TRUE(Open(WriteFile("bc.mcd", BackcrossText()), kSourceFileKind));
  EXPECT_EQ(EnabledNow(), ExpectedIn(kTwoTraits));
  // The flag is set by hand, so no form has to be opened. The run is then started on top of it and
  // both are undone in reverse order, after which the first set of commands must be back.
  doc().m_working = 1;
  EXPECT_EQ(EnabledNow(), ExpectedIn(kWorking));
  doc().BeginRun();
  EXPECT_EQ(EnabledNow(), ExpectedIn(kRunning));
  doc().EndRun();
  doc().m_working = 0;
  EXPECT_EQ(EnabledNow(), ExpectedIn(kTwoTraits));
}

}  // namespace
