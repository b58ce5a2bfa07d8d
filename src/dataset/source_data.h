#pragma once
// CSourceData: one experiment in memory, as read from a ".mcd" source-data
// file: the linkage map (chromosomes, markers, positions), every individual's
// marker genotypes, the trait values, the other (classifying) traits, the
// cross type with its derived flags, the genotype translation table and, for
// multi-population data, one table set per population.
//
// Sizes. The constructor takes the header's three counts (individuals,
// chromosomes, largest marker count of a chromosome) and derives capacities
// from them: individuals max(n, 50) + 100, chromosomes max(c, 3) + 20,
// markers per chromosome max(m, 2) + 30. The tables are vectors: the reader
// grows a table whose data outgrow its capacity instead of writing past it,
// so every table can hold what its count says. The invariants callers rely
// on:
//   - m_individualNames, every marker record in use (m_genotypes), every trait
//     record (m_rawValues, m_workingValues) and every other-trait record
//     (m_valueStrings, m_categoryCodes) hold IndividualCapacity() entries,
//     which is at least m_sampleSize; a data set made for a file's reader
//     (RecordArrays::kRecordsRead) gives those entries only to the records
//     in use, the trait records that hold traits (TraitsInMemory()) and the
//     first m_otherTraitCount other-trait records, and to each record that
//     an edit brings a trait to: the others keep empty arrays;
//   - the chromosome tables hold ChromosomeCapacity() entries (at least
//     m_chromosomeCount); m_markers[c] holds at least m_markerCounts[c]
//     records, and a marker record in use has its genotype array and its
//     kTraitRecordCount per-trait values (in a data set of
//     RecordArrays::kRecordsRead once the marker tests fill them:
//     ComputeMarkerTestsWithCovariates); spare marker records have empty
//     arrays until PrepareMarker() sizes them;
//   - m_traits always holds kTraitRecordCount records, of which at most
//     kTraitWindowSize are used (the window of a large trait set);
//   - m_otherTraits holds max(kOtherTraitRecordCount, m_otherTraitCount)
//     records.
// Code that adds individuals, chromosomes or markers calls
// EnsureIndividualCapacity, EnsureChromosomeCapacity or EnsureMarkerCapacity
// first.
//
// Missing trait values hold kMissingValue ("foundation/missing_value.h").
// Chromosomes, markers, individuals and traits are indexed from 0.

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/genotype_column.h"
#include "foundation/format_text.h"

// A data set of more than this many traits keeps a window of this many in its
// trait records and pages the others in from its trait file (".00t").
inline constexpr int kTraitWindowSize = 320;
// Trait records of a data set; per-trait values of a marker.
inline constexpr int kTraitRecordCount = 350;
// Other-trait records made at construction (more when a file has more).
inline constexpr int kOtherTraitRecordCount = 210;
inline constexpr int kIntervalEntriesPerChromosome = 25;
inline constexpr int kSquareMatrixSize = 100;
// Translation-table classes: AA, Aa, aa, A-, a-, --, then the half-sib
// classes o-, oo, Ao, ao.
inline constexpr int kGenotypeSymbolCount = 10;
inline constexpr int kTranslationTableRows = 6;

// Layouts of the trait file (LoadTraitWindow).
inline constexpr int kTraitMajorLayout = 1;
inline constexpr int kIndividualMajorLayout = 2;

// Which trait and other-trait records a data set gives an entry per
// individual.
enum class RecordArrays {
  // Every record, at construction: a data set filled in code may fill any.
  kEveryRecord,
  // The records that the file's traits and other traits fill, as the reader
  // (ReadMcd) comes to know their counts: a data set read from a file of 10
  // traits does not hold 350 trait records and 210 other-trait records of
  // values per individual.
  kRecordsRead,
};

// Whether reading a ".mcd" file shows the progress bar of the main window's
// status bar.
enum class LoadProgress { kShown, kHidden };

// What a ".mcd" writer puts in its file (the values are the writers' part
// codes).
enum class McdPart : int {
  kWhole = 0,    // the map and cross parts: the data set saved
  kMap = 1,      // the map part
  kCross = 2,    // the cross part
  kNothing = 3,  // only creates the file
};

// Which values of the traits a writer writes.
enum class TraitValues { kRaw, kWorking };

