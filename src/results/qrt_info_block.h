#pragma once
// The information block of a new ".qrt" file, written by the analysis windows
// from the data set: the traits with their names and standard deviations,
// the map, the thresholds, the result-type code, the other traits, the cross,
// the X chromosome and the SNP positions. The writers write at the stream's
// current end (after the title lines, or after the data blocks); the reader
// is CMappingResult.

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "results/qrt_format.h"

class CSourceData;

// Where the family's writers take the trait names and standard deviations
// from: the data set, or a file of the current directory holding a name and
// a standard deviation per trait, written by the large-data runs.
inline constexpr int kNamesFromDataSet = 0;
inline constexpr int kNamesFrom123Txt = 2;  // "123.txt"; any other value "123.t~t"

// The entry of the thresholds that belongs to trait `trait_number` (from 1)
// of a result whose traits are `trait_count` traits of one kind (the data
// set's traits, or its other traits for a category result): entry 0 when
// there is exactly one, else entry `trait_number` (entry 0 then belongs to
// "All Traits"). The windows store thresholds by it and the writers read
// them by it.
std::size_t ThresholdSlot(int trait_number, int trait_count);

// What the data blocks of a result hold, which its information block tells
// the reader.
enum class QrtProfiles {
  // The engine's interval scans: positions count from each chromosome's
  // first marker ("-origin first-marker"), and on a data set with an X
  // chromosome each trait has a block per chromosome, the X chromosome
  // scanned with its own cross ("-xchrom", naming its place among the
  // chromosomes of the block).
  kEngineScan,
  // The workbench's own scans: map positions ("-origin map") and a block
  // per trait, every chromosome scanned with the data set's cross (no
  // "-xchrom").
  kMapScan,
};

// The family of one analysis kind, differing only in the result-type code
// ("-mtraits" 210/220, 310/320 and 510/520 for two-genotype / F2-type data).
//   trait        0 for all traits, else the 1-based number of the one trait
//   chromosome   0 for all chromosomes, else the 1-based number of the one
//   thresholds   LR thresholds by ThresholdSlot among the traits the block
//                lists (the other traits when `other_traits` is non-zero);
//                empty: none, written as 0.0
//   name_source  kNamesFromDataSet, kNamesFrom123Txt or any other ("123.t~t")
//   other_traits non-zero when the result's traits are the data set's other
//                (category) traits
//   profiles     what the result's data blocks hold
void WriteQrtInfoBlockIm(std::ostream& file, const CSourceData& data, int trait, int chromosome,
                         std::span<const double> thresholds, int name_source, int other_traits,
                         QrtProfiles profiles);
void WriteQrtInfoBlockMim(std::ostream& file, const CSourceData& data, int trait, int chromosome,
                          std::span<const double> thresholds, int name_source, int other_traits,
                          QrtProfiles profiles);
void WriteQrtInfoBlockCategory(std::ostream& file, const CSourceData& data, int trait,
                               int chromosome, std::span<const double> thresholds, int name_source,
                               int other_traits, QrtProfiles profiles);

// Gives the information block of a result file of the family (its
// "-threshold" line, the first after "-cnum") the thresholds of its traits
// as its writer would write them for the same trait selection; the rest of
// the file stays as it is, and the file is replaced only when written
// whole. False when the file has no such line; throws FileError when it
// cannot be read or written.
bool RewriteQrtThresholdLine(const std::string& path, const CSourceData& data, int trait,
                             std::span<const double> thresholds, int other_traits);

// Pieces of the blocks that other writers share: a line per chosen
// chromosome (0-based indexes) with its name, marker count and each marker's
// name and position ("%s %d ", "%s %.4f ", "\n"); the "-origin" line of the
// profiles, with its line break; for SNP data, "-SNPpos"
// with the count of all chromosomes and a line per chosen chromosome with
// each marker's SNP position (nothing otherwise).
void WriteQrtChromosomeLines(std::ostream& file, const CSourceData& data,
                             const std::vector<int>& chromosomes);
void WriteQrtOrigin(std::ostream& file, QrtOrigin origin);
void WriteQrtSnpPositions(std::ostream& file, const CSourceData& data,
                          const std::vector<int>& chromosomes);

// The block of a multi-population MIM result ("-mtraits -3"): for each of
// the P populations (indexes of the data set's populations, 0 being the data
// set's own file) the traits of its list (0-based indexes), named
// "<trait>-p<population index + 1>", and every chromosome. The thresholds are
// indexed by the trait's place in its population's list (1-based), as in the
// family. Its profiles are a map scan (QrtProfiles::kMapScan).
void WriteQrtInfoBlockMtMim(std::ostream& file, const CSourceData& data, int populations,
                            std::span<const int> population_indexes,
                            std::span<const int> trait_counts,
                            const std::vector<std::vector<int>>& trait_lists,
                            std::span<const double> thresholds);
