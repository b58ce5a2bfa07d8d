#pragma once
// The reader of a pre-processed ".mcd" text into a data set (used by
// CSourceData::ReadMcd). Each step returns false after it has stored the
// first error in the data set's error text.

#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dataset/mcd_cursor.h"
#include "dataset/mcd_text.h"  // kMaxSampleSize, kMaxTraitCount
#include "dataset/source_data.h"
#include "foundation/status_progress.h"

// How far a read reaches beyond its text. A data set's own file reads the
// files it names: its further populations and the half-sib probability
// file. A text read on its own beside a data set (source_text_reader.h)
// reads none of them: it takes the probability file's name only, and the
// population files its "-population" line names are not read (with a
// warning), so that no read leads to another.
enum class McdReach { kNamedFiles, kTextOnly };

// What a read of a whole text gave.
struct McdTextRead {
  bool read = false;
  bool traitsByIndividual = false;  // the trait block stood individual by individual
  // The first genotype row passed over because it begins with no marker of
  // the map: "The genotype block holds a row of '<name>', which is no marker
  // of the map and would be passed over (line '...')"; empty when none was.
  // A line that begins with '-' is passed over with a warning, but is none.
  std::string firstRowOfNoMarker;
};

class McdReader {
 public:
  McdReader(CSourceData& data, std::ostream& traitFile, const std::string& text,
            StatusProgress& progress, McdReach reach)
      : m_data(data),
        m_traitFile(traitFile),
        m_text(text),
        m_cursor(text),
        m_progress(progress),
        m_reach(reach) {}

  // Reads the raw text of a source-data file into a freshly constructed
  // data set: the frame of CSourceData::ReadMcd (the pre-pass, then the
  // reader, with the progress bar when shown). The data set is left as the
  // read left it.
  static McdTextRead ReadText(CSourceData& data, std::ostream& traitFile, std::string text,
                              LoadProgress shown, McdReach reach);

  bool Read();

 private:
  bool Fail(std::string message);
  void Warn(std::string warning);
  // " (line '...')": the current line (McdLineShown), for messages that
  // name where a bad value stands; nothing once the text has ended.
  std::string InLine() const;
  // A count or number of the keyword line just read, as KeywordWholeNumber
  // reads `token` (its value); false, with the refusal "<what> '<token>' is
  // not a whole number" and the line, when it is none.
  bool ReadWholeValue(const std::string& token, const char* what, int& value);
  // The refusal of the first token the cursor handed out that holds a
  // control character (the token, the byte), or else of the first one longer
  // than the analyses read as one word (its beginning, its length and the
  // limit), with the line; empty when there was neither.
  std::string TokenProblem() const;

  // Keyword lines.
  int Find(const char* keyword, int from) const;
  // The tokens of the line that starts behind a FindToken result.
  std::vector<std::string> KeywordLine(int found);
  // The second token of that line ("" when it has none); the rest of the
  // line is a comment.
  std::string KeywordValue(int found);

  // Map part (mcd_map_reader.cpp).
  bool ReadMapPart();
  // The header lines of the map; a "-function" value that is no code from 1
  // to 8 is warned of (MapFunctionWordWarning) with its line.
  bool ReadMapHeader();
  // "-xchrom <number> <word>": a number off the map leaves the data set
  // without an X chromosome, with a warning; false for one that is no whole
  // number.
  bool ReadXChromosome();
  // "-parameter <number>": the map function's parameter, kept as written.
  // A value that is no finite number is refused, with its line, where the
  // map function takes a parameter; elsewhere it is left out with a
  // warning. A line without a value gives none.
  bool ReadMapParameter();
  bool CountMapBlock(std::vector<int>& markerCounts);
  bool ReadMapBlock(const std::vector<int>& markerCounts);
  // Morgans and recombination fractions to cM, intervals to positions.
  // Fractions are intervals: under a type word that is none ("position",
  // "positions") they are refused.
  bool ConvertMapValues();
  void ConvertMorgans();
  // Each fraction becomes its distance under the stated map function; one
  // at or beyond the bound of Felsenstein's function above K = 2 is
  // refused, naming the interval, the function and the bound
  // (FractionBeyondBound), one of 0.5 or more under any other.
  bool ConvertRecombinationFractions();
  // Intervals to positions from 0 on each chromosome; false for a negative
  // interval.
  bool ConvertIntervals();
  void CheckPositionOrder();
  // Every marker's position in cM (SNP data: rescaled) on a genetic map
  // (MarkerPositionProblem); the message names the marker and its line.
  bool CheckMarkerPositions();
  // Once the data set is read: warns of an X chromosome whose word names no
  // cross (naming the "-xchrom" line) and of X scores that its cross cannot
  // produce (x_chromosome_cross.h).
  void WarnOfXChromosomeCross();
  // Once the data set is read: warns of scores off the X chromosome in a
  // class that the data set's cross cannot produce (scores_outside_cross.h).
  void WarnOfScoresOutsideTheCross();