// Why a half-sib data set was read without its probability grid: no
// "-ProbFile" line; a line that names no file; a file that is empty, could
// not be opened, or is no regular file (a named pipe, a device), or a binary
// file, not text; a file whose line 1 does not give each grid point its
// chromosome's number; a file whose grid does not fit the data set's map and
// individuals (a value that is missing, out of its range or beyond a row's
// points, a row beyond the individuals); a file or grid larger than the
// memory can hold; a data set of more than 320 traits, whose probability
// file is not read.
enum class ProbGridAbsence {
  kNoProbFileLine,
  kNoFileNamed,
  kEmptyFile,
  kFileNotOpened,
  kNotRegularFile,
  kBinaryFile,
  kCodesNotChromosomes,
  kGridNotRead,
  kNotEnoughMemory,
  kLargeTraitSet
};

// What the message of a missing grid names beside its reason.
struct ProbGridAbsenceFacts {
  std::string path;      // where the probability file was read from
  std::string fileKind;  // what stands there when it is no regular file ("a named pipe (FIFO)")
  int chromosome = 0;    // the first point of line 1 whose code is not its chromosome's
  int point = 0;         // number: its chromosome and point (from 0) and the code
  int code = 0;
  int line = 0;          // a grid not read: the line of the file (from 1; 0 for the
  std::string reason;    // file as a whole) and what is wrong there
};

// The writers of a file the user owns: WriteMcd with McdPart::kWhole and the
// three writers below WriteEngineMcd.
enum class OwnedMcdWriter { kWhole, kWithoutOtherTraitValue, kReversed, kSelectedTraits };

// One marker of one chromosome.
struct CMarkerInfo {
  std::string m_name;
  std::string m_colocatedNames;  // further markers at the same position
  double m_position = 0.0;       // cM (after SNP rescaling, the rescaled value)
  double m_unscaledPosition = 0.0;  // SNP data: the position before rescaling
  GenotypeColumn m_genotypes;  // each individual's symbol as written
  int m_sireGamete1 = 0;  // half-sib data
  int m_sireGamete2 = 0;
  std::vector<double> m_traitValues;  // one per trait record (marker tests)
};

// One trait record of the window.
struct CTraitInfo {
  std::string m_name;
  int m_markChange = 0;  // how an analysis's selection mark changed the name (selection_marks.h)
  int m_selected = 0;    // 1 when selected for an analysis
  double m_stdDev = 0.0;  // of the non-missing raw values, divisor count - 1
  std::vector<double> m_rawValues;
  std::vector<double> m_workingValues;  // permuted copy for permutation tests
};

// One other (classifying) trait.
struct COtherTraitInfo {
  std::string m_name;
  int m_markChange = 0;  // how an analysis's selection mark changed the name (selection_marks.h)
  std::vector<std::string> m_valueStrings;  // each individual's value as written
  std::vector<int> m_categoryCodes;  // index of the value in m_categoryLabels
  int m_categoryCount = 0;
  std::vector<int> m_categoryCounts;  // individuals per category
  std::vector<std::string> m_categoryLabels;  // distinct values, byte order
  int m_numeric = 0;  // 1 when every known value is made of digits and "." only
};

// One entry of a chromosome's interval table (carried over by copies).
struct CIntervalEntry {
  int m_first = 0;
  int m_second = 0;
  double m_value = 0.0;
};

// The tables of one population of multi-population data; population 0 is
// the data set's own file.
struct CPopulationInfo {
  std::string m_fileName;
  std::string m_name;  // the population file's "#FileID"
  int m_traitCount = 0;
  std::vector<std::string> m_traitNames;
  int m_otherTraitCount = 0;
  std::vector<std::string> m_otherTraitNames;  // population 0 only, left empty
  int m_sampleSize = 0;
  // [chromosome][marker][individual]; empty for population 0, whose
  // genotypes are the data set's own (m_markers[c][k].m_genotypes)
  std::vector<std::vector<GenotypeColumn>> m_genotypes;
  // [individual][trait]
  std::vector<std::vector<double>> m_traitValues;
  int m_selected = 1;
  std::vector<int> m_traitSelected;
};

class CSourceData {
 public:
  // Individuals n, chromosomes c and markers per chromosome m, as returned by
  // CheckSourceHeader; every text field starts empty.
  CSourceData(int individuals, int chromosomes, int markersPerChromosome,
              RecordArrays arrays = RecordArrays::kEveryRecord);

