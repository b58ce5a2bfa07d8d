#include "analyses/scan/failed_chromosomes.h"

#include <algorithm>

#include "foundation/format_text.h"
#include "foundation/word_list.h"
#include "results/mapping_result.h"

std::vector<FailedFits> ChromosomesWithoutFit(const CMappingResult& result, int first_trait,
                                              std::span<const std::string> obstacles) {
  std::vector<FailedFits> without;
  for (FailedFits& failed : FailedFitsOf(result)) {
    const auto trait = static_cast<std::size_t>(first_trait + failed.trait);
    const bool has_obstacle = trait < obstacles.size() && !obstacles[trait].empty();
    if (failed.Every() && !has_obstacle) without.push_back(std::move(failed));
  }
  return without;
}

std::string FailedChromosomesMessage(const CMappingResult& result, int first_trait,
                                     std::span<const std::string> obstacles) {
  std::string text;
  for (const FailedFits& failed : ChromosomesWithoutFit(result, first_trait, obstacles)) {
    text += FormatText("Every fit of trait %d (%s) failed on chromosome %s (%d positions).\n",
                       first_trait + failed.trait + 1, result.m_traitnames[failed.trait].c_str(),
                       result.m_chrnames[failed.chromosome].c_str(), failed.total);
  }
  if (text.empty()) return text;
  return text +
         "\nThe result holds no test there: the LR 0 that its graph draws there is no result. "
         "Genotypes that the cross cannot produce (aa scores in a backcross to P1, for example) "
         "make every fit of their chromosome fail.";
}

std::string ChromosomesPhrase(const CMappingResult& result, const std::vector<FailedFits>& failed) {
  std::vector<int> chromosomes;
  for (const FailedFits& profile : failed) chromosomes.push_back(profile.chromosome);
  std::sort(chromosomes.begin(), chromosomes.end());
  chromosomes.erase(std::unique(chromosomes.begin(), chromosomes.end()), chromosomes.end());
  std::vector<std::string> names;
  for (const int c : chromosomes) names.push_back(result.m_chrnames[c]);
  return (names.size() == 1 ? "chromosome " : "chromosomes ") + WordList(names);
}
