/*
 * Turns the data set and a choice of trait and chromosome into the text of an information block.
 * The three family writers differ only in a base code and go through WriteFamilyBlock, which turns
 * the choice into 0-based index lists and hands them to the piece writers, so names, markers and
 * positions follow one selection. The multi-population writer builds its own list of population
 * and trait pairs but shares the chromosome lines and the tail. No state is kept between calls, so
 * the order of the calls on the stream is the order of the keys.
 */
#include "results/qrt_info_block.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "dataset/dataset_statistics.h"
#include "dataset/source_data.h"
#include "foundation/format_text.h"
#include "foundation/whole_file.h"
#include "results/qrt_format.h"

namespace {

// The 0-based indexes that a selection of 0 (all) or k (the k-th) gives.
std::vector<int> Selected(int choice, int count) {
  std::vector<int> indexes;
  if (choice == 0) {
    for (int i = 0; i < count; ++i) indexes.push_back(i);
  } else if (choice >= 1 && choice <= count) {
    // With a count of 3, choice 2 gives {1}; a negative choice or one above 3 gives an empty list,
    // so the loops over it write nothing.
    indexes.push_back(choice - 1);
  }
  return indexes;
}

// The threshold text of a trait (1-based number among `trait_count`): its
// entry by ThresholdSlot.
std::string ThresholdText(std::span<const double> thresholds, int trait_number, int trait_count) {
  // With three traits, trait 2 reads entry 2, so a full list needs four entries; a single trait
  // reads entry 0.
  const std::size_t index = ThresholdSlot(trait_number, trait_count);
  // A missing entry still writes a token, so the values behind it keep their place in the line.
  if (thresholds.empty() || index >= thresholds.size()) return "0.0 ";
  return FormatText("%5.2f ", thresholds[index]);
}

// An index outside the list gets a made-up name counted from 1, so t = 2 gives "Trait-3".
std::string TraitName(const CSourceData& data, int t) {
  return t >= 0 && static_cast<std::size_t>(t) < data.m_traits.size()
             ? data.m_traits[t].m_name
             : FormatText("Trait-%d", t + 1);
}

double TraitStdDev(const CSourceData& data, int t) {
  return t >= 0 && static_cast<std::size_t>(t) < data.m_traits.size()
             ? QrtStdDev(data.m_traits[t].m_stdDev)
             : -1.0;
}

std::string OtherTraitName(const CSourceData& data, int o) {
  return o >= 0 && static_cast<std::size_t>(o) < data.m_otherTraits.size()
             ? data.m_otherTraits[o].m_name
             : FormatText("Trait-%d", o + 1);
}

// The words of a file of the current directory; none when it does not open.
std::vector<std::string> FileWords(const char* name) {
  std::ifstream file(name);
  return {std::istream_iterator<std::string>(file), std::istream_iterator<std::string>()};
}

// Names and standard deviations of the selected traits. Category traits
// have no standard deviation of their own: theirs are written as -1.0, the
// value a reader takes as "none".
void WriteTraitNames(std::ostream& file, const CSourceData& data, const std::vector<int>& traits,
                     int name_source, int other_traits) {
  if (name_source != kNamesFromDataSet) {
    // A large-data run's file: a name and a standard deviation for each trait
    // it processed, which are the traits of this block.
    const std::vector<std::string> words =
        FileWords(name_source == kNamesFrom123Txt ? "123.txt" : "123.t~t");
    // Only whole pairs count, and no more than the block has traits: 7 words for 4 traits give 3
    // pairs, and the odd last word is dropped.
    const std::size_t pairs = std::min(words.size() / 2, traits.size());
    // The file alternates name and standard deviation, but the block wants all names before all
    // deviations, hence one pass over the even words and one over the odd.
    for (std::size_t i = 0; i < pairs; ++i) file << words[2 * i] << "  ";
    for (std::size_t i = 0; i < pairs; ++i) file << words[2 * i + 1] << "  ";
    return;
  }
  for (int t : traits) file << (other_traits ? OtherTraitName(data, t) : TraitName(data, t)) << "  ";
  for (int t : traits) file << QrtStdDevText(other_traits ? -1.0 : TraitStdDev(data, t)) << "  ";
}

// The 1-based place of the data set's X chromosome among the chosen
// chromosomes; 0 when it is not among them (or there is none).
int XChromosomePlace(const CSourceData& data, const std::vector<int>& chromosomes) {
  // The place counts within the chosen list, not within the data set: if only chromosome index 4
  // is chosen and it is the X chromosome, the place is 1.
  const auto x = std::find(chromosomes.begin(), chromosomes.end(), data.m_xChromosome);
  return data.m_xChromosome >= 0 && x != chromosomes.end()
             ? static_cast<int>(x - chromosomes.begin()) + 1
             : 0;
}

// The keys behind the result-type code: other traits, cross, X chromosome
// (only engine scans run it apart), the origin of the positions and the SNP
// positions of the chosen chromosomes.
void WriteTail(std::ostream& file, const CSourceData& data, const std::vector<int>& chromosomes,
               QrtProfiles profiles) {
  file << FormatText("\n-otrait %d ", data.m_otherTraitCount);
  file << FormatText("\n-cross %s ", data.m_crossType.c_str());
  const int x_place = XChromosomePlace(data, chromosomes);
  if (profiles == QrtProfiles::kEngineScan && x_place > 0) {
    file << FormatText("\n-xchrom %d %s", x_place, data.m_xChromosomeWord.c_str());
  }
  // The keys above begin with a line break and do not end with one, while WriteQrtOrigin ends its
  // own line. This break closes the "-cross" or "-xchrom" line, so that "-origin" starts a new
  // one.
  file << "\n";
  WriteQrtOrigin(file,
                 profiles == QrtProfiles::kEngineScan ? QrtOrigin::kFirstMarker : QrtOrigin::kMap);
  WriteQrtSnpPositions(file, data, chromosomes);
}

int FamilyTraitCount(const CSourceData& data, int other_traits) {
  return other_traits ? data.m_otherTraitCount : data.m_traitCount;
}

// The "-threshold" line of the family's block, without its line break.
std::string FamilyThresholdLine(const CSourceData& data, int trait,
                                std::span<const double> thresholds, int other_traits) {
  const int trait_count = FamilyTraitCount(data, other_traits);
  std::string line = "-threshold ";
  // The count passed on is that of the whole family, not of the selection: with trait 2 of 3
  // chosen, the line holds one value, read from entry 2 and not from entry 0.
  for (int t : Selected(trait, trait_count)) line += ThresholdText(thresholds, t + 1, trait_count);
  return line;
}

// Writes the keys in a fixed order: traits, chromosomes with their markers, thresholds,
// result-type code and tail. RewriteQrtThresholdLine relies on "-threshold" coming after "-cnum",
// so these two must not change places.
void WriteFamilyBlock(std::ostream& file, const CSourceData& data, int trait, int chromosome,
                      std::span<const double> thresholds, int name_source, int other_traits,
                      QrtProfiles profiles, int two_genotype_code) {
  const int trait_count = FamilyTraitCount(data, other_traits);
  const std::vector<int> traits = Selected(trait, trait_count);
  const std::vector<int> chromosomes = Selected(chromosome, data.m_chromosomeCount);
  file << FormatText("\n-tnum %d  ", trait == 0 ? trait_count : 1);
  WriteTraitNames(file, data, traits, name_source, other_traits);
  file << FormatText("\n-cnum %d\n\n", chromosome == 0 ? data.m_chromosomeCount : 1);
  WriteQrtChromosomeLines(file, data, chromosomes);
  file << "\n" << FamilyThresholdLine(data, trait, thresholds, other_traits);
  // Two genotype classes keep the base code and any other class count adds 10, so base 310 becomes
  // 320.
  const int code = data.m_genotypeClassCount == 2 ? two_genotype_code : two_genotype_code + 10;
  file << FormatText("\n-mtraits %d", code);
  WriteTail(file, data, chromosomes, profiles);
}

// Standard deviation of trait t of population p (0: the data set's own).
double PopulationTraitStdDev(const CSourceData& data, int p, int t) {
  // Population 0 is answered from the data set's own traits, so entry 0 of m_populations is not
  // read here.
  if (p == 0) return TraitStdDev(data, t);
  if (p < 0 || static_cast<std::size_t>(p) >= data.m_populations.size()) return -1.0;
  const CPopulationInfo& population = data.m_populations[p];
  std::vector<double> values;
  for (const std::vector<double>& individual : population.m_traitValues) {
    // Individuals whose row is too short for this trait are left out, and the count passed to the
    // moments is that of the values collected, not of all individuals.
    if (t >= 0 && static_cast<std::size_t>(t) < individual.size()) values.push_back(individual[t]);
  }
  return QrtStdDev(ComputeTraitMoments(values, static_cast<int>(values.size()), false).sd);
}

// Follows the same rule for population 0 as PopulationTraitStdDev; an unknown population or trait
// falls back to the numbered name, so each entry still has one.
std::string PopulationTraitName(const CSourceData& data, int p, int t) {
  if (p == 0) return TraitName(data, t);
  if (p < 0 || static_cast<std::size_t>(p) >= data.m_populations.size()) {
    return FormatText("Trait-%d", t + 1);
  }
  const std::vector<std::string>& names = data.m_populations[p].m_traitNames;
  return t >= 0 && static_cast<std::size_t>(t) < names.size() ? names[t]
                                                              : FormatText("Trait-%d", t + 1);
}

}  // namespace