  // Copies are made on purpose only, with CopyTo.
  CSourceData(CSourceData&&) = default;
  CSourceData& operator=(CSourceData&&) = default;

  static int IndividualCapacityFor(int individuals);
  static int ChromosomeCapacityFor(int chromosomes);
  static int MarkerCapacityFor(int markersPerChromosome);

  int IndividualCapacity() const { return m_individualCapacity; }
  int ChromosomeCapacity() const { return m_chromosomeCapacity; }
  int MarkerCapacity() const { return m_markerCapacity; }

  // Sizes every table for the capacities (individuals, chromosomes, markers
  // per chromosome); the trait and other-trait records as RecordArrays says.
  // Values are not cleared beyond what the vectors do.
  void Allocate(int individualCapacity, int chromosomeCapacity, int markerCapacity);
  // Gives the records in use (the trait records that hold traits, the first
  // m_otherTraitCount other-trait records, that table grown when it holds
  // fewer) IndividualCapacity() entries; the reader calls it once it knows
  // the counts.
  void SizeRecordsInUse();

  // Grow the tables (keeping their entries) so that they hold at least the
  // given number of individuals, chromosomes, or markers on chromosome c.
  void EnsureIndividualCapacity(int individuals);
  void EnsureChromosomeCapacity(int chromosomes);
  void EnsureMarkerCapacity(int chromosome, int markers);
  // Sizes a marker record's genotype and per-trait arrays (RecordArrays:
  // a data set of kRecordsRead leaves the per-trait values to the marker
  // tests).
  void PrepareMarker(CMarkerInfo& marker) const;

  // --- Reading (mcd_reader*.cpp) ---

  // Fills this freshly constructed data set from the text of a ".mcd" file.
  // A large trait set (more than kTraitWindowSize traits) also writes all
  // its traits to the trait file. Returns 1 on success; on failure 0, with
  // the first error in m_errorText, the warnings so far in m_warnings, and
  // the data set otherwise as constructed (empty).
  int ReadMcd(std::ostream& traitFile, std::string text, LoadProgress shown);

  // The keyword at a line start, searched from `start` (below 0 counts as 0).
  // Case flag 0: exact match; the result is the index of the character just
  // before the keyword. Case flag 1: the keyword's first character is not
  // compared and its second may be of either case; the result is the index
  // of the keyword's first character. -1 when no occurrence stands at a line
  // start: only blanks and tabs, at most 99 (98 with case flag 1), between it
  // and the preceding line feed.
  static int FindToken(const std::string& text, const std::string& keyword, int start,
                       int caseFlag);

  // Rescales each chromosome's marker positions to run from 0 to 135.6 cM in
  // proportion (SNP data); the old positions go to m_unscaledPosition.
  void ScaleSnpPositions();

  // Loads the names and raw values of up to kTraitWindowSize traits, from
  // trait `first` on, into the trait records from the trait file. Layout
  // kTraitMajorLayout: the stream stands at the line of trait `first`; any
  // other layout: the stream is rewound.
  void LoadTraitWindow(int first, std::istream& traitFile, int layout);

  // --- Trait selection and permutation (trait_selection.cpp) ---

  // The trait records that selection, permutation, the regressions and the
  // analyses go through: every trait, at most kTraitWindowSize.
  int TraitsInMemory() const {
    return m_traitCount < kTraitWindowSize ? m_traitCount : kTraitWindowSize;
  }

  void ClearTraitSelection();
  int CountSelectedTraits() const;
  // Record index of the (n + 1)-th selected trait; 0 when there is none.
  int GetSelectedTrait(int n) const;
  // "+" in front of the names of selected traits, removed from the others
  // (the files the user owns keep the names: selection_marks.h).
  void MarkSelectedTraitNames();
  // Working values: a permutation of the raw values for the selected traits
  // (every trait when allTraits is 1), 0 for the others; one permutation for
  // all traits, or a new one per trait when perTrait is 1. Permutations draw
  // from one stream per run (SeedTraitPermutations).
  void PermuteTraitValues(int perTrait, int allTraits);

  // --- Other traits (other_trait_categories.cpp) ---