  // Cross part (mcd_cross_reader.cpp).
  bool ReadCrossPart();
  bool ReadCrossHeader();
  bool ReadTraitCounts();
  // A data set holds one marker of each name (under the file's case rule).
  bool CheckMarkerNamesDistinct();
  bool ReadTranslationTable();
  // The four half-sib symbols and the two sire gamete lines: false when a
  // line holds a code that is no whole number, fewer or more codes than the
  // map has markers, or a third line of codes follows the two.
  bool ReadHalfSibTable();
  bool ReadGenotypeBlock();
  // False when a marker's row holds more genotypes than the data set has
  // individuals, or runs short into the next marker's row or the block's end,
  // and when the block holds a second row of a marker (CheckEveryRowRead).
  bool ReadMarkerMajorGenotypes();
  struct MarkerPlace {
    int chromosome;
    int marker;
  };
  // "Marker 2 (m2) of chromosome 1": a marker's row, for messages.
  std::string MarkerRow(MarkerPlace marker) const;
  // Each line of the marker-major block (`blockLines`, their positions,
  // without its closing line) that no marker's row was read from
  // (`readLines`) is looked at: a second row of a marker (`markerOf`, by
  // name under the file's case rule) is refused, naming the line, as which
  // of the two is meant cannot be told; a line that begins with no marker of
  // the map ("-m7 1 1" too) is passed over, as the markers' rows are found
  // by name, and one warning names the first such lines and counts them. A
  // keyword's line ("-SNPflag 1", "-unskip") is no such line.
  bool CheckEveryRowRead(const std::vector<int>& blockLines, const std::unordered_set<int>& readLines,
                         const std::unordered_map<std::string, MarkerPlace>& markerOf);
  // False when an individual's line holds more genotypes than the map has
  // markers, or runs short into the block's end, and when the block holds
  // more or fewer rows than the data set has individuals.
  bool ReadIndividualMajorGenotypes();
  // "Individual 1 (I1)": an individual's row, for messages.
  std::string IndividualRow(int individual) const;
  // True when the current line is no row of a block: the text has ended, or
  // the line begins with '-' (the block's closing line, or the next block's
  // or keyword's line), as no name does.
  bool AtRowsEnd() const;
  // The checks of a block's rows against the `count` of what they stand for
  // (`counted`: "individuals of the data set", "traits of the data set"...);
  // each is false, with a message naming the block ("trait block"), the count
  // and the line, when the rows say otherwise.
  // The current line must begin row `row` (from 0): the block has fewer rows
  // when it is none (AtRowsEnd).
  bool CheckRowBegins(const char* block, int row, int count, const char* counted);
  // After the last row, the next line must be none: a row behind it would be
  // lost. The cursor stays where it was.
  bool CheckNoRowBeyond(const char* block, int count, const char* counted);
  // The names on the opening line of an individual-major block, behind
  // "-start individuals traits": more than `count` would be read as fewer
  // traits, each under the name of another.
  bool CheckNamesWithin(const std::vector<std::string>& opening, int count, const char* block,
                        const char* counted);
  // A row's values end on the line of its last one: a token left behind it
  // there would be lost. The message names the row ("Individual 1 (I1)"),
  // its `values` ("genotypes"), their `count` and what they are for.
  bool CheckRowEnd(const std::string& row, const char* values, int count, const char* counted);
  void StoreGenotype(int chromosome, int marker, int individual, std::string symbol,
                     bool halfSibSymbols);
  bool ReadTraitBlock();
  // Both layouts: false when the rows, or the names of the opening line,
  // are fewer or more than the counts say, or a row holds more values.
  bool ReadTraitMajorTraits();
  bool ReadIndividualMajorTraits(const std::vector<std::string>& opening);
  // Reads a trait value: the missing value for the missing symbol or ".",
  // else the whole token as a finite number. Returns what is wrong with the
  // token ("is not a number", "is out of range"), or nullptr when it was
  // read.
  const char* ReadTraitValue(const std::string& token, double& value) const;
  // "Trait value '<token>' in trait 1, individual 5 <problem>", or "... in
  // individual 5, trait 1 ..." when the values stand by individual (trait
  // and individual counted from 0).
  static std::string TraitValueMessage(const std::string& token, int trait, int individual,
                                       bool byIndividual, const char* problem);
  // A trait's name and value of an individual, in the trait records (the
  // window) and, in a large trait set, in the whole-set arrays.
  void StoreTraitName(int trait, const std::string& name);
  void StoreTraitValue(int trait, int individual, double value);
  void WriteTraitFileValue(double value);
  void ComputeTraitStdDevs();
  // Without other traits, a block of them is refused when it holds a row or
  // a name.
  bool ReadOtherTraitBlock();
  bool ReadTraitMajorOtherTraits();
  bool ReadIndividualMajorOtherTraits(const std::vector<std::string>& opening);
  bool ReadOtherTraitValue(std::string& value);

