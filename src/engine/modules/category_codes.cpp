/*
 * Turns the text labels of the other traits into integer codes and derives from them what the
 * regressions need. A label's code is its index in a CategoryLabels list, which is searched
 * linearly and grows as new labels appear. code_other_traits must run before the dummy columns are
 * counted, because it fills the category numbers that the count reads. The check for missing
 * factor values works on the texts and needs no codes.
 */
#include "engine/modules/category_codes.h"

#include <algorithm>
#include <cstring>

#include "engine/core/individual.h"
#include "engine/core/markermap.h"
#include "engine/core/memory_accounting.h"
#include "engine/core/offset_vector.h"

namespace engine {

// Placing "." first gives missing values code 0.
CategoryLabels::CategoryLabels() { append("."); }

CategoryLabels::~CategoryLabels() {
  for (const std::string& label : labels_) {
    log_allocation("In dealloc_otnode(), deallocated 1 otnode at %p\n",
                   static_cast<const void*>(&label));
  }
}

void CategoryLabels::append(const std::string& label) {
  labels_.push_back(label.substr(0, 255));
  log_allocation("In alloc_otnode(), allocated 1 otnode at %p\n",
                 static_cast<const void*>(&labels_.back()));
}

int CategoryLabels::code_of(const std::string& label) {
  // Cut to the stored length before the search, so a longer label finds its own entry; labels that
  // agree in their first 255 characters share a code.
  const std::string cell = label.substr(0, 255);
  const auto found = std::find(labels_.begin(), labels_.end(), cell);
  if (found != labels_.end()) return static_cast<int>(found - labels_.begin());
  append(cell);
  return last_code();
}

namespace {

// The individual's label of other trait t: "." (missing) when it has none.
const char* category_label(const individual& one, int t) {
  return one.other_values != nullptr ? one.other_values[t] : ".";
}

}  // namespace

int find_category_code(const individual& one, int t, CategoryLabels& labels) {
  return labels.code_of(category_label(one, t));
}

void code_other_traits(individual* individuals, int n, markermap* map) {
  const int others = map->other_traits;
  if (others <= 0) return;
  if (map->categories == nullptr) map->categories = ivector(1, others);
  for (int i = 1; i <= n; ++i) {
    if (individuals[i].other_codes == nullptr) individuals[i].other_codes = ivector(1, others);
  }
  for (int t = 1; t <= others; ++t) {
    // A fresh list for each trait restarts the codes: the labels B, ., A, B become 1, 0, 2, 1, and
    // the trait has 2 categories.
    CategoryLabels labels;
    for (int i = 1; i <= n; ++i) {
      individuals[i].other_codes[t] = find_category_code(individuals[i], t, labels);
    }
    map->categories[t] = labels.last_code();
  }
}

bool is_categorical_other_trait(const markermap* map, int t) {
  return map->other_trait_names != nullptr && map->other_trait_names[t][0] == '+';
}

bool has_factor_values(const individual& one, const markermap* map) {
  for (int t = 1; t <= map->other_traits; ++t) {
    // Only factors count here; a missing label in another trait does not exclude the individual.
    if (is_categorical_other_trait(map, t) && std::strcmp(category_label(one, t), ".") == 0) {
      return false;
    }
  }
  return true;
}

int dummy_column_count(const markermap* map) {
  int count = 0;
  // Factors with 3 and 2 categories give 2 + 1 = 3 columns; before the traits are coded, a null
  // categories vector gives 0.
  for_each_dummy_column(map, [&count](int, int) { ++count; });
  return count;
}

}  // namespace engine