std::size_t ThresholdSlot(int trait_number, int trait_count) {
  // A negative number is raised to 0 before the cast, which would otherwise turn it into a huge
  // index.
  return trait_count == 1 ? 0 : static_cast<std::size_t>(std::max(trait_number, 0));
}

// The indexes are used unchecked: each must be a valid chromosome, and m_markers must hold at
// least as many markers for it as m_markerCounts says.
void WriteQrtChromosomeLines(std::ostream& file, const CSourceData& data,
                             const std::vector<int>& chromosomes) {
  for (int c : chromosomes) {
    file << FormatText("%s %d ", data.m_chromosomeNames[c].c_str(), data.m_markerCounts[c]);
    for (int m = 0; m < data.m_markerCounts[c]; ++m) {
      const CMarkerInfo& marker = data.m_markers[c][m];
      file << FormatText("%s %.4f ", marker.m_name.c_str(), marker.m_position);
    }
    file << "\n";
  }
}

void WriteQrtOrigin(std::ostream& file, QrtOrigin origin) {
  file << kQrtOriginKey << ' ' << QrtOriginWord(origin) << '\n';
}

void WriteQrtSnpPositions(std::ostream& file, const CSourceData& data,
                          const std::vector<int>& chromosomes) {
  if (data.m_snpFlag != 1) return;
  // The key carries the data set's chromosome count even when fewer lines follow: with one of 5
  // chromosomes chosen it says 5 and one line is written.
  file << FormatText("-SNPpos %d\n\n", data.m_chromosomeCount);
  for (int c : chromosomes) {
    file << FormatText("%s %d ", data.m_chromosomeNames[c].c_str(), data.m_markerCounts[c]);
    for (int m = 0; m < data.m_markerCounts[c]; ++m) {
      // The position is written without decimals, so a fraction is rounded away.
      file << FormatText("%.0f ", data.m_markers[c][m].m_unscaledPosition);
    }
    file << "\n";
  }
}

