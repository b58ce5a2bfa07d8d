#pragma once
// Option tables: each module type's command-line flags, with a description
// and a field of the parameter block per flag. The rows are numbered from 1;
// the row number is the option's number in the interactive menu.
//
// Filling writes the value texts from the block (texts whole, integers "%d",
// doubles "%f"); storing converts the value texts back into the block (atoi,
// atof) and applies the rules some rows add. Every command-line and menu value
// reaches the block through the store.

#include <string>
#include <vector>

namespace engine {

struct params;

// The three parallel columns of a table; element 0 of each is unused.
struct OptionTable {
  explicit OptionTable(int rows = 0);

  int n;
  std::vector<std::string> flags;
  std::vector<std::string> values;
  std::vector<std::string> descriptions;
};

// Clears every text of rows 1..n.
void clear_option_table(OptionTable& table);

// The field of the parameter block behind one option.
struct OptionField {
  std::string params::*text = nullptr;
  int params::*integer = nullptr;
  double params::*real = nullptr;
};

// One row: flag, description, field, and the rule its store adds (if any).
struct OptionRow {
  const char* flag;
  const char* description;
  OptionField field;
  void (*store_rule)(params& P, std::string& value) = nullptr;
};

// The option table of one module type.
struct OptionTableSpec {
  int module_type;
  const OptionRow* rows;
  int n;
  // Adjusts the filled values (the phase rule of the multiple-interval table).
  void (*fill_rule)(OptionTable& table, const params& P) = nullptr;
};

// The table of a module type; nullptr for a type without one.
const OptionTableSpec* option_table_spec(int module_type);

// Number of options of a module type (0 for a type without a table).
int option_count(int module_type);

// A table of the module type's size, filled in mode 1.
OptionTable make_option_table(int module_type, const params& P);

// Fill (mode 1 also writes flags and descriptions) and store of the module
// type's table; they stand for the fill and store functions of every module.
void fill_options(int module_type, OptionTable& table, const params& P, int mode);
void store_options(int module_type, OptionTable& table, params& P);

}  // namespace engine
