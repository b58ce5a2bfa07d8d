/*
 * Decides whether a command is enabled from a snapshot of plain facts, without touching the
 * document itself. A table pairs each command with a rule and, for some, a use of the engine;
 * IsCommandEnabled first refuses engine users while a run is active, then lets RuleHolds test the
 * rule. Nothing is kept between calls except the constant table, so the same facts give the same
 * answer.
 */
#include "app/shell/command_rules.h"

#include <algorithm>

#include "resources/resource_ids.h"

bool RuleHolds(CommandRule rule, const CommandFacts& facts) {
  const bool idle_source = facts.source_loaded && !facts.working_window;
  switch (rule) {
    case CommandRule::kAlways:
      return true;
    case CommandRule::kSource:
      return facts.source_loaded;
    case CommandRule::kSourceIdle:
      return idle_source;
    case CommandRule::kAnalysis:
      return idle_source && facts.traits >= 1;
    case CommandRule::kMultiTrait:
      return idle_source && facts.traits >= 2;
    // Either count is enough: one trait with two populations passes here, though kMultiTrait
    // refuses it.
    case CommandRule::kMultiTraitMim:
      return idle_source && (facts.traits >= 2 || facts.populations >= 2);
    case CommandRule::kCategory:
      return idle_source && facts.other_traits >= 1;
    case CommandRule::kNoWorkingWindow:
      return !facts.working_window;
    // With file_type 1, slot 0 is refused and slot 1 passes; type 2 or 3 passes in any slot.
    case CommandRule::kNotFirstSource:
      // A group's message (type 0) or nothing (-1) is no file to close.
      return facts.file_type >= 1 && facts.file_type <= 3 &&
             (facts.file_type != 1 || facts.tree_selection != 0);
    case CommandRule::kScoreSearch:
      return idle_source && facts.traits >= 1 && facts.genotype_classes != 3;
  }
  // Reached only by a value that is no enumerator; the command then stays disabled.
  return false;
}

bool IsCommandEnabled(const CommandRuleRow& row, const CommandFacts& facts) {
  // The engine check outranks the rule: kFileImport has kAlways, yet it is disabled during a run.
  // kRunsEngine and kReadsTraits are treated alike here.
  if (row.engine != EngineUse::kNone && facts.run_active) return false;
  return RuleHolds(row.rule, facts);
}

const std::vector<CommandRuleRow>& DocumentCommandRules() {
  using namespace resources::cmd;
  using R = CommandRule;
  constexpr EngineUse kEngine = EngineUse::kRunsEngine;
  constexpr EngineUse kTraits = EngineUse::kReadsTraits;
  // Built on the first call and kept until the program ends, so the pointers FindCommandRule
  // returns stay valid. A row without a third value gets EngineUse::kNone from the struct's
  // default.
  static const std::vector<CommandRuleRow> rules = {
      // File
      {kFileNew, R::kAlways},
      {kFileOpen, R::kAlways},
      {kFileClose, R::kNotFirstSource},
      {kFileSaveAs, R::kSource, kTraits},
      {kFileImport, R::kAlways, kEngine},
      {kFileSimulation, R::kAlways},
      {kFileExport, R::kSource, kEngine},
      {kFilePrint, R::kSource},
      // View
      {kViewDataSummary, R::kSource, kEngine},
      {kViewResultGraph, R::kAlways},
      // Method
      {kMethodSingleMarker, R::kAnalysis},
      {kMethodIm, R::kAnalysis},
      {kMethodCim, R::kAnalysis},
      {kMethodMim, R::kAnalysis},
      {kMethodMultiTraitMim, R::kMultiTraitMim},
      {kMethodMultiTraits, R::kMultiTrait},
      {kMethodCategoryTrait, R::kCategory},
      {kMethodBayesian, R::kAnalysis},
      {kMethodEqtlMim, R::kAlways},
      // Tools
      {kToolsWorkingDirectory, R::kNoWorkingWindow},
      {kToolsChromosomeGraph, R::kSource},
      {kToolsCopyTraits, R::kSourceIdle},
      {kToolsDeleteSamePosition, R::kAnalysis},
      {kToolsNotepad, R::kAlways},
      {kToolsCalculator, R::kAlways},
      // Help
      {kHelpManual, R::kAlways},
      // Commands whose menu entries the main frame removes.
      {kToolsMultiLocationTest, R::kAlways},
      {kToolsRegression, R::kAlways},
      {kToolsChangeFilenames, R::kAlways},
      {kToolsEqtlWorking, R::kAlways},
      {kToolsMimScore, R::kAnalysis},
      {kToolsScoreSimulation, R::kAnalysis},
      {kMethodMimScoreSearch, R::kScoreSearch},
      {kTest, R::kAlways},
  };
  return rules;
}

const CommandRuleRow* FindCommandRule(int command) {
  const auto& rules = DocumentCommandRules();
  // The first matching row wins, so a command needs exactly one row.
  auto found = std::find_if(rules.begin(), rules.end(),
                            [command](const CommandRuleRow& row) { return row.command == command; });
  return found == rules.end() ? nullptr : &*found;
}
