/*
 * Applies the "-t" value in two ways: the scans test each trait by number and by the first
 * character of its name, while the regressions take a range from the number alone.
 */
#include "engine/modules/trait_selection.h"

#include "engine/core/file_words.h"
#include "engine/core/markermap.h"
#include "engine/core/params.h"
#include "foundation/format_text.h"

namespace engine {

const char* trait_name(const markermap* map, int t) {
  return map->trait_names != nullptr ? map->trait_names[t] : "";
}

bool selected_trait(const params* P, const markermap* map, int t, int requested) {
  // An empty name gives the NUL character, which counts as neither '+' nor '-'.
  const char first = trait_name(map, t)[0];
  // The last test ignores the name, so a trait marked '-' is still taken when its own number is
  // requested.
  return (requested == 0 && first == '+') || (requested > P->traits && first != '-') ||
         requested == t;
}

void require_selected_trait(const params* P, const markermap* map) {
  for (int t = 1; t <= map->traits; ++t) {
    if (selected_trait(P, map, t, P->whichtrait)) return;
  }
  refuse_input(P->error,
               FormatText("\nNo trait to analyze: -t %d selects none of the %d traits (0 takes "
                          "the traits whose names begin with '+', a number above %d those whose "
                          "names do not begin with '-')...\n",
                          P->whichtrait, map->traits, P->traits));
}

bool names_one_trait(const params* P) { return P->whichtrait >= 1 && P->whichtrait <= P->traits; }

TraitRange trait_range(const params* P) {
  if (names_one_trait(P)) return {P->whichtrait, P->whichtrait};
  // Here 0 and values above the trait count both mean every trait.
  return {1, P->traits};
}

}  // namespace engine