  // The end of the file: populations, the half-sib probability grid and the
  // SNP flag (mcd_tail_reader.cpp).
  bool ReadTail();
  // A data set of more than 320 traits is one population: its
  // "-population" or "-ProbFile" line is not read, with a warning, and its
  // SNP flag is read as in any data set.
  void FinishLargeTraitSet();
  // The "-population" line's further files, as many as its count says;
  // `after` becomes the position behind it, -1 without one. A warning names
  // the files beyond the count, or says how many populations are used when
  // the count is above the names. False when its count is no whole number.
  bool ReadPopulationLine(std::vector<std::string>& fileNames, int& after);
  // "The files that its -population line names are not read: <why>",
  // with the line.
  void WarnPopulationFilesNotRead(const std::string& why);
  // A population file that is left out ends the list of populations there,
  // with a warning.
  void BuildPopulationTables(const std::vector<std::string>& fileNames);
  void FillOwnPopulation(CPopulationInfo& population) const;
  // Population `p` (from 1) from its file, read as a source-data file
  // (source_text_reader.h). A file that cannot be read or is no regular
  // file (NonRegularFileKind: a named pipe, a device), that does not open
  // as a data set (its reader's refusal) or whose map or cross is not the
  // data set's leaves the population unread: the text returned says why;
  // empty when it was read. Its genotypes are taken in the data set's
  // symbols (data_set_symbols.h).
  std::string ReadPopulationFile(int p, const std::string& name);
  // Where a file that the data set names lies: a name without a folder is
  // beside the data set.
  std::string PathBesideDataSet(const std::string& name) const;
  // Half-sib data: the probability grid of the "-ProbFile" file
  // (ReadHalfSibGrid). A line that names no file, a file that cannot be
  // opened, is no regular file or is empty, and a grid that does not read
  // on the data set's map and individuals leave the data set without a
  // grid, the reason recorded (m_probGridAbsence), most with a warning.
  void ReadProbabilityFile();
  void ReadSnpFlag(int from);

  CSourceData& m_data;
  std::ostream& m_traitFile;
  const std::string& m_text;
  McdCursor m_cursor;
  StatusProgress& m_progress;
  McdReach m_reach;

  bool m_traitsByIndividual = false;
  std::string m_firstRowOfNoMarker;
  int m_mapBlockStart = 0;  // position of the first line after the map's "-start"
  std::string m_xChromosomeLine;  // the "-xchrom" line
  int m_mapEnd = 0;         // position behind the map block's "-stop" line
  int m_crossStart = 0;     // the "#bycross" line
  bool m_genotypeWarned = false;
  std::vector<std::string> m_markerLines;  // each marker's map line, in map order
};
