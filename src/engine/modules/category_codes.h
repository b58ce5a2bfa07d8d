#pragma once
// Category codes of the other traits, shared by the regression and scanning
// modules.
//
// Every other trait of a data set holds a text per individual. The analyses
// turn these texts into category codes: "." (missing) is 0 and the distinct
// labels get 1, 2, ... in the order the individuals show them first. An other
// trait whose name begins with '+' is an explanatory factor: its categories
// become dummy columns of the regressions, the last category being the
// reference. An individual whose label of a factor is "." has no known
// category: the regressions and scans leave it out (has_factor_values).

#include <string>
#include <vector>

#include "engine/core/markermap.h"

namespace engine {

struct individual;

// The labels of one other trait and their codes, starting with "." (code 0).
class CategoryLabels {
 public:
  CategoryLabels();
  ~CategoryLabels();
  CategoryLabels(const CategoryLabels&) = delete;
  CategoryLabels& operator=(const CategoryLabels&) = delete;

  // The code of the label, appending it with the last code plus 1 when it is
  // not listed yet.
  int code_of(const std::string& label);

  // The code of the last listed label: the number of labels other than ".".
  int last_code() const { return static_cast<int>(labels_.size()) - 1; }

 private:
  void append(const std::string& label);

  std::vector<std::string> labels_;
};

// The code of the individual's label of other trait t (1-based) in the list.
int find_category_code(const individual& one, int t, CategoryLabels& labels);

// Codes every other trait of the individuals [1..n]: each individual's
// other_codes[t] becomes its category code and the map's categories[t] the
// number of distinct labels other than "." (both vectors are made when
// missing).
void code_other_traits(individual* individuals, int n, markermap* map);

// True when other trait t (1-based) of the map is an explanatory factor (its
// name begins with '+').
bool is_categorical_other_trait(const markermap* map, int t);

// True when the individual's label of every explanatory factor is known (not
// "."). The modules that fit the factors take an individual as a row only
// when it has the trait's value and this holds, so that an unknown factor
// value never enters as the reference category.
bool has_factor_values(const individual& one, const markermap* map);

// Calls visit(t, code) for every dummy column of the explanatory factors, in
// the order of the columns: factor t (its other-trait number) and its codes
// 1 .. categories - 1 (the last category is the reference).
template <class Visit>
void for_each_dummy_column(const markermap* map, Visit&& visit) {
  if (map->categories == nullptr) return;
  for (int t = 1; t <= map->other_traits; ++t) {
    if (!is_categorical_other_trait(map, t)) continue;
    for (int code = 1; code < map->categories[t]; ++code) visit(t, code);
  }
}

// The number of dummy columns of the explanatory factors: the sum over the
// '+' other traits of (categories - 1), a factor with fewer than two
// categories counting 0.
int dummy_column_count(const markermap* map);

}  // namespace engine