void WriteQrtInfoBlockIm(std::ostream& file, const CSourceData& data, int trait, int chromosome,
                         std::span<const double> thresholds, int name_source, int other_traits,
                         QrtProfiles profiles) {
  WriteFamilyBlock(file, data, trait, chromosome, thresholds, name_source, other_traits, profiles,
                   210);
}

void WriteQrtInfoBlockMim(std::ostream& file, const CSourceData& data, int trait, int chromosome,
                          std::span<const double> thresholds, int name_source, int other_traits,
                          QrtProfiles profiles) {
  WriteFamilyBlock(file, data, trait, chromosome, thresholds, name_source, other_traits, profiles,
                   310);
}

void WriteQrtInfoBlockCategory(std::ostream& file, const CSourceData& data, int trait,
                               int chromosome, std::span<const double> thresholds, int name_source,
                               int other_traits, QrtProfiles profiles) {
  WriteFamilyBlock(file, data, trait, chromosome, thresholds, name_source, other_traits, profiles,
                   510);
}

bool RewriteQrtThresholdLine(const std::string& path, const CSourceData& data, int trait,
                             std::span<const double> thresholds, int other_traits) {
  std::string text = ReadWholeFile(path);
  // The line break in the search text makes the key match only at the start of a line. Searching
  // for "-threshold" from here on passes over any such line that stands before "-cnum".
  const std::size_t chromosomes = text.find("\n-cnum");
  if (chromosomes == std::string::npos) return false;
  const std::size_t start = text.find("\n-threshold", chromosomes);
  if (start == std::string::npos) return false;
  // When the line is the last and has no break, find gives npos, the largest value, and min then
  // takes the end of the text.
  const std::size_t end = std::min(text.find('\n', start + 1), text.size());
  // The breaks on both sides stay. With the break before the key at 100 and the next at 116, the
  // 15 characters from 101 to 115 are replaced, and the new line may be longer or shorter.
  text.replace(start + 1, end - start - 1,
               FamilyThresholdLine(data, trait, thresholds, other_traits));
  WriteTextFileWhole(text, path);
  return true;
}

