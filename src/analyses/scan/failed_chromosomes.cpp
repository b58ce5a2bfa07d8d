/*
 * Picks out the profiles of a mapping result in which every fit failed for a trait without an
 * obstacle, and words a message from them. The leading profiles get a line each; the rest are
 * folded into one line with a count of distinct traits and their chromosomes. A profile numbers
 * its trait within the result, so first_trait is added to reach the obstacles and the number
 * shown, but not to index m_traitnames.
 */
#include "analyses/scan/failed_chromosomes.h"

#include <algorithm>

#include "foundation/format_text.h"
#include "foundation/word_list.h"
#include "results/mapping_result.h"

std::vector<FailedFits> ChromosomesWithoutFit(const CMappingResult& result, int first_trait,
                                              std::span<const std::string> obstacles) {
  std::vector<FailedFits> without;
  for (FailedFits& failed : FailedFitsOf(result)) {
    // With first_trait 5, a profile of trait 2 looks up obstacles[7]; a list too short for that
    // index counts as no obstacle.
    const auto trait = static_cast<std::size_t>(first_trait + failed.trait);
    const bool has_obstacle = trait < obstacles.size() && !obstacles[trait].empty();
    if (failed.Every() && !has_obstacle) without.push_back(std::move(failed));
  }
  return without;
}

namespace {

// "Every fit of 311 more traits failed on chromosome c4 too.\n": the
// profiles not named one by one.
std::string MoreFailedTraits(const CMappingResult& result, const std::vector<FailedFits>& more) {
  std::vector<int> traits;
  for (const FailedFits& profile : more) traits.push_back(profile.trait);
  std::sort(traits.begin(), traits.end());
  // std::unique joins only neighbours, hence the sort: profiles of traits 4, 2 and 4 become 2, 4
  // and count as two.
  const auto count = std::unique(traits.begin(), traits.end()) - traits.begin();
  return FormatText("Every fit of %d more trait%s failed on %s too.\n", static_cast<int>(count),
                    count == 1 ? "" : "s", ChromosomesPhrase(result, more).c_str());
}

}  // namespace

std::string FailedChromosomesMessage(const CMappingResult& result, int first_trait,
                                     std::span<const std::string> obstacles,
                                     std::size_t most_named) {
  const std::vector<FailedFits> without = ChromosomesWithoutFit(result, first_trait, obstacles);
  // The profiles named one by one: the first `most_named`, and the rest of
  // the last named trait's, so that the others are whole traits.
  std::size_t named = std::min(most_named, without.size());
  // With most_named 2 and profiles of traits 0, 1, 1, 2, named grows to 3, so trait 1 is not
  // counted again among the "more" traits. Only neighbours are compared, which relies on a trait's
  // profiles standing together.
  while (named > 0 && named < without.size() && without[named].trait == without[named - 1].trait)
    ++named;
  std::string text;
  for (std::size_t k = 0; k < named; ++k) {
    const FailedFits& failed = without[k];
    text += FormatText("Every fit of trait %d (%s) failed on chromosome %s (%d position%s).\n",
                       first_trait + failed.trait + 1, result.m_traitnames[failed.trait].c_str(),
                       result.m_chrnames[failed.chromosome].c_str(), failed.total,
                       failed.total == 1 ? "" : "s");
  }
  if (without.size() > named) {
    text += MoreFailedTraits(
        result, std::vector<FailedFits>(without.begin() + static_cast<std::ptrdiff_t>(named),
                                        without.end()));
  }
  if (text.empty()) return text;
  return text +
         "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
         "Scores that the map and the cross cannot give together (AA and a- at two markers at "
         "one position in a backcross to P1, for example) make the fits beside them fail.";
}

std::string ChromosomesPhrase(const CMappingResult& result, const std::vector<FailedFits>& failed) {
  std::vector<int> chromosomes;
  for (const FailedFits& profile : failed) chromosomes.push_back(profile.chromosome);
  std::sort(chromosomes.begin(), chromosomes.end());
  chromosomes.erase(std::unique(chromosomes.begin(), chromosomes.end()), chromosomes.end());
  std::vector<std::string> names;
  for (const int c : chromosomes) names.push_back(result.m_chrnames[c]);
  // The singular depends on distinct chromosomes, not on profiles: two traits that failed on one
  // chromosome still give "chromosome".
  return (names.size() == 1 ? "chromosome " : "chromosomes ") + WordList(names);
}
