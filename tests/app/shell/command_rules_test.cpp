#include "app/shell/command_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../workbench_fixture.h"
#include "resources/resource_ids.h"

namespace {

using namespace resources::cmd;

// The situations the rules tell apart, in the order of the columns below.
enum Situation { kNone, kTwoTraits, kOneTraitF2, kNoTrait, kTwoPopulations, kWorking, kRunning };
constexpr int kSituations = 7;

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
      [[fallthrough]];
    case kWorking:
      facts.working_window = true;
      break;
    default:
      break;
  }
  return facts;
}

struct Expected {
  int command;
  const char* enabled;  // one '1' or '0' per situation
};

// Every command of the table, enabled ('1') or not in each situation:
//                    none, 2 traits, 1 trait F2, no trait, 2 populations, working, running
const Expected kExpected[] = {
    {kFileNew, "1111111"},
    {kFileOpen, "1111111"},
    {kFileClose, "0000000"},  // the first source file is current (see below)
    {kFileSaveAs, "0111110"},  // a run may rename or page the traits it writes
    {kFileImport, "1111110"},
    {kFileSimulation, "1111111"},
    {kFileExport, "0111110"},
    {kFilePrint, "0111111"},
    {kViewDataSummary, "0111110"},
    {kViewResultGraph, "1111111"},
    {kMethodSingleMarker, "0110100"},
    {kMethodIm, "0110100"},
    {kMethodCim, "0110100"},
    {kMethodMim, "0110100"},
    {kMethodMultiTraitMim, "0100100"},
    {kMethodMultiTraits, "0100000"},
    {kMethodCategoryTrait, "0101000"},
    {kMethodBayesian, "0110100"},
    {kMethodEqtlMim, "1111111"},
    {kToolsWorkingDirectory, "1111100"},
    {kToolsChromosomeGraph, "0111111"},
    {kToolsCopyTraits, "0111100"},
    {kToolsDeleteSamePosition, "0110100"},
    {kToolsNotepad, "1111111"},
    {kToolsCalculator, "1111111"},
    {kHelpManual, "1111111"},
    {kToolsMultiLocationTest, "1111111"},
    {kToolsRegression, "1111111"},
    {kToolsChangeFilenames, "1111111"},
    {kToolsEqtlWorking, "1111111"},
    {kToolsMimScore, "0110100"},
    {kToolsScoreSimulation, "0110100"},
    {kMethodMimScoreSearch, "0100100"},
    {kTest, "1111111"},
};

TEST(CommandRulesTest, EachCommandIsEnabledByItsRuleInEverySituation) {
  for (const Expected& expected : kExpected) {
    const CommandRuleRow* row = FindCommandRule(expected.command);
    ASSERT_NE(row, nullptr) << expected.command;
    for (int s = 0; s < kSituations; ++s) {
      EXPECT_EQ(IsCommandEnabled(*row, Facts(static_cast<Situation>(s))), expected.enabled[s] == '1')
          << "command " << expected.command << " in situation " << s;
    }
  }
}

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
  const CommandRuleRow& close = *FindCommandRule(kFileClose);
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
  doc().m_working = 1;
  EXPECT_EQ(EnabledNow(), ExpectedIn(kWorking));
  doc().BeginRun();
  EXPECT_EQ(EnabledNow(), ExpectedIn(kRunning));
  doc().EndRun();
  doc().m_working = 0;
  EXPECT_EQ(EnabledNow(), ExpectedIn(kTwoTraits));
}

}  // namespace