void WriteQrtInfoBlockMtMim(std::ostream& file, const CSourceData& data, int populations,
                            std::span<const int> population_indexes,
                            std::span<const int> trait_counts,
                            const std::vector<std::vector<int>>& trait_lists,
                            std::span<const double> thresholds) {
  // The populations and their traits, as far as the lists reach.
  struct Entry {
    // 0-based; 0 stands for the data set itself.
    int population;
    int trait;
    int place;  // 1-based place in the population's list
  };
  std::vector<Entry> entries;
  // A negative number of populations becomes 0 before the cast, and the shortest list sets the
  // limit, so the loop below stays inside each of them.
  const std::size_t count = std::min({static_cast<std::size_t>(std::max(populations, 0)),
                                      population_indexes.size(), trait_counts.size(),
                                      trait_lists.size()});
  for (std::size_t p = 0; p < count; ++p) {
    const std::size_t traits =
        std::min(static_cast<std::size_t>(std::max(trait_counts[p], 0)), trait_lists[p].size());
    // Entries run population by population, each in the order of its list. Names, deviations and
    // thresholds below all walk this one vector, which keeps the n-th value of each line with the
    // same trait.
    for (std::size_t j = 0; j < traits; ++j) {
      entries.push_back({population_indexes[p], trait_lists[p][j], static_cast<int>(j) + 1});
    }
  }
  file << FormatText("\n-tnum %d  ", static_cast<int>(entries.size()));
  for (const Entry& e : entries) {
    file << FormatText("%s-p%d", PopulationTraitName(data, e.population, e.trait).c_str(),
                       e.population + 1)
         << "  ";
  }
  for (const Entry& e : entries) {
    file << QrtStdDevText(PopulationTraitStdDev(data, e.population, e.trait)) << "  ";
  }
  const std::vector<int> chromosomes = Selected(0, data.m_chromosomeCount);
  file << FormatText("\n-cnum %d\n\n", data.m_chromosomeCount);
  WriteQrtChromosomeLines(file, data, chromosomes);
  file << "\n-threshold ";
  // The place restarts in each population, so traits at the same place share a threshold: with two
  // traits in the data set and two populations of two, entries 1, 2, 1, 2 are read. With one trait
  // in the data set, entry 0 serves them all.
  for (const Entry& e : entries) file << ThresholdText(thresholds, e.place, data.m_traitCount);
  file << "\n-mtraits -3";
  // The map scan profile means that no "-xchrom" line is written here, even when the data set has
  // an X chromosome.
  WriteTail(file, data, chromosomes, QrtProfiles::kMapScan);
}
