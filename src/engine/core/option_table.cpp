/*
 * Copies values between the parameter block and the text columns of an option table. A list of
 * rows per module type ties each flag to one field of the block through a member pointer. Filling
 * and storing walk the same rows in the same order, so a store followed by a fill shows the values
 * as the block holds them.
 */
#include "engine/core/option_table.h"

#include <algorithm>

#include "engine/core/number_text.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"

namespace engine {
namespace {

// The last case is taken without a test, so a row must set one of the three pointers.
std::string value_text(const params& P, const OptionField& field) {
  if (field.text != nullptr) return P.*field.text;
  if (field.integer != nullptr) return FormatText("%d", P.*field.integer);
  return FormatText("%f", P.*field.real);
}

void store_value(params& P, const OptionField& field, const std::string& value) {
  if (field.text != nullptr) {
    P.*field.text = value;
  } else if (field.integer != nullptr) {
    P.*field.integer = to_int32(value);
  } else {
    P.*field.real = to_double(value);
  }
}

}  // namespace

OptionTable::OptionTable(int rows)
    : n(rows), flags(rows + 1), values(rows + 1), descriptions(rows + 1) {}

void clear_option_table(OptionTable& table) {
  for (int i = 1; i <= table.n; ++i) {
    table.flags[i].clear();
    table.values[i].clear();
    table.descriptions[i].clear();
  }
}

int option_count(int module_type) {
  const OptionTableSpec* spec = option_table_spec(module_type);
  return spec != nullptr ? spec->n : 0;
}

OptionTable make_option_table(int module_type, const params& P) {
  OptionTable table(option_count(module_type));
  fill_options(module_type, table, P, 1);
  return table;
}

void fill_options(int module_type, OptionTable& table, const params& P, int mode) {
  const OptionTableSpec* spec = option_table_spec(module_type);
  if (spec == nullptr) return;
  // The smaller count keeps both the table and the row list within bounds.
  const int rows = std::min(table.n, spec->n);
  for (int i = 1; i <= rows; ++i) {
    // Option 1 lies in rows[0], since the list counts from 0.
    const OptionRow& row = spec->rows[i - 1];
    if (mode == 1) {
      table.flags[i] = row.flag;
      table.descriptions[i] = row.description;
    }
    table.values[i] = value_text(P, row.field);
  }
  // Runs after all rows are written, so it can replace their values.
  if (spec->fill_rule != nullptr) spec->fill_rule(table, P);
}

void store_options(int module_type, OptionTable& table, params& P) {
  const OptionTableSpec* spec = option_table_spec(module_type);
  if (spec == nullptr) return;
  const int rows = std::min(table.n, spec->n);
  for (int i = 1; i <= rows; ++i) {
    const OptionRow& row = spec->rows[i - 1];
    store_value(P, row.field, table.values[i]);
    // The rule comes after the plain conversion, so it can correct the field just written, and it
    // may change the text too.
    if (row.store_rule != nullptr) row.store_rule(P, table.values[i]);
  }
}

}  // namespace engine