  // Codes n value strings into their sorted distinct values: codes[i] is the
  // index of values[i] in labels; counts[c] individuals hold label c.
  // Returns the number of categories (1 when n is 0: the first value string,
  // if any, is always taken).
  static int CountCategories(int n, const std::vector<std::string>& values,
                             std::vector<int>& codes, std::vector<std::string>& labels,
                             std::vector<int>& counts);
  // Codes other trait o and sets its category count, labels, counts and
  // numeric flag.
  void CodeOtherTrait(int o);
  // 1 when every value of other trait o that is not missing is made of
  // digits and "." only.
  int IsOtherTraitNumeric(int o) const;
  // Other trait o's value of the individual: the number written (numeric
  // other traits) or the category code; kMissingValue when the value is
  // missing, so that no analysis takes an unknown value for a number.
  double GetOtherTraitValue(int individual, int o) const;
  // True when a trait or other-trait value as written is the data set's
  // missing symbol, which makes the value missing.
  bool IsMissingSymbol(const std::string& value) const { return value == m_missingSymbol; }
  // True when an other-trait value as written is missing: the data set's
  // missing symbol, ".", which a saved data set writes for every missing
  // value, or empty. Such a value is no category and no number: the
  // analyses leave the individual out.
  bool IsMissingOtherTraitValue(const std::string& value) const {
    return value.empty() || value == "." || IsMissingSymbol(value);
  }

  // --- Cross queries (cross_queries.cpp) ---

  int IsF2TypeCross() const;
  int GetDesignIIIInfo(int& generation) const;
  // AA 5, Aa 3, aa 1; A-, a- and -- by cross group; the half-sib symbols 7,
  // -3, 8, 6; -1 for any other symbol.
  int GetGenotypeCode(const std::string& symbol) const;

  // --- Map and trait queries (data_queries.cpp) ---

  void GetTraitMeanSd(int t, double& mean, double& sd) const;
  // The name of trait t (0-based) of all traits: in a large trait set the
  // whole set's names, else the trait records'.
  std::string TraitName(int t) const;
  void FindFlankingMarkers(int chromosome, double x, int& left, int& right) const;
  int GetMarkerBefore(int chromosome, double x) const;
  // flags[i] = 1 and i listed when trait record t's value of individual i is
  // missing; flags and list are resized to the sample size and the count.
  int GetMissingIndividuals(int t, int& count, std::vector<int>& flags,
                            std::vector<int>& list) const;

  // --- Regressions on genotype codes (marker_regressions.cpp) ---

  void ImputeHalfSibTraits();
  // flags: one per other trait, 1 for a covariate.
  void ComputeMarkerTestsWithCovariates(const std::vector<int>& flags);

  // --- Writers (mcd_writer.cpp) ---
  //
  // Every writer creates (or empties) the file at `path`; a file that cannot
  // be created throws FileError ("Veltrixpad cannot create the file <path>. ")
  // and nothing is written. A file the user owns (kWhole and the writers
  // below WriteEngineMcd) names population files, and the probability file,
  // without a folder: when it goes to another folder than m_folder, those
  // files are written beside it too (a population file copied from
  // m_folder; one that cannot be read there throws FileError before
  // anything is written). Such a file that is there already with the same
  // text is left as it is; one with other text is replaced, so the window
  // side asks first (FilesReplacedBeside). A grid that an edit changed
  // (m_gridEdited), and the grid text of a data set saved under another name
  // than its own file's, goes beside `path`, in any folder, as the file of
  // the saved data set's name with ".prob" ("copy.prob" beside "copy.mcd"),
  // which its "-ProbFile" line names, so that no two data sets written here
  // share a grid file: the probability file that the data set's own file
  // names keeps the grid it was read with, and a `path` whose grid would go
  // there (but the data set's own file) is refused with a UserError ("The
  // data set cannot be saved as <path>: its edited probability grid would be
  // written to <file>, the probability file of the data set it was read
  // from. Choose another name. ", without "edited" for a grid as read). A
  // data set saved over its own file unedited keeps the probability file
  // its file names. A `path` that bears
  // the name of one of the files it names (its folder and that name) is
  // refused before anything is written, in this folder or another: it throws
  // UserError ("The data set cannot be saved as <path>: it names a population
  // file of that name, which is kept beside it. Choose another name. ", or "a
  // probability file").
  //
  // The files beside `path` that `writer` would replace there: each file it
  // writes beside a file at `path` (above) that exists already with other
  // text (or cannot be read), as the path written; not the data set's own
  // probability file when the data set is saved over its own file. Throws FileError, as the
  // writer would, when a population file cannot be read in m_folder, and
  // UserError for a `path` the writer refuses (above).
  std::vector<std::string> FilesReplacedBeside(const std::string& path,
                                               OwnedMcdWriter writer) const;

