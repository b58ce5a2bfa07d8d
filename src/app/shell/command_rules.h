#pragma once
// When the commands of the main menu, the toolbar and the accelerators are
// enabled: one rule per command, in one table. The document installs the
// table as the commands' update handlers, so the menu, the toolbar, the
// accelerators, the file tree's popup and the data-summary form's GO agree.
// A window family that adds a command to the document adds its row here
// (and registers no update handler of its own).

#include <vector>

enum class CommandRule {
  kAlways,
  kSource,          // a source data set is loaded
  kSourceIdle,      // loaded, and no working window is active
  kAnalysis,        // loaded, no working window, at least one trait
  kMultiTrait,      // loaded, no working window, at least two traits
  kMultiTraitMim,   // loaded, no working window, two traits or two populations
  kCategory,        // loaded, no working window, at least one other trait
  kNoWorkingWindow, // no working window is active
  kNotFirstSource,  // a file is current and it is not the first source file
  kScoreSearch,     // kAnalysis, and the data set's genotype classes are not 3
};

// Commands that run an engine module or rewrite the engine's temporary
// files wait while an analysis runs: the engine runs one module at a time
// and its files are shared. So do commands that read the data set's traits
// (names and values), which a run may change meanwhile (selection marks,
// permuted values, the trait blocks it pages in).
enum class EngineUse { kNone, kRunsEngine, kReadsTraits };

struct CommandRuleRow {
  int command = 0;
  CommandRule rule = CommandRule::kAlways;
  EngineUse engine = EngineUse::kNone;
};

// What the rules read of the document and its current data set.
struct CommandFacts {
  bool source_loaded = false;   // a source data set is loaded and current
  bool working_window = false;  // a working window takes the form pane
  bool run_active = false;      // an analysis runs
  int traits = 0;
  int other_traits = 0;
  int populations = 0;
  int genotype_classes = 0;
  int file_type = 0;       // the current file's type (1 source data)
  int tree_selection = 0;  // its slot in its tree group
};

bool RuleHolds(CommandRule rule, const CommandFacts& facts);
bool IsCommandEnabled(const CommandRuleRow& row, const CommandFacts& facts);

// Every document command with its rule.
const std::vector<CommandRuleRow>& DocumentCommandRules();
// The row of a command, or nullptr when the table has none.
const CommandRuleRow* FindCommandRule(int command);
