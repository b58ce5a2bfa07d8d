/*
 * Builds the listing in one pass over the traits, reading the peaks already stored in the result
 * and computing only the LOD from the LR. An obstacle replaces a trait's whole entry, so its peaks
 * and threshold are not read.
 */
#include "analyses/scan/peak_listing.h"

#include "foundation/format_text.h"
#include "results/mapping_result.h"

namespace {

constexpr int kMainTest = 0;

std::string PeakLine(const std::string& chromosome, const ProfilePeak& peak, double threshold) {
  // The name is padded to ten characters but not cut, so a longer one shifts its line. A peak
  // exactly at the threshold gets the star.
  return FormatText("  %-10s %8.2f cM  LR %7.2f  LOD %6.2f  1-LOD interval %7.2f - %7.2f cM%s\n",
                    chromosome.c_str(), peak.position[kPeak], peak.lr[kPeak],
                    peak.lr[kPeak] / kLrPerLod, peak.left[kOneLodInterval],
                    peak.right[kOneLodInterval], peak.lr[kPeak] >= threshold ? "  *" : "");
}

}  // namespace

std::string FormatPeakListing(const CMappingResult& result,
                              std::span<const std::string> obstacles) {
  std::string text;
  for (int t = 0; t < result.m_tnum; ++t) {
    const auto trait_index = static_cast<std::size_t>(t);
    // The obstacles may be fewer than the traits, or none by default, so the index is checked
    // before the entry is read.
    if (trait_index < obstacles.size() && !obstacles[trait_index].empty()) {
      text += FormatText("Trait %d (%s): not mapped: %s\n", t + 1,
                         result.m_traitnames[t].c_str(), obstacles[trait_index].c_str());
      continue;
    }
    // The peaks are gathered first because the heading depends on whether any chromosome had one.
    std::string peaks;
    for (int c = 0; c < result.m_cnum; ++c) {
      for (const ProfilePeak& peak : result.m_peakwork[kMainTest][t][c]) {
        peaks += PeakLine(result.m_chrnames[c], peak, result.m_threshold[t]);
      }
    }
    const std::string trait = FormatText("Trait %d (%s)", t + 1, result.m_traitnames[t].c_str());
    text +=
        peaks.empty()
            ? trait + ": no peak\n"
            : FormatText("%s, threshold LR %.2f\n", trait.c_str(), result.m_threshold[t]) + peaks;
  }
  return text;
}