  // McdPart::kWhole saves the whole data set: its map and cross parts with
  // every trait (raw values, or the trait records' working values) and
  // everything the reader read: individual names (then the genotype block is
  // written individual by individual), the half-sib symbols and sire
  // gametes, the X chromosome, SNP positions as read with the SNP flag, and
  // the probability file's name. kMap and kCross (the cross part with the
  // traits of the window) write the engine's inputs ("temp.00c" is the cross
  // part) in the plain layout; kNothing and any other value only create the
  // file. Positions and trait values keep `digits` (the engine's inputs keep
  // them all).
  void WriteMcd(const std::string& path, McdPart part, TraitValues values,
                KeptDigits digits = KeptDigits::kFirstSix) const;
  // The map part as an interval map (each marker's distance to the next;
  // "temp.00m" is the map part); kWhole and kCross also write the cross part
  // with every trait. Every value keeps all its digits.
  void WriteEngineMcd(const std::string& path, McdPart part, TraitValues values) const;
  // The data set without the individuals whose value string of one other
  // trait equals a value. Selection "(n)...(value)": n (from 1) between the
  // first "(" and ")", the value between the last "(" and ")".
  void WriteMcdWithoutOtherTraitValue(const std::string& path, const std::string& selection) const;
  // The data set with the listed chromosomes (numbers from 1, separated by
  // blanks or commas) reversed and renamed "<name>_r".
  void WriteMcdReversed(const std::string& path, const std::string& chromosomeList) const;
  // The data set with the flagged traits only (one flag per trait). When no
  // trait is flagged, the first trait's flag is set and that trait written.
  void WriteMcdSelectedTraits(const std::string& path, std::vector<int>& flags) const;

  // --- Copies and map conversion (data_set_copies.cpp) ---

  // Makes the destination a copy of this data set; only the destination's
  // error text and warnings stay its own.
  void CopyTo(CSourceData& destination) const;
  // Recomputes the marker positions for the map function "1" (Haldane) or
  // "2" (Kosambi) when it differs from m_mapFunction: each interval's
  // recombination fraction under the data set's map function with its
  // parameter (m_mapParameter), as the engine reads them, becomes a
  // distance under the new one. The caller records the new function, and
  // first makes sure the data set's function maps with its parameter
  // (MapParameterProblem) and gives every interval a fraction below 0.5.
  void ConvertMapFunction(const std::string& newFunction);
  // Appends an other trait made from trait record t ("%.0f" of each raw
  // value; a missing value stays missing, written ".").
  void CopyTraitToOtherTrait(int t);
  // Appends a trait made from other trait o's category codes.
  void CopyOtherTraitToTrait(int o);

  // --- Edit operations (chromosome_edits.cpp, individual_edits.cpp,
  // trait_edits.cpp) ---
  //
  // Indexes are 0-based; an index outside the entries changes nothing.
  // Records move whole: a moved marker keeps its sire gametes and SNP
  // position, a moved trait its working values and selection, a moved other
  // trait its categories; every per-individual entry (name, genotypes,
  // trait values, other-trait values) moves with its individual. Other
  // traits are coded again when individuals or other traits are added.

  void DeleteChromosome(int c);
  // cells: name, position, then one genotype per individual. The marker goes
  // before the first marker whose position is not below the new one.
  void InsertMarker(int c, const std::vector<std::string>& cells);
  void DeleteMarker(int c, int m);
  void DeleteIndividual(int i);
  // k individuals from names, genotype lines (every marker in map order),
  // trait lines (every trait) and other-trait lines.
  void AddIndividuals(const std::vector<std::string>& names,
                      const std::vector<std::string>& genotypeLines,
                      const std::vector<std::string>& traitLines,
                      const std::vector<std::string>& otherTraitLines, int k);
  // k individuals at s + 1 (after 1) or s (after 0); cells individual by
  // individual: genotypes of every marker in map order, values of every
  // trait, values of every other trait.
  void InsertIndividuals(int s, int after, const std::vector<std::string>& genotypeCells,
                         const std::vector<std::string>& traitCells,
                         const std::vector<std::string>& otherTraitCells, int k);
  int GetTotalMarkerCount() const;
  // A chromosome of m markers; genotype lines one per marker.
  void AppendChromosome(int m, const std::string& name, const std::vector<std::string>& names,
                        const std::vector<std::string>& positions,
                        const std::vector<std::string>& genotypeLines);
  // A chromosome "C-<number>" of m markers; genotype cells marker by marker.
  void InsertChromosome(int m, const std::vector<std::string>& names,
                        const std::vector<std::string>& positions,
                        const std::vector<std::string>& genotypeCells);
  int GetMaxMarkerCount() const;
  // Traits are added and deleted only while the data set holds at most
  // kTraitRecordCount of them; DeleteTrait and AddTraits change nothing
  // otherwise.
  bool TraitsCanBeEdited() const { return m_traitCount <= kTraitRecordCount; }
  void DeleteTrait(int t);
  // k traits from cells: a name, then one value per individual ("." or the
  // missing symbol is missing).
  void AddTraits(const std::vector<std::string>& cells, int k);
  void DeleteOtherTrait(int o);
  // k other traits from cells: a name, then one value string per individual.
  void AddOtherTraits(const std::vector<std::string>& cells, int k);
  // k traits from lines "name value value ...".
  void AppendTraitLines(int k, const std::vector<std::string>& lines);
  // k other traits from lines "name value value ...".
  void AppendOtherTraitLines(int k, const std::vector<std::string>& lines);

  // The reader's name of individual i (from 0) when the file gives none:
  // "Ind-<i + 1>".
  static std::string DefaultIndividualName(int i);
  // 1 when every individual carries its default name.
  int HasDefaultIndividualNames() const;

  // ---------------------------------------------------------------------
  // Fields, in the order of the data model.

  int m_snpFlag = 0;
  int m_xChromosome = -1;  // index of the X chromosome, -1 when none
  std::string m_xChromosomeWord;
  int m_populationCount = 0;
  std::vector<CPopulationInfo> m_populations;
  int m_generation = 0;
  int m_genotypeClassCount = 0;
  int m_designIII = 0;
  int m_halfSib = 0;
  int m_largeTraitSet = 0;
  int m_firstTraitInMemory = 0;
  std::string m_errorText;
  std::string m_warnings;
  std::string m_lastWarning;
  std::string m_fileName;  // set by the opener
  // Set by the opener: the folder of the file read ("" for the current one).
  // The population and probability files that the file names without a
  // folder are found there.
  std::string m_folder;
  // Set by the opener: the file into which the reader wrote every trait
  // value, from which the runs of a data set of more than 320 traits page
  // its traits.
  std::string m_traitFile;
  std::string m_fileId;
  std::array<std::string, kGenotypeSymbolCount> m_genotypeSymbols;
  std::string m_crossType;
  std::string m_missingSymbol;
  std::string m_mapUnits;
  std::string m_mapType;
  std::string m_mapFunction;
  // The value of the "-parameter" line, as written (a finite number): the
  // parameter of map functions 5 to 8. Empty when the file has no such line;
  // a save then writes none.
  std::string m_mapParameter;
  int m_maxMarkers = 0;
  int m_caseSensitive = 1;
  int m_sampleSize = 0;
  std::vector<std::string> m_individualNames;
  int m_chromosomeCount = 0;
  std::vector<std::string> m_chromosomeNames;
  std::vector<double> m_chromosomeLengths;
  std::vector<int> m_markerCounts;
  std::vector<int> m_markerLineCounts;
  int m_totalMarkers = 0;
  int m_traitCount = 0;
  int m_otherTraitCount = 0;
  std::vector<std::vector<CMarkerInfo>> m_markers;  // [chromosome][marker]

  // Half-sib data: the probability file and its grid.
  std::string m_probFileText;
  std::string m_probFileName;
  std::vector<int> m_gridPointCounts;                          // [chromosome]
  std::vector<std::vector<std::vector<double>>> m_gridProbabilities;  // [chr][point][ind]
  std::vector<std::vector<int>> m_gridCodes;                   // [chr][point]
  std::vector<std::vector<double>> m_gridPositions;            // [chr][point]
  // Why the reader built no grid (MissingHalfSibGridMessage says it).
  ProbGridAbsence m_probGridAbsence = ProbGridAbsence::kNoProbFileLine;
  ProbGridAbsenceFacts m_probGridFacts;
  // An edit took a chromosome's points or an individual's probabilities out
  // of the grid, so m_probFileText no longer holds it: the writers write the
  // grid as it is now (HalfSibGridText) to the probability file.
  bool m_gridEdited = false;

  // Large trait set: every trait's name and values ([trait][individual]).
  std::vector<std::string> m_allTraitNames;
  std::vector<std::vector<double>> m_allTraitValues;

  std::vector<CTraitInfo> m_traits;  // record k holds trait m_firstTraitInMemory + k
  std::vector<COtherTraitInfo> m_otherTraits;

  std::vector<int> m_intervalCounts;  // [chromosome]
  std::vector<std::array<CIntervalEntry, kIntervalEntriesPerChromosome>> m_intervalTables;
  int m_matrixSize = 0;
  std::vector<std::array<double, kSquareMatrixSize>> m_squareMatrix;

 private:
  CSourceData(const CSourceData&) = default;
  CSourceData& operator=(const CSourceData&) = default;

  // Back to the state of construction; the file name, error text and
  // warnings stay.
  void ResetToEmpty();

  // Gives a marker record its kTraitRecordCount per-trait values.
  static void SizeMarkerTests(CMarkerInfo& marker);

  // Edit helpers.
  // Trait records that hold traits: the window of a large trait set, else
  // every trait.
  int TraitRecordsInUse() const;
  // Record k (or o) made empty, with arrays for every individual; the table
  // grows when it has no such record.
  CTraitInfo& NewTraitRecord(int k);
  COtherTraitInfo& NewOtherTraitRecord(int o);
  void AppendTrait(const std::string& name, const std::vector<double>& values);
  void AppendOtherTrait(const std::string& name, const std::vector<std::string>& values);
  // Applies f to every array that holds one entry per individual up to the
  // individual capacity: names, trait and working values, other-trait values
  // and category codes; ForEachGenotypeColumn to the genotypes of the
  // markers in use.
  template <typename F>
  void ForEachIndividualArray(F f);
  template <typename F>
  void ForEachGenotypeColumn(F f);
  void NameIndividualsByNumber();
  // Standard deviations of the trait records and categories of the other
  // traits, after individuals came or went.
  void UpdateIndividualStatistics();
  // The trait value of an edit cell: "." and the missing symbol are missing.
  double CellTraitValue(const std::string& cell) const;
  // Sets trait t (counted over every trait) of individual i.
  void SetTraitValue(int t, int i, double value);
  // After a trait edit of a large trait set: the window taken again from
  // the whole-set arrays, or the records holding every trait when no more
  // than kTraitWindowSize are left.
  void RefreshTraitWindow();
  using GenotypeSource = std::function<std::string(int marker, int individual)>;
  void AppendChromosomeWith(int m, const std::string& name, const std::vector<std::string>& names,
                            const std::vector<std::string>& positions,
                            const GenotypeSource& genotypes);
  void UpdateChromosomeLength(int c);
  // Marker line counts and total markers after the marker counts changed.
  void UpdateMarkerTotals();
  // The SNP position of a new marker at (rescaled) position x on chromosome
  // c: the chromosome's rescaling run backwards.
  double UnscaledPositionFor(int c, double x) const;

  RecordArrays m_recordArrays = RecordArrays::kEveryRecord;
  int m_constructedIndividuals = 0;
  int m_constructedChromosomes = 0;
  int m_constructedMarkers = 0;
  int m_individualCapacity = 0;
  int m_chromosomeCapacity = 0;
  int m_markerCapacity = 0;
};

// Trait permutations draw from one generator stream per run. A run that
// wants its own stream (or a repeatable one) seeds it; otherwise the stream
// is seeded from the clock when it is first used.
void SeedTraitPermutations(int32_t seed);
// A seed drawn from that stream, for a generator that permutes on its own
// (the engine's permutation test), from 1 to 2147483646.
int32_t DrawPermutationSeed();
